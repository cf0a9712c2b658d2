/*
 * Sets the faces, caption colours and tooltip of a button whose state is kept in CSkinButtonBase.
 * The SetSkin overload without a module remembers three face ids, and SetSelected later swaps
 * faces by them, so it changes no face until that overload has run. The overload with a module
 * leaves the remembered ids as they were. Setters other than SetSelected and the tooltip do not
 * repaint here.
 */
#include "controls/xSkinButton.h"
#include "controls/SharedSkinBitmaps.h"

namespace {

const SkinButtonVariant kVariant = {CxSkinButton::kRadioInfoMessage, {COLOR_3DHILIGHT, 0},
                                    {COLOR_GRAYTEXT, 0}, L"CxSkinButton::"};

void Reload(HBITMAP& face, UINT id)
{
    face = SharedSkinBitmap(nullptr, id);
}

} // namespace

IMPLEMENT_DYNAMIC(CxSkinButton, CSkinButtonBase)

BEGIN_MESSAGE_MAP(CxSkinButton, CSkinButtonBase)
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(CxSkinButton::kRadioInfoMessage, &ThisClass::OnRadioInfo)
END_MESSAGE_MAP()

CxSkinButton::CxSkinButton() : CSkinButtonBase(kVariant) {}

void CxSkinButton::SetSkin(UINT normal, UINT down, UINT over, UINT disabled, UINT focus, UINT mask,
                           short drawMode, short border, short focusMargin)
{
    Guard(L"SetSkin", [&] {
        m_nNormalID = normal;
        m_nDownID = down;
        m_nOverID = over;
        LoadSkin(nullptr, false, normal, down, over, disabled, focus, mask, drawMode, border, focusMargin);
    });
}

void CxSkinButton::SetSkin(HINSTANCE module, UINT normal, UINT down, UINT over, UINT disabled, UINT focus,
                           UINT mask, short drawMode, short border, short focusMargin)
{
    Guard(L"SetSkin", [&] {
        LoadSkin(module, true, normal, down, over, disabled, focus, mask, drawMode, border, focusMargin);
    });
}

COLORREF CxSkinButton::SetTextColor(COLORREF normal)
{
    return Guard(L"SetTextColor", (COLORREF)0, [&] { return std::exchange(m_textColor, normal); });
}

COLORREF CxSkinButton::SetTextColorA(COLORREF normal, COLORREF down, COLORREF over)
{
    return Guard(L"SetTextColorA", (COLORREF)0, [&] {
        // Zero keeps the stored colour, and RGB(0, 0, 0) is zero too, so black passed for down or
        // over changes nothing. The normal colour is stored whatever its value.
        if (down != 0)
            m_downTextColor = down;
        if (over != 0)
            m_overTextColor = over;
        return std::exchange(m_textColor, normal);
    });
}

void CxSkinButton::SetTextFormat(UINT format)
{
    m_nTextFormat = format;
}

void CxSkinButton::SetCaptionBelow(BOOL below)
{
    m_bCaptionBelow = below;
}

void CxSkinButton::SetRaiseText(BOOL raise)
{
    m_bRaiseText = raise;
}

void CxSkinButton::SetSelected(BOOL selected)
{
    Guard(L"SetSelected", [&] {
        if (selected && m_nOverID != 0) {
            Reload(m_bNormal, m_nDownID);
            Reload(m_bOver, m_nDownID);
        } else if (!selected && m_nNormalID != 0) {
            Reload(m_bNormal, m_nNormalID);
            Reload(m_bOver, m_nOverID);
        }
        // With normal, down and over ids 10, 11 and 12, selecting puts 11 in both faces and
        // deselecting brings back 10 and 12.
        Invalidate();
    });
}

void CxSkinButton::SetToolTipText(LPCWSTR text)
{
    Guard(L"SetToolTipText", [&] {
        // The first call creates the tooltip window and registers this button with it. Later calls
        // find the window and only replace the text.
        if (m_tooltip.m_hWnd) {
            m_tooltip.UpdateTipText(text, this);
            return;
        }
        m_tooltip.Create(this, 0);
        if (m_tooltip.AddTool(this, text))
            m_tooltip.Activate(TRUE);
    });
}
