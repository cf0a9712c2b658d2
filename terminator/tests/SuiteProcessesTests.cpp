/*
 * Runs IsSuiteProgramPath over a table of paths against one install folder; no process is started
 * or ended. Differences in case must match, while a longer name, an added extension, a subfolder
 * or another folder must not.
 */
#include "terminator/SuiteProcesses.h"
#include <gtest/gtest.h>

TEST(SuitePrograms, OnlyTheSuitesFilesInsideTheInstallFolder)
{
    const CString folder = L"C:\\Program Files\\Kel Veltrix\\";
    struct Case {
        LPCWSTR path;
        bool suite;
    } cases[] = {
        {L"C:\\Program Files\\Kel Veltrix\\Veltrix.exe", true},
        {L"c:\\program files\\kel veltrix\\vtrsystray.EXE", true},
        {L"C:\\Program Files\\Kel Veltrix\\VTRUpdate.exe", true},
        {L"C:\\Program Files\\Kel Veltrix\\OldVTRUpdate.exe", false},
        {L"C:\\Program Files\\Kel Veltrix\\Veltrix.exe.bak", false},
        {L"C:\\Program Files\\Kel Veltrix\\sub\\Veltrix.exe", false},
        {L"C:\\Other\\Veltrix.exe", false},
        {L"C:\\Program Files\\Kel Veltrix\\Haltwide.exe", false},
        {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSuiteProgramPath(folder, c.path), c.suite) << ToUtf8(c.path);
    // Without the check for an empty folder, the joined path would be exactly "Veltrix.exe" and
    // would match.
    EXPECT_FALSE(IsSuiteProgramPath(L"", L"Veltrix.exe"));
}
