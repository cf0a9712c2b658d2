// Helpers of the suite controls' tests: the suite's resource library loaded
// into the UI context, a pixel of one of its bitmaps, and the kit's window
// pixels and notification host (controls/tests).
#pragma once
#include "controls/tests/ListTestSupport.h"
#include "suite/foundation/SuiteUiContext.h"

namespace suitetests {

using listtests::CountPixels;
using listtests::NotifyHost;
using listtests::PaintedPixels;
using picturetests::WindowPixels;

// Loads "KelTQResourceDll.dll" from the test's folder once and puts it
// into the UI context with the default colours.
void UseResourceLibrary();
// The colour of one pixel of a bitmap of the resource library.
COLORREF BitmapPixel(UINT id, int x, int y);

}  // namespace suitetests
