// The font factory: kinds and faces, the size tables by DPI and Windows
// version, the fonts it makes (read back from GDI), the fall-back face and the
// installed-face test against the fonts of the test prefix.
#include "classlib/Dc.h"
#include "controls/KelFont.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Factory = CKelFont* (*)();
using Table = int (*)(int kind);

// Every test starts from the settings of program start and the real
// installed-face test, and leaves them so.
class KelFontTest : public ::testing::Test {
protected:
    // Clears whatever an earlier test in the same process left behind, because the settings and
    // the hook live in statics of CKelFont and outlast a fixture object.
    void SetUp() override { Reset(); }
    // Runs even when an ASSERT has ended the test body early, so a fake hook or odd DPI cannot
    // leak into whatever runs next.
    void TearDown() override { Reset(); }
    static void Reset()
    {
        // Index 0, DPI 0 and an empty version text. The size tables treat DPI 0 as low and an
        // empty text as an older Windows, so a test that skips Initialize works with kind 8 in the
        // low, older column.
        CKelFont::Initialize(0, 0, CString());
        // Initialize is not relied on to restore this pointer. Without the assignment, the fake of
        // one test would go on answering in the next.
        CKelFont::s_pfnIsFontInstalled = &CKelFont::IsFontInstalled;
    }
};

// An installed-face test of the tests' own: answers from a list of installed
// faces and records every face it was asked.
std::vector<std::wstring> g_installedFaces;
// Holds the faces in the order they were asked, repeats included, so its size is the number of
// lookups. Reset does not empty it; a test must clear it before counting.
std::vector<std::wstring> g_askedFaces;

// Has the signature of CKelFont::IsFontInstalled so that it can stand in the hook. It compares
// exactly, case included, whereas the real test also finds "calibri".
bool FakeIsFontInstalled(LPCWSTR face)
{
    // Recorded before the search, so faces that turn out not to be installed count as asked too.
    g_askedFaces.push_back(face);
    for (const std::wstring& installed : g_installedFaces)
        if (installed == face)
            return true;
    return false;
}

// Replaces the list, forgets earlier questions and then sets the hook, so each call starts a fresh
// count. An empty list makes every face count as not installed. Reset takes the hook out again.
void UseFakeFaces(std::vector<std::wstring> installed)
{
    g_installedFaces = std::move(installed);
    g_askedFaces.clear();
    CKelFont::s_pfnIsFontInstalled = &FakeIsFontInstalled;
}

// Makes a wide face name printable in a gtest message, whose stream is narrow. Characters from 128
// up become '?', which loses information but is enough to identify a row. The text must not be
// null.
std::string Narrow(LPCWSTR text)
{
    std::string narrow;
    for (; *text; ++text)
        narrow += *text < 128 ? char(*text) : '?';
    return narrow;
}

// Reads back the LOGFONT that GDI keeps for the font, which holds the values requested at creation
// and not those of the face finally drawn. Realize below gives the latter.
LOGFONTW LogFontOf(const CKelFont& font)
{
    LOGFONTW logFont{};
    // An EXPECT and not an ASSERT, since an ASSERT returns without a value and cannot be used in a
    // function that returns one. If the read fails, the caller gets the zeroed structure and its
    // own checks fail as well.
    EXPECT_EQ(int(sizeof(logFont)), font.GetLogFont(&logFont));
    return logFont;
}

// In these rows the kind is the index plus 8 from 0 to 15, for example 6 gives 14 and 15 gives 23.
// The indexes just outside, -1 and 16, fall back to kind 8.
TEST_F(KelFontTest, LanguageIndexGivesKindAndFace)
{
    const struct { int index, kind; LPCWSTR face; } cases[] = {
        {0, 8, L"Calibri"},  {16, 8, L"Calibri"},  {-1, 8, L"Calibri"}, {15, 23, L"Arial"},
        {1, 9, L"Calibri"},  {2, 10, L"Arial"},    {6, 14, L"Mangal"},  {8, 16, L"Saumil_guj2"},
        {9, 17, L"BRH Telugu RN"}, {10, 18, L"TAMLKamban"}, {11, 19, L"BRH Amerikannada"},
        {12, 20, L"Kalpurush"}, {13, 21, L"Arial"},
    };
    for (const auto& c : cases) {
        const int kind = CKelFont::GetFontKind(c.index);
        EXPECT_EQ(c.kind, kind) << "index " << c.index;
        // Looks up the kind that was returned and not the expected one, so the row covers the
        // whole path from index to face.
        EXPECT_STREQ(c.face, CKelFont::GetFaceName(kind)) << "index " << c.index;
    }
}

