// CCheckedEntry: open, check and delete one entry through its handle.
#include "engine/CheckedDelete.h"
#include "foundation/Log.h"
#include <vector>

namespace {

CString WithoutTrailingBackslash(CString path)
{
    // Stopping at three characters keeps the root "C:\" whole, because "C:" means the current
    // directory of that drive. "C:\Temp\" becomes "C:\Temp".
    while (path.GetLength() > 3 && path[path.GetLength() - 1] == L'\\')
        path = path.Left(path.GetLength() - 1);
    return path;
}

// GetFinalPathNameByHandleW gives "\\?\C:\..." or "\\?\UNC\server\...".
CString FinalPathOf(HANDLE handle)
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD length = GetFinalPathNameByHandleW(handle, buffer.data(), DWORD(buffer.size()),
                                                 FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return CString();
        // On success the length leaves out the terminator and so is below the buffer size.
        // Otherwise it is the size needed, and the loop asks again with a larger buffer.
        if (length < buffer.size())
            break;
        buffer.resize(length + 1);
    }
    CString path(buffer.data());
    // The UNC form must be tested first, as it also begins with the shorter prefix.
    // "\\?\UNC\server\share" loses 8 characters and becomes "\\server\share".
    if (path.Left(8).CompareNoCase(L"\\\\?\\UNC\\") == 0)
        path = L"\\\\" + path.Mid(8);
    else if (path.Left(4) == L"\\\\?\\")
        path = path.Mid(4);
    return WithoutTrailingBackslash(path);
}

} // namespace

CCheckedEntry::~CCheckedEntry()
{
    Close();
}

void CCheckedEntry::Close()
{
    m_handle.Close();
}

// Brings a path to the form FinalPathOf returns, absolute and with long names for 8.3 ones, so
// that Open can compare the two. A step that fails, or whose result does not fit the buffer,
// leaves the path as it was before that step.
CString CCheckedEntry::NormalPath(const CString& path)
{
    wchar_t full[MAX_PATH * 4];
    DWORD length = GetFullPathNameW(path, DWORD(std::size(full)), full, nullptr);
    CString normal = length && length < std::size(full) ? CString(full) : path;
    wchar_t longForm[MAX_PATH * 4];
    length = GetLongPathNameW(normal, longForm, DWORD(std::size(longForm)));
    if (length && length < std::size(longForm))
        normal = longForm;
    return WithoutTrailingBackslash(normal);
}

// The access rights serve the other methods: reading for CopyTo and ForEachChild, DELETE for
// Delete, attribute writing for SetAttributes. Backup semantics are needed to open directories.
// The reparse flag opens a link itself, which the tag check then refuses. A link higher up is
// caught by the path: if "C:\a" leads to "D:\c", "C:\a\b.txt" ends as "D:\c\b.txt" and does not
// match.
bool CCheckedEntry::Open(const CString& path)
{
    Close();
    // No delete sharing: while the handle is held nobody renames the entry.
    KernelHandle handle(CreateFileW(path, GENERIC_READ | DELETE | FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle)
        return false;
    FILE_ATTRIBUTE_TAG_INFO tag{};
    bool ok = GetFileInformationByHandleEx(handle.Get(), FileAttributeTagInfo, &tag, sizeof(tag)) &&
              !IsReparsePoint(tag.FileAttributes);
    // Wine opens the target of a symbolic link even so; its final path tells.
    if (ok && FinalPathOf(handle.Get()).CompareNoCase(NormalPath(path)) != 0) {
        engine::AddLogEntry(L"Not deleted, the entry is reached through a link: %s", path);
        ok = false;
    }
    if (!ok)
        return false;
    // The member is set only after all checks have passed, so a refused entry leaves the object
    // closed and the other methods fail on it.
    m_handle = std::move(handle);
    m_attributes = tag.FileAttributes;
    return true;
}

bool CCheckedEntry::SetAttributes(DWORD attributes)
{
    // The time fields stay zero, which tells Windows to leave the file's times alone. m_attributes
    // is not updated and keeps the value read by Open.
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes;
    return IsOpen() && SetFileInformationByHandle(m_handle.Get(), FileBasicInfo, &basic, sizeof(basic));
}

bool CCheckedEntry::SetArchiveOnly()
{
    return SetAttributes(FILE_ATTRIBUTE_ARCHIVE);
}

bool CCheckedEntry::Delete()
{
    // This only marks the entry; it disappears once its handles are closed, hence the Close below.
    // Windows refuses the mark for read-only files and for directories that are not empty, so
    // attributes and children must be dealt with first. The object is closed after a failure too
    // and needs a new Open.
    FILE_DISPOSITION_INFO disposition{TRUE};
    bool ok = IsOpen() &&
              SetFileInformationByHandle(m_handle.Get(), FileDispositionInfo, &disposition, sizeof(disposition));
    Close();
    return ok;
}

bool CCheckedEntry::CopyTo(const CString& target)
{
    if (!IsOpen())
        return false;
    // The handle keeps its position between calls, so without this a second copy would begin at
    // the end of the file.
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(m_handle.Get(), start, nullptr, FILE_BEGIN))
        return false;
    KernelHandle copy(CreateFileW(target, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_ARCHIVE, nullptr));
    if (!copy)
        return false;
    std::vector<BYTE> buffer(64 * 1024);
    bool ok = true;
    for (;;) {
        DWORD read = 0, written = 0;
        if (!ReadFile(m_handle.Get(), buffer.data(), DWORD(buffer.size()), &read, nullptr)) {
            ok = false;
            break;
        }
        if (read == 0)
            break;
        if (!WriteFile(copy.Get(), buffer.data(), read, &written, nullptr) || written != read) {
            ok = false;
            break;
        }
    }
    // The copy was opened without sharing, so it must be closed before DeleteFileW can remove an
    // incomplete target.
    copy.Close();
    if (!ok)
        DeleteFileW(target);
    return ok;
}

void CCheckedEntry::ForEachChild(const std::function<void(const CString& name, DWORD attributes)>& visit)
{
    std::vector<BYTE> buffer(64 * 1024);
    // The restart class begins the listing anew on each call; the plain class set in the loop then
    // continues it. The call fails when no entries are left, which ends the loop, as any other
    // error does.
    FILE_INFO_BY_HANDLE_CLASS kind = FileFullDirectoryRestartInfo;
    while (IsOpen() && GetFileInformationByHandleEx(m_handle.Get(), kind, buffer.data(), DWORD(buffer.size()))) {
        kind = FileFullDirectoryInfo;
        for (BYTE* at = buffer.data();;) {
            auto* entry = reinterpret_cast<FILE_FULL_DIR_INFO*>(at);
            // The name has no terminator and its length is in bytes: 10 bytes are 5 characters.
            CString name(entry->FileName, int(entry->FileNameLength / sizeof(wchar_t)));
            if (name != L"." && name != L"..")
                visit(name, entry->FileAttributes);
            if (!entry->NextEntryOffset)
                break;
            // The offset counts from the current record, not from the start of the buffer, and is
            // 0 in the last one.
            at += entry->NextEntryOffset;
        }
    }
}
