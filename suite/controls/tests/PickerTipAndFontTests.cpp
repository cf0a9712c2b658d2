// The suite's font factory (its face table, the one fallback, the weight
// kinds), its drive picker (the prefix's drives but CD-ROMs and drives of no
// known type, ticked by a click on a row's box) and its tool tip (two lines
// above the tool when the cursor is in its lower half), and the guard line in
// the suite's log.
#include "SuiteControlTestSupport.h"
#include "controls/tests/ToolTipShowing.h"
#include "suite/controls/DrivePickerListCtrl.h"
#include "suite/controls/KelFont.h"
#include "suite/foundation/SuiteGuard.h"
#include "suite/controls/ToolTipCtrlEx.h"
#include "suite/foundation/SuiteLog.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <stdexcept>

namespace {

using suite::CKelFont;

// Which faces the font factory takes as installed, for one test.
class InstalledFaces {
public:
    explicit InstalledFaces(std::set<CString> faces)
    {
        s_faces = std::move(faces);
        // Saved before the pointer is overwritten, so that the destructor can put it back.
        m_previous = ::CKelFont::s_pfnIsFontInstalled;
        ::CKelFont::s_pfnIsFontInstalled = [](LPCWSTR face) { return s_faces.count(face) != 0; };
    }
    ~InstalledFaces() { ::CKelFont::s_pfnIsFontInstalled = m_previous; }

private:
    // Static because the probe is a plain function pointer: only a lambda without captures
    // converts to one, so it cannot reach a member of the object.
    static inline std::set<CString> s_faces;
    bool (*m_previous)(LPCWSTR);
};

// GetLogFont gives back the values the font was created with, not the face the system maps them
// to, so a name can be checked even where that font is missing.
LOGFONTW LogFontOf(CFont& font)
{
    LOGFONTW logFont{};
    font.GetLogFont(&logFont);
    return logFont;
}

// Each case names the faces taken as installed and the index asked for. After a fallback the font
// reports the index of the face it really got: index 1 with only Arial gives Arial and 2. Indexes
// 0 and 24 give null even with Calibri and Arial there, while 23 still makes a font.
TEST(SuiteKelFont, FacesFallBackOnceAndOutOfTableIndexesGiveNone)
{
    const struct {
        const char* what;
        std::set<CString> installed;
        int face;
        LPCWSTR madeFace;   // null: no font
        int madeIndex;
    } cases[] = {
        {"installed Calibri", {L"Calibri", L"Arial"}, 1, L"Calibri", 1},
        {"face 1 without Calibri takes Arial", {L"Arial"}, 1, L"Arial", 2},
        {"face 4 without Calibri has no fallback", {L"Arial"}, 4, nullptr, 0},
        {"face 14 without Kiran takes Calibri", {L"Calibri"}, 14, L"Calibri", 1},
        {"neither the face nor its fallback", {}, 2, nullptr, 0},
        {"face 0", {L"Calibri", L"Arial"}, 0, nullptr, 0},
        {"face 24", {L"Calibri", L"Arial"}, 24, nullptr, 0},
        {"face 23", {L"Calibri"}, 23, L"Calibri", 23},
        {"face 20", {L"Kalpurush"}, 20, L"Kalpurush", 20},
    };
    for (const auto& c : cases) {
        // Built anew in each pass and destroyed at its end, also on the continue, so no case sees
        // the faces of the one before.
        InstalledFaces faces(c.installed);
        std::unique_ptr<CKelFont> font(CKelFont::NewFont(c.face, 14, CKelFont::kNormal, FALSE));
        if (!c.madeFace) {
            EXPECT_EQ(nullptr, font) << c.what;
            continue;
        }
        ASSERT_NE(nullptr, font) << c.what;
        EXPECT_STREQ(c.madeFace, LogFontOf(*font).lfFaceName) << c.what;
        // GetKind answers with the face index, not with the weight kind passed to NewFont.
        EXPECT_EQ(c.madeIndex, font->GetKind()) << c.what;
    }
}

// Either the flag or the kind can underline: kNormal with TRUE and kBoldItalicUnderlined with
// FALSE both give 1. Kind 7 comes out like kNormal. The height must arrive unchanged, as its
// negative sign asks for a character height instead of a cell height.
TEST(SuiteKelFont, WeightKindsAndUnderline)
{
    InstalledFaces faces({L"Arial"});
    const struct {
        int kind;
        BOOL underline;
        LONG weight;
        BYTE italic, underlined;
    } cases[] = {
        {CKelFont::kNormal, FALSE, 400, 0, 0}, {CKelFont::kNormal, TRUE, 400, 0, 1},
        {CKelFont::kBold, FALSE, 700, 0, 0},   {CKelFont::kBoldItalicUnderlined, FALSE, 700, 1, 1},
        {7, FALSE, 400, 0, 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CKelFont> font(CKelFont::NewFont(2, -16, c.kind, c.underline));
        ASSERT_NE(nullptr, font);
        LOGFONTW logFont = LogFontOf(*font);
        EXPECT_EQ(c.weight, logFont.lfWeight) << "kind " << c.kind;
        EXPECT_EQ(c.italic, logFont.lfItalic) << "kind " << c.kind;
        EXPECT_EQ(c.underlined, logFont.lfUnderline) << "kind " << c.kind << " underline " << c.underline;
        EXPECT_EQ(-16, logFont.lfHeight);
    }
}

// The drive letters the picker should list in this prefix.
std::vector<DWORD_PTR> ListableDrives()
{
    // Filled in ascending letter order, which matters because the test compares it with the
    // picker's rows element by element.
    std::vector<DWORD_PTR> letters;
    DWORD present = ::GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        // Bit 0 is drive A, so a mask of 4 yields only C.
        if (!(present & (1u << letter)))
            continue;
        WCHAR root[] = {(WCHAR)(L'A' + letter), L':', L'\\', 0};
        UINT type = ::GetDriveTypeW(root);
        if (type != DRIVE_UNKNOWN && type != DRIVE_NO_ROOT_DIR && type != DRIVE_CDROM)
            letters.push_back(L'A' + letter);
    }
    return letters;
}

TEST(SuiteDrivePicker, ListsThePrefixsDrivesAndCountsTheTickedOnes)
{
    panetests::CursorKeeper cursor;
    CWnd host;
    ASSERT_TRUE(windowtests::CreateHost(host, CRect(20, 20, 320, 220), L"Drive picker"));
    suite::CDrivePickerListCtrl picker;
    ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, CRect(0, 0, 300, 200), &host, 77));
    picker.InitList(false);
    picker.InitList(false);   // filled again, not twice

    // Each row carries its drive letter as item data, so the list is checked without reading its
    // text.
    std::vector<DWORD_PTR> listed;
    for (int row = 0; row < picker.GetItemCount(); ++row)
        listed.push_back(picker.GetItemData(row));
    EXPECT_EQ(ListableDrives(), listed);
    ASSERT_FALSE(listed.empty()) << "the prefix has drive C:";
    EXPECT_EQ(0, picker.GetCheckedCount());

    // A click on the first row's box, as a user ticks it.
    windowtests::PumpUntil([] { return false; }, 100);
    CRect bounds;
    ASSERT_TRUE(picker.GetItemRect(0, &bounds, LVIR_BOUNDS));
    CPoint box(bounds.left + 8, bounds.CenterPoint().y);
    // Asks the list itself whether the point lies on the state icon, so a changed layout fails
    // here and not as a click without effect. The hit test takes client coordinates and so comes
    // before the change to screen ones.
    LVHITTESTINFO hit{};
    hit.pt = box;
    picker.SendMessage(LVM_HITTEST, 0, (LPARAM)&hit);
    ASSERT_TRUE(hit.flags & LVHT_ONITEMSTATEICON) << "the box lies at " << box.x << "," << box.y;
    picker.ClientToScreen(&box);
    windowtests::ClickAtScreen(box);
    // The result of the wait is dropped, as a timeout shows in the count checked next.
    windowtests::PumpUntil([&] { return picker.GetCheckedCount() == 1; }, 3000);
    EXPECT_EQ(1, picker.GetCheckedCount());
    EXPECT_TRUE(picker.GetCheck(0));
}

