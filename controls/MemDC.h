// CMemDC: a device context that draws into an off-screen bitmap and copies
// it to the target when it ends (flicker-free painting). The DC to draw into
// is the CMemDC itself, in the target's logical coordinates. On a printing
// target it draws straight into the target instead.
#pragma once
#include "classlib/Dc.h"

class CMemDC : public CDC {
public:
    // rect: the part of the target to buffer (null: the target's clip box);
    // copyFirst: the bitmap starts as a copy of the target's pixels there;
    // usePalette: the copy goes through a palette built from the bitmap's
    // colour table, on palette devices.
    explicit CMemDC(CDC* target, const RECT* rect = nullptr, BOOL copyFirst = FALSE, BOOL usePalette = FALSE);
    ~CMemDC() override;

    // A logical palette (version 0x300) of the first 236 colour-table entries
    // of the bitmap selected into dc (null: this DC); FALSE unless the device
    // has palette capability and the bitmap has a colour table.
    BOOL CreatePaletteFromColorTable(CDC* dc, CPalette* palette);

    BOOL IsBuffering() const { return m_bMemDC; }
    const CRect& GetBufferRect() const { return m_rect; }

private:
    BOOL StartBuffering(const RECT* rect, BOOL copyFirst);
    void CopyToTarget();

    CBitmap m_bitmap;                // the off-screen picture
    HGDIOBJ m_hOldBitmap = nullptr;  // what it replaced in this DC
    CDC* m_pDC;                      // the target (not owned)
    CRect m_rect;                    // buffered part, target's logical coordinates
    BOOL m_bMemDC = FALSE;           // buffering (off: drawing into the target)
    BOOL m_bUsePalette;
};
