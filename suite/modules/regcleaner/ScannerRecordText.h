// The texts of a registry cleaner record from the scanner, each read within
// its field: the record comes from another process, and a field without its
// terminating zero makes the whole record refused.
#pragma once
#include "suite/foundation/PipeRecords.h"
#include <string>

namespace suite::regcleaner {

struct EntryTexts {
    std::wstring key, value, data, name;
};

// False (texts left empty) when one of the four text fields is unterminated.
bool ReadEntryTexts(const RCPipeRecord& record, EntryTexts& texts);

// Writes text zero-terminated into a field, cut to the field's width less one.
template <size_t Units>
void WriteField(wchar_t (&field)[Units], const std::wstring& text)
{
    const size_t length = text.size() < Units - 1 ? text.size() : Units - 1;
    text.copy(field, length);
    field[length] = 0;
}

} // namespace suite::regcleaner
