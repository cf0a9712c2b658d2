// The product information and about boxes: their texts with and without the
// product key's values, and the ways they end.
#include "app/dialogs/AboutDlg.h"
#include "app/dialogs/ProductInfoDlg.h"
#include "testsupport/windows/WindowTestSupport.h"
#include "testsupport/windows/WindowDriving.h"
#include "resources/AppDialogIds.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>

using namespace testsupport;
using namespace windowdriving;

namespace {

// The exact window titles, passed to RunShown along with each dialog.
constexpr LPCWSTR kInfoTitle = L"Kel Veltrix - Product Information";
constexpr LPCWSTR kAboutTitle = L"About - Kel Veltrix";

// GoogleTest builds a new fixture for each test, so no test sees the product values of another.
class InfoWindows : public ::testing::Test {
protected:
    void SetUp() override { PrepareWindows(); }
    ScratchRegKey scratch{HKEY_LOCAL_MACHINE};
    CString Product() const { return scratch.Sub(L"Veltrix"); }
};

} // namespace

TEST_F(InfoWindows, ProductInformationShowsVersionAndLastUpdate)
{
    scratch.SetString(L"Veltrix", L"ProductVersionNo", L"2.1.0.412");
    scratch.SetString(L"Veltrix", L"LastFreshline", L"12/24/2026");
    CProductInfoDlg dialog(nullptr, Product());
    INT_PTR result = RunShown(dialog, kInfoTitle, [&](HWND window) {
        EXPECT_EQ(CString(L"Product Version No.  "), TextOf(window, IDC_INFO_VERSION_LABEL));
        EXPECT_EQ(CString(L": 2.1.0.412"), TextOf(window, IDC_INFO_VERSION));
        EXPECT_EQ(CString(L"Last Freshline  "), TextOf(window, IDC_INFO_UPDATE_LABEL));
        EXPECT_EQ(CString(L": 12/24/2026"), TextOf(window, IDC_INFO_UPDATE));
        // The point 0, 0 is no special place: the dialog answers as a caption there, which lets a
        // window be dragged by its body.
        EXPECT_EQ(HTCAPTION, ::SendMessageW(window, WM_NCHITTEST, 0, 0));
        ::PostMessageW(window, WM_COMMAND, IDC_INFO_CLOSE, 0);
    });
    // The close button has its own id, yet the dialog ends with the same result as a cancel.
    EXPECT_EQ(IDCANCEL, result);
}

TEST_F(InfoWindows, ProductInformationWithoutValuesOrKey)
{
    // An unrelated value makes the product key exist while both values the dialog reads are
    // missing.
    scratch.SetString(L"Veltrix", L"Other", L"x");
    {
        // The inner block destroys this dialog before the next one is made for a key that does not
        // exist.
        CProductInfoDlg dialog(nullptr, Product());
        RunShown(dialog, kInfoTitle, [&](HWND window) {
            EXPECT_EQ(CString(L": "), TextOf(window, IDC_INFO_VERSION)) << "a missing value gives the colon alone";
            EXPECT_EQ(CString(L": "), TextOf(window, IDC_INFO_UPDATE));
            ::PostMessageW(window, WM_COMMAND, IDC_INFO_CLOSE, 0);
        });
    }
    CProductInfoDlg dialog(nullptr, scratch.Sub(L"Missing"));
    INT_PTR result = RunShown(dialog, kInfoTitle, [&](HWND window) {
        // The label separates the two cases: with a key the texts are filled and a missing value
        // leaves ": ", without a key even the labels stay empty.
        EXPECT_EQ(CString(L""), TextOf(window, IDC_INFO_VERSION_LABEL)) << "no key: the texts stay";
        EXPECT_EQ(CString(L""), TextOf(window, IDC_INFO_VERSION));
        ::PostMessageW(window, WM_COMMAND, IDC_INFO_CLOSE, 0);
    });
    EXPECT_EQ(IDCANCEL, result);
}

TEST_F(InfoWindows, AboutShowsTheStoredVersionOrItsOwn)
{
    const struct {
        // Null stands for no product key, where the box shows its own built-in version.
        LPCWSTR stored;
        LPCWSTR shown;
    } cases[] = {{L"2.1.0.412", L"Kel Veltrix Version 2.1.0.412"}, {nullptr, L"Kel Veltrix Version 1.0.0.009"}};
    for (const auto& c : cases) {
        if (c.stored)
            scratch.SetString(L"Veltrix", L"ProductVersionNo", c.stored);
        // The null row names another subkey because the version stored by the first row is still
        // in the scratch key.
        CAbout dialog(nullptr, c.stored ? Product() : scratch.Sub(L"Missing"));
        RunShown(dialog, kAboutTitle, [&](HWND window) {
            EXPECT_EQ(CString(c.shown), TextOf(window, IDC_ABOUT_VERSION));
            EXPECT_EQ(HTCAPTION, ::SendMessageW(window, WM_NCHITTEST, 0, 0));
            ::PostMessageW(window, WM_COMMAND, IDOK, 0);
        });
    }
}

TEST_F(InfoWindows, AboutEndsByOkCloseAndEscape)
{
    const struct {
        // OK is the one way that ends with IDOK; the close button and Esc both count as cancel.
        // The close button and OK are posted as commands, while Esc goes in as a key press, so the
        // dialog's keyboard handling is covered too.
        const char* what;
        std::function<void(HWND)> end;
        INT_PTR result;
    } cases[] = {
        {"OK", [](HWND w) { ::PostMessageW(w, WM_COMMAND, IDOK, 0); }, IDOK},
        {"close button", [](HWND w) { ::PostMessageW(w, WM_COMMAND, IDC_ABOUT_CLOSE, 0); }, IDCANCEL},
        {"Esc", [](HWND w) { PressKey(w, VK_ESCAPE); }, IDCANCEL},
    };
    for (const auto& c : cases) {
        CAbout dialog(nullptr, Product());
        INT_PTR result = RunShown(dialog, kAboutTitle, [&](HWND window) {
            c.end(window);
            // Waits up to five seconds for the window to disappear while messages are still
            // handled, since a posted command does nothing until it is dispatched.
            EXPECT_TRUE(windowtests::PumpUntil([&] { return !::IsWindow(window); }, 5000)) << c.what;
        });
        EXPECT_EQ(c.result, result) << c.what;
    }
}
