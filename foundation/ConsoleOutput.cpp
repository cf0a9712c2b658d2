/*
 * Builds a whole record in memory, then writes it to standard output with one call; fields are
 * escaped before the separators are added, so a tab in the line is always a separator.
 */
#include "foundation/ConsoleOutput.h"
#include <string>

CString EscapeField(const CString& text)
{
    CString escaped;
    for (int i = 0; i < text.GetLength(); ++i) {
        wchar_t c = text[i];
        // Only codes below 32 are escaped: a tab (9) becomes \x09.
        if (c < L' ') {
            CString code;
            code.Format(L"\\x%02X", unsigned(c));
            escaped += code;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

void PrintLine(std::initializer_list<CString> fields)
{
    std::string line;
    for (const CString& field : fields) {
        // Comparing addresses, not values, keeps duplicates of the first field separated.
        if (&field != fields.begin())
            line += '\t';
        line += ToUtf8(EscapeField(field));
    }
    line += '\n';
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

CString Decimal(int number)
{
    CString text;
    text.Format(L"%d", number);
    return text;
}

CString Decimal(UINT64 number)
{
    CString text;
    text.Format(L"%llu", static_cast<unsigned long long>(number));
    return text;
}
