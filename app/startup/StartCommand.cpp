/*
 * Sets a flag for each known word among the arguments; an unknown word is ignored but still counts
 * toward their number, which the scheduled start depends on.
 */
#include "app/startup/StartCommand.h"
#include "foundation/processes/CommandArguments.h"

namespace {

CString CommandWord(const CString& argument)
{
    // Only one dash goes: "-autoscan" becomes "AUTOSCAN", but "--autoscan" becomes "-AUTOSCAN" and
    // matches nothing.
    CString word(argument.GetLength() > 0 && argument[0] == L'-' ? argument.Mid(1) : argument);
    word.MakeUpper();
    return word;
}

} // namespace

StartCommand ParseStartCommand(LPCWSTR commandLine)
{
    StartCommand command;
    const std::vector<CString> arguments = CommandArguments(commandLine);
    for (const CString& argument : arguments) {
        CString word = CommandWord(argument);
        if (word == L"SCHEDULAR" && arguments.size() == 1)
            command.bScheduled = true;
        if (word == L"AUTOSCAN")
            command.bAutoScan = true;
        if (word == L"ORLIDENDB")
            command.bOrlidenDb = true;
    }
    return command;
}
