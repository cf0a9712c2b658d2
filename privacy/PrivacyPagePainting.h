// How the privacy cleaner's pages paint: the pale blue page with its button
// band, the white page in the thin privacy frame, and the texts drawn straight
// onto either.
#pragma once
#include "classlib/Dialog.h"
#include "controls/DialogRectHolder.h"
#include "controls/LoomwatchDlgBitmaps.h"

// The client area filled with fill, then the button band along the bottom.
void PaintPageWithBand(CDialog& page, CDC& dc, COLORREF fill, CDialogRectHolder& band);
// The client area white, in the privacy cleaner's thin blue frame.
void PaintPageInFrame(CDialog& page, CDC& dc, CLoomwatchDlgBitmaps& painter);
// A control drawn with no background of its own: a transparent text
// background and the hollow brush.
HBRUSH TransparentControlBrush(CDC& dc);
