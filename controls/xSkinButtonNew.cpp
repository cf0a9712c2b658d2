/*
 * Gives the shared skinned button base its own variant table and routes only the radio group
 * message to the inherited handler.
 */
#include "controls/xSkinButtonNew.h"

namespace {

const SkinButtonVariant kVariant = {CxSkinButtonNew::kRadioInfoMessage, {-1, RGB(255, 255, 255)},
                                    {COLOR_GRAYTEXT, 0}, nullptr};

} // namespace

BEGIN_MESSAGE_MAP(CxSkinButtonNew, CSkinButtonBase)
    ON_MESSAGE(CxSkinButtonNew::kRadioInfoMessage, &ThisClass::OnRadioInfo)
END_MESSAGE_MAP()

CxSkinButtonNew::CxSkinButtonNew() : CSkinButtonBase(kVariant) {}
