/*
 * Reads the updater's settings from the 64-bit registry view, putting a built-in value wherever
 * one is missing, blank or zero, and builds the update folder's address from the server setting.
 */
#include "updater/UpdateSettings.h"
#include "foundation/registry/Registry.h"

namespace freshline {

const wchar_t kUpdateSettingsKey[] = L"SOFTWARE\\Veltrix\\Freshline";

namespace {

// The suite's own publisher certificate (updater/publisher/KelVeltrixPublisher.cer).
const wchar_t kSuitePublisher[] = L"75CD0364EE4D70723A04E36FADD6D13E5D6C7A40";

CString TextOr(CRegistry& registry, LPCWSTR name, LPCWSTR fallback)
{
    CString text;
    // Trim works in place, so blanks around a value are dropped, and a value of blanks alone
    // counts as missing.
    if (!registry.Get(kUpdateSettingsKey, name, text) || text.Trim().IsEmpty()) return CString(fallback);
    return text;
}

}  // namespace

UpdateSettings ReadUpdateSettings()
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    UpdateSettings settings;
    settings.server = TextOr(registry, L"UpdateServer", L"http://update.kelveltrix.com");
    settings.webSite = TextOr(registry, L"WebSite", L"www.kelveltrix.com");
    settings.downloadPage = TextOr(registry, L"DownloadPage", L"http://www.kelveltrix.com/downloadupdates.htm");
    settings.publisher = TextOr(registry, L"Publisher", kSuitePublisher);
    DWORD timeout = 0;
    settings.timeoutMs = registry.Get(kUpdateSettingsKey, L"Timeout", timeout) && timeout ? timeout : 60000;
    DWORD deadline = 0;
    // A stored 0 counts as missing, so the registry cannot switch the deadline off.
    settings.deadlineMs =
        registry.Get(kUpdateSettingsKey, L"Deadline", deadline) && deadline ? deadline : kDefaultDeadlineMs;
    return settings;
}

CString UpdateFolderUrl(const UpdateSettings& settings)
{
    CString base = settings.server;
    // Trailing slashes go, so that the joined address has just one before the folder name.
    base.Trim().TrimRight(L'/');
    return base + L"/VTRFreshlinex64/";
}

}  // namespace freshline
