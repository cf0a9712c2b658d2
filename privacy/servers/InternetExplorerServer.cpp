// "TWInternetExplorer.TWInternetExplorer": the address bar's typed URLs, the
// Internet cache through wininet (temporary files, cookies, the visited
// history), its index.dat files, the form entries of AutoComplete, the
// favourites when they are asked for by name, and the policy that keeps the
// home page from being changed. Saved passwords (IntelliForms Storage2) and
// settings stay.
#include "privacy/servers/PageServer.h"
#include "privacy/servers/ServerClasses.h"
#include "privacy/servers/ShellFolders.h"
#include "foundation/handles/UrlCacheFindHandle.h"
#include <algorithm>
#include <set>
#include <vector>

namespace {

// Execute asks for each of these through Selected and works in its own order, not in this one.
// IncludeAOL has no step of its own: it only widens TempFiles.
enum Option { AddressBar, Favorites, Cookies, TempFiles, IndexDat, Visited, HomePage, AutoPasswords, AutoForms, IncludeAOL };

enum class CacheKind { Temporary, Cookie, Visited };

// A copy of what one cache entry held in the enumeration buffer, which the next entry overwrites.
// url is the key the entry is deleted by; localFile is empty when the entry names no file.
struct CacheEntry {
    std::wstring url;
    std::wstring localFile;
    ULONGLONG size;
    CacheKind kind;
};

const wchar_t kIE[] = L"Software\\Microsoft\\Internet Explorer\\";

bool StartsWithNoCase(const std::wstring& text, LPCWSTR prefix)
{
    const size_t length = wcslen(prefix);
    return text.size() >= length && _wcsnicmp(text.c_str(), prefix, length) == 0;
}

// Either the type flag or the prefix of the source name, compared without case, decides. Cookies
// are tested first and whatever matches neither test counts as temporary, so each entry falls
// under exactly one kind.
CacheKind KindOf(const INTERNET_CACHE_ENTRY_INFOW& entry)
{
    const std::wstring url = entry.lpszSourceUrlName ? entry.lpszSourceUrlName : L"";
    if ((entry.CacheEntryType & COOKIE_CACHE_ENTRY) || StartsWithNoCase(url, L"Cookie:"))
        return CacheKind::Cookie;
    if ((entry.CacheEntryType & URLHISTORY_CACHE_ENTRY) || StartsWithNoCase(url, L"Visited:"))
        return CacheKind::Visited;
    return CacheKind::Temporary;
}

// Every entry of the user's Internet cache (all its containers).
std::vector<CacheEntry> CacheEntries()
{
    std::vector<CacheEntry> entries;
    // A first guess at the size. An entry that does not fit fails with ERROR_INSUFFICIENT_BUFFER
    // and leaves the size it needs in size; the buffer then grows and the call is made again. info
    // has to be taken anew after each resize, because the storage may have moved.
    std::vector<BYTE> buffer(4096);
    DWORD size = static_cast<DWORD>(buffer.size());
    auto* info = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer.data());
    UrlCacheFindHandle find(urlcache::FindFirstEntry(nullptr, info, &size));
    if (!find && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        buffer.resize(size);
        info = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer.data());
        find.Reset(urlcache::FindFirstEntry(nullptr, info, &size));
    }
    while (find) {
        // An entry without a source name is passed over, since there would be nothing to delete it
        // by.
        if (info->lpszSourceUrlName)
            entries.push_back({info->lpszSourceUrlName, info->lpszLocalFileName ? info->lpszLocalFileName : L"",
                               (static_cast<ULONGLONG>(info->dwSizeHigh) << 32) | info->dwSizeLow, KindOf(*info)});
        // The call before this one changed size, so it is set back to the full buffer before the
        // next entry is asked for.
        size = static_cast<DWORD>(buffer.size());
        if (urlcache::FindNextEntry(find.Get(), info, &size))
            continue;
        // Any other error, the normal end of the list included, stops here with the entries
        // gathered so far.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            break;
        buffer.resize(size);
        info = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer.data());
        size = static_cast<DWORD>(buffer.size());
        if (!urlcache::FindNextEntry(find.Get(), info, &size))
            break;
    }
    return entries;
}

