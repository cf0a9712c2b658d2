// The section tags and the system keys of the system information log.
#pragma once
#include "classlib/Types.h"

namespace hijack_log {

// Every Run-key section's tag begins with this.
inline constexpr const wchar_t* kTagRunKeys = L" | TQ4";
inline constexpr const wchar_t* kTagAppInit = L" | TQ20 | AppInit_DLLs :";
inline constexpr const wchar_t* kTagWinlogon = L" | TQ20 | Winlogon :";
inline constexpr const wchar_t* kTagUninstall = L" | TQ24 | Uninstall :";
inline constexpr const wchar_t* kTagProcess = L" | TQ25 | Process :";

inline constexpr const wchar_t* kEntryArrow = L" ->> ";
inline constexpr const wchar_t* kFieldSeparator = L" #@# ";
inline constexpr const wchar_t* kEndText = L"End Registry Info Log\n";

// Under HKEY_LOCAL_MACHINE.
inline constexpr const wchar_t* kWindowsKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Windows";
inline constexpr const wchar_t* kAppInitValue = L"AppInit_DLLs";
inline constexpr const wchar_t* kNotifyKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\Notify";
inline constexpr const wchar_t* kDllNameValue = L"DllName";
inline constexpr const wchar_t* kDisplayNameValue = L"DisplayName";
inline constexpr const wchar_t* kUninstallStringValue = L"UninstallString";
inline constexpr const wchar_t* kEnvironmentKey = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
inline constexpr const wchar_t* kPathValue = L"Path";
// The one placeholder a folder of the system Path is read with.
inline constexpr const wchar_t* kSystemRootPlaceholder = L"%SystemRoot%";

inline constexpr const wchar_t* kSignatureLibrary = L"Quorvane.dll";
inline constexpr const char* kSignatureExport = "CreateSignature";

} // namespace hijack_log
