// The duplicate finder's stored files are headerless sequences of fixed-size
// records whose text fields are UTF-16, zero-terminated and zero-padded to
// their width. These helpers put a text into a field, take it back (up to its
// terminator or the field's end), append one record and read every whole
// record; a partial record at the end of a file is passed over.
#pragma once
#include "classlib/Afx.h"
#include "foundation/handles/KernelHandle.h"
#include <vector>

namespace duplicatefiles {

// Writes text (cut to fit, terminator kept) into the field of `bytes` bytes at offset.
void PutField(std::vector<BYTE>& record, size_t offset, size_t bytes, const CString& text);
CString TakeField(const BYTE* record, size_t offset, size_t bytes);

// Appends one record at the file's end (no sharing, open always); false when
// the file cannot be opened or written.
bool AppendRecord(LPCWSTR path, const std::vector<BYTE>& record);

// Appends records to one file, kept open (no sharing) from the first record
// until the object goes: the appends of a run cost one open. A file that could
// not be opened is tried again at the next record.
class RecordAppender {
public:
    explicit RecordAppender(LPCWSTR path) : m_path(path) {}
    RecordAppender(const RecordAppender&) = delete;
    RecordAppender& operator=(const RecordAppender&) = delete;
    // As AppendRecord.
    bool Append(const std::vector<BYTE>& record);

private:
    CString m_path;
    KernelHandle m_file;
};
// Every whole record in file order; none when the file cannot be opened.
std::vector<std::vector<BYTE>> ReadRecords(LPCWSTR path, size_t recordSize);

// A missing file is no error.
bool DeleteStoredFile(LPCWSTR path);

} // namespace duplicatefiles
