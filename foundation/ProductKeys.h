// The product's own registry key and the values the foundation reads there
// (HKEY_LOCAL_MACHINE, 64-bit view).
#pragma once

inline constexpr const wchar_t* CSTR_PRODUCT_KEY = L"SOFTWARE\\Veltrix";
inline constexpr const wchar_t* CSTR_VALUE_APP_FOLDER = L"AppFolder";
inline constexpr const wchar_t* CSTR_VALUE_PRODUCT_VERSION = L"ProductVersionNo";
