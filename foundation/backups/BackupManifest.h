// The manifest the service writes beside the ".bk" files of a backup, and the
// only reader and writer of it: "Backup.sha256" in the backup folder, one line
// per saved file, its SHA-256 in lower-case hexadecimal, two blanks and its
// name (the form sha256sum reads). A restore uses only the files it proves.
#pragma once
#include "classlib/String.h"
#include <vector>

extern const wchar_t kBackupManifestName[];   // "Backup.sha256"

// The SHA-256 of a file's bytes as 64 lower-case hexadecimal digits; empty
// when the file cannot be read.
CString FileSha256(LPCWSTR path);
// The same for the bytes of an open file from its start (its position moved).
CString FileSha256(HANDLE file);
// The same for bytes in memory.
CString BytesSha256(const BYTE* bytes, size_t size);

class CBackupManifest {
public:
    // Lists the files (names inside folder) with their digests, replacing any
    // manifest there; false when one cannot be read or the manifest not written.
    static bool Write(LPCWSTR folder, const std::vector<CString>& fileNames);
    // The manifest of folder; false when there is none or it cannot be read
    // or parsed.
    bool Read(LPCWSTR folder);
    // Whether the manifest lists the file and the file's bytes still have that digest.
    bool Proves(LPCWSTR folder, const CString& fileName) const;

private:
    std::vector<std::pair<CString, CString>> m_entries;   // name, digest
};
