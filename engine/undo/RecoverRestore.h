// Putting back removed entries from their recover records: a key from its
// hive backup, a value from its record's text or from its value file (type
// and bytes), a file from its copy. A backup file is deleted once its entry is
// back, so a record whose backup is spent (the engine's name for it in the
// backup folder, no file there) was put back before: it counts as back when
// its entry is there.
//
// One object serves a run of records: the key of the last value written from
// its text stays open for the next record under the same key (one request to
// the registry a value instead of three), and is closed before anything is
// put back from a backup and when the object goes.
#pragma once
#include "foundation/backups/RecoverDatabase.h"
#include "foundation/registry/RegistryAccess.h"
#include <string>
#include <unordered_map>

class CRecoverRestore {
public:
    // What a record without its backup's digest (written before records
    // carried one) gets: restored as it stands (an administrator's recover in
    // the program), or refused (the service, acting for a user who could have
    // written the backup folder; its record is judged by the digest it
    // carries, never one looked up elsewhere). A record with a digest is
    // restored only from the bytes it names, and a value only with the
    // record's type.
    enum class Unhashed { Restore, Refuse };
    explicit CRecoverRestore(CRegistry& registry, Unhashed unhashed = Unhashed::Restore)
        : m_registry(registry), m_unhashed(unhashed)
    {
    }
    CRecoverRestore(const CRecoverRestore&) = delete;
    CRecoverRestore& operator=(const CRecoverRestore&) = delete;

    // 1 when the record's entry is back.
    BYTE Put(const CRecoverRecord& record);
    // Why the last Put refused the record's backup (not the engine's backup
    // of its entry, changed since it was made, or without a digest where
    // that is refused), in words for a log; empty when it did not.
    const CString& Refusal() const { return m_refusal; }
    // One record, with no key left open; the refusal in *refusal when given.
    static BYTE Restore(CRegistry& registry, const CRecoverRecord& record, Unhashed unhashed = Unhashed::Restore,
                        CString* refusal = nullptr);

private:
    // From the proven copy of its backup.
    BYTE RestoreKey(const CRecoverRecord& record, const CString& backupCopy);
    // The value from its value file when the record names one, else from the
    // data text: "^" separates the strings of a multi-string; a REG_DWORD
    // text is read as a decimal number.
    BYTE RestoreValue(const CRecoverRecord& record);
    BYTE RestoreFile(const CRecoverRecord& record);
    // Whether the entry of a record whose backup is spent is there: the key,
    // the value with the record's type, the file.
    BYTE IsBack(const CRecoverRecord& record);
    // Writes the value through the kept key of root\subKey (opened, created
    // when missing); once more through a fresh handle when the kept one fails
    // (its key deleted meanwhile).
    bool WriteThroughKeptKey(HKEY root, const CString& subKey, const CString& name, DWORD type, const BYTE* data,
                             DWORD size);
    void CloseKeptKey();
    // The record with the digest the databases keep for its backup, when it
    // came without one (a record's fields as a list shows them).
    CRecoverRecord WithRecordedDigest(const CRecoverRecord& record);

    CRegistry& m_registry;
    Unhashed m_unhashed;
    CString m_refusal;
    bool m_digestsRead = false;
    std::unordered_map<std::wstring, CString> m_digests;
    registry_access::ScopedKey m_kept;
    HKEY m_keptRoot = nullptr;
    CString m_keptSubKey;
};
