// The suite's message boxes, driven as a person does: real clicks, keys and
// drags at the screen from a second thread while the box runs modally on the
// test's thread.
#include "ResourceLibrary.h"
#include "SkinSettingsFile.h"
#include "classlib/tests/window/WindowTestSupport.h"
#include "suite/controls/MessageBox.h"
#include "suite/controls/YesNoMsgBoxDlg.h"
#include "suite/foundation/ResourceManager.h"
#include "suite/foundation/SuiteUiContext.h"
#include <gtest/gtest.h>
#include <functional>
#include <thread>

namespace {

using suitetests::ResourceLibrary;

// RunDriven finds the box by this caption, so it has to match the dialog's title.
const wchar_t kYesNoTitle[] = L"Ardentis Yes/No Message";

// Expected texts come from the language file itself, so the tests hold when its wording changes.
std::wstring LanguageText(const wchar_t* key) { return suite::CResourceManager().GetString(key); }

// What the driving thread saw of the box.
struct Seen {
    // The driving thread fills these while the box is up; the test reads them after RunDriven has
    // joined that thread.
    HWND box = nullptr;
    CRect window, client;
    // The test creates this region and has to delete it; GetWindowRgn only copies into it.
    HRGN region = nullptr;
    std::wstring yesCaption, noCaption;
};

// Runs the box modally; drive(box) runs on another thread once the box shows.
template <class Box>
INT_PTR RunDriven(Box& box, const wchar_t* title, const std::function<void(HWND)>& drive)
{
    // Started before DoModal, which blocks this thread until the box ends. The drive function
    // therefore has to close the box as its last act, or the test hangs.
    std::thread driver([&] {
        HWND shown = windowtests::WaitForDialog(title);
        if (!shown)
            return;
        ::Sleep(300);   // the box has painted and placed its controls
        drive(shown);
    });
    const INT_PTR result = box.DoModal();
    // The thread holds references to this function's arguments and to the test's locals. Joining
    // keeps them alive long enough and makes its writes visible to the expectations that follow.
    driver.join();
    return result;
}

POINT CentreOf(HWND window)
{
    // Screen coordinates, as the click helper takes them. The rectangle starts zeroed, so a
    // control that isn't found gives (0, 0).
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void PressKey(WORD key)
{
    // Down and up go in one SendInput call, so no other input can fall between them. The keys go
    // to whichever window has the keyboard focus.
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = key;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, keys, sizeof(INPUT));
}

// Sends one button event at a time, so that a drag can move the mouse between press and release.
void Mouse(DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    ::SendInput(1, &input, sizeof(INPUT));
}

class SuiteMessageBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, ResourceLibrary());
        // The UI context is shared by all boxes and has to be filled before a test constructs one.
        suite::UiContext().resourceLibrary = ResourceLibrary();
        suite::UiContext().SetDefaultColours();
        ASSERT_FALSE(LanguageText(L"IDS_OK_EN").empty()) << "the English language file is beside the test";
    }
};

TEST_F(SuiteMessageBoxes, OkClickEscapeAndCloseButtonEndTheMessageBox)
{
    const std::wstring title = LanguageText(L"IDS_PRODUCT_NAME");
    const struct {
        const char* what;
        std::function<void(HWND)> drive;
        INT_PTR result;
    } cases[] = {
        {"a click on OK", [](HWND box) { windowtests::ClickAtScreen(CentreOf(::GetDlgItem(box, IDOK))); }, IDOK},
        {"Esc", [](HWND) { PressKey(VK_ESCAPE); }, IDCANCEL},
        {"Enter", [](HWND) { PressKey(VK_RETURN); }, IDOK},
        {"a click on the close button", [](HWND box) { windowtests::ClickAtScreen(CentreOf(::GetDlgItem(box, 1010))); },
         IDCANCEL},
    };
    for (const auto& c : cases) {
        // A new box for each case, so that no result or state carries over from the run before.
        suite::CMessageBox box;
        box.m_strMessage = L"A notice";
        EXPECT_EQ(c.result, RunDriven(box, title.c_str(), c.drive)) << c.what;
    }
}

