// Helpers of the picture control's tests: the test pictures' bytes, a
// control on a window of its own, what the window shows, and the threads of
// the process.
#pragma once
#include "testsupport/windows/WindowTestSupport.h"
#include "controls/PictureExLogo.h"
#include "PictureTestIds.h"
#include <gtest/gtest.h>
#include <vector>

namespace picturetests {

// The test pictures' colours (resources/art/animations.py).
const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
const COLORREF kGrey = RGB(128, 128, 128), kYellow = RGB(255, 255, 0);
const COLORREF kOrange = RGB(255, 128, 0), kTeal = RGB(0, 128, 128);

// The bytes of a resource of the test program.
std::vector<BYTE> ResourceBytes(UINT id, LPCWSTR type = L"GIF");
// Loads the bytes from a global block of their own, freed afterwards.
BOOL LoadBytes(CPictureExLogo& picture, const std::vector<BYTE>& bytes);

// The threads of this process now: their ids, and how many.
std::vector<DWORD> ThreadIdsOfThisProcess();
int ThreadsOfThisProcess();

// A window's client area as it is painted, read once.
class WindowPixels {
public:
    explicit WindowPixels(HWND window);
    COLORREF At(int x, int y) const;
    CSize Size() const { return m_size; }

private:
    CSize m_size;
    std::vector<RGBQUAD> m_pixels;
};

// Pumps messages until the window shows what done() sees, or timeoutMs;
// the last pixels read.
WindowPixels WaitForPixels(HWND window, const std::function<bool(const WindowPixels&)>& done,
                           DWORD timeoutMs = 10000);

// A moment (milliseconds, steady clock) the window's pixel turned to a colour.
struct Onset {
    COLORREF colour;
    double ms;
};

// The moments the window's pixel at x, y turned to one of the colours, up to
// count times or until timeoutMs.
std::vector<Onset> ColourOnsets(HWND window, int x, int y, const std::vector<COLORREF>& colours, size_t count,
                                DWORD timeoutMs);

// A picture control (a child of a host window shown without activation).
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override;
    BOOL LoadTest(UINT id) { return m_picture.Load(MAKEINTRESOURCEW(id), L"GIF"); }

    CWnd m_host;
    CPictureExLogo m_picture;
};

} // namespace picturetests
