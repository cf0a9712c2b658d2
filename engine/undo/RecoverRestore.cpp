// CRecoverRestore: the record's kind picks the restore.
#include "engine/undo/RecoverRestore.h"
#include "engine/undo/BackupFiles.h"
#include "engine/undo/BackupProof.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include "foundation/registry/Registry.h"
#include <vector>

namespace {

// Records write the unnamed value as "(Default)"; the registry calls take an empty name for it.
CString ValueNameOf(const CRecoverRecord& record)
{
    return record.value == L"(Default)" ? CString() : record.value;
}

} // namespace

// Restores a single record with an object of its own, so the kept key and the digests read last
// for this call only. To restore many records, one object with repeated Put calls reuses both.
BYTE CRecoverRestore::Restore(CRegistry& registry, const CRecoverRecord& record, Unhashed unhashed,
                              CString* refusal)
{
    CRecoverRestore one(registry, unhashed);
    const BYTE back = one.Put(record);
    if (refusal)
        *refusal = one.Refusal();
    return back;
}

CRecoverRecord CRecoverRestore::WithRecordedDigest(const CRecoverRecord& record)
{
    // A record without a backup has nothing to digest, and a digest it already carries is never
    // replaced.
    if (record.backupFile == L"-" || !record.backupHash.IsEmpty())
        return record;
    // The databases are read once per object, at the first record that needs them, and not again
    // for later records.
    if (!m_digestsRead) {
        m_digests = CRecoverDatabase::BackupDigests();
        m_digestsRead = true;
    }
    // The digests are looked up by lower-cased path. A backup without an entry leaves the digest
    // empty, so the proof then reports Unhashed.
    CString path = record.backupFile;
    path.MakeLower();
    CRecoverRecord digested = record;
    auto found = m_digests.find(path.str());
    if (found != m_digests.end())
        digested.backupHash = found->second;
    return digested;
}

BYTE CRecoverRestore::Put(const CRecoverRecord& given)
{
    return EngineGuarded({L"CSystemScanner::Recover"}, BYTE(0), [&]() -> BYTE {
        // Cleared for each record, so a refusal of the previous one is not reported for this one.
        // A restore that merely fails leaves it empty.
        m_refusal.Empty();
        // A record refused without its digest (the service's, as its database
        // holds it) is judged by the digest it carries; one from a list's
        // fields gets the one the databases keep for its backup.
        const CRecoverRecord record = m_unhashed == Unhashed::Refuse ? given : WithRecordedDigest(given);
        // A record restores only from a backup the engine made for its entry,
        // in the backup folder: never from a file elsewhere, and never a key
        // from another key's backup; and only from the bytes its record's
        // digest names, the file held from the check to the end of the restore.
        CBackupProof proof;
        // "-" means the record has no backup file; a text or number value is then rebuilt from the
        // record's data and the proof stays unopened.
        if (record.backupFile != L"-") {
            switch (CBackupFiles::StateOfBackup(record)) {
            case CBackupFiles::BackupState::Spent:
                // Nothing is written here: the backup is gone, so the answer is only whether the
                // entry is there now.
                return IsBack(record);
            case CBackupFiles::BackupState::Refused:
                m_refusal = L"the backup file is not the record's backup in the Backup folder";
                return 0;
            case CBackupFiles::BackupState::Usable:
                break;
            }
            const CBackupProof::Result proven = proof.Open(record);
            // Changed bytes are refused in either mode. A missing digest is refused only when the
            // caller asked for that; otherwise the restore goes on with the file held.
            if (proven == CBackupProof::Result::Changed ||
                (proven == CBackupProof::Result::Unhashed && m_unhashed == Unhashed::Refuse)) {
                m_refusal = proven == CBackupProof::Result::Changed ? CBackupProof::kChanged
                                                                    : CBackupProof::kUnhashed;
                engine::AddLogEntry(L"Not recovered, " + m_refusal + L": %s #@# %s", record.key, record.value);
                return 0;
            }
            // The key kept for text values is let go first, so this object holds no handle on a
            // key that the backup may replace.
            CloseKeptKey();
        }
        BYTE back = 0;
        switch (record.GetKind()) {
        case CRecoverRecord::Kind::Value:
            back = RestoreValue(record);
            break;
        case CRecoverRecord::Kind::File:
            back = RestoreFile(record);
            break;
        case CRecoverRecord::Kind::Key:
            // The registry loads a hive by name and unshared, which the held backup would block,
            // so the proof's copy is loaded. Without a backup, or when the copy could not be
            // written, the empty name makes RestoreKey fail.
            back = RestoreKey(record, record.backupFile == L"-" ? CString() : proof.ProvenCopy());
            break;
        default:
            return 0;
        }
        // The backup is spent once its entry is back: deleted once the proof
        // lets go of it.
        proof.Release();
        // Only a successful restore spends the backup; after a failure it stays for another try.
        if (back && record.backupFile != L"-")
            DeleteFileW(record.backupFile);
        return back;
    });
}

BYTE CRecoverRestore::RestoreKey(const CRecoverRecord& record, const CString& backupCopy)
{
    return EngineGuarded({L"CSystemScanner::_RecoverRegistryKey"}, BYTE(0), [&]() -> BYTE {
        CString subKey = record.key;
        HKEY root = nullptr;
        m_registry.FormulatePath(subKey, root);
        return !backupCopy.IsEmpty() &&
               CBackupFiles::RestoreRegistryKey(m_registry, root, subKey, backupCopy, false);
    });
}

