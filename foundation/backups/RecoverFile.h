// CRecoverFile: one recover database or backup index file, read whole and
// written back whole, without ever losing what it holds.
//
// The reader takes a record only where its lines have the form the writer
// gives them: a key that names a registry root or a file path, a category
// line of a known category, a value type line of a registry type (or -1), a
// backup line that is "-" or a path, and no field holding a NUL or a carriage
// return (a line's one closing carriage return is its separator's), which the
// writer refuses. Every other line (an empty line, a cut
// record, a line of another tool or encoding) is kept as it stands, in its
// place, and written back unchanged by Save: a rewrite drops only the records
// it was asked to drop. A file is whole when it is nothing but records one
// after another, the only kind of file a record may be appended to.
#pragma once
#include "foundation/backups/RecoverDatabase.h"
#include <functional>
#include <vector>

class CRecoverFile {
public:
    enum class State { Missing, Unreadable, Loaded };

    // One record, or one line that is not part of a record (kept as it was).
    struct Item {
        bool isRecord = false;
        CRecoverRecord record;
        CString line;
        int lineNumber = 0;   // of its first line in the file read, from 1; 0 for an item added
    };

    CRecoverFile(const CString& path, CRecoverDatabase::Format format, LPCWSTR separator);

    // Reads the file; a missing file is empty. Unreadable: it exists but did
    // not open (a folder, held open by another program) or is too large.
    State Load();
    // Reads text already in memory (the bytes of a file), as Load does.
    void Parse(const BYTE* bytes, size_t size);

    // Nothing but records, an even number of bytes, no separator at the end.
    bool IsWhole() const;
    bool IsEmpty() const { return m_items.empty() && !m_hasOddByte; }
    std::vector<CRecoverRecord> Records() const;
    // Where the records that could not be read begin: for each run of kept
    // lines, the number of its first line that is not blank. Blank lines, a
    // separator at the end and an odd byte carry no record and are not named.
    std::vector<int> UnreadableLines() const;
    const std::vector<Item>& Items() const { return m_items; }

    // Drops the records for which drop answers true: how many went.
    size_t RemoveRecords(const std::function<bool(const CRecoverRecord&)>& drop);
    // Drops the last record equal to record: false when there is none.
    bool RemoveLastEqual(const CRecoverRecord& record);
    // Puts records before the file's own items (the conversion of the old
    // database into the new).
    void Prepend(const std::vector<CRecoverRecord>& records);

    // The bytes of the items as they are written: records in the file's
    // format, other lines as they were, one separator between lines.
    std::vector<BYTE> Bytes() const;
    // Writes the file whole through a new file swapped in; an empty file is
    // deleted. False (the file as it was) on failure.
    bool Save() const;

    // One record's lines in a format, without a trailing separator.
    static CString RecordText(const CRecoverRecord& record, CRecoverDatabase::Format format, LPCWSTR separator);
    // Whether lines make a record of the format (the form above); parsed into record.
    static bool ParseRecord(const CString* lines, CRecoverDatabase::Format format, CRecoverRecord& record);
    static int LinesPerRecord(CRecoverDatabase::Format format);

    const CString& Path() const { return m_path; }

    // Opens a recover file, trying again for about a second while another
    // program holds it unshared (a writer holds it for one record).
    static HANDLE OpenWithRetry(const CString& path, DWORD access, DWORD share, DWORD disposition);

private:
    CString m_path;
    CRecoverDatabase::Format m_format;
    CString m_separator;
    std::vector<Item> m_items;
    bool m_hasOddByte = false;
    BYTE m_oddByte = 0;
    bool m_endsWithSeparator = false;
};
