// The suite's shared string constants, in the order of the table the suite's
// programs share (the scan engine's longer table begins with the same).
#pragma once
#include <cstddef>

namespace suite {

inline constexpr const wchar_t* kSharedStrings[] = {
    L"Global\\{F39B93A0-17B1-45ef-B52A-6690B618F751}",
    L"Global\\{312DFC78-C767-4fd4-80EE-81570A801500}",
    L"Global\\{4AA14170-2782-4b7b-8600-8BE77B6E9BAE}",
    L"IgnoreData\\RC0.DB", L"Startup Program",
    L"IgnoreData\\RC1.DB", L"Start Menu Item",
    L"IgnoreData\\RC2.DB", L"Shared DLL",
    L"IgnoreData\\RC3.DB", L"Font",
    L"IgnoreData\\RC4.DB", L"Application Info",
    L"IgnoreData\\RC5.DB", L"Sound & App Events",
    L"IgnoreData\\RC6.DB", L"Logged On User",
    L"IgnoreData\\RC7.DB", L"File Extension",
    L"IgnoreData\\RC8.DB", L"Shared Folder",
    L"IgnoreData\\RC9.DB", L"Help File",
    L"IgnoreData\\RC10.DB", L"MRU Entries",
    L"IgnoreData\\RC11.DB", L"Empty Registry Key",
    L"IgnoreData\\RC12.DB", L"COM/ActiveX",
    L"IgnoreData\\RC13.DB", L"Deep Scan",
    L"IgnoreData\\RC14.DB", L"Windows/MSDOS Shortcut",
    L"IgnoreData\\RC15.DB", L"Temporary File",
    L"IgnoreData\\RC16.DB", L"Temporary Internet File",
    L"IgnoreData\\RC17.DB", L"Cookie",
    L"IgnoreData\\RC18.DB", L"URL History",
    L"Recycle Bin File",
    L"Clipboard",
    L"Windows Application Log",
    L"Kel Registry Cleaner - Main UI",
    L"Scan - Kel Registry Cleaner",
    L"Options-Kel Registry Cleaner",
    L"Recover",
    L"Option",
    L"Scheduler",
    L"Defrag-Kel Registry Cleaner",
    L"Freshline - Kel Registry Cleaner",
    L"SetTcpWindowSize",
    L"SetDefaultTTL",
    L"SetBlackHoleDetect",
    L"SetSackOpts",
    L"SetTcpMaxDupAck",
    L"SetHTTPPatch",
    L"SetDNSErrorCaching",
    L"SetMTUSize",
    L"SetHostResolutionPriority",
};
static_assert(sizeof(kSharedStrings) / sizeof(kSharedStrings[0]) == 61);

// The registry cleaner's category names by the ids of its pipe record (0-19).
inline constexpr const wchar_t* kRegistryCategoryNames[] = {
    L"Startup Program", L"Start Menu Item", L"Shared DLL", L"Font", L"Application Info",
    L"Sound & App Events", L"Logged On User", L"File Extension", L"Shared Folder", L"Help File",
    L"MRU Entries", L"Empty Registry Key", L"COM/ActiveX", L"Deep Scan", L"Cookie",
    L"URL History", L"Recycle Bin File", L"Windows Application Log", L"Temporary File",
    L"Temporary Internet File",
};
static_assert(sizeof(kRegistryCategoryNames) / sizeof(kRegistryCategoryNames[0]) == 20);
// The name of a category id, or null outside 0-19.
inline const wchar_t* RegistryCategoryName(int id)
{
    return id >= 0 && id < 20 ? kRegistryCategoryNames[id] : nullptr;
}

// The internet optimizer's setters by their place in its option list (0-8).
inline constexpr const wchar_t* const* kNetworkSetterNames = kSharedStrings + 52;

// What the registry defragmenter page reads under HKEY_LOCAL_MACHINE.
inline constexpr wchar_t kResourceFilePathValue[] = L"ResourceFilePath";
inline constexpr wchar_t kRCProductDetailsKey[] = L"RCProductDetails";

} // namespace suite
