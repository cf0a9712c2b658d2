/*
 * Adapts the shared button base to the suite: a constant variant is handed to the base on
 * construction, and the setters run their work inside Guard under their own names. The two colour
 * setters also give Guard 0 as the colour to fall back on.
 */
#include "suite/controls/xSkinButton.h"
#include <utility>

namespace suite {
namespace {

const SkinButtonVariant kVariant = {CxSkinButton::kRadioInfoMessage, {COLOR_BTNHIGHLIGHT, 0}, {COLOR_GRAYTEXT, 0},
                                    nullptr};

}  // namespace

BEGIN_MESSAGE_MAP(CxSkinButton, CSkinButtonBase)
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(CxSkinButton::kRadioInfoMessage, &ThisClass::OnRadioInfo)
END_MESSAGE_MAP()

CxSkinButton::CxSkinButton() : CSkinButtonBase(kVariant) {}

void CxSkinButton::SetSkin(HINSTANCE module, UINT normal, UINT down, UINT over, UINT disabled, UINT focus, UINT mask)
{
    Guard(L"SetSkin", [&] { LoadSkin(module, true, normal, down, over, disabled, focus, mask, 0, 0, 0); });
}

COLORREF CxSkinButton::SetTextColor(COLORREF normal)
{
    // Stores the new colour and yields the old one in a single step, so no temporary is needed.
    return Guard(L"SetTextColor", (COLORREF)0, [&] { return std::exchange(m_textColor, normal); });
}

COLORREF CxSkinButton::SetTextColors(COLORREF normal, COLORREF down, COLORREF over)
{
    return Guard(L"SetTextColors", (COLORREF)0, [&] {
        m_downTextColor = down;
        m_overTextColor = over;
        return std::exchange(m_textColor, normal);
    });
}

}  // namespace suite
