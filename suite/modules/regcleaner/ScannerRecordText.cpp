#include "suite/modules/regcleaner/ScannerRecordText.h"
#include <cwchar>

namespace suite::regcleaner {

namespace {

template <size_t Units>
bool ReadField(const wchar_t (&field)[Units], std::wstring& text)
{
    const size_t length = wcsnlen(field, Units);
    if (length == Units)
        return false;
    text.assign(field, length);
    return true;
}

} // namespace

bool ReadEntryTexts(const RCPipeRecord& record, EntryTexts& texts)
{
    EntryTexts read;
    if (!ReadField(record.key, read.key) || !ReadField(record.valueName, read.value) ||
        !ReadField(record.data, read.data) || !ReadField(record.categoryOrBackup, read.name))
        return false;
    texts = std::move(read);
    return true;
}

} // namespace suite::regcleaner
