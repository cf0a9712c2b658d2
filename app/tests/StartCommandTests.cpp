// The command words of a start, read from the arguments after the program path.
#include "app/startup/StartCommand.h"
#include <gtest/gtest.h>

namespace {

struct Case {
    const wchar_t* commandLine;
    bool scheduled, autoScan, orlidenDb;
};

const Case kCases[] = {
    {L"\"C:\\Program Files\\Kel Veltrix\\Veltrix.exe\" -SCHEDULAR", true, false, false},
    {L"\"C:\\Program Files\\Kel Veltrix\\Veltrix.exe\" -schedular", true, false, false},
    {L"\"C:\\Program Files\\Kel Veltrix\\Veltrix.exe\" SCHEDULAR", true, false, false},
    // Only as the whole command: anything beside it makes it a plain start.
    {L"\"C:\\Program Files\\Kel Veltrix\\Veltrix.exe\" -SCHEDULAR X", false, false, false},
    {L"\"C:\\Program Files\\Kel Veltrix\\Veltrix.exe\" -AutoScan", false, true, false},
    {L"\"C:\\Program Files\\Kel Veltrix\\Veltrix.exe\" -ORLIDENDB -AUTOSCAN", false, true, true},
    {L"Veltrix.exe -orlidendb", false, false, true},
    // A word must be an argument of its own, with at most one '-' before it.
    {L"Veltrix.exe -SCHEDULARX", false, false, false},
    {L"Veltrix.exe --AUTOSCAN", false, false, false},
    {L"Veltrix.exe -XORLIDENDB", false, false, false},
    // The program path never gives a word, whatever its folder is called.
    {L"\"C:\\Kel-SCHEDULAR\\Veltrix.exe\"", false, false, false},
    {L"\"C:\\Tools-AUTOSCAN ORLIDENDB\\Veltrix.exe\"", false, false, false},
    {L"C:\\Kel-Tools\\AUTOSCAN\\Veltrix.exe", false, false, false},
    {L"\"C:\\Kel-AUTOSCAN\\Veltrix.exe\" -SCHEDULAR", true, false, false},
    {L"Veltrix.exe", false, false, false},
    {L"", false, false, false},
};

} // namespace

TEST(StartCommand, WordsComeFromTheArgumentsAfterTheProgramPath)
{
    for (const Case& c : kCases) {
        StartCommand command = ParseStartCommand(c.commandLine);
        EXPECT_EQ(c.scheduled, command.bScheduled) << "scheduled: " << testing::PrintToString(std::wstring(c.commandLine));
        EXPECT_EQ(c.autoScan, command.bAutoScan) << "autoscan: " << testing::PrintToString(std::wstring(c.commandLine));
        EXPECT_EQ(c.orlidenDb, command.bOrlidenDb) << "orlidendb: " << testing::PrintToString(std::wstring(c.commandLine));
    }
}
