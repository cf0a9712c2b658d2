// The home page's summary as a dialog of its own: its texts, fonts and
// colours, its white surface, and its OK button clicked with the mouse.
#include "app/mainwin/HomePageUI.h"
#include "testsupport/windows/WindowTestSupport.h"
#include "controls/KelFont.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>

using namespace testsupport;

namespace {

// The dialog, which tells the test its window once it is set up.
class ShownHomePage : public CHOMEPAGEUI {
public:
    // Runs on the thread that is inside DoModal. The window handle is published only after the
    // base class has finished its set-up, so a thread that sees it non-null can already query the
    // controls.
    BOOL OnInitDialog() override
    {
        initResult = CHOMEPAGEUI::OnInitDialog();
        shown = m_hWnd;
        return initResult;
    }
    // Written by the dialog's thread and polled by the clicking thread, hence atomic; null means
    // not set up yet.
    std::atomic<HWND> shown{nullptr};
    BOOL initResult = FALSE;
};

CString TextOf(HWND dialog, int id)
{
    wchar_t text[256] = {};
    ::GetDlgItemTextW(dialog, id, text, 256);
    return text;
}

// A left click at a point of the screen, as the mouse gives it.
void ClickAtScreen(POINT point)
{
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        // Absolute mouse input spans 0 to 65535 over the primary screen whatever its resolution:
        // with a width of 1920, x = 1919 becomes 65535 and x = 0 stays 0.
        input.mi.dx = MulDiv(point.x, 65535, width - 1);
        input.mi.dy = MulDiv(point.y, 65535, height - 1);
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    // Press and release carry no move flag, so they act where the first event left the pointer.
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &inputs[0], sizeof(INPUT));
    Sleep(50);
    ::SendInput(2, &inputs[1], sizeof(INPUT));
}

HFONT FontOf(HWND dialog, int id)
{
    return reinterpret_cast<HFONT>(::SendDlgItemMessageW(dialog, id, WM_GETFONT, 0, 0));
}

// A font's face, height and weight.
std::string FontText(HFONT font)
{
    LOGFONTW description{};
    // A control without a font of its own answers WM_GETFONT with null, which ends here as "no
    // font" and so cannot equal a real description.
    if (!font || !::GetObjectW(font, sizeof(description), &description))
        return "no font";
    return ToUtf8(description.lfFaceName) + " " + std::to_string(description.lfHeight) + " " +
           std::to_string(description.lfWeight);
}
std::string FontText(CFont* font) { return FontText(font ? static_cast<HFONT>(font->m_hObject) : nullptr); }

struct Seen {
    std::map<int, CString> texts;
    std::map<int, std::string> fonts;
    // Not a colour, so a surface that was never sampled cannot pass for white.
    COLORREF surface = CLR_INVALID;
    bool okClicked = false;
};

} // namespace

TEST(HomePageDialog, ShowsTheSummaryOnWhiteAndClosesWithOk)
{
    CKelFont::Initialize(0);
    ShownHomePage dialog;
    Seen seen;
    std::thread user([&] {
        // Waits at least five seconds (500 times 10 ms) before giving up; okClicked then stays
        // false.
        for (int tries = 0; tries < 500 && !dialog.shown; ++tries)
            Sleep(10);
        const HWND window = dialog.shown;
        if (!window)
            return;
        Sleep(500); // painted
        for (int id : {IDC_HOMEUI_SPEED_UP, IDC_HOMEUI_HEAD_ACTIVITY, IDC_HOMEUI_HEAD_LAST, IDC_HOMEUI_HEAD_DETAILS,
                       IDC_HOMEUI_NAME_RC, IDC_HOMEUI_NAME_PC, IDC_HOMEUI_NAME_IO, IDC_HOMEUI_NAME_RO,
                       IDC_HOMEUI_DETAILS_RC, IDC_HOMEUI_DETAILS_PC, IDC_HOMEUI_DETAILS_IO, IDC_HOMEUI_DETAILS_RO,
                       IDC_HOMEUI_OK})
            seen.texts[id] = TextOf(window, id);
        for (int id : CHOMEPAGEUI::kLabelIds)
            seen.fonts[id] = FontText(FontOf(window, id));
        seen.fonts[IDC_HOMEUI_OK] = FontText(FontOf(window, IDC_HOMEUI_OK));
        // A point of the surface that no control covers: below the rows, left of OK.
        RECT ok{};
        ::GetWindowRect(::GetDlgItem(window, IDC_HOMEUI_OK), &ok);
        // Screen coordinates, 20 pixels left of OK and 2 below its top edge: an OK at (400, 300)
        // gives (380, 302). GetPixel on the window's DC needs client coordinates, hence the
        // conversion that follows.
        POINT empty{ok.left - 20, ok.top + 2};
        ::ScreenToClient(window, &empty);
        HDC dc = ::GetDC(window);
        seen.surface = ::GetPixel(dc, empty.x, empty.y);
        ::ReleaseDC(window, dc);
        ::SetForegroundWindow(window);
        ClickAtScreen({(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
        // Says only that the click was sent; whether it worked shows in DoModal's result.
        seen.okClicked = true;
        // Whatever happened, the dialog does not outlive the test.
        Sleep(5000);
        // A window still open here did not react to the click. The cancel command asks it to
        // close, so that DoModal can return and the test fails instead of hanging.
        if (::IsWindow(window))
            ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    });
    // The modal loop on this thread also answers the messages that the other thread's text and
    // font queries send.
    const INT_PTR result = dialog.DoModal();
    // Seen has no lock; only after the join may this thread read it.
    user.join();

    EXPECT_TRUE(dialog.initResult);
    ASSERT_TRUE(seen.okClicked) << "the dialog did not show";
    EXPECT_EQ(IDOK, result) << "the click on OK ends the dialog with the OK result";
    const std::map<int, CString> texts = {
        {IDC_HOMEUI_SPEED_UP, L"Speed up your PC by Cleaning up space "},
        {IDC_HOMEUI_HEAD_ACTIVITY, L"Speed up Activity"},
        {IDC_HOMEUI_HEAD_LAST, L"Last Scan"},
        {IDC_HOMEUI_HEAD_DETAILS, L"Details"},
        {IDC_HOMEUI_NAME_RC, L"Registery Cleanup"},
        {IDC_HOMEUI_NAME_PC, L"Privacy Cleanup"},
        {IDC_HOMEUI_NAME_IO, L"Internet Optimizer"},
        {IDC_HOMEUI_NAME_RO, L"RAM Optimizer"},
        {IDC_HOMEUI_DETAILS_RC, L"Show Details"},
        {IDC_HOMEUI_DETAILS_PC, L"Show Details"},
        {IDC_HOMEUI_DETAILS_IO, L"Show Details"},
        {IDC_HOMEUI_DETAILS_RO, L"Show Details"},
        {IDC_HOMEUI_OK, L"OK"},
    };
    EXPECT_EQ(texts, seen.texts);
    // Fonts are compared by description because equal fonts have different handles. The text is
    // built before the temporary font is deleted at the end of the statement.
    const std::string labelFont = FontText(std::unique_ptr<CKelFont>(CKelFont::CreateSize15Font()).get());
    for (int id : CHOMEPAGEUI::kLabelIds)
        EXPECT_EQ(labelFont, seen.fonts[id]) << "label " << id;
    EXPECT_EQ(FontText(std::unique_ptr<CKelFont>(CKelFont::CreateSize13Font()).get()), seen.fonts[IDC_HOMEUI_OK]);
    EXPECT_EQ(RGB(255, 255, 255), seen.surface);
}
