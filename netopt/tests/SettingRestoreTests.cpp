// Optimising and restoring single values in keys of the test's own, through
// the library's restore file in a scratch folder.
#include "testsupport/TestSupport.h"
#include "netopt/NetbriskApp.h"
#include "netopt/SettingValues.h"
#include <gtest/gtest.h>
#include "foundation/files/AdministratorsOnlyFile.h"
#include <shlwapi.h>

using namespace testsupport;

namespace {

class SettingRestoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(App().InitiateFile(ToAnsi(m_folder / L"InternetOptimizer.ini")));
        App().SetUserSid(ToAnsi(ProcessUserSid()));
    }
    void TearDown() override { App().SetUserSid({}); }

    static CNetbriskApp& App() { return TheNetbriskApp(); }
    SettingValue Number(LPCSTR name, DWORD tuned) const
    {
        return {HKEY_CURRENT_USER, ToAnsi(m_key.Path()), name, SettingKind::Number, tuned, {}, {}};
    }
    SettingValue Text(LPCSTR name, LPCSTR tuned) const
    {
        return {HKEY_CURRENT_USER, ToAnsi(m_key.Path()), name, SettingKind::Text, 0, tuned, {}};
    }
    std::optional<DWORD> Dword(LPCWSTR name) const
    {
        DWORD type = 0;
        std::vector<BYTE> data;
        if (!m_key.Read(nullptr, name, type, data) || type != REG_DWORD || data.size() != 4)
            return std::nullopt;
        return *reinterpret_cast<const DWORD*>(data.data());
    }

    ScratchRegKey m_key;
    ScratchFolder m_folder;
};

} // namespace

// Files written before the found-state was kept: 0 and the empty text stood
// for a missing value.
TEST_F(SettingRestoreTest, FilesWithoutTheFoundStateRestoreByTheOlderRule)
{
    struct Case {
        LPCSTR saved;
        std::optional<DWORD> restored;
    } cases[] = {{"0", std::nullopt}, {"5", 5u}, {"-1", std::nullopt /* out of DefaultTTL's range: refused */}};
    for (const Case& c : cases) {
        m_key.SetDword(nullptr, L"DefaultTTL", 64);
        App().WriteString("Setting", "DefaultTTL", c.saved);
        const bool refused = std::string(c.saved) == "-1";
        EXPECT_EQ(RollbackSetting(App(), Number("DefaultTTL", 64)), !refused) << c.saved;
        EXPECT_EQ(Dword(L"DefaultTTL"), refused ? std::optional<DWORD>(64) : c.restored) << c.saved;
    }
}

// The registry's own value comes back as it was where it lies inside the
// range the setting documents; one outside it (a TTL of 0 among them) only
// from a file that no standard user could have written, as its owner and
// access list tell at the restore (IsWritableOnlyByAdministrators, tested
// with the foundation's). This Wine keeps no access list of a file: it
// reports its maker as owner, so the restore refuses such a value and
// leaves the tuned one.
TEST_F(SettingRestoreTest, WhatTheRegistryHeldComesBackFromAFileOnlyAdministratorsCouldWrite)
{
    struct Case {
        LPCSTR name;
        DWORD held;
        bool inRange;
    } cases[] = {{"DefaultTTL", 0, false}, {"TcpMaxDupAcks", 0, false}, {"EnablePMTUBHDetect", 7, false},
                 {"MTU", 0xFFFFFFFF, false}, {"LocalPriority", 0x80000000, false}, {"DefaultTTL", 128, true}};
    for (const Case& c : cases) {
        const std::wstring name(c.name, c.name + strlen(c.name));
        m_key.SetDword(nullptr, name.c_str(), c.held);
        ASSERT_TRUE(OptimizeSetting(App(), Number(c.name, 64))) << c.name;
        EXPECT_EQ(Dword(name.c_str()), 64u) << c.name;
        const bool restored = c.inRange || IsWritableOnlyByAdministrators(m_folder / L"InternetOptimizer.ini");
        EXPECT_EQ(restored, RollbackSetting(App(), Number(c.name, 64))) << c.name << " " << c.held;
        EXPECT_EQ(Dword(name.c_str()), restored ? c.held : 64u) << c.name;
    }
}

