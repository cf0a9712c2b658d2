// The gallery dialogs' look, painted by the dialogs themselves: a white
// client area under a blue caption band with the title, in a blue frame.
#pragma once
#include "classlib/Afx.h"

namespace gallery {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kCaptionText = RGB(17, 31, 118);
const int kClientWidth = 760, kClientHeight = 520;

struct Placement {
    int id;
    CRect rect;   // right 0: the control keeps its size
};

// Sizes the dialog's client area to the gallery's, in pixels whatever the dialog font.
void SizeClientArea(CWnd& dialog);

// Moves each control to its place and gives it font (if any).
void PlaceControls(CWnd& dialog, const Placement* places, size_t count, CFont* font);

void PaintBackground(CWnd& dialog, CDC* dc, CFont* captionFont, LPCWSTR title);

} // namespace gallery