TEST_F(SuiteMessageBoxes, MessageBoxShowsItsTextsFacesAndRegion)
{
    const std::wstring title = LanguageText(L"IDS_PRODUCT_NAME");
    suite::CMessageBox box;
    box.m_strMessage = L"A notice";
    Seen seen;
    std::wstring message, titleLine, ok;
    SIZE okSize{}, closeSize{};
    // The result is ignored here. The lambda only collects values, and the expectations run later
    // on the test's own thread.
    RunDriven(box, title.c_str(), [&](HWND shown) {
        seen.box = shown;
        // One buffer serves all the reads; each text is copied out before the next call overwrites
        // it.
        wchar_t text[256];
        ::GetDlgItemTextW(shown, 1014, text, 256);
        message = text;
        ::GetDlgItemTextW(shown, 9024, text, 256);
        titleLine = text;
        ::GetDlgItemTextW(shown, IDOK, text, 256);
        ok = text;
        RECT rect;
        ::GetWindowRect(::GetDlgItem(shown, IDOK), &rect);
        okSize = {rect.right - rect.left, rect.bottom - rect.top};
        ::GetWindowRect(::GetDlgItem(shown, 1010), &rect);
        closeSize = {rect.right - rect.left, rect.bottom - rect.top};
        ::GetClientRect(shown, &seen.client);
        // GetWindowRgn needs an existing region to copy into, so an empty one is made first.
        seen.region = ::CreateRectRgn(0, 0, 0, 0);
        ::GetWindowRgn(shown, seen.region);
        // Esc comes last, since the window and its controls can't be queried once the box has
        // ended.
        PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(L"A notice", message);
    EXPECT_EQ(title, titleLine);
    EXPECT_EQ(LanguageText(L"IDS_OK_EN"), ok);
    EXPECT_EQ(90, okSize.cx) << "the OK button takes its mask's size";
    EXPECT_EQ(26, okSize.cy);
    EXPECT_EQ(18, closeSize.cx) << "the close button takes its picture's size";
    RECT box3{};
    ::GetRgnBox(seen.region, &box3);
    // A client area of 400 by 200, for example, gives a region from (0, 0) to (397, 197).
    EXPECT_EQ(CRect(0, 0, seen.client.Width() - 3, seen.client.Height() - 3), CRect(box3))
        << "a rectangle three pixels smaller than the client area";
    // A rounded region can have the same bounding box as a square one, so the corner point is
    // tested on its own.
    EXPECT_TRUE(::PtInRegion(seen.region, 0, 0)) << "square corners without the setting";
    ::DeleteObject(seen.region);
}

TEST_F(SuiteMessageBoxes, SquareCornersSettingRoundsBothBoxes)
{
    // With the value 1 the corners are cut, whatever the key's name suggests. The object lives to
    // the end of the test, so both boxes run under the setting.
    suitetests::SkinSettingsFile settings({{L"Settings", L"SquareCorners", L"1"}});
    const std::wstring title = LanguageText(L"IDS_PRODUCT_NAME");
    auto corners = [&](auto& box, const wchar_t* caption) {
        // Both start at the failing value, so a box that was never driven can't pass.
        bool cornerIn = true, middleIn = false;
        RunDriven(box, caption, [&](HWND shown) {
            HRGN region = ::CreateRectRgn(0, 0, 0, 0);
            ::GetWindowRgn(shown, region);
            cornerIn = ::PtInRegion(region, 0, 0);
            middleIn = ::PtInRegion(region, 60, 60);
            ::DeleteObject(region);
            PressKey(VK_ESCAPE);
        });
        EXPECT_FALSE(cornerIn) << "the corner is cut";
        EXPECT_TRUE(middleIn);
    };
    suite::CMessageBox message;
    corners(message, title.c_str());
    suite::CYesNoMsgBoxDlg question;
    corners(question, kYesNoTitle);
}

TEST_F(SuiteMessageBoxes, DraggingTheBackgroundMovesTheBox)
{
    const std::wstring title = LanguageText(L"IDS_PRODUCT_NAME");
    suite::CMessageBox box;
    CRect before, after;
    RunDriven(box, title.c_str(), [&](HWND shown) {
        ::GetWindowRect(shown, &before);
        // The press has to land on bare background; a control at this point would take it instead.
        const POINT start{before.left + 60, before.top + 100};
        windowtests::MoveMouseTo(start);
        Mouse(MOUSEEVENTF_LEFTDOWN);
        ::Sleep(100);
        // Four steps of 10 and 5 pixels add up to 40 across and 20 down. The pauses let the box's
        // thread follow each move.
        for (int step = 1; step <= 4; ++step) {
            ::SetCursorPos(start.x + 10 * step, start.y + 5 * step);
            ::Sleep(60);
        }
        Mouse(MOUSEEVENTF_LEFTUP);
        ::Sleep(300);
        ::GetWindowRect(shown, &after);
        PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(before.left + 40, after.left);
    EXPECT_EQ(before.top + 20, after.top);
}

TEST_F(SuiteMessageBoxes, YesNoBoxTakesTheLanguageTextsUnlessGivenAndStandsAboveTheDesktopCentre)
{
    // Empty texts bring the language file's OK and Cancel captions, not a yes and a no; given
    // texts are shown as they are.
    const struct {
        const wchar_t* yes;
        const wchar_t* no;
        std::wstring shownYes, shownNo;
    } cases[] = {
        {L"", L"", LanguageText(L"IDS_OK_EN"), LanguageText(L"IDS_CANCEL_EN")},
        {L"Keep", L"Drop", L"Keep", L"Drop"},
    };
    for (const auto& c : cases) {
        suite::CYesNoMsgBoxDlg box;
        box.m_strMessage = L"Do you want to Close?";
        box.m_strYesText = c.yes;
        box.m_strNoText = c.no;
        Seen seen;
        RunDriven(box, kYesNoTitle, [&](HWND shown) {
            wchar_t text[64];
            ::GetDlgItemTextW(shown, IDOK, text, 64);
            seen.yesCaption = text;
            ::GetDlgItemTextW(shown, IDCANCEL, text, 64);
            seen.noCaption = text;
            ::GetWindowRect(shown, &seen.window);
            PressKey(VK_ESCAPE);
        });
        EXPECT_EQ(c.shownYes, seen.yesCaption);
        EXPECT_EQ(c.shownNo, seen.noCaption);
        CRect desktop;
        ::GetWindowRect(::GetDesktopWindow(), &desktop);
        EXPECT_EQ(desktop.CenterPoint().x - seen.window.Width() / 2, seen.window.left);
        // Centred across, but 20 pixels higher than the middle. On a 1920 by 1080 desktop a box of
        // 400 by 200 would stand at left 760 and top 540 - 100 - 20 = 420.
        EXPECT_EQ(desktop.CenterPoint().y - seen.window.Height() / 2 - 20, seen.window.top);
    }
}

TEST_F(SuiteMessageBoxes, YesNoAnswersByItsButtons)
{
    const struct {
        int button;
        INT_PTR result;
    } cases[] = {{IDOK, IDOK}, {IDCANCEL, IDCANCEL}, {1010, IDCANCEL}};
    for (const auto& c : cases) {
        suite::CYesNoMsgBoxDlg box;
        box.m_strMessage = L"Do you want to Close?";
        EXPECT_EQ(c.result, RunDriven(box, kYesNoTitle, [&](HWND shown) {
            // The click itself ends the box, so no Esc is needed to let DoModal return.
            windowtests::ClickAtScreen(CentreOf(::GetDlgItem(shown, c.button)));
        })) << "button " << c.button;
    }
}

}  // namespace
