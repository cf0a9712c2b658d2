#include "app/startup/StartCommand.h"
#include "classlib/String.h"
#include <shellapi.h>

namespace {

CString CommandWord(LPCWSTR argument)
{
    CString word(argument[0] == L'-' ? argument + 1 : argument);
    word.MakeUpper();
    return word;
}

} // namespace

StartCommand ParseStartCommand(LPCWSTR commandLine)
{
    StartCommand command;
    if (!commandLine || !*commandLine)
        return command;
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(commandLine, &count);
    if (!arguments)
        return command;
    for (int i = 1; i < count; ++i) {
        CString word = CommandWord(arguments[i]);
        if (word == L"SCHEDULAR" && count == 2)
            command.bScheduled = true;
        if (word == L"AUTOSCAN")
            command.bAutoScan = true;
        if (word == L"ORLIDENDB")
            command.bOrlidenDb = true;
    }
    LocalFree(arguments);
    return command;
}
