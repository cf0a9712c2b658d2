/*
 * Makes one font set on the first call and returns it afterwards.
 */
#include "cleaner/CleanerFonts.h"

const CUIFontSet& CleanerFonts()
{
    static CUIFontSet* fonts = [] {
        auto* set = new CUIFontSet;
        set->CreateUIFonts();
        return set;
    }();
    return *fonts;
}