// A kind without a face must give an empty string and not a null pointer: EXPECT_STREQ tells the
// two apart. CreateKindFont makes nothing for such kinds, as the fallback test below shows with
// kinds 0 and 24.
TEST_F(KelFontTest, FallbackKindsHaveTheirFacesAndOtherKindsNone)
{
    const struct { int kind; LPCWSTR face; } cases[] = {
        {1, L"Calibri"}, {4, L"Calibri"}, {5, L"Crystal"}, {6, L"Calibri"}, {7, L"Calibri"},
        {0, L""},        {24, L""},       {-1, L""},       {100, L""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.face, CKelFont::GetFaceName(c.kind)) << "kind " << c.kind;
}

// Styles 3 and -1 lie just outside the three with a weight of their own, and get 400 like style 0.
TEST_F(KelFontTest, StyleGivesWeight)
{
    const struct { int style, weight; } cases[] = {{0, 400}, {1, 700}, {2, 1}, {3, 400}, {-1, 400}};
    for (const auto& c : cases)
        EXPECT_EQ(c.weight, CKelFont::GetWeight(c.style)) << "style " << c.style;
}

// Two choices lead to a height: low or high DPI, with the border between 96 and 97, and modern or
// older Windows, found by searching the version text. Kind 14 in table 1 shows both: at 96 DPI it
// gives 22 on "Windows 7" and -16 on "Windows XP", while 120 DPI on XP gives 18. Kind 8 in table 3
// depends on the DPI alone, 30 or 32.
TEST_F(KelFontTest, TablesPickTheirColumnByDpiAndVersionText)
{
    const struct {
        const char* what;
        Table table;
        int kind, dpi;
        LPCWSTR tag;
        // The sign matters to GDI: a positive height is that of the whole cell, a negative one
        // that of the characters without internal leading. A table may switch between the two for
        // the same kind.
        int height;
    } cases[] = {
        {"table 3, kind 8, 96 DPI", CKelFont::GetHeight03, 8, 96, L"Windows 7 Ultimate", 30},
        {"table 3, kind 8, 96 DPI, XP", CKelFont::GetHeight03, 8, 96, L"Windows XP", 30},
        {"table 3, kind 8, 120 DPI", CKelFont::GetHeight03, 8, 120, L"Windows 7", 32},
        {"table 3, kind 8, 120 DPI, XP", CKelFont::GetHeight03, 8, 120, L"Windows XP", 32},
        {"96 DPI is low", CKelFont::GetHeight01, 8, 96, L"Windows XP", 16},
        {"97 DPI is high", CKelFont::GetHeight01, 8, 97, L"Windows XP", 18},
        {"DPI 0 before Initialize is low", CKelFont::GetHeight01, 8, 0, L"", 16},
        {"Windows 7 with an edition is modern", CKelFont::GetHeight01, 14, 96, L"Windows 7 Ultimate", 22},
        {"Windows Vista is modern", CKelFont::GetHeight01, 14, 96, L"Windows Vista", 22},
        {"Windows 8 is modern", CKelFont::GetHeight01, 14, 96, L"Windows 8", 22},
        {"a name anywhere in the text counts", CKelFont::GetHeight01, 14, 96, L"Microsoft Windows 7", 22},
        {"Windows XP is older", CKelFont::GetHeight01, 14, 96, L"Windows XP", -16},
        {"an empty text is older", CKelFont::GetHeight01, 14, 96, L"", -16},
        {"case counts", CKelFont::GetHeight01, 14, 96, L"windows 7", -16},
        {"high DPI, older", CKelFont::GetHeight01, 14, 120, L"Windows XP", 18},
        {"high DPI, modern", CKelFont::GetHeight03, 14, 120, L"Windows 8", 20},
        {"table 21, kind 6", CKelFont::GetHeight21, 6, 96, L"Windows 7", 14},
        {"table 20, kind 6", CKelFont::GetHeight20, 6, 120, L"Windows XP", 14},
        {"table 19, kind 6 gets B", CKelFont::GetHeight19, 6, 96, L"Windows 7", 14},
        {"table 3, kind 0 gets B", CKelFont::GetHeight03, 0, 120, L"Windows 7", 30},
        {"table 3, kind 23 like 8", CKelFont::GetHeight03, 23, 120, L"Windows 7", 32},
        {"table 10, kind 17", CKelFont::GetHeight10, 17, 120, L"Windows 7", 24},
        {"table 10, kind 17, older", CKelFont::GetHeight10, 17, 120, L"Windows XP", -18},
        {"table 12, kind 16", CKelFont::GetHeight12, 16, 120, L"Windows 7", -16},
        {"table 14, kind 18", CKelFont::GetHeight14, 18, 120, L"Windows 7", 18},
        {"table 16, kind 20", CKelFont::GetHeight16, 20, 120, L"Windows 7", 20},
        {"table 18, kind 22", CKelFont::GetHeight18, 22, 96, L"Windows 7", 14},
        {"table 1, kind 17", CKelFont::GetHeight01, 17, 120, L"Windows XP", 28},
        {"table 1, kind 23", CKelFont::GetHeight01, 23, 120, L"Windows 7", 16},
        {"table 1, kind 21", CKelFont::GetHeight01, 21, 120, L"Windows 7", 18},
        {"table 2, kind 8", CKelFont::GetHeight02, 8, 120, L"Windows 7", 24},
        {"table 2, kind 14, older", CKelFont::GetHeight02, 14, 96, L"Windows XP", 22},
        {"table 2, kind 19, high, modern", CKelFont::GetHeight02, 19, 120, L"Windows 7", 28},
        {"table 2, kind 23", CKelFont::GetHeight02, 23, 96, L"Windows 7", 20},
        {"table 2, kind 5", CKelFont::GetHeight02, 5, 96, L"Windows 7", 21},
        {"caption, kind 14, XP", CKelFont::GetCaptionHeight, 14, 96, L"Windows XP", -18},
        {"caption, kind 14, Windows 7", CKelFont::GetCaptionHeight, 14, 96, L"Windows 7", 24},
        {"caption, kind 8", CKelFont::GetCaptionHeight, 8, 96, L"Windows 7", 21},
        {"caption, kind 8, high DPI", CKelFont::GetCaptionHeight, 8, 120, L"Windows 7", 22},
        {"caption, kind 22, high DPI", CKelFont::GetCaptionHeight, 22, 120, L"Windows XP", 24},
        {"caption, kind 23", CKelFont::GetCaptionHeight, 23, 120, L"Windows 7", 21},
        {"version, kind 14, XP", CKelFont::GetVersionHeight, 14, 120, L"Windows XP", -12},
        {"version, kind 15, Windows 7", CKelFont::GetVersionHeight, 15, 120, L"Windows 7", 15},
        {"version, kind 8", CKelFont::GetVersionHeight, 8, 120, L"Windows 7", 13},
    };
    for (const auto& c : cases) {
        // Must come before the table call, because the tables take only the kind and read DPI and
        // version text from the static settings. The language index can stay 0, since the kind is
        // given directly.
        CKelFont::Initialize(0, c.dpi, c.tag);
        EXPECT_EQ(c.height, c.table(c.kind)) << c.what;
    }
}

// Checks the pattern the tables have in common, so that a slip in one of them shows up without a
// row for each cell. Two settings are used: low DPI with an older Windows, and high DPI with a
// modern one.
TEST_F(KelFontTest, SizeTables3To21ShareTheirShapeAroundTheirBase)
{
    const Table tables[] = {
        CKelFont::GetHeight03, CKelFont::GetHeight04, CKelFont::GetHeight05, CKelFont::GetHeight06,
        CKelFont::GetHeight07, CKelFont::GetHeight08, CKelFont::GetHeight09, CKelFont::GetHeight10,
        CKelFont::GetHeight11, CKelFont::GetHeight12, CKelFont::GetHeight13, CKelFont::GetHeight14,
        CKelFont::GetHeight15, CKelFont::GetHeight16, CKelFont::GetHeight17, CKelFont::GetHeight18,
        CKelFont::GetHeight19, CKelFont::GetHeight20, CKelFont::GetHeight21,
    };
    for (int n = 3; n <= 21; ++n) {
        // The array starts at table 3, hence the offset. Its entries must stay in numeric order,
        // or the formulas below are applied to the wrong table.
        const Table table = tables[n - 3];
        // The height of kind 8 at low DPI. Tables 3 to 19 go down by one each, from 33 - 3 = 30 to
        // 33 - 19 = 14; tables 20 and 21 break the sequence with 18 and 16.
        const int base = n <= 19 ? 33 - n : n == 20 ? 18 : 16;
        // The height for kinds without an entry of their own, here 3 and 30. It equals the base up
        // to table 19, but is 14 for tables 20 and 21.
        const int other = n <= 19 ? base : 14;
        CKelFont::Initialize(0, 96, L"Windows XP");
        EXPECT_EQ(base, table(8)) << "table " << n;
        EXPECT_EQ(other, table(3)) << "table " << n;
        // Kind 14 on an older Windows has the same character height in all these tables, whatever
        // their base.
        EXPECT_EQ(-15, table(14)) << "table " << n;
        CKelFont::Initialize(0, 144, L"Windows 7");
        // High DPI adds 2 to the base for kind 13, so table 3 gives 32. The next line shows that
        // kinds without an entry get no such increase.
        EXPECT_EQ(base + 2, table(13)) << "table " << n;
        EXPECT_EQ(other, table(30)) << "table " << n;
        EXPECT_EQ(18, table(21)) << "table " << n;
    }
}

// What one factory function makes for the UI language of index 0 at 96 DPI on
// Windows 7.
struct MadeFont {
    // Only names the row in failure messages; nothing is looked up by it.
    const char* name;
    Factory factory;
    // As stored in the LOGFONT: the heights are positive here, so they are cell heights.
    int height, weight;
    // Typed like the LOGFONT fields they are compared with, where 0 is off and 1 is on.
    BYTE italic, underline;
};

// Serves two tests: one compares every made font with its row, the other runs the same factories
// when no usable face is installed. A new factory function added here is covered by both. The
// numbered sizes from 3 to 19 follow 33 minus the number, for example CreateSize15Font with 18.
const MadeFont kLowDpiFonts[] = {
    {"CreateHeight28BoldFont", CKelFont::CreateHeight28BoldFont, 28, 700, 0, 0},
    {"CreateHeight34Font", CKelFont::CreateHeight34Font, 34, 400, 0, 0},
    {"CreateSize01BoldFont", CKelFont::CreateSize01BoldFont, 16, 700, 0, 0},
    {"CreateSize02BoldFont", CKelFont::CreateSize02BoldFont, 24, 700, 0, 0},
    {"CreateSize03Font", CKelFont::CreateSize03Font, 30, 400, 0, 0},
    {"CreateSize04Font", CKelFont::CreateSize04Font, 29, 400, 0, 0},
    {"CreateSize05Font", CKelFont::CreateSize05Font, 28, 400, 0, 0},
    {"CreateSize06Font", CKelFont::CreateSize06Font, 27, 400, 0, 0},
    {"CreateSize07Font", CKelFont::CreateSize07Font, 26, 400, 0, 0},
    {"CreateSize08Font", CKelFont::CreateSize08Font, 25, 400, 0, 0},
    {"CreateSize09Font", CKelFont::CreateSize09Font, 24, 400, 0, 0},
    {"CreateSize10Font", CKelFont::CreateSize10Font, 23, 400, 0, 0},
    {"CreateSize11Font", CKelFont::CreateSize11Font, 22, 400, 0, 0},
    {"CreateSize12Font", CKelFont::CreateSize12Font, 21, 400, 0, 0},
    {"CreateSize13Font", CKelFont::CreateSize13Font, 20, 400, 0, 0},
    {"CreateSize14Font", CKelFont::CreateSize14Font, 19, 400, 0, 0},
    {"CreateSize15Font", CKelFont::CreateSize15Font, 18, 400, 0, 0},
    {"CreateSize16Font", CKelFont::CreateSize16Font, 17, 400, 0, 0},
    {"CreateSize17Font", CKelFont::CreateSize17Font, 16, 400, 0, 0},
    {"CreateSize18Font", CKelFont::CreateSize18Font, 15, 400, 0, 0},
    {"CreateSize03BoldFont", CKelFont::CreateSize03BoldFont, 30, 700, 0, 0},
    {"CreateSize04BoldFont", CKelFont::CreateSize04BoldFont, 29, 700, 0, 0},
    {"CreateSize05BoldFont", CKelFont::CreateSize05BoldFont, 28, 700, 0, 0},
    {"CreateSize06BoldFont", CKelFont::CreateSize06BoldFont, 27, 700, 0, 0},
    {"CreateSize07BoldFont", CKelFont::CreateSize07BoldFont, 26, 700, 0, 0},
    {"CreateSize08BoldFont", CKelFont::CreateSize08BoldFont, 25, 700, 0, 0},
    {"CreateSize09BoldFont", CKelFont::CreateSize09BoldFont, 24, 700, 0, 0},
    {"CreateSize10BoldFont", CKelFont::CreateSize10BoldFont, 23, 700, 0, 0},
    {"CreateSize11BoldFont", CKelFont::CreateSize11BoldFont, 22, 700, 0, 0},
    {"CreateSize12BoldFont", CKelFont::CreateSize12BoldFont, 21, 700, 0, 0},
    {"CreateSize13BoldFont", CKelFont::CreateSize13BoldFont, 20, 700, 0, 0},
    {"CreateSize14BoldFont", CKelFont::CreateSize14BoldFont, 19, 700, 0, 0},
    {"CreateSize15BoldFont", CKelFont::CreateSize15BoldFont, 18, 700, 0, 0},
    {"CreateSize16BoldFont", CKelFont::CreateSize16BoldFont, 17, 700, 0, 0},
    {"CreateSize17BoldFont", CKelFont::CreateSize17BoldFont, 16, 700, 0, 0},
    {"CreateSize18BoldFont", CKelFont::CreateSize18BoldFont, 15, 700, 0, 0},
    {"CreateSize15UnderlineFont", CKelFont::CreateSize15UnderlineFont, 18, 400, 0, 1},
    {"CreateSize15BoldUnderlineFont", CKelFont::CreateSize15BoldUnderlineFont, 18, 700, 0, 1},
    {"CreateSize17UnderlineFont", CKelFont::CreateSize17UnderlineFont, 16, 400, 0, 1},
    {"CreateSize17BoldUnderlineFont", CKelFont::CreateSize17BoldUnderlineFont, 16, 700, 0, 1},
    {"CreateSize19Font", CKelFont::CreateSize19Font, 14, 400, 0, 0},
    {"CreateSize19BoldFont", CKelFont::CreateSize19BoldFont, 14, 700, 0, 0},
    {"CreateSize19BoldFontAlt", CKelFont::CreateSize19BoldFontAlt, 14, 700, 0, 0},
    {"CreateSize19UnderlineFont", CKelFont::CreateSize19UnderlineFont, 14, 400, 0, 1},
    {"CreateSize19EmphasisUnderlineFont", CKelFont::CreateSize19EmphasisUnderlineFont, 14, 700, 1, 1},
    {"CreateSize20BoldFont", CKelFont::CreateSize20BoldFont, 18, 700, 0, 0},
    {"CreateSize21Font", CKelFont::CreateSize21Font, 16, 400, 0, 0},
    {"CreateSize21BoldFont", CKelFont::CreateSize21BoldFont, 16, 700, 0, 0},
    {"CreateSize21BoldUnderlineFont", CKelFont::CreateSize21BoldUnderlineFont, 16, 700, 0, 1},
    {"CreateVersionFont", CKelFont::CreateVersionFont, 13, 400, 0, 0},
    {"CreateCaptionBoldFont", CKelFont::CreateCaptionBoldFont, 21, 700, 0, 0},
    {"CreateDefaultFont", CKelFont::CreateDefaultFont, 14, 400, 0, 0},
    {"CreateDefaultUnderlineFont", CKelFont::CreateDefaultUnderlineFont, 14, 400, 0, 1},
    {"CreateSize19BoldAliasFont", CKelFont::CreateSize19BoldAliasFont, 14, 700, 0, 0},
    {"CreateLanguageButtonFont", CKelFont::CreateLanguageButtonFont, 14, 700, 0, 0},
};

TEST_F(KelFontTest, EveryFactoryFunctionMakesItsCalibriFont)
{
    // These are the settings the expected heights were written for. Another DPI, such as 97, would
    // give CreateSize03Font 32 and not 30.
    CKelFont::Initialize(0, 96, L"Windows 7");
    for (const MadeFont& expected : kLowDpiFonts) {
        // The factory hands over a heap object that the caller must delete.
        std::unique_ptr<CKelFont> font(expected.factory());
        ASSERT_NE(nullptr, font) << expected.name;
        // Kind 8 proves that the language's own face was used. The fallback would also give
        // Calibri, but would report kind 1.
        EXPECT_EQ(8, font->GetKind()) << expected.name;
        const LOGFONTW logFont = LogFontOf(*font);
        EXPECT_EQ(expected.height, logFont.lfHeight) << expected.name;
        EXPECT_EQ(expected.weight, logFont.lfWeight) << expected.name;
        EXPECT_EQ(expected.italic, logFont.lfItalic) << expected.name;
        EXPECT_EQ(expected.underline, logFont.lfUnderline) << expected.name;
        EXPECT_EQ(0, logFont.lfStrikeOut) << expected.name;
        EXPECT_EQ(ANSI_CHARSET, logFont.lfCharSet) << expected.name;
        EXPECT_STREQ(L"Calibri", logFont.lfFaceName) << expected.name;
    }
}

// What GDI makes of a font: its metrics in a memory DC and the face it drew with.
struct Realized {
    // Value-initialized, so that a failed GDI call leaves zeros and an empty face name for the
    // checks to stumble on, not random memory.
    TEXTMETRICW metrics{};
    wchar_t face[LF_FACESIZE]{};
};

// Selects the font into a memory DC and asks GDI what it really uses, which may differ from the
// LOGFONT when the mapper substitutes a face or rounds a height.
Realized Realize(CKelFont& font)
{
    CDC dc;
    Realized realized;
    // With a null DC, GDI makes a memory DC compatible with the screen, so no window is needed.
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    CFont* original = dc.SelectObject(&font);
    EXPECT_TRUE(dc.GetTextMetrics(&realized.metrics));
    dc.GetTextFace(LF_FACESIZE, realized.face);
    // The old font has to go back before the DC ends and before the caller deletes this one, as
    // GDI objects must not be deleted while selected in a DC.
    dc.SelectObject(original);
    return realized;
}

// Checks the meaning of the sign on realized fonts: a height of 30 must show up as tmHeight, and a
// height of -18 as tmHeight less the internal leading.
TEST_F(KelFontTest, PositiveHeightsAreCellsNegativeOnesCharacters)
{
    CKelFont::Initialize(0, 96, L"Windows 7");
    std::unique_ptr<CKelFont> cell(CKelFont::CreateSize03BoldFont());
    ASSERT_NE(nullptr, cell);
    const Realized bold = Realize(*cell);
    EXPECT_NEAR(30, bold.metrics.tmHeight, 1) << "Wine rounds a cell height down by up to one";
    EXPECT_EQ(700, bold.metrics.tmWeight);
    // The face is wrapped in a std::wstring so that the characters are compared and not two
    // pointers.
    EXPECT_NE(L"DejaVu Sans", std::wstring(bold.face)) << "Calibri is mapped to a font of its metrics";

    // Index 6 on XP: the caption's character height of kind 14, in Calibri.
    CKelFont::Initialize(6, 96, L"Windows XP");
    std::unique_ptr<CKelFont> character(CKelFont::CreateCaptionBoldFont());
    ASSERT_NE(nullptr, character);
    const Realized caption = Realize(*character);
    // Taking the internal leading from the cell height leaves the character height, which is what
    // the requested -18 stands for. tmHeight alone would be larger wherever the face has such
    // leading.
    EXPECT_EQ(18, caption.metrics.tmHeight - caption.metrics.tmInternalLeading);

    // The underline flag is FALSE, so the underline found below can only come from the style.
    std::unique_ptr<CKelFont> emphasis(CKelFont::CreateKindFont(8, 20, CKelFont::kEmphasis, 0, FALSE));
    ASSERT_NE(nullptr, emphasis);
    const Realized italic = Realize(*emphasis);
    EXPECT_TRUE(italic.metrics.tmItalic);
    EXPECT_TRUE(italic.metrics.tmUnderlined);
}

// Compared with the 96 DPI list, most of these heights grow by 2, as from 30 to 32, but the
// caption only from 21 to 22. The version font and the fixed height of 34 stay as they are.
TEST_F(KelFontTest, HighDpiFontsAreTaller)
{
    const struct { const char* name; Factory factory; int height; } cases[] = {
        {"CreateSize03Font", CKelFont::CreateSize03Font, 32},
        {"CreateSize19BoldFont", CKelFont::CreateSize19BoldFont, 16},
        {"CreateSize01BoldFont", CKelFont::CreateSize01BoldFont, 18},
        {"CreateSize20BoldFont", CKelFont::CreateSize20BoldFont, 20},
        {"CreateCaptionBoldFont", CKelFont::CreateCaptionBoldFont, 22},
        {"CreateDefaultFont", CKelFont::CreateDefaultFont, 16},
        {"CreateDefaultUnderlineFont", CKelFont::CreateDefaultUnderlineFont, 16},
        {"CreateVersionFont", CKelFont::CreateVersionFont, 13},
        {"CreateHeight34Font", CKelFont::CreateHeight34Font, 34},
    };
    // 97 is the lowest DPI that counts as high, so this also pins the border for the factory
    // functions.
    CKelFont::Initialize(0, 97, L"Windows XP");
    for (const auto& c : cases) {
        std::unique_ptr<CKelFont> font(c.factory());
        ASSERT_NE(nullptr, font) << c.name;
        EXPECT_EQ(c.height, LogFontOf(*font).lfHeight) << c.name;
    }
}

TEST_F(KelFontTest, EmphasisIsBoldItalicAndUnderlinedWhateverTheFlag)
{
    for (BOOL underline : {FALSE, TRUE}) {
        std::unique_ptr<CKelFont> font(CKelFont::CreateKindFont(8, 20, CKelFont::kEmphasis, 0, underline));
        ASSERT_NE(nullptr, font) << "flag " << underline;
        const LOGFONTW logFont = LogFontOf(*font);
        EXPECT_EQ(700, logFont.lfWeight) << "flag " << underline;
        EXPECT_EQ(1, logFont.lfItalic) << "flag " << underline;
        EXPECT_EQ(1, logFont.lfUnderline) << "flag " << underline;
        EXPECT_EQ(20, logFont.lfHeight) << "flag " << underline;
    }
    // Style 7 is none of the known ones, so it brings no bold or italic, and here the flag alone
    // decides the underline.
    std::unique_ptr<CKelFont> plain(CKelFont::CreateKindFont(8, 20, 7, 0, TRUE));
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(400, LogFontOf(*plain).lfWeight) << "an unknown style is normal";
    EXPECT_EQ(0, LogFontOf(*plain).lfItalic);
    EXPECT_EQ(1, LogFontOf(*plain).lfUnderline);
}

// In this mode the second argument is not a LOGFONT height: 120 means 12 points. On a 96 DPI
// screen that is 12 * 96 / 72 = 16, stored as -16 because a point size measures characters, not
// cells.
TEST_F(KelFontTest, PointSizeModeTakesTenthsOfAPoint)
{
    std::unique_ptr<CKelFont> font(CKelFont::CreateKindFont(8, 120, CKelFont::kNormal, CKelFont::kPointSize, FALSE));
    ASSERT_NE(nullptr, font);
    const LOGFONTW logFont = LogFontOf(*font);
    // Uses the DPI of the real screen, as the DPI of the settings is 0 in this test. The temporary
    // CClientDC lives until the end of the full expression, so its handle is still valid inside
    // GetDeviceCaps.
    EXPECT_EQ(-MulDiv(12, GetDeviceCaps(CClientDC(nullptr).m_hDC, LOGPIXELSY), 72), logFont.lfHeight);
    EXPECT_STREQ(L"Calibri", logFont.lfFaceName);
}

// Indexes 2 and 6 would otherwise lead to kinds 10 and 14 with other faces. Here only the DPI may
// change the result: 14 up to 96, 16 above.
TEST_F(KelFontTest, DefaultFontsAreCalibriWhateverTheLanguage)
{
    const struct { int index, dpi, height; } cases[] = {{0, 96, 14}, {0, 97, 16}, {2, 96, 14}, {6, 120, 16}};
    for (const auto& c : cases) {
        CKelFont::Initialize(c.index, c.dpi, L"Windows 7");
        for (Factory factory : {CKelFont::CreateDefaultFont, CKelFont::CreateDefaultUnderlineFont}) {
            std::unique_ptr<CKelFont> font(factory());
            ASSERT_NE(nullptr, font) << "index " << c.index;
            EXPECT_EQ(8, font->GetKind()) << "index " << c.index;
            EXPECT_EQ(c.height, LogFontOf(*font).lfHeight) << "index " << c.index << ", DPI " << c.dpi;
            EXPECT_STREQ(L"Calibri", LogFontOf(*font).lfFaceName) << "index " << c.index;
        }
    }
}

// Tries the neighbours 5 and 8 on both sides of the exception, and -1, which is treated like index
// 0 when the kind is chosen.
TEST_F(KelFontTest, LanguageButtonFontIsNormalOnlyForIndexes6And7)
{
    const struct { int index, weight; } cases[] = {{0, 700}, {5, 700}, {6, 400}, {7, 400}, {8, 700}, {-1, 700}};
    for (const auto& c : cases) {
        CKelFont::Initialize(c.index, 96, L"Windows 7");
        std::unique_ptr<CKelFont> font(CKelFont::CreateLanguageButtonFont());
        ASSERT_NE(nullptr, font) << "index " << c.index;
        const LOGFONTW logFont = LogFontOf(*font);
        EXPECT_EQ(c.weight, logFont.lfWeight) << "index " << c.index;
        // The height comes from table 19 for the kind of the language. It holds for index 6 too,
        // where the made font has a fallback face, since the fallback keeps the height.
        EXPECT_EQ(CKelFont::GetHeight19(CKelFont::GetFontKind(c.index)), logFont.lfHeight) << "index " << c.index;
    }
}

// Calls the real test directly and not through the hook. The results depend on the fonts of the
// machine, so another environment needs other rows. The lower-case "calibri" shows that case does
// not count, and an empty name is never installed.
TEST_F(KelFontTest, InstalledFacesOfTheTestPrefix)
{
    // Calibri and Arial are mapped onto Carlito and Liberation Sans there.
    const struct { LPCWSTR face; bool installed; } cases[] = {
        {L"Calibri", true}, {L"Arial", true}, {L"Tahoma", true}, {L"calibri", true},
        {L"Mangal", false}, {L"Crystal", false}, {L"No Such Face Of Veltrix", false}, {L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.installed, CKelFont::IsFontInstalled(c.face)) << Narrow(c.face);
}

TEST_F(KelFontTest, MissingFaceFallsBackToCalibriKeepingTheKindsHeight)
{
    // Index 6 is kind 14, "Mangal", which the test prefix lacks.
    CKelFont::Initialize(6, 96, L"Windows XP");
    std::unique_ptr<CKelFont> caption(CKelFont::CreateCaptionBoldFont());
    ASSERT_NE(nullptr, caption);
    // Kind 1 and not 8, though both are Calibri: the fallback walks the kinds from 1 upwards and
    // reports the one it settled on.
    EXPECT_EQ(1, caption->GetKind());
    LOGFONTW logFont = LogFontOf(*caption);
    EXPECT_STREQ(L"Calibri", logFont.lfFaceName);
    // The height was chosen for kind 14 before the face was found to be absent. Had it been looked
    // up again for Calibri as kind 8, it would be 21.
    EXPECT_EQ(-18, logFont.lfHeight);
    EXPECT_EQ(700, logFont.lfWeight);

    CKelFont::Initialize(6, 96, L"Windows 7");
    std::unique_ptr<CKelFont> version(CKelFont::CreateVersionFont());
    ASSERT_NE(nullptr, version);
    EXPECT_EQ(1, version->GetKind());
    // Again the height of kind 14; the version table gives 13 for kind 8.
    EXPECT_EQ(15, LogFontOf(*version).lfHeight);
}

// The count of questions reveals the order of the search. With kind 14 and only Crystal installed,
// Mangal is asked first, then kinds 1, 2, 3, 4 and 5, which makes 6. With nothing installed it is
// 1 + 7 = 8. Kind 1 with only Crystal needs 5, because its own kind is not asked a second time.
TEST_F(KelFontTest, FallbackTriesKinds1To7SkippingTheObjectsOwn)
{
    const struct {
        const char* what;
        int kind;
        std::vector<std::wstring> installed;
        int madeKind;  // 0: not made
        // Includes the question about the kind's own face. It is 0 for a kind without a face,
        // which is given up before the hook is called or a fallback tried.
        size_t asked;
    } cases[] = {
        {"kind 14, only Crystal", 14, {L"Crystal"}, 5, 6},
        {"kind 14, only Calibri", 14, {L"Calibri"}, 1, 2},
        {"kind 14, nothing", 14, {}, 0, 8},
        {"kind 1, only Crystal", 1, {L"Crystal"}, 5, 5},
        {"kind 5, only Calibri: own kind skipped", 5, {L"Calibri"}, 1, 2},
        {"kind 8, nothing", 8, {}, 0, 8},
        {"kind 8, its face", 8, {L"Calibri"}, 8, 1},
        {"kind 24 has no face: nothing asked", 24, {L"Calibri"}, 0, 0},
        {"kind 0 has no face: nothing asked", 0, {L"Calibri"}, 0, 0},
    };
    for (const auto& c : cases) {
        // Also clears the recorded faces, so the count below belongs to this row alone.
        UseFakeFaces(c.installed);
        std::unique_ptr<CKelFont> font(CKelFont::CreateKindFont(c.kind, 20, CKelFont::kBold, 0, FALSE));
        EXPECT_EQ(c.asked, g_askedFaces.size()) << c.what;
        if (c.madeKind == 0) {
            EXPECT_EQ(nullptr, font) << c.what;
            // There is no font to examine in these rows, and the null check that follows would end
            // the whole test.
            continue;
        }
        ASSERT_NE(nullptr, font) << c.what;
        EXPECT_EQ(c.madeKind, font->GetKind()) << c.what;
        EXPECT_STREQ(CKelFont::GetFaceName(c.madeKind), LogFontOf(*font).lfFaceName) << c.what;
        EXPECT_EQ(20, LogFontOf(*font).lfHeight) << c.what;
    }
}

TEST_F(KelFontTest, KindOneWhoseFaceIsMissingTriesKindTwoFirst)
{
    // Calibri answers missing once: for the object's own kind.
    CKelFont::s_pfnIsFontInstalled = [](LPCWSTR face) {
        // A lambda that captures nothing converts to the plain function pointer of the hook, so it
        // has to keep its record in the global list.
        g_askedFaces.push_back(face);
        // The face was just added, so the size is 1 on the first call, which answers false, and
        // larger on later ones, which answer true. A list of faces could not do this, as it gives
        // one name the same answer each time.
        return g_askedFaces.size() > 1;
    };
    // The lambda counts by the size of this list, so leftovers from an earlier test would make
    // even the first answer true.
    g_askedFaces.clear();
    CKelFont font(1);
    // Returns 1 on success. The object was constructed as kind 1 and changes its kind to that of
    // the face it ended up with.
    ASSERT_EQ(1, font.CreateForKind(1, 18, CKelFont::kNormal, 0, FALSE));
    EXPECT_EQ(2, font.GetKind());
    // One question for the object's own face and one for kind 2: the search stops at the first
    // face found.
    EXPECT_EQ(2u, g_askedFaces.size());
}

// Arial and Tahoma are reported as installed, yet do not help, because the search is confined to
// the language's own face and those of the fallback kinds.
TEST_F(KelFontTest, WithoutCalibriAndCrystalNoFontIsMade)
{
    UseFakeFaces({L"Arial", L"Tahoma"});
    CKelFont::Initialize(0, 96, L"Windows 7");
    for (const MadeFont& each : kLowDpiFonts)
        EXPECT_EQ(nullptr, std::unique_ptr<CKelFont>(each.factory())) << each.name;
    EXPECT_EQ(nullptr, std::unique_ptr<CKelFont>(CKelFont::CreateCrystalFont()));

    UseFakeFaces({L"Crystal"});
    // Kind 8 asks for Calibri in vain, and the search then goes up to kind 5.
    std::unique_ptr<CKelFont> crystal(CKelFont::CreateSize03Font());
    ASSERT_NE(nullptr, crystal) << "Crystal alone still serves";
    EXPECT_EQ(5, crystal->GetKind());
    EXPECT_STREQ(L"Crystal", LogFontOf(*crystal).lfFaceName);
}

TEST_F(KelFontTest, CrystalFontsAreKind5Height18)
{
    // The test prefix has no Crystal, so without the fake these factories would fall back to
    // Calibri as kind 1. GDI accepts a face name that is not installed and keeps it in the
    // LOGFONT, which is why the name can still be read back.
    UseFakeFaces({L"Crystal"});
    for (int style : {CKelFont::kNormal, CKelFont::kBold}) {
        std::unique_ptr<CKelFont> font(style == CKelFont::kBold ? CKelFont::CreateCrystalBoldFont()
                                                                : CKelFont::CreateCrystalFont());
        ASSERT_NE(nullptr, font) << "style " << style;
        EXPECT_EQ(5, font->GetKind());
        const LOGFONTW logFont = LogFontOf(*font);
        EXPECT_STREQ(L"Crystal", logFont.lfFaceName);
        EXPECT_EQ(18, logFont.lfHeight);
        EXPECT_EQ(CKelFont::GetWeight(style), logFont.lfWeight);
        EXPECT_EQ(0, logFont.lfUnderline);
    }
}

// This face is not the one of the font kinds: index 6 gives Arial here, while its kind 14 has
// Mangal. Only index 12 differs, with Kalpurush. The height is returned and also written to the
// second argument, and both must agree. Index 8 at 96 DPI shows the version at work: 15 as a cell
// height on XP, -16 as a character height on Windows 7.
TEST_F(KelFontTest, FaceAndHeightForTheUiLanguage)
{
    const struct { int index, dpi; LPCWSTR tag, face; int height; } cases[] = {
        {0, 96, L"Windows XP", L"Arial", -11},      {0, 97, L"Windows 7", L"Arial", -12},
        {6, 96, L"Windows 7", L"Arial", -11},       {7, 120, L"Windows XP", L"Arial", 17},
        {7, 120, L"Windows 7", L"Arial", 16},       {8, 96, L"Windows XP", L"Arial", 15},
        {8, 96, L"Windows 7", L"Arial", -16},       {9, 120, L"Windows 7", L"Arial", -17},
        {10, 96, L"Windows XP", L"Arial", -11},     {10, 96, L"Windows 8", L"Arial", -15},
        {11, 96, L"Windows 7", L"Arial", -15},      {12, 96, L"Windows 7", L"Kalpurush", 16},
        {12, 120, L"Windows 7", L"Kalpurush", 18},  {14, 120, L"", L"Arial", -12},
        {15, 96, L"Windows 7", L"Arial", 14},       {15, 120, L"Windows XP", L"Arial", 16},
    };
    for (const auto& c : cases) {
        CKelFont::Initialize(c.index, c.dpi, c.tag);
        // Fresh variables for each row, so a call that fails to write them cannot pass with the
        // values of the row before.
        CString face;
        int height = 0;
        EXPECT_EQ(c.height, CKelFont::GetFaceAndHeight(face, height)) << "index " << c.index << ", DPI " << c.dpi;
        EXPECT_EQ(c.height, height) << "index " << c.index << ", DPI " << c.dpi;
        EXPECT_STREQ(c.face, face) << "index " << c.index;
    }
    CString face;
    int height = 0;
    // Runs with the settings the last row left: index 15 at 120 DPI on Windows XP.
    EXPECT_EQ(16, CKelFont::GetDefaultFaceAndHeight(face, height));
    EXPECT_EQ(16, height);
    EXPECT_STREQ(L"Arial", face);
}

TEST_F(KelFontTest, InitializeReadsDpiAndVersionOfThisMachine)
{
    // Sets values that differ from the expected ones in all three settings, so the next call must
    // really replace them and cannot pass by leaving them alone.
    CKelFont::Initialize(3, 144, L"Windows XP");
    CKelFont::Initialize(0);
    EXPECT_EQ(0, CKelFont::GetLanguageIndex());
    // This value and the version text below describe the machine the tests run on, and fail on one
    // with another screen DPI or Windows version.
    EXPECT_EQ(96, CKelFont::GetDpi());
    EXPECT_STREQ(L"Windows 7", CKelFont::GetOSVersionTag());
    // Shows that the tables use the DPI just read: at the earlier 144 it would be 32.
    EXPECT_EQ(30, CKelFont::GetHeight03(8));
    EXPECT_EQ(24, CKelFont::GetCaptionHeight(14)) << "Windows 7 is modern";

    CKelFont::Initialize(2);
    EXPECT_EQ(2, CKelFont::GetLanguageIndex());
    std::unique_ptr<CKelFont> font(CKelFont::CreateSize03Font());
    ASSERT_NE(nullptr, font);
    // Index 2 leads to kind 10, whose face Arial is installed in the test prefix, so the kind is
    // kept and no fallback takes place.
    EXPECT_EQ(10, font->GetKind());
    EXPECT_STREQ(L"Arial", LogFontOf(*font).lfFaceName);
}

} // namespace
