/*
 * Builds, appends and reads back the fixed-size records of a run's registry report. MakeRecord
 * starts from a zeroed record and cuts each text to fit, and IsEmptyRecord relies on that zero
 * filling to tell an empty run apart by its bytes. An Appender keeps one handle open and adds
 * whole records at the end, so ReadAll can step through the file by record size alone.
 */
#include "cleaner/RCReportFile.h"
#include <cstring>
#include <cwchar>

namespace {

// Never writes the last element by default, so the NUL there comes from the caller's zeroed
// record. wcsncpy fills the rest of the count with zeros when the text is shorter.
template <size_t N>
void CopyCut(wchar_t (&field)[N], const CString& text, size_t characters = N - 1)
{
    wcsncpy(field, text.GetString(), characters);
}

} // namespace

RC_REPORT_RECORD CRCReportFile::MakeRecord(const CString& key, const CString& value, const CString& data,
                                           int categoryId, int kind)
{
    RC_REPORT_RECORD record{};
    CopyCut(record.szKey, key);
    CopyCut(record.szValue, value);
    // Eight characters go into a field of ten, so elements 8 and 9 stay zero and end the text.
    CopyCut(record.szData, data, kDataCharacters);
    record.nCategoryId = categoryId;
    record.nKind = kind;
    return record;
}

bool CRCReportFile::IsEmptyRecord(const RC_REPORT_RECORD& record)
{
    // The struct is packed, so no padding bytes can upset the comparison.
    static const RC_REPORT_RECORD empty{};
    return std::memcmp(&record, &empty, sizeof(record)) == 0;
}

CRCReportFile::Appender::Appender(const CString& path)
    : m_file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr))
{
}

bool CRCReportFile::Appender::Append(const RC_REPORT_RECORD& record)
{
    if (!m_file)
        return false;
    LARGE_INTEGER end{};
    // Keeps the old end of the file in end, the point a partial write is cut back to.
    if (!SetFilePointerEx(m_file.Get(), LARGE_INTEGER{}, &end, FILE_END))
        return false;
    DWORD written = 0;
    if (WriteFile(m_file.Get(), &record, sizeof(record), &written, nullptr) && written == sizeof(record))
        return true;
    // A part of a record would shift every record after it for the reader.
    SetFilePointerEx(m_file.Get(), end, nullptr, FILE_BEGIN);
    SetEndOfFile(m_file.Get());
    return false;
}

bool CRCReportFile::ReadAll(std::vector<RC_REPORT_RECORD>& records, bool padShortLastRecord) const
{
    records.clear();
    KernelHandle file(CreateFileW(m_path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    for (;;) {
        RC_REPORT_RECORD record{};
        DWORD read = 0;
        // At the end of the file ReadFile succeeds with 0 bytes read, which the short-read branch
        // below takes as the normal finish. A real read error returns false, with the records read
        // so far still in the vector.
        if (!ReadFile(file.Get(), &record, sizeof(record), &read, nullptr))
            return false;
        if (read < sizeof(record)) {
            if (read > 0 && padShortLastRecord)
                records.push_back(record);
            return true;
        }
        records.push_back(record);
    }
}
