/*
 * Joins the fields in memory and hands the finished line to standard output in a single WriteFile,
 * which leaves "\n" untranslated.
 */
#include "engine/driver/ConsoleOutput.h"
#include <string>

void PrintLine(std::initializer_list<CString> fields)
{
    std::string line;
    for (const CString& field : fields) {
        if (&field != fields.begin())
            line += '\t';
        line += ToUtf8(field);
    }
    line += '\n';
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}