// An entry changed after the optimisation, so that it is no longer what was
// read: the restore refuses it and leaves the tuned value.
TEST_F(SettingRestoreTest, SavedDataThatIsNotWhatWasReadIsRefused)
{
    struct Case {
        LPCSTR what, section, text;
    } cases[] = {{"the saved data", "Setting", "999"},
                 {"the saved data, in range", "Setting", "100"},
                 {"what was read", "SettingRead", "dword:00000005"},
                 {"what was read, said missing", "SettingRead", "missing"},
                 {"the found state, said missing", "SettingFound", "NO"}};
    for (const Case& c : cases) {
        m_key.SetDword(nullptr, L"DefaultTTL", 128);
        ASSERT_TRUE(OptimizeSetting(App(), Number("DefaultTTL", 64)));
        App().WriteString(c.section, "DefaultTTL", c.text);
        EXPECT_FALSE(RollbackSetting(App(), Number("DefaultTTL", 64))) << c.what;
        EXPECT_EQ(Dword(L"DefaultTTL"), 64u) << c.what;
    }
}

TEST_F(SettingRestoreTest, AFoundStateOtherThanYesOrNoIsRefused)
{
    m_key.SetDword(nullptr, L"SackOpts", 1);
    App().WriteString("Setting", "SackOpts", "0");
    App().WriteString("SettingFound", "SackOpts", "MAYBE");
    EXPECT_FALSE(RollbackSetting(App(), Number("SackOpts", 1)));
    EXPECT_EQ(Dword(L"SackOpts"), 1u);
}

TEST_F(SettingRestoreTest, TextsComeBackAsTheyWere)
{
    m_key.SetString(nullptr, L"DefaultRcvWindow", L"8760");
    ASSERT_TRUE(OptimizeSetting(App(), Text("DefaultRcvWindow", "64240")));
    ASSERT_TRUE(OptimizeSetting(App(), Text("MaxMTU", "1500")));
    EXPECT_EQ(App().ReadString("Setting", "DefaultRcvWindow", "?"), "8760");
    EXPECT_EQ(App().ReadString("SettingFound", "MaxMTU", "?"), "NO");
    EXPECT_TRUE(RollbackSetting(App(), Text("DefaultRcvWindow", "64240")));
    EXPECT_TRUE(RollbackSetting(App(), Text("MaxMTU", "1500")));
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(m_key.Read(nullptr, L"DefaultRcvWindow", type, data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(data.data())), L"8760");
    EXPECT_FALSE(m_key.ValueExists(nullptr, L"MaxMTU"));
}

TEST_F(SettingRestoreTest, WithoutALoggedOnUserTheUsersHiveIsNotTouched)
{
    App().SetUserSid({});
    EXPECT_FALSE(OptimizeSetting(App(), Number("MaxConnectionsPerServer", 4)));
    EXPECT_FALSE(m_key.ValueExists(nullptr, L"MaxConnectionsPerServer"));
}

// A value whose keys were missing: the optimisation makes them, and the
// restore takes them away again once nothing in them holds a value; a key
// someone else filled in the meantime stays.
TEST_F(SettingRestoreTest, KeysTheOptimisationMadeGoWithTheRestore)
{
    const struct {
        const char* what;
        bool filledMeanwhile;
    } cases[] = {{"nothing else in them", false}, {"another value put in meanwhile", true}};
    for (const auto& c : cases) {
        const std::string path = ToAnsi(m_key.Sub(L"Made\\Parameters"));
        const SettingValue value{HKEY_CURRENT_USER, path, "DefaultTTL", SettingKind::Number, 64, {}, {}};
        ASSERT_FALSE(m_key.Exists(L"Made")) << c.what;
        ASSERT_TRUE(OptimizeSetting(App(), value)) << c.what;
        EXPECT_TRUE(m_key.ValueExists(L"Made\\Parameters", L"DefaultTTL")) << c.what;
        if (c.filledMeanwhile)
            m_key.SetDword(L"Made", L"Other", 1);
        EXPECT_TRUE(RollbackSetting(App(), value)) << c.what;
        EXPECT_FALSE(m_key.ValueExists(L"Made\\Parameters", L"DefaultTTL")) << c.what;
        EXPECT_EQ(c.filledMeanwhile, m_key.Exists(L"Made")) << c.what;
        EXPECT_EQ(c.filledMeanwhile, m_key.ValueExists(L"Made", L"Other")) << c.what;
        ::SHDeleteKeyW(m_key.Root(), m_key.Sub(L"Made"));
    }
}
