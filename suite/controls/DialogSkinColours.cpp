/*
 * Finds the settings file of the dialog skin and reads colours from it, falling back to a built-in
 * colour key by key. DialogSkinSettingsFile gives the path that the two Read functions take.
 * Nothing is cached here, so every call reads the file again.
 */
#include "suite/controls/DialogSkinColours.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/SystemInfo.h"

namespace suite {
namespace {

// Decimal COLORREF values with red in the low byte: 15838100 is 0xF1AB94, which is RGB(148, 171,
// 241).
constexpr COLORREF kDefaultStrips[8] = {15838100, 15245192, 14916226, 14586747,
                                        14323318, 14125682, 13928046, 13664874};
constexpr COLORREF kDefaultBorder = 8991770;       // RGB(26, 52, 137)
constexpr COLORREF kDefaultBackground = 15564629;  // RGB(85, 127, 237)
constexpr COLORREF kDefaultInnerBorder = 0;
constexpr COLORREF kDefaultMiddle = 16777215;
constexpr int kHiddenStripsProductNumber = 41;

const wchar_t kSettingsFile[] = L"setting\\CurrentSettings.ini";

COLORREF ReadColour(const std::wstring& file, const wchar_t* key, COLORREF fallback)
{
    // fallback covers a missing key only; a value that is present but not a number reads as 0,
    // black.
    return static_cast<COLORREF>(
        GetPrivateProfileIntW(L"colorcode", key, static_cast<INT>(fallback), file.c_str()));
}

}  // namespace

int ReadProductNumber(const std::wstring& settingsFile)
{
    return static_cast<int>(GetPrivateProfileIntW(L"Settings", L"PRODUCTNUM", 0, settingsFile.c_str()));
}

COLORREF DefaultStripColour(int productNumber, int index)
{
    // index goes unchecked into the table and must be 0 to 7.
    return productNumber == kHiddenStripsProductNumber ? kDefaultBackground : kDefaultStrips[index];
}

DialogSkinColours ReadDialogSkinColours(const std::wstring& settingsFile, bool second)
{
    const int product = ReadProductNumber(settingsFile);
    DialogSkinColours colours{};
    for (int i = 0; i < 8; ++i) {
        wchar_t key[32];
        wsprintfW(key, second ? L"StripColorAdt[%d]" : L"StripColor[%d]", i);
        colours.strips[i] = ReadColour(settingsFile, key, DefaultStripColour(product, i));
    }
    colours.border = ReadColour(settingsFile, second ? L"UI_BORDER_ADT" : L"UI_BORDER", kDefaultBorder);
    colours.background =
        ReadColour(settingsFile, second ? L"BLUEBACKGROUND_ADT" : L"BLUEBACKGROUND", kDefaultBackground);
    colours.innerBorder =
        ReadColour(settingsFile, second ? L"INNER_UI_BORDER_ADT" : L"INNER_UI_BORDER", kDefaultInnerBorder);
    // The middle has one key for both sets, so second makes no difference here.
    colours.middle = ReadColour(settingsFile, L"UI_MIDDLE_BG", kDefaultMiddle);
    return colours;
}

std::wstring DialogSkinSettingsFile(bool fallBack)
{
    // Joined without a separator, so the install path must bring its own trailing backslash.
    const std::wstring product = CProductInfo().GetInstallPath() + kSettingsFile;
    if (!fallBack || GetFileAttributesW(product.c_str()) != INVALID_FILE_ATTRIBUTES)
        return product;
    return CCPUInfo().GetProdInstallPath() + kSettingsFile;
}

}  // namespace suite
