// CxSkinButtonGreen: a skinned button with the hover look of CxSkinButton but
// none of its remembered ids, tab selection or setters. Disabled captions are
// white, then RGB(196,196,196). Its failures are not logged.
#pragma once
#include "controls/SkinButtonBase.h"

class CxSkinButtonGreen : public CSkinButtonBase {
public:
    // Posted to the other buttons of a radio group when one is checked.
    static constexpr UINT kRadioInfoMessage = WM_USER + 0x1001;

    CxSkinButtonGreen();
    ~CxSkinButtonGreen() override = default;

    DECLARE_MESSAGE_MAP()
};