BYTE CRecoverRestore::RestoreValue(const CRecoverRecord& record)
{
    return EngineGuarded({L"CSystemScanner::_RecoverRegistryValue"}, BYTE(0), [&]() -> BYTE {
        CString subKey = record.key;
        HKEY root = nullptr;
        if (!m_registry.FormulatePath(subKey, root))
            return 0;
        // A value file holds its own type and bytes, so it is used before the record's text is
        // looked at, and the range check below does not apply to it.
        if (record.backupFile != L"-")
            return CBackupFiles::RestoreRegistryValue(m_registry, root, subKey, record.value, record.backupFile,
                                                      record.valueType);
        // The type comes from the record as a signed number. Outside REG_NONE (0) to REG_QWORD
        // (11) it is refused before the cast to DWORD, which would turn -1 into 4294967295.
        if (record.valueType < REG_NONE || record.valueType > REG_QWORD) {
            engine::AddLogEntry(L"Not recovered, the record's value type is not a registry type: %s #@# %s",
                                record.key, record.value);
            return 0;
        }
        if (record.valueType == REG_DWORD) {
            // The record keeps the number as text, while the registry needs its four bytes: 1 is
            // written as 01 00 00 00.
            DWORD number = static_cast<DWORD>(CRecoverDatabase::ParseNumber(record.data));
            return WriteThroughKeptKey(root, subKey, ValueNameOf(record), REG_DWORD,
                                       reinterpret_cast<const BYTE*>(&number), sizeof(number));
        }
        std::vector<wchar_t> buffer(record.data.GetString(), record.data.GetString() + record.data.GetLength());
        // The ending zero is part of the size passed on, as the registry expects for strings. Each
        // "^" becomes a zero character, which ends one string of a REG_MULTI_SZ: "one^two^" gives
        // 8 characters plus the added zero, 18 bytes in all, and so ends with the double zero such
        // a list needs.
        buffer.push_back(0);
        if (record.data.Find(L'^') >= 0)
            for (wchar_t& ch : buffer)
                if (ch == L'^')
                    ch = 0;
        return WriteThroughKeptKey(root, subKey, ValueNameOf(record), DWORD(record.valueType),
                                   reinterpret_cast<const BYTE*>(buffer.data()), DWORD(buffer.size() * sizeof(wchar_t)));
    });
}

BYTE CRecoverRestore::RestoreFile(const CRecoverRecord& record)
{
    return EngineGuarded({L"CSystemScanner::_RecoverWinFile"}, BYTE(0), [&]() -> BYTE {
        // FALSE lets the copy replace a file already at the path. The source can be read while the
        // proof holds it, because the proof shares reading. The target's folder must exist, as
        // CopyFileW makes none.
        if (!CopyFileW(record.backupFile, record.key, FALSE))
            return 0;
        DeleteFileW(record.backupFile);
        return 1;
    });
}

BYTE CRecoverRestore::IsBack(const CRecoverRecord& record)
{
    return EngineGuarded({L"CSystemScanner::Recover"}, BYTE(0), [&]() -> BYTE {
        bool back = false;
        if (record.GetKind() == CRecoverRecord::Kind::File) {
            DWORD attributes = GetFileAttributesW(record.key);
            // A folder of the same name does not count as the file being back.
            back = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
        } else {
            CString subKey = record.key;
            HKEY root = nullptr;
            if (!m_registry.FormulatePath(subKey, root))
                return 0;
            DWORD type = REG_NONE;
            // A key needs only to exist. A value must also have the recorded type, so a REG_SZ
            // found where the record says REG_DWORD is not taken for the restored value. Its data
            // is not compared.
            back = record.GetKind() == CRecoverRecord::Kind::Key
                       ? m_registry.KeyExists(subKey, root) != FALSE
                       : m_registry.GetValueType(subKey, ValueNameOf(record), type, root) &&
                             int(type) == record.valueType;
        }
        engine::AddLogEntry(back ? L"Put back before, its backup is spent and the entry is there: %s #@# %s"
                                 : L"Not recovered, its backup is spent and the entry is not there: %s #@# %s",
                            record.key, record.value);
        return back;
    });
}

// Consecutive values of one key are written through one handle: three values under the same key
// cost one open. The path is compared without case, as registry key names are.
bool CRecoverRestore::WriteThroughKeptKey(HKEY root, const CString& subKey, const CString& name, DWORD type,
                                          const BYTE* data, DWORD size)
{
    bool kept = m_kept && m_keptRoot == root && m_keptSubKey.CompareNoCase(subKey) == 0;
    // Attempt 0 uses the kept handle and exists only when it matches. If that write fails, for
    // example because the key was deleted meanwhile, attempt 1 opens the key anew, creating it
    // when missing, and writes once more. With another key the loop starts at 1, so there is a
    // single try.
    for (int attempt = kept ? 0 : 1; attempt < 2; ++attempt) {
        if (attempt == 1) {
            CloseKeptKey();
            if (m_kept.Open(registry_access::OpenRule::CreateForWrite, m_registry.Is64BitView(), root, subKey) != ERROR_SUCCESS)
                return false;
            // Root and path are noted only after the open succeeded; a failed one leaves them
            // cleared, and no later call takes them for a kept key.
            m_keptRoot = root;
            m_keptSubKey = subKey;
        }
        // A null name addresses the key's unnamed value.
        if (RegSetValueExW(m_kept, name.IsEmpty() ? nullptr : name.GetString(), 0, type, data, size) == ERROR_SUCCESS)
            return true;
    }
    return false;
}

// Handle, root and path are cleared together, because WriteThroughKeptKey relies on the three
// describing the same key. Calling this with nothing kept changes nothing.
void CRecoverRestore::CloseKeptKey()
{
    m_kept.Close();
    m_keptRoot = nullptr;
    m_keptSubKey.Empty();
}
