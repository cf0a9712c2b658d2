// CLoomwatchDlgBitmaps: the skin painter that each of the suite's dialogs
// owns. It paints the dialog's background in the suite's look (white client
// area, a blue caption band 35 pixels high or a thin top edge, a 2-pixel blue
// frame) and the band picture under its caption, moves the dialog's optional
// frame pictures to its edges, offers
// three fonts for the dialog's own headings and loads string-table texts.
#pragma once
#include "classlib/Dialog.h"
#include "classlib/Gdi.h"
#include "classlib/String.h"

class CLoomwatchDlgBitmaps {
public:
    // The skin's blue (caption band and frame) and its measures in pixels.
    static constexpr COLORREF kSkinBlue = RGB(43, 108, 195);
    static constexpr int kCaptionBandHeight = 35;
    static constexpr int kThinTopHeight = 2;
    static constexpr int kFrameWidth = 2;
    // The longest text LoadStringFromTable gives.
    static constexpr int kMaxStringLength = 1024;

    // The ids of the dialog's frame pictures, in order: top-left picture,
    // caption strip, left edge, middle strip, right edge, close picture,
    // bottom-left picture, bottom-right picture and two that are only kept;
    // 0 or -1 for each the dialog lacks.
    CLoomwatchDlgBitmaps(CDialog* dialog, int topLeft, int caption, int leftEdge, int middle, int rightEdge,
                         int close, int bottomLeft, int bottomRight, int spare1, int spare2);
    CLoomwatchDlgBitmaps(const CLoomwatchDlgBitmaps&) = delete;
    CLoomwatchDlgBitmaps& operator=(const CLoomwatchDlgBitmaps&) = delete;

    // Moves the frame pictures to the edges of the dialog's client area.
    void OnSize();
    // Mode 1 first fills the client area white; then the caption band and the
    // frame on the left, right and bottom.
    void DoGradientFill(CDC* dc, int mode);
    // The same look with a 2-pixel top edge in place of the caption band (the
    // pages that draw their own heading).
    void DoGradientFillForVeltrixPrivacyCleaner(CDC* dc, int mode);
    // The band picture bitmapId (of the resource handle's module) across the
    // client area inside the side frames, from top down to bottom at most;
    // the picture is cut where the dialog is narrower. Nothing when it does
    // not load.
    void PaintBand(CDC* dc, UINT bitmapId, int top, int bottom);
    // The band under the caption band, down to the top of the child window
    // below it (null or not yet made: as far as the picture goes).
    void PaintCaptionBand(CDC* dc, UINT bitmapId, CWnd* below);
    // The string-table entry base + id of module (null: this program) into
    // text, cut to kMaxStringLength characters; false when it is missing or empty.
    bool LoadStringFromTable(HMODULE module, int base, int id, CString& text);

    CFont m_fontTitle;
    CFont m_fontHeading;
    CFont m_fontSmall;

private:
    void PaintSkin(CDC* dc, int mode, int topHeight);

    CDialog* m_pDialog;
    int m_frameIds[10];
    CBitmap m_band;          // the last band painted, kept for the next paint
    UINT m_bandId = 0;
    RECT m_screenRect{};
};
