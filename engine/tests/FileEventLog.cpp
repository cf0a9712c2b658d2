/*
 * Answers event log calls from a file that is read again in full on each query, so records
 * appended between two calls are seen by the second. A handle is a heap-allocated Reader holding
 * just a byte offset, while the log's name and file belong to the object. Counting and reading
 * share one walk over the records' length fields, which refuses the whole file when one record
 * does not fit. A handle comes from Open, moves forward with Read, goes back to 0 with Clear and
 * is freed by Close.
 */
#include "engine/tests/FileEventLog.h"
#include "testsupport/TestSupport.h"
#include <cstring>

namespace enginetest {

HANDLE CFileEventLog::Open(LPCWSTR logName)
{
    if (m_logName.CompareNoCase(logName) != 0 || GetFileAttributesW(m_file) == INVALID_FILE_ATTRIBUTES) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return new Reader;
}

bool CFileEventLog::_Records(std::vector<BYTE>& bytes, std::vector<size_t>& starts) const
{
    bytes = testsupport::ReadFileBytes(m_file);
    for (size_t at = 0; at < bytes.size();) {
        DWORD length = 0;
        if (bytes.size() - at < sizeof(EVENTLOGRECORD))
            return false;
        std::memcpy(&length, &bytes[at], sizeof(length));
        // A record needs room for its header and the closing copy of its length. The upper test
        // compares with the bytes left instead of adding to at, so a huge length cannot overflow.
        // A length of 0 fails too, which keeps the loop moving.
        if (length < sizeof(EVENTLOGRECORD) + sizeof(DWORD) || length > bytes.size() - at)
            return false;
        starts.push_back(at);
        at += length;
    }
    return true;
}

BOOL CFileEventLog::_Summary(HANDLE log, DWORD& count, DWORD& oldest) const
{
    std::vector<BYTE> bytes;
    std::vector<size_t> starts;
    if (!log || !_Records(bytes, starts)) {
        SetLastError(log ? ERROR_EVENTLOG_FILE_CORRUPT : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    count = DWORD(starts.size());
    oldest = starts.empty() ? 0 : reinterpret_cast<const EVENTLOGRECORD*>(&bytes[starts[0]])->RecordNumber;
    return TRUE;
}

BOOL CFileEventLog::GetNumberOfRecords(HANDLE log, DWORD& count)
{
    DWORD oldest = 0;
    return _Summary(log, count, oldest);
}

BOOL CFileEventLog::GetOldestRecord(HANDLE log, DWORD& number)
{
    DWORD count = 0;
    return _Summary(log, count, number);
}

BOOL CFileEventLog::Read(HANDLE log, DWORD flags, DWORD, void* buffer, DWORD size, DWORD& read, DWORD& needed)
{
    read = needed = 0;
    auto* reader = static_cast<Reader*>(log);
    std::vector<BYTE> bytes;
    std::vector<size_t> starts;
    if (!reader || flags != (EVENTLOG_SEQUENTIAL_READ | EVENTLOG_FORWARDS_READ) || !_Records(bytes, starts)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (reader->offset >= bytes.size()) {
        SetLastError(ERROR_HANDLE_EOF);
        return FALSE;
    }
    // end advances while the span from the offset fits the buffer. Records of 100, 200 and 300
    // bytes read with size 350 give end 300: two are copied, and the next call starts at the
    // third.
    size_t end = reader->offset;
    for (size_t start : starts) {
        if (start < reader->offset)
            continue;
        DWORD length = 0;
        std::memcpy(&length, &bytes[start], sizeof(length));
        if (start + length - reader->offset > size)
            break;
        end = start + length;
    }
    // Not even one record fits. Its length, the record's first field, goes to needed, and the
    // offset stays so that a retry gets the same record.
    if (end == reader->offset) {
        std::memcpy(&needed, &bytes[reader->offset], sizeof(needed));
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, &bytes[reader->offset], end - reader->offset);
    read = DWORD(end - reader->offset);
    reader->offset = end;
    return TRUE;
}

BOOL CFileEventLog::Clear(HANDLE log, LPCWSTR backupFile)
{
    if (!log) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // TRUE refuses to overwrite an existing backup, and the log is then left uncleared.
    if (backupFile && !CopyFileW(m_file, backupFile, TRUE))
        return FALSE;
    testsupport::WriteFileBytes(m_file, {});
    static_cast<Reader*>(log)->offset = 0;
    return TRUE;
}

BOOL CFileEventLog::Close(HANDLE log)
{
    delete static_cast<Reader*>(log);
    return log != nullptr;
}

void CFileEventLog::AppendRecords(const CString& file, const std::vector<DWORD>& lengths)
{
    std::vector<BYTE> bytes = testsupport::ReadFileBytes(file);
    // Numbering continues after the existing records: with three in the file the first new one
    // gets 4. A zero length ends the count, as it would never advance at.
    DWORD number = 1;
    for (size_t at = 0; at + sizeof(DWORD) <= bytes.size(); ++number) {
        DWORD length = 0;
        std::memcpy(&length, &bytes[at], sizeof(length));
        if (!length)
            break;
        at += length;
    }
    for (DWORD length : lengths) {
        std::vector<BYTE> record(length);
        EVENTLOGRECORD header{};
        header.Length = length;
        header.Reserved = 0x654c664c;   // "LfLe"
        header.RecordNumber = number++;
        header.EventType = EVENTLOG_INFORMATION_TYPE;
        std::memcpy(record.data(), &header, sizeof(header));
        std::memcpy(record.data() + length - sizeof(DWORD), &length, sizeof(length));
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    testsupport::WriteFileBytes(file, bytes);
}

} // namespace enginetest
