// Folders read from the product's settings (CurrentSettings.ini names the
// product's key, whose AppFolder names a folder) are taken only when they lie
// inside the product's own folder, the folder of the running library: a path
// with "..", a device or stream form, or one outside that folder is refused.
#pragma once
#include <string>

namespace suite::privacy {

// Whether folder is root or lies below it (both full paths; case ignored).
bool IsInsideFolder(const std::wstring& folder, const std::wstring& root);
// The product's own folder, with a trailing backslash.
std::wstring ProductFolder();
// The suite's install folder the settings name (AppFolder), when it is inside
// the product's own folder; the product's own folder otherwise. Trailing backslash.
std::wstring SettingsBoundInstallFolder();

} // namespace suite::privacy
