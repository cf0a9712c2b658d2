/*
 * Collects drawing in an off-screen bitmap and puts it on the target in one copy. The constructor
 * tries StartBuffering unless the target is printing; if that fails, it borrows the target's
 * handle, so callers draw in the same way in both cases. The finished picture reaches the target
 * in the destructor, through CopyToTarget, so the target must outlive this object.
 */
#include "controls/MemDC.h"
#include "foundation/logs/Guard.h"
#include <vector>

namespace {

// Entries of the palette built from a colour table.
constexpr UINT kPaletteEntries = 236;

} // namespace

CMemDC::CMemDC(CDC* target, const RECT* rect, BOOL copyFirst, BOOL usePalette)
    : m_pDC(target), m_bUsePalette(usePalette)
{
    Guarded({L"CMemDC::CMemDC"}, [&] {
        if (!target->IsPrinting() && StartBuffering(rect, copyFirst))
            return;
        // Drawing goes straight into the target: its handle is borrowed.
        m_hDC = target->m_hDC;
        m_bPrinting = target->m_bPrinting;
    });
}

BOOL CMemDC::StartBuffering(const RECT* rect, BOOL copyFirst)
{
    if (rect)
        m_rect = *rect;
    else
        m_pDC->GetClipBox(&m_rect);
    if (!CreateCompatibleDC(m_pDC))
        return FALSE;
    // The bitmap is made to match the target, not this new DC: a fresh memory DC holds a
    // monochrome bitmap, and a match to that would lose the colours.
    if (!m_bitmap.CreateCompatibleBitmap(m_pDC, m_rect.Width(), m_rect.Height())) {
        DeleteDC();
        return FALSE;
    }
    m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap);
    // Maps the buffered corner to the bitmap's first pixel: for a rectangle starting at (100, 50),
    // drawing at (100, 50) lands on pixel (0, 0).
    SetWindowOrg(m_rect.left, m_rect.top);
    if (copyFirst)
        BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_pDC, m_rect.left, m_rect.top, SRCCOPY);
    m_bMemDC = TRUE;
    return TRUE;
}

CMemDC::~CMemDC()
{
    Guarded({L"CMemDC::~CMemDC"}, [&] {
        if (m_bMemDC) {
            // The copy needs the bitmap still selected. Afterwards the old one goes back, since
            // GDI does not delete a bitmap that is selected in a DC.
            CopyToTarget();
            ::SelectObject(m_hDC, m_hOldBitmap);
            DeleteDC();
            m_bitmap.DeleteObject();
        }
        // A borrowed handle is the target's: cleared, not released.
        m_hDC = nullptr;
    });
}

void CMemDC::CopyToTarget()
{
    CPalette palette;
    CPalette* previous = nullptr;
    BOOL withPalette = m_bUsePalette && CreatePaletteFromColorTable(nullptr, &palette);
    if (withPalette) {
        previous = m_pDC->SelectPalette(&palette, FALSE);
        m_pDC->RealizePalette();
    }
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    if (withPalette)
        m_pDC->SelectPalette(previous, TRUE);
}

BOOL CMemDC::CreatePaletteFromColorTable(CDC* dc, CPalette* palette)
{
    return Guarded({L"CMemDC::CreatePaletteFromColorTable"}, FALSE, [&] {
        CDC* source = dc ? dc : this;
        if (!(source->GetDeviceCaps(RASTERCAPS) & RC_PALETTE))
            return FALSE;
        RGBQUAD table[kPaletteEntries] = {};
        // A table shorter than the palette gives a palette of its length.
        UINT count = ::GetDIBColorTable(*source, 0, kPaletteEntries, table);
        if (count == 0)
            return FALSE;
        std::vector<BYTE> buffer(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
        auto* logPalette = reinterpret_cast<LOGPALETTE*>(buffer.data());
        logPalette->palVersion = 0x300;
        logPalette->palNumEntries = (WORD)count;
        for (UINT i = 0; i < count; ++i)
            logPalette->palPalEntry[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
        palette->DeleteObject();
        return palette->CreatePalette(logPalette);
    });
}
