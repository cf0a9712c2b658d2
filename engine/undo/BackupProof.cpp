/*
 * Holds a backup file against writing and deletion while its bytes are checked with SHA-256, and
 * gives out a private copy of them when a restore needs a file to load by name. Open must come
 * first: for a key it fills the byte buffer that both the digest and the copy are taken from, so
 * what was checked is what gets restored. Other kinds are digested straight from the handle and
 * leave the buffer empty. Release ends the hold and removes the copy.
 */
#include "engine/undo/BackupProof.h"
#include "foundation/backups/BackupManifest.h"
#include "foundation/backups/FilesFolder.h"

namespace {

// A hive backup is read whole: the registry's own limit keeps it small.
const LONGLONG kLargestKeyBackup = 0x10000000;   // 256 MiB

bool ReadWhole(HANDLE file, std::vector<BYTE>& bytes)
{
    // The size is checked before the buffer grows, and a file of exactly the limit still passes.
    // An empty file counts as read without a ReadFile call; a short read is a failure.
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart > kLargestKeyBackup)
        return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    return bytes.empty() || (ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr) && read == bytes.size());
}

} // namespace

const wchar_t CBackupProof::kChanged[] = L"the backup changed since it was made";
const wchar_t CBackupProof::kUnhashed[] =
    L"the record was written before records carried their backup's digest, so it is put back only by an "
    L"administrator's recover in the program";

CBackupProof::Result CBackupProof::Open(const CRecoverRecord& record)
{
    Release();
    m_file.Reset(CreateFileW(record.backupFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!m_file)
        return Result::Changed;
    if (record.GetKind() == CRecoverRecord::Kind::Key) {
        if (!ReadWhole(m_file.Get(), m_bytes))
            return Result::Changed;
        // Tested only after the read, so a caller that accepts Unhashed still has the bytes for
        // ProvenCopy.
        if (record.backupHash.IsEmpty())
            return Result::Unhashed;
        return BytesSha256(m_bytes.data(), m_bytes.size()) == record.backupHash ? Result::Proven : Result::Changed;
    }
    if (record.backupHash.IsEmpty())
        return Result::Unhashed;
    return FileSha256(m_file.Get()) == record.backupHash ? Result::Proven : Result::Changed;
}

CString CBackupProof::ProvenCopy()
{
    if (!m_copy.IsEmpty())
        return m_copy;
    static LONG counter = 0;
    CString name;
    // Process id and counter keep names apart between processes and threads, as in "Restoring
    // 1234-1.dat"; CREATE_NEW makes a leftover of the same name a failure instead of overwriting
    // it.
    name.Format(L"%sRestoring %lu-%ld.dat", engine::FilesFolder().GetString(), GetCurrentProcessId(),
                InterlockedIncrement(&counter));
    KernelHandle copy(CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr));
    if (!copy)
        return CString();
    DWORD written = 0;
    const bool whole = m_bytes.empty() || (WriteFile(copy.Get(), m_bytes.data(), DWORD(m_bytes.size()), &written,
                                                     nullptr) && written == m_bytes.size());
    // Closed before the name is handed out, since this handle shares nothing and would block the
    // load, or the delete below.
    copy.Close();
    if (!whole) {
        DeleteFileW(name);
        return CString();
    }
    m_copy = name;
    return m_copy;
}

void CBackupProof::Release()
{
    m_file.Close();
    m_bytes.clear();
    if (!m_copy.IsEmpty())
        DeleteFileW(m_copy);
    m_copy.Empty();
}
