/*
 * Gives the shared skinned button base its own variant table and routes mouse movement and the
 * radio group message to the inherited handlers.
 */
#include "controls/xSkinButtonGreen.h"

namespace {

const SkinButtonVariant kVariant = {CxSkinButtonGreen::kRadioInfoMessage, {-1, RGB(255, 255, 255)},
                                    {-1, RGB(196, 196, 196)}, nullptr};

} // namespace

BEGIN_MESSAGE_MAP(CxSkinButtonGreen, CSkinButtonBase)
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(CxSkinButtonGreen::kRadioInfoMessage, &ThisClass::OnRadioInfo)
END_MESSAGE_MAP()

CxSkinButtonGreen::CxSkinButtonGreen() : CSkinButtonBase(kVariant) {}
