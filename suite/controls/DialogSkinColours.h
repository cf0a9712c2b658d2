// The colours of the suite's skinned dialogs, from section [colorcode] of the
// settings file: eight strip colours (0 innermost to 7 outermost), the border,
// the background, the inner panel's border and its middle. The default strips
// depend on PRODUCTNUM of section [Settings]: 41 hides them in the background
// colour. PRODUCTNUM 63 has a second set of keys (..._ADT, StripColorAdt[i]).
#pragma once
#include <windows.h>
#include <string>

namespace suite {

struct DialogSkinColours {
    COLORREF strips[8];
    COLORREF border;
    COLORREF background;
    COLORREF innerBorder;
    COLORREF middle;
};

inline constexpr int kAdtProductNumber = 63;

// PRODUCTNUM of [Settings]; 0 when the file or the key is missing.
int ReadProductNumber(const std::wstring& settingsFile);
// The default strip colour of an index for a product number.
COLORREF DefaultStripColour(int productNumber, int index);
// The first set (StripColor[i], UI_BORDER, BLUEBACKGROUND, INNER_UI_BORDER,
// UI_MIDDLE_BG) or, with second, the set of product 63; a missing file or key
// gives its default.
DialogSkinColours ReadDialogSkinColours(const std::wstring& settingsFile, bool second);

// The settings file the skinned dialogs read: setting\CurrentSettings.ini of
// the product folder; with fallBack, that of this module's folder when the
// product has none.
std::wstring DialogSkinSettingsFile(bool fallBack);

}  // namespace suite
