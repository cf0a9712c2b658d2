// The UI font set: ten fonts of the factory for language index 0, their faces
// and heights following the screen DPI read when the set is built (96 and
// 120) and the Windows version; a second build deletes the first fonts; the
// set keeps its fonts when the DPI changes while it lives.
#include "controls/UIFontSet.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/tests/support/ProbeAnswer.h"
#include "ScreenDpiSetting.h"
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

const LPCWSTR kProbe = L"UIFontSetProbe.exe";

struct Member {
    const char* name;
    CKelFont* CUIFontSet::*font;
    int (*table)(int kind);
    int weight;
};

const Member kMembers[] = {
    {"m_pSize18Font", &CUIFontSet::m_pSize18Font, &CKelFont::GetHeight18, FW_NORMAL},
    {"m_pSize17Font", &CUIFontSet::m_pSize17Font, &CKelFont::GetHeight17, FW_NORMAL},
    {"m_pSize16Font", &CUIFontSet::m_pSize16Font, &CKelFont::GetHeight16, FW_NORMAL},
    {"m_pSize16BoldFont", &CUIFontSet::m_pSize16BoldFont, &CKelFont::GetHeight16, FW_BOLD},
    {"m_pSize15Font", &CUIFontSet::m_pSize15Font, &CKelFont::GetHeight15, FW_NORMAL},
    {"m_pSize15BoldFont", &CUIFontSet::m_pSize15BoldFont, &CKelFont::GetHeight15, FW_BOLD},
    {"m_pSize13Font", &CUIFontSet::m_pSize13Font, &CKelFont::GetHeight13, FW_NORMAL},
    {"m_pSize12BoldFont", &CUIFontSet::m_pSize12BoldFont, &CKelFont::GetHeight12, FW_BOLD},
    {"m_pSize11Font", &CUIFontSet::m_pSize11Font, &CKelFont::GetHeight11, FW_NORMAL},
    {"m_pSize08Font", &CUIFontSet::m_pSize08Font, &CKelFont::GetHeight08, FW_NORMAL},
};

LOGFONTW LogFontOf(const CKelFont* font)
{
    LOGFONTW logFont{};
    font->GetLogFont(&logFont);
    return logFont;
}

// The heights of the members, in order.
std::vector<LONG> Heights(const CUIFontSet& set)
{
    std::vector<LONG> heights;
    for (const Member& member : kMembers)
        heights.push_back(LogFontOf(set.*member.font).lfHeight);
    return heights;
}

class UIFontSetTest : public ::testing::Test {
protected:
    void TearDown() override { CKelFont::Initialize(0, 0, CString()); }
};

TEST_F(UIFontSetTest, EachMemberHasTheFaceAndHeightOfItsFactoryAtTheScreensDpi)
{
    const CString version = CCPUInfo().GetOSVerTag();
    std::vector<std::vector<LONG>> heightsByDpi;
    for (DWORD dpi : {96u, 120u}) {
        panetests::ScreenDpiSetting setting(dpi);
        CUIFontSet set;
        set.CreateUIFonts();
        EXPECT_EQ(0, CKelFont::GetLanguageIndex());
        EXPECT_EQ((int)dpi, CKelFont::GetDpi());
        EXPECT_STREQ(version, CKelFont::GetOSVersionTag());
        const int kind = CKelFont::GetFontKind(0);
        for (const Member& member : kMembers) {
            const CKelFont* font = set.*member.font;
            ASSERT_NE(nullptr, font) << member.name << " at " << dpi;
            const LOGFONTW logFont = LogFontOf(font);
            EXPECT_STREQ(CKelFont::GetFaceName(kind), logFont.lfFaceName) << member.name << " at " << dpi;
            EXPECT_EQ(member.table(kind), logFont.lfHeight) << member.name << " at " << dpi << " on " << testing::PrintToString(std::wstring((LPCWSTR)version));
            EXPECT_EQ(member.weight, logFont.lfWeight) << member.name << " at " << dpi;
        }
        heightsByDpi.push_back(Heights(set));
    }
    EXPECT_NE(heightsByDpi[0], heightsByDpi[1]) << "the set does not follow the DPI";
}

TEST_F(UIFontSetTest, BuildingAgainDeletesTheFirstFontsAndADpiChangeLeavesTheSetAlone)
{
    CUIFontSet set;
    std::vector<HGDIOBJ> first;
    std::vector<LONG> heights;
    {
        panetests::ScreenDpiSetting setting(96);
        set.CreateUIFonts();
        for (const Member& member : kMembers)
            first.push_back((set.*member.font)->m_hObject);
        heights = Heights(set);
    }
    panetests::ScreenDpiSetting setting(120);
    EXPECT_EQ(heights, Heights(set)) << "the set changed without being built";
    for (HGDIOBJ font : first)
        EXPECT_EQ(OBJ_FONT, (DWORD)::GetObjectType(font));

    set.CreateUIFonts();
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(0u, (DWORD)::GetObjectType(first[i])) << kMembers[i].name << " was not deleted";
    EXPECT_NE(heights, Heights(set)) << "the second build reads the DPI again";
}

// The set built by a program of its own under each Windows version that the
// size tables tell apart, at 96 and 120 DPI: each member has the height of its
// table's column for that version and DPI (for the default language's kind
// the versions' columns hold the same heights; the DPI changes them).
TEST_F(UIFontSetTest, InAProgramOnEachWindowsVersionTheHeightsAreThoseOfItsColumn)
{
    const struct {
        LPCWSTR wineVersion;
        const char* tag;
    } versions[] = {
        {L"winxp64", "Windows XP 64 bit"},
        {L"vista", "Windows Vista"},
        {L"", "Windows 7"}, // the prefix's own: Wine's per-program "win7" reports a server
        {L"win8", "Windows 8"},
    };
    for (const auto& version : versions) {
        std::set<std::vector<LONG>> byDpi;
        testsupport::ProgramWindowsVersion wine(kProbe, version.wineVersion);
        for (DWORD dpi : {96u, 120u}) {
            panetests::ScreenDpiSetting setting(dpi);
            std::string output;
            const CString command = L"\"" + testsupport::ProgramFolder() + kProbe + L"\"";
            ASSERT_EQ(0, testsupport::RunProgram(command, &output)) << output;
            probetest::ProbeAnswer answer = probetest::ParseProbeAnswer(output);
            const std::string where = std::string(version.tag) + " at " + std::to_string(dpi);
            EXPECT_EQ(version.tag, answer["TAG"]) << where;
            EXPECT_EQ(std::to_string(dpi), answer["DPI"]) << where;

            const std::string tag = answer["TAG"];
            CKelFont::Initialize(0, (int)dpi, CString(std::wstring(tag.begin(), tag.end()).c_str()));
            const int kind = CKelFont::GetFontKind(0);
            std::vector<LONG> heights;
            for (const Member& member : kMembers) {
                const std::string expected = ToUtf8(CKelFont::GetFaceName(kind)) + "," +
                                             std::to_string(member.table(kind)) + "," + std::to_string(member.weight);
                EXPECT_EQ(expected, answer[member.name]) << where;
                heights.push_back(member.table(kind));
            }
            byDpi.insert(heights);
        }
        EXPECT_EQ(2u, byDpi.size()) << version.tag << ": the heights at 96 and 120 DPI";
    }
}

} // namespace
