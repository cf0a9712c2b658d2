// What the suite library's windows and controls share at run time: the
// resource library that supplies the skin bitmaps by id, the library's own
// module, the colour table of section [colorcode] and the shared fonts. The
// application object fills it when the library starts; a program that shows
// the controls without the library (a test, a gallery) fills it itself.
#pragma once
#include <windows.h>
#include <string>

namespace suite {

// The colour table's keys, in the order of section [colorcode].
enum class SuiteColour : int {
    TabBackground, Background, TitleColor, TitleColorAdt,
    MainUiButtonText, MainUiButtonOverText, MainUiButtonFocusText,
    InnerUiButtonText, InnerUiButtonOverText, InnerUiButtonFocusText,
    InnerUiBorder, HeaderText, SubHeaderText, BorderWhitePatch, UiMiddleBg,
    BtnTextColor, InnerUiTabTextColor, TabTextColor, TabInfoLabel,
    TabInformationLable, BannerTextColor, Black, ShowTipsTopColor,
    MainUiGreenColor, MainUiRedColor, UiBorder,
    InnerUiButtonTextAdt, InnerUiButtonOverTextAdt,
    Count
};

// The key name in the settings file ("TABINFORMATIONLABLE" spelled so) and its default.
const wchar_t* SuiteColourKey(SuiteColour colour);
COLORREF SuiteColourDefault(SuiteColour colour);

struct SuiteUiContext {
    HINSTANCE resourceLibrary = nullptr;  // "KelTQResourceDll.dll"; null: bitmaps absent
    HINSTANCE ownModule = nullptr;
    COLORREF colours[static_cast<int>(SuiteColour::Count)] = {};
    // Owned by the application object; null until it made them.
    HFONT boldDialogFont = nullptr;
    HFONT secondDialogFont = nullptr;
    HFONT underlinedDialogFont = nullptr;
    HFONT defaultBoldFont = nullptr;
    // The module type the host asked for (0 registry cleaner ... 5 blocked
    // computers); -1 until the library was asked for one.
    int moduleType = -1;
    // The application's profile file (INI) for the windows' own settings such
    // as the navigation bar's width; empty: defaults, nothing written.
    std::wstring applicationProfile;

    COLORREF Colour(SuiteColour colour) const { return colours[static_cast<int>(colour)]; }
    void SetDefaultColours();
    // Reads every key of [colorcode] of the settings file with the integer
    // profile reader; a missing file or key keeps the default.
    void ReadColours(const std::wstring& settingsFile);
};

// The process's one context (the library and its controls run on one UI thread).
SuiteUiContext& UiContext();

}  // namespace suite
