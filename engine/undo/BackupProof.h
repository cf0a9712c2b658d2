// A backup file proven against its record before anything is put back from
// it: held open for reading with no sharing but reading, so that nobody can
// write, rename or delete it from the check to the end of the restore, and
// its bytes read through that handle compared with the digest the record
// keeps. The backup folder is open to every user; the records are not.
// What cannot be read from the held file (a hive the registry loads by name,
// which opens it unshared) is put back from a copy of the proven bytes in the
// files folder, which only administrators may write.
#pragma once
#include "foundation/backups/RecoverDatabase.h"
#include "foundation/handles/KernelHandle.h"
#include <vector>

class CBackupProof {
public:
    enum class Result {
        Proven,     // the bytes are the ones the record's digest names
        Unhashed,   // a record written before records carried a digest
        Changed,    // missing, held by another program, or other bytes
    };
    // Opens the record's backup file and compares it; the file stays held
    // until Release or the end of the object.
    Result Open(const CRecoverRecord& record);
    // A copy of the proven bytes (a key's hive backup) to restore from; empty
    // when it could not be written. Deleted by Release.
    CString ProvenCopy();
    void Release();
    ~CBackupProof() { Release(); }

    // The texts the service and the recover's log give for a refusal.
    static const wchar_t kChanged[];    // "the backup changed since it was made"
    static const wchar_t kUnhashed[];

private:
    KernelHandle m_file;
    std::vector<BYTE> m_bytes;   // a key's backup, read whole
    CString m_copy;
};
