// The settings switches: what each writes, and the Run value VLXAutoUpdate
// kept only on Windows older than Vista (the probe runs as Windows XP x64 and
// as Windows 7).
#include "app/dialogs/SettingsRecord.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The switches are turned by a separate program because the Windows version is set for a program
// by its name, and the test process keeps its own version.
constexpr LPCWSTR kProbe = L"SettingsSwitchProbe.exe";

// Gives each test its own scratch product key and Run key, together with raw reads of both, so
// that results are checked without going through CSettingsRecord.
struct SettingsFixture {
    ScratchRegKey scratch{HKEY_LOCAL_MACHINE};
    CString Product() const { return scratch.Sub(L"Veltrix"); }
    CString Run() const { return scratch.Sub(L"Run"); }
    CString RunData() const
    {
        DWORD type = 0;
        std::vector<BYTE> data;
        // The marker stands for an absent value and differs from any command a test expects, so
        // one string comparison covers both cases.
        if (!scratch.Read(L"Run", L"VLXAutoUpdate", type, data))
            return L"(missing)";
        return reinterpret_cast<LPCWSTR>(data.data());
    }
    DWORD Number(LPCWSTR name) const
    {
        DWORD type = 0;
        std::vector<BYTE> data;
        // A missing value or one of another type gives 99, which is neither of the two stored
        // numbers and so fails either check.
        if (!scratch.Read(L"Veltrix\\Settings", name, type, data) || type != REG_DWORD)
            return 99;
        return *reinterpret_cast<const DWORD*>(data.data());
    }
    int Toggle(LPCWSTR name, LPCWSTR state) const
    {
        CString command;
        // The program path and both key paths are quoted so that a space in them does not split an
        // argument; the probe accepts exactly four.
        command.Format(L"\"%s%s\" \"%s\" \"%s\" %s %s", ProgramFolder().GetString(), kProbe, Product().GetString(),
                       Run().GetString(), name, state);
        // The exit code is 0 only when the switch value was written.
        return RunProgram(command);
    }
};

} // namespace

TEST(SettingsRecord, NoKeyShowsAllOnAndAClickWritesOneValue)
{
    SettingsFixture f;
    CSettingsRecord record(f.Product(), f.Run());
    // Without the Settings key each switch reads as on.
    for (SettingsSwitch which : kSettingsSwitches)
        EXPECT_TRUE(record.IsOn(which)) << testing::PrintToString(std::wstring(SettingsValueName(which)));
    EXPECT_FALSE(f.scratch.Exists(L"Veltrix\\Settings")) << "reading writes nothing";

    ASSERT_TRUE(record.Write(SettingsSwitch::RegistryCleaner, false));
    EXPECT_EQ(0u, f.Number(L"RCSettings"));
    // The first write creates the key, and from then on the values it did not write read as off
    // instead of on. That is why one click on a fresh key changes what the other switches report.
    for (LPCWSTR other : {L"PCSettings", L"IOSettings", L"ROSettings", L"SplashSettings", L"LUSettings"})
        EXPECT_FALSE(f.scratch.ValueExists(L"Veltrix\\Settings", other)) << testing::PrintToString(std::wstring(other));
    EXPECT_FALSE(record.IsOn(SettingsSwitch::RegistryCleaner));
    EXPECT_FALSE(record.IsOn(SettingsSwitch::Splash)) << "a missing value under the key is off";
}

TEST(SettingsRecord, EachSwitchWritesItsOwnValue)
{
    SettingsFixture f;
    CSettingsRecord record(f.Product(), f.Run());
    const LPCWSTR names[] = {L"RCSettings", L"PCSettings", L"IOSettings", L"ROSettings", L"SplashSettings",
                             L"LUSettings"};
    // Even positions are written on and odd ones off, so neighbours differ and a value stored
    // under the wrong name shows up. The last switch, automatic updates, is written off.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(record.Write(kSettingsSwitches[i], i % 2 == 0));
        EXPECT_EQ(DWORD(i % 2 == 0), f.Number(names[i])) << testing::PrintToString(std::wstring(names[i]));
        EXPECT_EQ(i % 2 == 0, record.IsOn(kSettingsSwitches[i]));
    }
}

TEST(SettingsRecord, WindowsXpKeepsTheRunValueInStep)
{
    SettingsFixture f;
    // Has to be in place before the first Toggle, since each run of the probe asks for its Windows
    // version anew.
    ProgramWindowsVersion xp(kProbe, L"winxp64");
    f.scratch.SetString(L"Veltrix", L"AppFolder", L"C:\\Program Files\\Kel Veltrix\\");
    const CString expected = L"\"C:\\Program Files\\Kel Veltrix\\VTRUpdate.exe\" -AUTO";

    ASSERT_EQ(0, f.Toggle(L"LUSettings", L"on"));
    EXPECT_EQ(1u, f.Number(L"LUSettings"));
    EXPECT_STREQ(expected, f.RunData());

    ASSERT_EQ(0, f.Toggle(L"LUSettings", L"off"));
    EXPECT_EQ(0u, f.Number(L"LUSettings"));
    EXPECT_STREQ(L"(missing)", f.RunData());
    ASSERT_EQ(0, f.Toggle(L"LUSettings", L"off")) << "a missing Run value is no error";

    // A command with another folder is planted so that keeping it can be told from writing it
    // again: the folder in the product key would give a different text.
    f.scratch.SetString(L"Run", L"VLXAutoUpdate", L"\"D:\\elsewhere\\VTRUpdate.exe\" -AUTO");
    ASSERT_EQ(0, f.Toggle(L"LUSettings", L"on"));
    EXPECT_STREQ(L"\"D:\\elsewhere\\VTRUpdate.exe\" -AUTO", f.RunData()) << "an existing value stays";

    ASSERT_EQ(0, f.Toggle(L"SplashSettings", L"off"));
    EXPECT_EQ(0u, f.Number(L"SplashSettings"));
    EXPECT_STREQ(L"\"D:\\elsewhere\\VTRUpdate.exe\" -AUTO", f.RunData()) << "only the update switch touches it";
}

TEST(SettingsRecord, Windows7WritesOnlyTheSwitch)
{
    SettingsFixture f;
    ProgramWindowsVersion seven(kProbe, L"win7");
    f.scratch.SetString(L"Veltrix", L"AppFolder", L"C:\\Program Files\\Kel Veltrix\\");
    ASSERT_EQ(0, f.Toggle(L"LUSettings", L"on"));
    EXPECT_EQ(1u, f.Number(L"LUSettings"));
    EXPECT_STREQ(L"(missing)", f.RunData());

    // The planted text must survive switching off, which would delete it on Windows XP.
    f.scratch.SetString(L"Run", L"VLXAutoUpdate", L"stale");
    ASSERT_EQ(0, f.Toggle(L"LUSettings", L"off"));
    EXPECT_EQ(0u, f.Number(L"LUSettings"));
    EXPECT_STREQ(L"stale", f.RunData()) << "a stale value is left alone on Vista and later";
}
