// A tab page alone on the screen for a picture (scripts/capture.sh): a
// captioned top-level window of the size of the registry cleaner's tab area
// with the page made over its client area; returns when the window is closed.
#pragma once
#include "classlib/Afx.h"
#include "classlib/Dialog.h"
#include <functional>

namespace pageprobe {

// create makes the page as a child of the host (FALSE: nothing is shown).
void ShowPage(LPCWSTR title, CDialog& page, const std::function<BOOL(CWnd& host)>& create);

} // namespace pageprobe
