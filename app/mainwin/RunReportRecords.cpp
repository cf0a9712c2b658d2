#include "app/mainwin/RunReportRecords.h"
#include <cstring>
#include <windows.h>

namespace {

// A text field of a record: read up to its NUL, never beyond the field.
CString FieldText(const BYTE* record, int offset, int bytes)
{
    const wchar_t* text = reinterpret_cast<const wchar_t*>(record + offset);
    const int units = bytes / int(sizeof(wchar_t));
    int length = 0;
    while (length < units && text[length])
        ++length;
    return CString(text, length);
}

int FieldInt(const BYTE* record, int offset)
{
    int value = 0;
    std::memcpy(&value, record + offset, sizeof(value));
    return value;
}

// Calls take(record) for every record of the file, zero-padded, until it
// returns false or the file ends.
template <class Take>
void ForEachRecord(const CString& path, int size, Take&& take)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    std::vector<BYTE> record(size);
    for (;;) {
        std::fill(record.begin(), record.end(), BYTE(0));
        DWORD read = 0;
        if (!ReadFile(file, record.data(), DWORD(size), &read, nullptr) || read == 0)
            break;
        if (!take(record.data()))
            break;
    }
    CloseHandle(file);
}

} // namespace

std::vector<RegistryReportRow> ReadRegistryReport(const CString& path)
{
    std::vector<RegistryReportRow> rows;
    ForEachRecord(path, kRegistryReportRecordSize, [&](const BYTE* record) {
        RegistryReportRow row;
        row.key = FieldText(record, 0, 520);
        row.value = FieldText(record, 520, 520);
        row.data = FieldText(record, 1040, 20);
        row.categoryId = FieldInt(record, 1060);
        row.kind = FieldInt(record, 1064);
        if (row.key.IsEmpty() && row.value.IsEmpty() && row.data.IsEmpty() && row.categoryId == 0 && row.kind == 0)
            return false;
        rows.push_back(row);
        return true;
    });
    return rows;
}

std::vector<PrivacyReportRow> ReadPrivacyReport(const CString& path)
{
    std::vector<PrivacyReportRow> rows;
    ForEachRecord(path, kPrivacyReportRecordSize, [&](const BYTE* record) {
        rows.push_back({FieldText(record, 0, 10048), FieldInt(record, 10048)});
        return true;
    });
    return rows;
}