// Makes the keys of the named set, so that two spellings of a path that differ only in case meet
// as one.
std::wstring Lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), towlower);
    return text;
}

// The entries of one kind; the local files named are added to named.
void SweepCache(COptionSweep& sweep, CacheKind kind, std::set<std::wstring>& named)
{
    // CacheEntries returns the whole list before the loop starts, so deleting entries does not
    // disturb the enumeration.
    for (const CacheEntry& entry : CacheEntries()) {
        if (entry.kind != kind || sweep.Run().Stopped())
            continue;
        // Noted before the delete is tried, and in a scan too: named means that the cache knows
        // the file, not that the file is gone.
        if (!entry.localFile.empty())
            named.insert(Lower(entry.localFile));
        // The report shows the local file where there is one and the URL otherwise, but the delete
        // goes by the URL in both cases. Item calls the lambda in delete mode only and expects 0
        // or a Windows error from it.
        sweep.Item(entry.localFile.empty() ? entry.url : entry.localFile, entry.size, [&] {
            return urlcache::DeleteEntry(entry.url.c_str()) ? ERROR_SUCCESS : GetLastError();
        });
    }
}

// Walks the folder and everything below it. File passes over a folder that has no index.dat, so no
// test is needed here, and a stop is noticed again at each level.
void SweepIndexFiles(COptionSweep& sweep, const std::wstring& folder)
{
    if (folder.empty() || sweep.Run().Stopped())
        return;
    sweep.File(shellfolders::Join(folder, L"index.dat"));
    for (const std::wstring& sub : shellfolders::Subfolders(folder))
        SweepIndexFiles(sweep, sub);
}

// AOL's browser keeps a cache of its own beside Internet Explorer's.
void SweepAolCaches(COptionSweep& sweep)
{
    for (int csidl : {CSIDL_APPDATA, CSIDL_LOCAL_APPDATA})
        for (const std::wstring& version : shellfolders::Subfolders(shellfolders::Join(shellfolders::Folder(csidl), L"AOL")))
            sweep.FolderContents(shellfolders::Join(version, L"cache"));
}

void LockHomePage(COptionSweep& sweep)
{
    sweep.Note(sweep.DeleteMode() ? L"The home page is kept from being changed"
                                  : L"The home page can be kept from being changed");
    // A scan ends with the note; the policy value is written in delete mode only.
    if (!sweep.DeleteMode())
        return;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Policies\\Microsoft\\Internet Explorer\\Control Panel", 0,
                        nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    const DWORD on = 1;
    RegSetValueExW(key, L"HomePage", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof(on));
    RegCloseKey(key);
}

// Collects the options its caller selects and carries them out in Execute, one COptionSweep for
// each step. A step's sweep lives in its own block, so its closing total is posted before the next
// step's heading.
class CInternetExplorerServer final : public CPageServer<ITWInternetExplorer, &IID_ITWInternetExplorer> {
public:
    VTR_SERVER_OPTION(EraseAddressBarUrls, AddressBar)
    VTR_SERVER_OPTION(EraseFavorites, Favorites)
    VTR_SERVER_OPTION(EraseCookies, Cookies)
    VTR_SERVER_UNUSED(Unused13)
    VTR_SERVER_UNUSED(Unused14)
    VTR_SERVER_OPTION(EraseTempInternetFiles, TempFiles)
    HRESULT STDMETHODCALLTYPE Save() override { return S_OK; }
    VTR_SERVER_UNUSED(Unused18)
    VTR_SERVER_OPTION(EraseIndexDatFiles, IndexDat)
    VTR_SERVER_OPTION(EraseVisitedHistory, Visited)
    VTR_SERVER_OPTION(PreventHomePageChange, HomePage)
    VTR_SERVER_UNUSED(Unused26)
    VTR_SERVER_UNUSED(Unused27)
    VTR_SERVER_UNUSED(Unused28)
    VTR_SERVER_UNUSED(Unused29)
    VTR_SERVER_UNUSED(Unused30)
    VTR_SERVER_UNUSED(Unused31)
    VTR_SERVER_UNUSED(Unused32)
    VTR_SERVER_UNUSED(Unused33)
    VTR_SERVER_OPTION(EraseAutoCompletePasswords, AutoPasswords)
    VTR_SERVER_OPTION(EraseAutoCompleteForms, AutoForms)
    VTR_SERVER_UNUSED(Unused38)
    VTR_SERVER_UNUSED(Unused39)
    VTR_SERVER_UNUSED(Unused40)
    VTR_SERVER_UNUSED(Unused41)
    VTR_SERVER_UNUSED(Unused42)
    VTR_SERVER_OPTION(IncludeAOL, IncludeAOL)

