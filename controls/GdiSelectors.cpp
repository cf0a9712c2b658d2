#include "controls/GdiSelectors.h"

void CSelFont::Select(CFont* font)
{
    HGDIOBJ previous = ::SelectObject(*m_pDC, font ? font->m_hObject : nullptr);
    if (!previous || previous == HGDI_ERROR)
        return;
    if (!m_hOldFont)
        m_hOldFont = previous;
    DeleteOwnFontUnless(font ? font->m_hObject : nullptr);
}

void CSelFont::Restore()
{
    if (m_hOldFont) {
        ::SelectObject(*m_pDC, m_hOldFont);
        m_hOldFont = nullptr;
    }
    DeleteOwnFontUnless(nullptr);
}

// The own font is never deleted while it is the font just selected.
void CSelFont::DeleteOwnFontUnless(HGDIOBJ selected)
{
    if (m_font.m_hObject && m_font.m_hObject != selected)
        m_font.DeleteObject();
}
