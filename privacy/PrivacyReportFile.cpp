/*
 * Writes and reads a run as raw images of PRIVACY_RECORD, so a change to that struct makes
 * existing files unreadable. Append opens and closes the file for each record and keeps no handle
 * between calls.
 */
#include "privacy/PrivacyReportFile.h"
#include <cstring>
#include <memory>

CString CPrivacyReportFile::PathForRun(const CString& baseName)
{
    if (baseName.IsEmpty())
        return CString();
    return baseName + L"_PC";
}

bool CPrivacyReportFile::Append(const CString& text, int type) const
{
    if (m_path.IsEmpty())
        return false;
    auto record = std::make_unique<PRIVACY_RECORD>();
    FillPrivacyRecord(*record, text, type);
    HANDLE file = ::CreateFileW(m_path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // OPEN_ALWAYS starts at the beginning of the file, so without this seek each record would
    // overwrite the first.
    const bool ok = ::SetFilePointer(file, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER &&
                    ::WriteFile(file, record.get(), sizeof(PRIVACY_RECORD), &written, nullptr) &&
                    written == sizeof(PRIVACY_RECORD);
    ::CloseHandle(file);
    return ok;
}

std::vector<PrivacyReportEntry> CPrivacyReportFile::ReadAll(bool padShortLastRecord) const
{
    std::vector<PrivacyReportEntry> entries;
    HANDLE file = ::CreateFileW(m_path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return entries;
    auto record = std::make_unique<PRIVACY_RECORD>();
    for (;;) {
        *record = PRIVACY_RECORD{};
        DWORD read = 0;
        // A read error ends the loop like the end of the file does, keeping the entries read so
        // far.
        if (!::ReadFile(file, record.get(), sizeof(PRIVACY_RECORD), &read, nullptr) || read == 0)
            break;
        // The record was zeroed before the read, so a padded tail of 100 bytes yields at most 50
        // characters and type 0.
        if (read < sizeof(PRIVACY_RECORD) && !padShortLastRecord)
            break;
        // Ends the text inside its array whatever the file holds, since CString reads up to a
        // terminator.
        record->text[kPrivacyRecordTextUnits - 1] = L'\0';
        entries.push_back({CString(record->text), record->type});
    }
    ::CloseHandle(file);
    return entries;
}
