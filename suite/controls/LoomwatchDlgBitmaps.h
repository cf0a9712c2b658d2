// CLoomwatchDlgBitmaps of the suite library: the painter that each of its
// small skinned dialogs owns (created in the dialog's constructor, deleted in
// its destructor). It paints a blue background, bands of eight shades along
// each edge and a one-pixel border, places the five corner and strip pictures
// when the dialog is sized, and paints a white inner panel with a thin border.
// The colours come from [colorcode] of the settings file (DialogSkinColours.h);
// the caption font is the dialogs' title font.
#pragma once
#include "classlib/Dialog.h"
#include "classlib/Gdi.h"
#include "suite/controls/DialogSkinColours.h"

namespace suite {

class CLoomwatchDlgBitmaps {
public:
    // The ids of the dialog's pictures: top-left, top strip, top-right,
    // bottom-left and bottom-right; one the dialog lacks is skipped.
    CLoomwatchDlgBitmaps(CWnd* dialog, int topLeft, int topStrip, int topRight, int bottomLeft, int bottomRight);
    CLoomwatchDlgBitmaps(const CLoomwatchDlgBitmaps&) = delete;
    CLoomwatchDlgBitmaps& operator=(const CLoomwatchDlgBitmaps&) = delete;

    // Places the five pictures for the dialog's client size.
    void OnSize();
    // Background, bands and border over the dialog's client area.
    void DoGradientFill(CDC* dc);
    // Four more pictures and the inner panel within rect (the client rectangle).
    void DrawInnerPanel(CDC* dc, const CRect& rect, int id1, int id2, int id3, int id4);

    // A band of eight one-pixel rows from y down (or columns from x right),
    // width (or height) long, in the strip colours from the outermost (7) to
    // the innermost (0), or the other way.
    void drawHorizontalStrip(CDC* dc, int y, int width, bool outermostFirst);
    void drawVerticalStrip(CDC* dc, int x, int height, bool outermostFirst);

    const DialogSkinColours& Colours() const { return m_colours; }

    CFont m_captionFont;   // "Microsoft Sans Serif", -14, width 6, bold

private:
    DialogSkinColours m_colours{};
    CWnd* m_dialog;
    int m_pictureIds[5];
};

}  // namespace suite