    HRESULT STDMETHODCALLTYPE Execute() override
    {
        CServerRun run(L"Internet Explorer");
        // Shared by the three cache steps and read by the cookie step, which must not report a
        // file twice.
        std::set<std::wstring> named;
        if (Selected(AddressBar) && !run.Stopped()) {
            COptionSweep sweep(run, L"URL List from Internet Explorer Address bar");
            // The two keys belong together: one holds the typed addresses, the other their times,
            // so both are emptied.
            sweep.RegistryValues(HKEY_CURRENT_USER, std::wstring(kIE) + L"TypedURLs");
            sweep.RegistryValues(HKEY_CURRENT_USER, std::wstring(kIE) + L"TypedURLsTime");
        }
        if (Selected(Visited) && !run.Stopped()) {
            COptionSweep sweep(run, L"Visited URL History");
            SweepCache(sweep, CacheKind::Visited, named);
        }
        if (Selected(TempFiles) && !run.Stopped()) {
            COptionSweep sweep(run, L"Temporary Internet Files");
            SweepCache(sweep, CacheKind::Temporary, named);
            if (Selected(IncludeAOL))
                SweepAolCaches(sweep);
        }
        if (Selected(Cookies) && !run.Stopped()) {
            COptionSweep sweep(run, L"Cookies");
            // Has to run before the search for loose cookie files below. In a scan the files of
            // the entries are still on the disk, and without named they would be counted a second
            // time; in delete mode the same would happen to those that could not be removed.
            SweepCache(sweep, CacheKind::Cookie, named);
            // Cookie files that no cache entry names (the index lost them).
            sweep.Files(shellfolders::Folder(CSIDL_COOKIES), L"*.txt",
                        [&](const std::wstring& path) { return named.count(Lower(path)) > 0; });
        }
        // Comes after the cache steps, which find their entries through wininet's index. An
        // index.dat that is still held open is reported as skipped or pending by the sweep.
        if (Selected(IndexDat) && !run.Stopped()) {
            COptionSweep sweep(run, L"Index.dat files");
            for (int csidl : {CSIDL_INTERNET_CACHE, CSIDL_COOKIES, CSIDL_HISTORY})
                SweepIndexFiles(sweep, shellfolders::Folder(csidl));
        }
        if (Selected(Favorites) && !run.Stopped()) {
            COptionSweep sweep(run, L"Favorites");
            sweep.FolderContents(shellfolders::Folder(CSIDL_FAVORITES));
        }
        if (Selected(HomePage) && !run.Stopped()) {
            COptionSweep sweep(run, L"Prevent from changing Home Page");
            LockHomePage(sweep);
        }
        // Two options share one heading. Only the form entries are removed; choosing the passwords
        // posts a note and deletes nothing.
        if ((Selected(AutoForms) || Selected(AutoPasswords)) && !run.Stopped()) {
            COptionSweep sweep(run, L"Auto Complete Form and Password");
            if (Selected(AutoForms))
                sweep.RegistryValues(HKEY_CURRENT_USER, std::wstring(kIE) + L"IntelliForms\\Storage1");
            if (Selected(AutoPasswords))
                sweep.Note(L"Saved passwords are kept");
        }
        return S_OK;
    }
};

} // namespace

IUnknown* CreateInternetExplorerServer() { return NewServer<CInternetExplorerServer, ITWInternetExplorer>(); }
