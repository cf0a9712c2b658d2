/*
 * Reads and writes files of equal-sized records with no header, so the caller's record size is the
 * only thing that marks the boundaries. Appending goes through RecordAppender, which opens its
 * file at the first record; AppendRecord uses a temporary one and so closes the file after each
 * record.
 */
#include "tools/duplicates/FixedRecordFile.h"
#include "foundation/handles/KernelHandle.h"
#include <algorithm>
#include <cstring>

namespace duplicatefiles {

void PutField(std::vector<BYTE>& record, size_t offset, size_t bytes, const CString& text)
{
    // One character is held back for the terminator: 520 bytes give 260 - 1 = 259. The field must
    // be at least 2 bytes wide, or the subtraction wraps.
    const size_t characters = std::min<size_t>(static_cast<size_t>(text.GetLength()), bytes / 2 - 1);
    std::memset(record.data() + offset, 0, bytes);
    std::memcpy(record.data() + offset, text.GetString(), characters * sizeof(wchar_t));
}

CString TakeField(const BYTE* record, size_t offset, size_t bytes)
{
    const wchar_t* field = reinterpret_cast<const wchar_t*>(record + offset);
    size_t length = 0;
    // The width check comes first, so a field without a terminator ends at its last character.
    while (length < bytes / 2 && field[length])
        ++length;
    return CString(field, static_cast<int>(length));
}

bool AppendRecord(LPCWSTR path, const std::vector<BYTE>& record)
{
    return RecordAppender(path).Append(record);
}

bool RecordAppender::Append(const std::vector<BYTE>& record)
{
    if (!m_file) {
        m_file.Reset(CreateFileW(m_path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        const LARGE_INTEGER none{};
        // An existing file opens at position 0, where writing would overwrite its first records;
        // if the seek fails, the file is closed and nothing is written.
        if (m_file && !SetFilePointerEx(m_file.Get(), none, nullptr, FILE_END))
            m_file.Close();
        if (!m_file)
            return false;
    }
    DWORD written = 0;
    if (WriteFile(m_file.Get(), record.data(), static_cast<DWORD>(record.size()), &written, nullptr) &&
        written == record.size())
        return true;
    m_file.Close(); // the next record opens the file again at its end
    return false;
}

std::vector<std::vector<BYTE>> ReadRecords(LPCWSTR path, size_t recordSize)
{
    std::vector<std::vector<BYTE>> records;
    // Opened without sharing, so a file that a RecordAppender still holds open reads as no
    // records.
    KernelHandle file(CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return records;
    std::vector<BYTE> record(recordSize);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file.Get(), record.data(), static_cast<DWORD>(recordSize), &read, nullptr) || read < recordSize)
            break;
        // Stores a copy, leaving the buffer free for the next read.
        records.push_back(record);
    }
    return records;
}

bool DeleteStoredFile(LPCWSTR path)
{
    return DeleteFileW(path) || GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
}

} // namespace duplicatefiles
