/*
 * Asks the running application for its font set with a dynamic_cast, which also yields null when
 * there is no application, and only then builds the fallback set, once.
 */
#include "app/dialogs/DialogFonts.h"
#include "classlib/WinApp.h"

const CUIFontSet& DialogFonts()
{
    if (auto* app = dynamic_cast<CUIFontSet*>(AfxGetApp()))
        return *app;
    static CUIFontSet* own = [] {
        auto* set = new CUIFontSet;
        set->CreateUIFonts();
        return set;
    }();
    return *own;
}