// The tool is 40 pixels high and the cursor stands at y 35, past the middle at 20, so the tip has
// to go above.
TEST(SuiteToolTip, TwoLinesStandAboveTheToolWhenTheCursorIsInItsLowerHalf)
{
    panetests::CursorKeeper cursor;
    CWnd host;
    ASSERT_TRUE(windowtests::CreateHost(host, CRect(100, 200, 300, 240), L"Suite tool tip"));
    CButton tool;
    tool.Create(L"Tool", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 200, 40), &host, 105);
    suite::CToolTipCtrlEx tip;
    tip.Create(&host, TTS_ALWAYSTIP);
    tip.AddTool(&tool, L"Free\r\nmemory");
    ASSERT_TRUE(panetests::ShowTipAt(tip, tool, CPoint(20, 35), [&](MSG& move) { tip.RelayEvent(&move); }));

    CClientDC dc(&tip);
    // The tip's own font is measured, since the expected height is two of its lines plus 4 pixels.
    dc.SelectObject(tip.GetFont());
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    CRect tipRect = panetests::ScreenRect(tip), toolRect = panetests::ScreenRect(tool);
    EXPECT_EQ(2 * metrics.tmHeight + 4, tipRect.Height());
    // The bottom of a rectangle is exclusive, so equal values mean that the tip touches the tool
    // without covering it.
    EXPECT_EQ(toolRect.top, tipRect.bottom) << "above the tool";
    tip.Invalidate(FALSE);
    tip.UpdateWindow();
    suitetests::WindowPixels pixels(tip);
    EXPECT_EQ(tip.m_crBand, pixels.At(8, pixels.Size().cy / 2));
    EXPECT_EQ(tip.m_crFrame, pixels.At(0, 0));
}

TEST(SuiteGuard, ACaughtExceptionIsOneLineInTheSuitesLog)
{
    std::wstring folder = suite::ProductFolderOfModule(suite::OwnModulePath());
    std::wstring logFolder = folder + L"Log";
    ::CreateDirectoryW(logFolder.c_str(), nullptr);
    // The log is deleted before the guarded call, or lines left from an earlier run would spoil
    // the count of line ends.
    std::wstring log = suite::LogFilePath(folder, 0);
    ::DeleteFileW(log.c_str());

    // The return type is spelled out because a body that only throws would be deduced as void.
    int neutral = suite::SuiteGuarded({L"CSample::Method"}, 7, []() -> int { throw std::runtime_error("x"); });
    EXPECT_EQ(7, neutral);
    std::string text = testsupport::ReadFileText(log.c_str());
    EXPECT_NE(std::string::npos, text.find("(KelTQUI) Exception caught in CSample::Method")) << text;
    EXPECT_EQ(1, std::count(text.begin(), text.end(), '\n')) << text;
    ::DeleteFileW(log.c_str());
    ::RemoveDirectoryW(logFolder.c_str());
}

}  // namespace
