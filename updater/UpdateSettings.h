// The updater's own settings, values under HKEY_LOCAL_MACHINE
// "SOFTWARE\Veltrix\Freshline" (64-bit view); each falls back to the suite's
// own value when missing.
#pragma once
#include "classlib/String.h"

namespace freshline {

struct UpdateSettings {
    CString server;          // UpdateServer: the update server's base address
    CString webSite;         // WebSite: shown when the index cannot be fetched
    CString downloadPage;    // DownloadPage: what the hyperlink lines open
    CString publisher;       // Publisher: SHA-1 thumbprint of the publisher's certificate
    DWORD timeoutMs = 0;     // Timeout: connect, send and receive time-out of a download
    DWORD deadlineMs = 0;    // Deadline: the whole check and download, from the run's start
};

constexpr DWORD kDefaultDeadlineMs = 30 * 60 * 1000;

extern const wchar_t kUpdateSettingsKey[];  // "SOFTWARE\\Veltrix\\Freshline"

UpdateSettings ReadUpdateSettings();

// The update folder's address: the base address followed by "/VTRFreshlinex64/".
CString UpdateFolderUrl(const UpdateSettings& settings);

}  // namespace freshline
