// The product's own registry key and the values the foundation reads there
// (HKEY_LOCAL_MACHINE, 64-bit view).
#pragma once

inline constexpr const wchar_t* CSTR_PRODUCT_KEY = L"SOFTWARE\\Veltrix";
inline constexpr const wchar_t* CSTR_VALUE_APP_FOLDER = L"AppFolder";
inline constexpr const wchar_t* CSTR_VALUE_PRODUCT_VERSION = L"ProductVersionNo";
// The main window's home settings: each module's last result and the base
// name of the current run's report files.
inline constexpr const wchar_t* kHomeSettingsKey = L"SOFTWARE\\Veltrix\\Home_Settings";
inline constexpr const wchar_t* kReportFileNameValue = L"Report_Fname";
