/*
 * Backs the drawing tests with real resources: the library is loaded into the shared UI context
 * once, and pixel reads then take their bitmaps from that module, so the loading has to come
 * first.
 */
#include "SuiteControlTestSupport.h"
#include <gtest/gtest.h>

namespace suitetests {

void UseResourceLibrary()
{
    suite::SuiteUiContext& context = suite::UiContext();
    if (!context.resourceLibrary) {
        context.resourceLibrary = ::LoadLibraryW(L"KelTQResourceDll.dll");
        context.SetDefaultColours();
    }
    ASSERT_NE(nullptr, context.resourceLibrary) << "KelTQResourceDll.dll beside the test";
}

COLORREF BitmapPixel(UINT id, int x, int y)
{
    HBITMAP bitmap = ::LoadBitmapW(suite::UiContext().resourceLibrary, MAKEINTRESOURCEW(id));
    if (!bitmap)
        return CLR_INVALID;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    // A point outside the bitmap also gives CLR_INVALID, the same value as a bitmap that failed to
    // load.
    COLORREF colour = ::GetPixel(memory, x, y);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    ::DeleteObject(bitmap);
    return colour;
}

}  // namespace suitetests
