/*
 * Finds the browsers' profile folders on disk and applies one option's traces to them. The finder
 * functions return Profile pairs (a roaming folder and its local twin) or, for
 * MozillaProfileFolders, plain paths. Sweep then walks a pair and hands each joined path to the
 * COptionSweep, while SweepBeside handles files one level above the profiles. Nothing is kept
 * between calls, so each finder reads the disk and profiles.ini afresh. Joined merges two trace
 * sets for a browser with two layouts.
 */
#include "privacy/servers/BrowserProfiles.h"
#include "privacy/servers/ShellFolders.h"
#include <algorithm>

namespace browsers {
namespace {

using shellfolders::Folder;
using shellfolders::Join;

// Two profiles count as the same when their roaming paths match without regard to case; the local
// path is not compared, and the first one added stays.
void AddOnce(std::vector<Profile>& profiles, const Profile& profile)
{
    for (const Profile& known : profiles)
        if (lstrcmpiW(known.roaming.c_str(), profile.roaming.c_str()) == 0)
            return;
    profiles.push_back(profile);
}

std::wstring IniText(const std::wstring& file, const std::wstring& section, LPCWSTR key)
{
    // A missing file, section or key leaves the text empty, which FirefoxProfiles takes as a
    // section without a path.
    wchar_t text[MAX_PATH] = {};
    GetPrivateProfileStringW(section.c_str(), key, L"", text, MAX_PATH, file.c_str());
    return text;
}

std::vector<std::wstring> IniSections(const std::wstring& file)
{
    std::vector<wchar_t> names(8192);
    const DWORD length = GetPrivateProfileSectionNamesW(names.data(), static_cast<DWORD>(names.size()), file.c_str());
    std::vector<std::wstring> sections;
    // The names arrive one after another, each closed by a null. With "General" and "Profile0", at
    // goes 0, 8, 17, and 17 is the length returned, so the loop ends.
    for (DWORD at = 0; at < length && names[at];) {
        sections.emplace_back(&names[at]);
        at += static_cast<DWORD>(sections.back().size()) + 1;
    }
    return sections;
}

// A path below base made local: the same relative path below local.
std::wstring Twin(const std::wstring& path, const std::wstring& base, const std::wstring& local)
{
    // When either base is unknown or path lies elsewhere, the path is its own twin, and Sweep then
    // visits it just once.
    if (base.empty() || local.empty() || path.size() < base.size() ||
        _wcsnicmp(path.c_str(), base.c_str(), base.size()) != 0)
        return path;
    // The remainder keeps its leading backslash: with base "C:\R" and local "C:\L",
    // "C:\R\Opera\Opera" becomes "C:\L\Opera\Opera".
    return local + path.substr(base.size());
}

std::vector<Profile> ChromiumProfiles(const std::wstring& userData)
{
    std::vector<Profile> profiles;
    // "User Data" also holds folders that are not profiles; the Preferences file tells them apart.
    // Both halves of the pair are the same folder here.
    for (const std::wstring& folder : shellfolders::Subfolders(userData))
        if (shellfolders::IsFile(Join(folder, L"Preferences")))
            profiles.push_back({folder, folder});
    return profiles;
}

// A site's storage folder: "https+++example.com" (Firefox), "https_example.com_0.indexeddb.leveldb" (Chromium).
bool IsSiteFolder(const std::wstring& folder)
{
    // Only the last path component is tested, so a parent folder named from "http" does not count.
    const size_t slash = folder.rfind(L'\\');
    return _wcsnicmp(folder.c_str() + (slash == std::wstring::npos ? 0 : slash + 1), L"http", 4) == 0;
}

} // namespace

void Sweep(COptionSweep& sweep, const Profile& profile, const Traces& traces)
{
    // Without this test a profile whose two paths are equal would be swept and its kept files
    // noted twice.
    const bool twin = lstrcmpiW(profile.roaming.c_str(), profile.local.c_str()) != 0;
    for (const std::wstring& base : {profile.roaming, twin ? profile.local : std::wstring()}) {
        if (base.empty())
            continue;
        for (LPCWSTR file : traces.files)
            sweep.File(Join(base, file));
        for (LPCWSTR folder : traces.folders)
            sweep.FolderContents(Join(base, folder));
        for (LPCWSTR folder : traces.siteFolders)
            for (const std::wstring& site : shellfolders::Subfolders(Join(base, folder)))
                if (IsSiteFolder(site))
                    sweep.Folder(site);
        for (const DatabaseRows* rows : traces.inside)
            SweepRows(sweep, Join(base, rows->file), *rows);
        // Kept files are only reported, and only where they exist. A trace set that fills kept
        // must also set keptBecause, since a wstring cannot be built from a null pointer.
        for (LPCWSTR file : traces.kept)
            if (shellfolders::IsFile(Join(base, file)))
                sweep.Note(L"Left alone, " + std::wstring(traces.keptBecause) + L": " + Join(base, file));
    }
}

// Cuts the last component off both folders of every profile and collects the distinct parents
// first. "User Data\Default" and "User Data\Profile 1" both give "User Data", whose files are then
// swept once.
void SweepBeside(COptionSweep& sweep, const std::vector<Profile>& profiles, const Traces& traces)
{
    std::vector<std::wstring> holders;
    for (const Profile& profile : profiles)
        for (const std::wstring& folder : {profile.roaming, profile.local}) {
            const size_t slash = folder.rfind(L'\\');
            if (slash == std::wstring::npos)
                continue;
            const std::wstring holder = folder.substr(0, slash);
            if (std::none_of(holders.begin(), holders.end(),
                             [&](const std::wstring& known) { return lstrcmpiW(known.c_str(), holder.c_str()) == 0; }))
                holders.push_back(holder);
        }
    for (const std::wstring& holder : holders)
        for (LPCWSTR file : traces.beside)
            sweep.File(Join(holder, file));
}

Traces Joined(const Traces& first, const Traces& second)
{
    // A name both give ("cache" and "Cache") is one folder: taken once.
    const auto add = [](std::vector<LPCWSTR>& names, const std::vector<LPCWSTR>& more) {
        for (LPCWSTR name : more)
            if (std::none_of(names.begin(), names.end(), [&](LPCWSTR known) { return lstrcmpiW(known, name) == 0; }))
                names.push_back(name);
    };
    // The copy holds pointers, not text, so the names and row descriptions of both sets must
    // outlive the result.
    Traces joined = first;
    add(joined.files, second.files);
    add(joined.folders, second.folders);
    add(joined.siteFolders, second.siteFolders);
    add(joined.kept, second.kept);
    add(joined.beside, second.beside);
    // Row descriptions are appended without a comparison, unlike the names above.
    joined.inside.insert(joined.inside.end(), second.inside.begin(), second.inside.end());
    if (!joined.keptBecause)
        joined.keptBecause = second.keptBecause;
    return joined;
}

Profile WithLocalTwin(const std::wstring& roaming)
{
    return {roaming, Twin(roaming, Folder(CSIDL_APPDATA), Folder(CSIDL_LOCAL_APPDATA))};
}

// Reads profiles.ini first, since it can name profiles outside the usual folder, then adds the
// subfolders of Profiles. AddOnce drops those already listed.
std::vector<Profile> FirefoxProfiles()
{
    std::vector<Profile> profiles;
    const std::wstring home = Join(Folder(CSIDL_APPDATA), L"Mozilla\\Firefox");
    const std::wstring ini = Join(home, L"profiles.ini");
    if (shellfolders::IsFile(ini)) {
        for (const std::wstring& section : IniSections(ini)) {
            std::wstring path = IniText(ini, section, L"Path");
            // Other sections, such as "General", describe no profile.
            if (path.empty() || _wcsnicmp(section.c_str(), L"Profile", 7) != 0)
                continue;
            // Relative paths in profiles.ini are written with forward slashes
            // ("Profiles/abc.default"), while the comparisons and the search for the last
            // component here expect backslashes.
            std::replace(path.begin(), path.end(), L'/', L'\\');
            // A path counts as relative unless the key says "0", so a missing IsRelative joins it
            // to home.
            if (IniText(ini, section, L"IsRelative") != L"0")
                path = Join(home, path);
            if (shellfolders::IsFolder(path))
                AddOnce(profiles, WithLocalTwin(path));
        }
    }
    for (const std::wstring& folder : shellfolders::Subfolders(Join(home, L"Profiles")))
        AddOnce(profiles, WithLocalTwin(folder));
    return profiles;
}

std::vector<Profile> ChromeProfiles()
{
    return ChromiumProfiles(Join(Folder(CSIDL_LOCAL_APPDATA), L"Google\\Chrome\\User Data"));
}

// Gives one profile, or none when the roaming folder does not exist; a local folder left alone is
// not looked for.
std::vector<Profile> OperaClassicProfiles()
{
    const std::wstring roaming = Join(Folder(CSIDL_APPDATA), L"Opera\\Opera");
    if (!shellfolders::IsFolder(roaming))
        return {};
    return {WithLocalTwin(roaming)};
}

std::vector<Profile> OperaChromiumProfiles()
{
    const std::wstring roaming = Join(Folder(CSIDL_APPDATA), L"Opera Software\\Opera Stable");
    if (!shellfolders::IsFolder(roaming))
        return {};
    return {WithLocalTwin(roaming)};
}

// Searches depth first and returns full paths. A folder with prefs.js ends its branch, so nothing
// below a profile is listed as another; a missing root gives an empty list.
std::vector<std::wstring> MozillaProfileFolders(const std::wstring& root)
{
    std::vector<std::wstring> found;
    if (!shellfolders::IsFolder(root))
        return found;
    if (shellfolders::IsFile(Join(root, L"prefs.js"))) {
        found.push_back(root);
        return found;
    }
    for (const std::wstring& sub : shellfolders::Subfolders(root))
        for (const std::wstring& profile : MozillaProfileFolders(sub))
            found.push_back(profile);
    return found;
}

} // namespace browsers
