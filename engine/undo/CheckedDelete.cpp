// CCheckedEntry: open, check and delete one entry through its handle.
#include "engine/undo/CheckedDelete.h"
#include "foundation/backups/BackupManifest.h"
#include "foundation/logs/Log.h"
#include "foundation/xp/FileByHandle.h"
#include "foundation/xp/FinalPath.h"
#include <vector>

namespace {

CString WithoutTrailingBackslash(CString path)
{
    // A length of 3 is a drive's root: "C:\" stays, while "C:\Dir\" becomes "C:\Dir".
    while (path.GetLength() > 3 && path[path.GetLength() - 1] == L'\\')
        path = path.Left(path.GetLength() - 1);
    return path;
}

// The final path comes as "\\?\C:\..." or "\\?\UNC\server\...".
CString FinalPathOf(HANDLE handle)
{
    CString path(xp::FinalPathOf(handle).c_str());
    // The UNC form is tested first because it also begins with "\\?\". "\\?\UNC\server\share"
    // loses 8 characters and gets "\\" back, giving "\\server\share".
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

CString CCheckedEntry::NormalPath(const CString& path)
{
    wchar_t full[MAX_PATH * 4];
    DWORD length = GetFullPathNameW(path, DWORD(std::size(full)), full, nullptr);
    // Both calls return the needed size when the buffer is too small, so a length not below the
    // buffer's size means nothing usable was written and the earlier form stays. The long form
    // matters because Open compares with a final path, which has no short names such as
    // "PROGRA~1".
    CString normal = length && length < std::size(full) ? CString(full) : path;
    wchar_t longForm[MAX_PATH * 4];
    length = GetLongPathNameW(normal, longForm, DWORD(std::size(longForm)));
    if (length && length < std::size(longForm))
        normal = longForm;
    return WithoutTrailingBackslash(normal);
}

CString CCheckedEntry::ExactPath(const CString& path)
{
    const int root = path.Find(L":\\");
    // Only "X:\" paths are looked up. A wildcard would make FindFirstFileW match some other entry
    // and spell its name instead.
    if (root != 1 || path.FindOneOf(L"*?") >= 0)
        return path;
    CString exact = path.Left(2).MakeUpper();  // the drive, as Windows spells it
    int start = 3;
    // Each found name is added before the next is looked up: "c:\windows\system32" grows from "C:"
    // to "C:\Windows" to "C:\Windows\System32". If a name is not found, the path comes back as it
    // was given, without the part already respelled.
    for (CString name = path.Tokenize(L"\\", start); start >= 0; name = path.Tokenize(L"\\", start)) {
        const CString next = exact + L"\\" + name;
        WIN32_FIND_DATAW entry{};
        HANDLE find = FindFirstFileW(next, &entry);
        if (find == INVALID_HANDLE_VALUE)
            return path;
        FindClose(find);
        exact += CString(L"\\") + entry.cFileName;
    }
    return exact;
}

bool CCheckedEntry::Open(const CString& path)
{
    Close();
    // No delete sharing: while the handle is held nobody renames the entry.
    KernelHandle handle(CreateFileW(path, GENERIC_READ | DELETE | FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle)
        return false;
    // The reparse flag stops only the last name from being followed. A junction higher up is still
    // followed, and the final path shows it: with C:\A leading to C:\B, opening C:\A\x ends at
    // C:\B\x and is refused. Backup semantics are needed to open folders at all.
    FILE_ATTRIBUTE_TAG_INFO tag{};
    bool ok = xp::QueryAttributeTag(handle.Get(), tag) &&
              !IsReparsePoint(tag.FileAttributes);
    // Wine opens the target of a symbolic link even so; its final path tells.
    if (ok && FinalPathOf(handle.Get()).CompareNoCase(NormalPath(path)) != 0) {
        engine::AddLogEntry(L"Not deleted, the entry is reached through a link: %s", path);
        ok = false;
    }
    if (!ok)
        return false;
    // The handle is kept only after both checks, so a refused entry is closed on return and IsOpen
    // stays false.
    m_handle = std::move(handle);
    m_attributes = tag.FileAttributes;
    return true;
}

bool CCheckedEntry::SetAttributes(DWORD attributes)
{
    // Times left at zero are not changed by Windows. Attributes of zero also mean no change, so
    // clearing them all takes FILE_ATTRIBUTE_NORMAL.
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes;
    return IsOpen() && xp::SetBasicInfo(m_handle.Get(), basic);
}

bool CCheckedEntry::SetArchiveOnly()
{
    return SetAttributes(FILE_ATTRIBUTE_ARCHIVE);
}

bool CCheckedEntry::Delete()
{
    // This only marks the entry; it goes when the handle is closed, so Close belongs to the
    // deletion. Windows refuses the mark on a read-only file, which SetArchiveOnly can clear
    // beforehand. The handle is closed on failure too, so another try needs a new Open.
    bool ok = IsOpen() && xp::SetDeleteDisposition(m_handle.Get(), true);
    Close();
    return ok;
}

bool CCheckedEntry::CopyTo(const CString& target, CString& digest)
{
    digest.Empty();
    if (!IsOpen())
        return false;
    LARGE_INTEGER start{};
    // Earlier reads through this handle may have moved its position; the copy must begin at byte
    // 0.
    if (!SetFilePointerEx(m_handle.Get(), start, nullptr, FILE_BEGIN))
        return false;
    KernelHandle copy(CreateFileW(target, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_ARCHIVE, nullptr));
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
        // A successful read of 0 bytes is the end of the file. A file of 150000 bytes comes as
        // 65536, 65536, 18928 and then 0.
        if (read == 0)
            break;
        if (!WriteFile(copy.Get(), buffer.data(), read, &written, nullptr) || written != read) {
            ok = false;
            break;
        }
    }
    ok = ok && FlushFileBuffers(copy.Get());
    if (ok)
        digest = FileSha256(copy.Get());
    ok = ok && !digest.IsEmpty();
    // The copy shares nothing, so it has to be closed before a failed target can be deleted by
    // name.
    copy.Close();
    if (!ok)
        DeleteFileW(target);
    return ok;
}

void CCheckedEntry::ForEachChild(const std::function<void(const CString& name, DWORD attributes)>& visit)
{
    std::vector<BYTE> buffer(64 * 1024);
    const DWORD size = DWORD(buffer.size());
    // The first query restarts the listing and later ones continue it, each filling the buffer
    // with as many entries as fit. A failed query ends the loop just as the end of the folder
    // does, and so does a visit that closes this entry.
    for (bool first = true; IsOpen() && xp::QueryFullDirectoryEntries(m_handle.Get(), first, buffer.data(), size);
         first = false) {
        for (BYTE* at = buffer.data();;) {
            auto* entry = reinterpret_cast<FILE_FULL_DIR_INFO*>(at);
            // FileNameLength counts bytes and the name has no ending zero: 10 bytes are 5
            // characters.
            CString name(entry->FileName, int(entry->FileNameLength / sizeof(wchar_t)));
            if (name != L"." && name != L"..")
                visit(name, entry->FileAttributes);
            if (!entry->NextEntryOffset)
                break;
            at += entry->NextEntryOffset;
        }
    }
}
