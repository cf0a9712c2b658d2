/*
 * Keeps one table of default colours and answers every colour question from it by index. The table
 * supplies a colour's key name and its fallback, and the process-wide context holds the values in
 * use. The context starts with the fallbacks on first use, and ReadColours later overwrites the
 * whole array from a settings file.
 */
#include "suite/foundation/SuiteUiContext.h"

namespace suite {
namespace {

struct ColourEntry {
    const wchar_t* key;
    COLORREF fallback;
};

constexpr ColourEntry kColours[] = {
    {L"TABBACKGROUND", 0},
    {L"BACKGROUND", 0},
    {L"TITLE_COLOR", 0},
    {L"TITLE_COLOR_ADT", 0},
    {L"MAIN_UI_BUTTON_TEXT", 131735},
    {L"MAIN_UI_BUTTON_OVER_TEXT", 131792},
    {L"MAIN_UI_BUTTON_FOCUS_TEXT", 131792},
    {L"INNER_UI_BUTTON_TEXT", 7434354},
    {L"INNER_UI_BUTTON_OVER_TEXT", 7434354},
    {L"INNER_UI_BUTTON_FOCUS_TEXT", 7434354},
    {L"INNER_UI_BORDER", 0},
    {L"HEADER_TEXT", 0},
    {L"SUB_HEADER_TEXT", 0},
    {L"BORDER_WHITE_PATCH", 0},
    {L"UI_MIDDLE_BG", 0xFFFFFF},
    {L"BTN_TEXT_COLOR", 0xFFFFFF},
    {L"INNER_UI_TAB_TEXT_COLOR", 0xFFFFFF},
    {L"TAB_TEXT_COLOR", 0},
    {L"TAB_INFO_LABEL", 0xFFFFFF},
    {L"TABINFORMATIONLABLE", 0},
    {L"BANNER_TEXT_COLOR", 0},
    {L"BLACK", 0},
    {L"SHOW_TIPS_TOP_COLOR", 0xFFFFFF},
    {L"MAIN_UI_GREEN_COLOR", 0},
    {L"MAIN_UI_RED_COLOR", 0},
    {L"UI_BORDER", 0},
    {L"INNER_UI_BUTTON_TEXT_ADT", 7434354},
    {L"INNER_UI_BUTTON_OVER_TEXT_ADT", 7434354},
};
// Only the number of rows is checked here. A row put in the wrong place still compiles and gives
// two colours each other's key and fallback.
static_assert(sizeof(kColours) / sizeof(kColours[0]) == static_cast<size_t>(SuiteColour::Count));

}  // namespace

const wchar_t* SuiteColourKey(SuiteColour colour) { return kColours[static_cast<int>(colour)].key; }
COLORREF SuiteColourDefault(SuiteColour colour) { return kColours[static_cast<int>(colour)].fallback; }

void SuiteUiContext::SetDefaultColours()
{
    for (int i = 0; i < static_cast<int>(SuiteColour::Count); ++i)
        colours[i] = kColours[i].fallback;
}

void SuiteUiContext::ReadColours(const std::wstring& settingsFile)
{
    for (int i = 0; i < static_cast<int>(SuiteColour::Count); ++i)
        colours[i] = static_cast<COLORREF>(GetPrivateProfileIntW(
            L"colorcode", kColours[i].key, static_cast<INT>(kColours[i].fallback), settingsFile.c_str()));
}

// The fallbacks are set while the static is built, on the first call, so no caller sees an
// unfilled colour array.
SuiteUiContext& UiContext()
{
    static SuiteUiContext context = [] {
        SuiteUiContext made;
        made.SetDefaultColours();
        return made;
    }();
    return context;
}

}  // namespace suite
