// "TWNetscape.TWNetscape": the profiles of Netscape (and of the Mozilla suite
// it is built on) below the user's "Netscape" application data folder, or the
// profile folders its caller names. The address book, bookmarks, saved
// passwords and prefs.js stay.
#include "privacy/servers/BrowserProfiles.h"
#include "privacy/servers/PageServer.h"
#include "privacy/servers/ServerClasses.h"
#include "privacy/servers/ShellFolders.h"
#include "privacy/servers/StringListVariant.h"
#include <mutex>

namespace {

using browsers::Traces;

enum Option { Cookies, AddressBar, Cache, Visited };

std::wstring NetscapeRoot() { return shellfolders::Join(shellfolders::Folder(CSIDL_APPDATA), L"Netscape"); }

// The suite keeps the address bar's list in history.dat, with the visited
// history: a Mork file of the history alone, which the visited history option
// removes whole.
const Traces kAddressBar = {.kept = {L"history.dat"}, .keptBecause = L"it also keeps the visited history"};
const Traces kVisited = {.files = {L"history.dat"}};
const Traces kCache = {.folders = {L"Cache"}};
const Traces kCookies = {.files = {L"cookies.txt", L"cookies.sqlite", L"cookies.sqlite-journal"}};

class CNetscapeServer final : public CPageServer<ITWNetscape, &IID_ITWNetscape> {
public:
    VTR_SERVER_OPTION(EraseCookies, Cookies)
    VTR_SERVER_OPTION(EraseAddressBarUrls, AddressBar)
    VTR_SERVER_OPTION(EraseCache, Cache)
    VTR_SERVER_OPTION(EraseVisitedHistory, Visited)
    VTR_SERVER_UNUSED(Unused15)
    VTR_SERVER_UNUSED(Unused16)

    HRESULT STDMETHODCALLTYPE Execute() override
    {
        CServerRun run(L"Netscape");
        std::vector<std::wstring> folders;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            folders = m_profiles;
        }
        if (folders.empty())
            folders = browsers::MozillaProfileFolders(NetscapeRoot());
        const struct {
            Option option;
            LPCWSTR heading;
            const Traces& traces;
        } steps[] = {
            {AddressBar, L"Netscape URL List from the Address bar", kAddressBar},
            {Visited, L"Netscape Visited URL History", kVisited},
            {Cache, L"Netscape Temporary Internet Files", kCache},
            {Cookies, L"Netscape Navigator Cookies", kCookies},
        };
        for (const auto& step : steps) {
            if (!Selected(step.option) || run.Stopped())
                continue;
            COptionSweep sweep(run, step.heading);
            for (const std::wstring& folder : folders)
                browsers::Sweep(sweep, browsers::WithLocalTwin(folder), step.traces);
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetProfilePaths(VARIANT* result) override
    {
        return GiveStringList(browsers::MozillaProfileFolders(NetscapeRoot()), result);
    }

    HRESULT STDMETHODCALLTYPE SetProfilePath(BSTR folder) override
    {
        if (!folder || !*folder)
            return E_INVALIDARG;
        std::wstring path(folder, SysStringLen(folder));
        while (path.size() > 3 && path.back() == L'\\')
            path.pop_back();
        if (!shellfolders::IsFolder(path))
            return E_INVALIDARG;
        std::lock_guard<std::mutex> hold(m_lock);
        for (const std::wstring& known : m_profiles)
            if (lstrcmpiW(known.c_str(), path.c_str()) == 0)
                return S_OK;
        m_profiles.push_back(path);
        return S_OK;
    }

private:
    std::mutex m_lock;
    std::vector<std::wstring> m_profiles;
};

} // namespace

IUnknown* CreateNetscapeServer() { return NewServer<CNetscapeServer, ITWNetscape>(); }
