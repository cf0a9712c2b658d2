// The removals of the browser traces: a cache entry is deleted from the
// Internet cache, cookie lines are taken out of their files, a typed address
// is deleted from the registry, and files and folders are deleted. None
// keeps a backup.
#include "engine/categories/traces/BrowserProfileFiles.h"
#include "engine/categories/traces/BrowserTraceLists.h"
#include "engine/undo/CheckedDelete.h"
#include "engine/categories/traces/InternetCacheWalk.h"
#include "engine/categories/traces/TraceEntryRemoval.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/UrlCache.h"
#include "foundation/processes/UserContext.h"
#include <windows.h>
#include <wininet.h>

namespace {

const CString kInternetExplorer = L"Internet Explorer";
const CString kTypedUrlsKey = L"Software\\Microsoft\\Internet Explorer\\TypedURLs";

// Walks the cache for the first entry of the kind (cookie or not) whose URL
// equals url without regard to case and deletes it: whether that worked; 1
// when the cache holds none.
BYTE DeleteCacheEntry(const CString& url, bool cookie)
{
    return internetcache::Walk(
        [&](const CString& entryUrl, DWORD type) -> std::optional<BYTE> {
            if (((type & internetcache::kCookieEntry) != 0) != cookie || entryUrl.CompareNoCase(url) != 0)
                return std::nullopt;
            return urlcache::DeleteEntry(entryUrl) ? 1 : 0;
        },
        {});
}

} // namespace

BYTE CCookieWorm::Quarantine()
{
    return EngineGuarded({L"CCookieWorm ::Quarantine"}, BYTE(0), [&]() -> BYTE {
        if (m_strValue == kInternetExplorer)
            return EnumerateCacheAndQurantine();
        const int browser = browserfiles::BrowserOf(m_strValue);
        return browser ? DeleteCookie(browser) : 0;
    });
}

BYTE CCookieWorm::EnumerateCacheAndQurantine()
{
    return EngineGuarded({L"CCookieWorm::EnumerateCacheAndQurantine()"}, BYTE(0),
                         [&] { return DeleteCacheEntry(m_strKey, true); });
}

BYTE CCookieWorm::DeleteCookie(int browser)
{
    return EngineGuarded({L"CCookieWorm::DeleteCookie()"}, BYTE(0),
                         [&] { return FindCookiesFile(browserfiles::ProfileFolder(browser), browser); });
}

BYTE CCookieWorm::FindCookiesFile(const CString& folder, int browser)
{
    return EngineGuarded({L"CCookieWorm::FindCookiesFile()"}, BYTE(0), [&]() -> BYTE {
        browserfiles::FindInTree(folder, L"cookies.txt", false,
                                 [&](const CString& file) { DeleteCookieFromFile(file, browser); });
        return 1;
    });
}

BYTE CCookieWorm::DeleteCookieFromFile(const CString& file, int)
{
    return EngineGuarded({L"CCookieWorm::DeleteCookieFromFile()"}, BYTE(0), [&]() -> BYTE {
        CStringArray lines, kept;
        if (file.IsEmpty() || !browserfiles::ReadLines(file, lines))
            return 0;
        for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
            const CString& line = lines[i];
            if (line.IsEmpty())
                continue;
            if (browserfiles::IsCommentLine(line) || browserfiles::CookieDomain(line).CompareNoCase(m_strKey) != 0)
                kept.Add(line);
        }
        return browserfiles::ReplaceLines(file, kept) ? 1 : 0;
    });
}

BYTE CAddressBarURLWorm::Quarantine()
{
    return EngineGuarded({L"CAddressBarURLWorm ::Quarantine"}, BYTE(0), [&]() -> BYTE {
        if (m_strValue == kInternetExplorer) {
            // A service removes for the user at the desk, whose hive is HKEY_USERS\<SID>;
            // without that user's SID the caller's own hive is the one.
            const CString sid = CCPUInfo().IsVistaNormalBoot() ? CUserContext().GetExplorerUserSid() : CString();
            if (!sid.IsEmpty())
                return m_objRegistry.DeleteValue(sid + L"\\" + kTypedUrlsKey, m_strData, HKEY_USERS) ? 1 : 0;
            return m_objRegistry.DeleteValue(kTypedUrlsKey, m_strData, HKEY_CURRENT_USER) ? 1 : 0;
        }
        CCheckedEntry file;
        if (!file.Open(m_strKey) || (file.OriginalAttributes() & FILE_ATTRIBUTE_DIRECTORY))
            return 0;
        return file.SetArchiveOnly() && file.Delete() ? 1 : 0;
    });
}

BYTE CInternetTempFileWorm::Quarantine()
{
    return EngineGuarded({L"CInternetTempFileWorm ::Quarantine"}, BYTE(0), [&]() -> BYTE {
        if (m_strValue == kInternetExplorer)
            return EnumerateCacheAndQurantine();
        return RemoveTraceEntry(*this, m_strKey);
    });
}

BYTE CInternetTempFileWorm::EnumerateCacheAndQurantine()
{
    return EngineGuarded({L"CInternetTempFileWorm::EnumerateCacheAndQurantine"}, BYTE(0),
                         [&] { return DeleteCacheEntry(internetcache::UnmaskQueries(m_strKey), false); });
}
