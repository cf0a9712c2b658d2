// CDuplicateTempDB: the one reader and writer of "DuplicateTempDB", the
// duplicates of the current search: 1340-byte records, appended in the order
// found. A report file of a clean holds the first four fields of these
// records at the same offsets (DuplicateReportFile.h).
#pragma once
#include "classlib/Afx.h"
#include "tools/duplicates/FixedRecordFile.h"
#include <vector>

struct DUPLICATE_FILE_RECORD {
    CString fileName;     // at most its first 50 characters
    CString filePath;
    CString creationDate; // "%A, %B %d, %Y"
    CString fileSize;     // decimal bytes followed by " bytes"
    CString md5;          // 32 upper-case hexadecimal digits
};

class CDuplicateTempDB {
public:
    static constexpr size_t kRecordSize = 1340;
    static constexpr size_t kNameOffset = 0, kPathOffset = 520, kDateOffset = 1040, kSizeOffset = 1140,
                            kMD5Offset = 1240;

    // The file "DuplicateTempDB" in the given folder (with its trailing backslash).
    explicit CDuplicateTempDB(const CString& programFolder);

    const CString& Path() const { return m_path; }
    bool Append(const DUPLICATE_FILE_RECORD& record) const;

    // Appends the records of one run through the file kept open (no sharing)
    // while the writer lives; read the file only after it has gone.
    class Writer {
    public:
        explicit Writer(const CDuplicateTempDB& db) : m_appender(db.m_path) {}
        bool Append(const DUPLICATE_FILE_RECORD& record) { return m_appender.Append(Encode(record)); }

    private:
        duplicatefiles::RecordAppender m_appender;
    };

    std::vector<DUPLICATE_FILE_RECORD> ReadAll() const;
    // Whether a record holds exactly this file path.
    bool IsInDuplicateTempDB(const CString& path) const;
    // The records whose file path equals path exactly.
    std::vector<DUPLICATE_FILE_RECORD> FindByPath(const CString& path) const;
    bool DeleteDuplicateTempDB() const;

    static std::vector<BYTE> Encode(const DUPLICATE_FILE_RECORD& record);
    static DUPLICATE_FILE_RECORD Decode(const BYTE* record);

private:
    CString m_path;
};
