/*
 * Colours a static control by answering its reflected colour message with two colours and a brush.
 * The brush always has to match the background colour, so SetBkColor replaces both together.
 */
#include "controls/ColorStatic.h"
#include "foundation/Guard.h"

IMPLEMENT_DYNAMIC(CColorStatic, CStatic)

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CColorStatic::CColorStatic() : m_crBk(::GetSysColor(COLOR_BTNFACE))
{
    GuardedVia(m_guardSink, {L"CColorStatic::CColorStatic"}, [&] { m_brBk.CreateSolidBrush(m_crBk); });
}

CColorStatic::~CColorStatic()
{
    GuardedVia(m_guardSink, {L"CColorStatic::~CColorStatic"}, [&] { m_brBk.DeleteObject(); });
}

void CColorStatic::SetTextColor(COLORREF color)
{
    GuardedVia(m_guardSink, {L"CColorStatic::SetTextColor"}, [&] {
        m_crText = color;
        // Before the window exists the colour is only stored; the first painting picks it up.
        if (m_hWnd)
            Invalidate(TRUE);
    });
}

void CColorStatic::SetBkColor(COLORREF color)
{
    GuardedVia(m_guardSink, {L"CColorStatic::SetBkColor"}, [&] {
        m_crBk = color;
        // The old brush is deleted first, because the CBrush can own only one handle at a time.
        m_brBk.DeleteObject();
        m_brBk.CreateSolidBrush(color);
        if (m_hWnd)
            Invalidate(TRUE);
    });
}

void CColorStatic::SetTransparentFlag(bool transparent)
{
    m_bTransparent = transparent;
}

HBRUSH CColorStatic::CtlColor(CDC* dc, UINT)
{
    // The brush is also the fallback result if the guarded part fails.
    return GuardedVia(m_guardSink, {L"CColorStatic::CtlColor"}, (HBRUSH)m_brBk.m_hObject, [&] {
        dc->SetTextColor(m_crText);
        dc->SetBkColor(m_crBk);
        return (HBRUSH)m_brBk.m_hObject;
    });
}

void CColorStatic::setFont(LPCWSTR face, int height, int width, BYTE underline, int weight)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfUnderline = underline;
    font.lfWeight = weight;
    ::lstrcpynW(font.lfFaceName, face ? face : L"", 32);
    // The font is a member because the control uses the handle without owning it, so it must
    // outlive this call.
    m_ownFont.DeleteObject();
    m_ownFont.CreateFontIndirect(&font);
    SetFont(&m_ownFont, TRUE);
}
