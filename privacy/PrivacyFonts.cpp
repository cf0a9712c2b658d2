/*
 * Builds the font set on the first call and hands out that same set afterwards.
 */
#include "privacy/PrivacyFonts.h"

const PrivacyFonts& SharedPrivacyFonts()
{
    static const PrivacyFonts fonts;
    return fonts;
}
