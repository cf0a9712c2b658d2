// Where the privacy cleaner keeps its choices (HKLM, 64-bit view) and the
// values that mean "nothing of this page selected".
#pragma once
#include "classlib/Types.h"
#include "foundation/sysinfo/ProductKeys.h"

inline constexpr LPCWSTR kPrivacySettingsKey = L"SOFTWARE\\Veltrix\\Privacy_Settings";
inline constexpr LPCWSTR kPrivacyWindowsKey = L"SOFTWARE\\Veltrix\\Privacy_Settings\\Windows";
inline constexpr LPCWSTR kPrivacyStartMenuKey = L"SOFTWARE\\Veltrix\\Privacy_Settings\\StartUp";
inline constexpr LPCWSTR kPrivacyInternetExplorerKey = L"SOFTWARE\\Veltrix\\Privacy_Settings\\Browser\\IE";

// The run mode: 1 clean, anything else scan.
inline constexpr LPCWSTR kCheckDelValue = L"checkDel";
// 1: the main window registers the recycle-bin hot key (Ctrl+Shift+B).
inline constexpr LPCWSTR kRecycleHotKeyValue = L"Windows_HotKeyRecycle";

// The eight option masks, in the order the privacy cleaner reads them.
enum PrivacyMask { kMaskWindows, kMaskStartMenu, kMaskMessenger, kMaskInternetExplorer, kMaskNetscape, kMaskOpera,
                   kMaskChrome, kMaskFirefox, kPrivacyMaskCount };
inline constexpr LPCWSTR kPrivacyMaskValues[kPrivacyMaskCount] = {
    L"Win_Settings", L"Start_Menu_Settings", L"Messenger_Settings", L"IE_AOL_Settings",
    L"Netscape_Settings", L"Opera_Settings", L"Chrome_Settings", L"Firefox_Settings"};

// Reads a DWORD of the 64-bit view; 0 when missing or not a DWORD.
DWORD ReadPrivacyDword(LPCWSTR subKey, LPCWSTR valueName);
