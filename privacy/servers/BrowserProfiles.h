// Where the browsers keep their profiles for the user, as they lay them out
// on Windows XP x64 to 8, and what each cleaning option takes from one.
#pragma once
#include "privacy/servers/DatabaseRows.h"
#include "privacy/servers/OptionSweep.h"
#include <string>
#include <vector>

namespace browsers {

// A profile's folder in the roaming application data and its twin in the
// local application data (the cache); the two may be the same folder.
struct Profile {
    std::wstring roaming;
    std::wstring local;
};

// What one option takes from a profile: files and the contents of folders,
// both named relative to the profile's folders (looked for in both); of a
// folder of the sites' storage only the subfolders of web sites (named from
// "http"), not those of extensions; and rows inside a database file. Where
// the trace shares a file with what the option does not name, the file
// (kept) stays and the option says why (keptBecause).
struct Traces {
    std::vector<LPCWSTR> files;
    std::vector<LPCWSTR> folders;
    std::vector<LPCWSTR> siteFolders;
    std::vector<const DatabaseRows*> inside;
    std::vector<LPCWSTR> kept;
    LPCWSTR keptBecause = nullptr;
    // Files the browser keeps beside its profiles, for all of them (named
    // relative to the folder that holds the profile folders).
    std::vector<LPCWSTR> beside;
};

// The traces of both, first's first, each name once.
Traces Joined(const Traces& first, const Traces& second);

void Sweep(COptionSweep& sweep, const Profile& profile, const Traces& traces);
// The files beside the profiles, each folder that holds profiles once.
void SweepBeside(COptionSweep& sweep, const std::vector<Profile>& profiles, const Traces& traces);

// Firefox: the profiles of profiles.ini, and every folder of Profiles.
std::vector<Profile> FirefoxProfiles();
// Chrome: every profile folder of "User Data" (one with a Preferences file).
std::vector<Profile> ChromeProfiles();
// Opera up to 12 (its folder "Opera\Opera") and Opera 15 and later (the
// folder "Opera Software\Opera Stable", laid out as Chrome's profiles).
std::vector<Profile> OperaClassicProfiles();
std::vector<Profile> OperaChromiumProfiles();
// Netscape and the Mozilla suite: each folder below root that holds prefs.js
// (a folder's listing ends at it), with its local twin.
std::vector<std::wstring> MozillaProfileFolders(const std::wstring& root);
Profile WithLocalTwin(const std::wstring& roaming);

} // namespace browsers
