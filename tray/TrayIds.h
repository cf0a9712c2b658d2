// The tray program's resources, commands and the messages other processes
// send it (fixed numbers: a second instance and the running one exchange them).
#pragma once

#define IDD_SYSTEM_TRAY 143
#define IDI_TRAY_PROGRAM 131
#define IDI_TRAY_EXIT 132
#define IDI_TRAY_HELP 133
#define IDI_TRAY_ABOUT 147
#define IDR_TRAY_SPLASH 160

#define ID_TRAY_START_MAIN 5000
#define ID_TRAY_HELP 5001
#define ID_TRAY_EXIT 5002
#define ID_TRAY_ABOUT 5003

#ifndef RC_INVOKED
#include <windows.h>
// Sent by a second instance to the running tray's hidden dialog: show the icon again.
inline constexpr UINT kTrayShowIconMessage = WM_APP + 0x74;
// The icon's mouse messages, to the icon window.
inline constexpr UINT kTrayCallbackMessage = WM_APP + 0x0F;
// The window property that marks the running tray's hidden dialog (value 1).
inline constexpr wchar_t kTrayWindowProperty[] = L"VTRSYSTRAY_ICON";
inline constexpr wchar_t kTraySplashTitle[] = L"KelVeltrix";
inline constexpr wchar_t kTrayPictureType[] = L"JPGTYPE";
#endif
