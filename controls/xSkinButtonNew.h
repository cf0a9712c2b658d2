// CxSkinButtonNew: the main window's reduced skinned button. It has no hover
// look (WM_MOUSEMOVE is the system button's), no remembered ids, no tab
// selection and no colour or caption setters: the caption always has the
// default format and colours. Disabled captions are white, then grey text.
// Its failures are not logged.
#pragma once
#include "controls/SkinButtonBase.h"

class CxSkinButtonNew : public CSkinButtonBase {
public:
    // Posted to the other buttons of a radio group when one is checked.
    static constexpr UINT kRadioInfoMessage = WM_USER + 0x1000;

    CxSkinButtonNew();
    ~CxSkinButtonNew() override = default;

    DECLARE_MESSAGE_MAP()
};
