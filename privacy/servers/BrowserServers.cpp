// "CTWOpera.CTWOpera", "TWChrome.TWChrome", "TWFirefox.TWFirefox": the same
// five options, each taken from the browser's own profile layout. Bookmarks,
// saved passwords, settings and extensions stay: no option names their files,
// and a file that holds them beside a trace is left alone (the option says so).
#include "privacy/servers/BrowserProfiles.h"
#include "privacy/servers/PageServer.h"
#include "privacy/servers/ServerClasses.h"

namespace {

using browsers::Profile;
using browsers::Traces;

enum Option { Visited, Cookies, Downloads, AddressBar, Cache };

struct Layout {
    LPCWSTR name;
    std::vector<Profile> (*profiles)();
    Traces addressBar, visited, downloads, cache, cookies;
};

const Traces kChromiumAddressBar = {{L"Shortcuts", L"Shortcuts-journal", L"Network Action Predictor",
                                     L"Network Action Predictor-journal"}, {}, {}};
const Traces kChromiumVisited = {{L"History", L"History-journal", L"Archived History", L"Archived History-journal",
                                  L"Visited Links", L"Current Session", L"Current Tabs", L"Last Session",
                                  L"Last Tabs", L"Top Sites", L"Top Sites-journal", L"History Provider Cache"},
                                 {L"Sessions"}, {}};
// Chromium lists the downloads in History, which the visited history option takes.
const Traces kChromiumDownloads = {{L"DownloadMetadata"}, {}, {}};
const Traces kChromiumCache = {{}, {L"Cache", L"Code Cache", L"GPUCache", L"Media Cache", L"Application Cache"}, {}};
const Traces kChromiumCookies = {{L"Cookies", L"Cookies-journal", L"Network\\Cookies", L"Network\\Cookies-journal",
                                  L"Extension Cookies", L"Extension Cookies-journal"}, {}, {}};

std::vector<Profile> OperaProfiles()
{
    std::vector<Profile> profiles = browsers::OperaClassicProfiles();
    for (const Profile& profile : browsers::OperaChromiumProfiles())
        profiles.push_back(profile);
    return profiles;
}

const Layout kChrome = {L"Chrome", &browsers::ChromeProfiles, kChromiumAddressBar, kChromiumVisited,
                        kChromiumDownloads, kChromiumCache, kChromiumCookies};

// Firefox keeps the address bar's list and the visited history in
// places.sqlite together with the bookmarks.
const Layout kFirefox = {
    L"Firefox", &browsers::FirefoxProfiles,
    {{}, {}, {L"places.sqlite"}, L"it also keeps the bookmarks"},
    {{L"history.dat", L"sessionstore.js", L"sessionstore.jsonlz4", L"sessionstore.bak"}, {L"sessionstore-backups"},
     {L"places.sqlite"}, L"it also keeps the bookmarks"},
    {{L"downloads.sqlite", L"downloads.rdf"}, {}, {}},
    {{}, {L"cache2", L"Cache", L"OfflineCache"}, {}},
    {{L"cookies.sqlite", L"cookies.sqlite-journal", L"cookies.sqlite-wal", L"cookies.sqlite-shm", L"cookies.txt"},
     {}, {}},
};

// Opera up to 12 and, in its own folder, the Chromium-based Opera.
const Layout kOpera = {
    L"Opera", &OperaProfiles,
    {{L"typed_history.xml", L"Shortcuts", L"Shortcuts-journal", L"Network Action Predictor",
      L"Network Action Predictor-journal"}, {}, {}},
    {{L"global_history.dat", L"vlink4.dat", L"History", L"History-journal", L"Visited Links", L"Current Session",
      L"Current Tabs", L"Last Session", L"Last Tabs", L"Top Sites", L"Top Sites-journal"}, {}, {}},
    {{L"download.dat", L"DownloadMetadata"}, {}, {}},
    {{}, {L"cache", L"opcache", L"Code Cache", L"GPUCache", L"Media Cache", L"Application Cache"}, {}},
    {{L"cookies4.dat", L"Cookies", L"Cookies-journal", L"Network\\Cookies", L"Network\\Cookies-journal"}, {}, {}},
};

template <class Interface, const IID* InterfaceId, const Layout* TheLayout>
class CBrowserServer final : public CPageServer<Interface, InterfaceId> {
public:
    VTR_SERVER_OPTION(EraseVisitedHistory, Visited)
    VTR_SERVER_OPTION(EraseCookies, Cookies)
    VTR_SERVER_OPTION(EraseDownloadedComponents, Downloads)
    VTR_SERVER_OPTION(EraseAddressBarUrls, AddressBar)
    VTR_SERVER_UNUSED(Unused16)
    VTR_SERVER_UNUSED(Unused17)
    VTR_SERVER_OPTION(EraseCache, Cache)

    HRESULT STDMETHODCALLTYPE Execute() override
    {
        const Layout& layout = *TheLayout;
        CServerRun run(layout.name);
        const std::vector<Profile> profiles = layout.profiles();
        const struct {
            Option option;
            LPCWSTR heading;
            const Traces& traces;
        } steps[] = {
            {AddressBar, L"URL List from the Address bar", layout.addressBar},
            {Visited, L"Visited URL History", layout.visited},
            {Downloads, L"Downloaded Components", layout.downloads},
            {Cache, L"Cache", layout.cache},
            {Cookies, L"Cookies", layout.cookies},
        };
        for (const auto& step : steps) {
            if (!this->Selected(step.option) || run.Stopped())
                continue;
            COptionSweep sweep(run, std::wstring(layout.name) + L" " + step.heading);
            for (const Profile& profile : profiles)
                browsers::Sweep(sweep, profile, step.traces);
        }
        return S_OK;
    }
};

} // namespace

IUnknown* CreateOperaServer() { return NewServer<CBrowserServer<ITWOpera, &IID_ITWOpera, &kOpera>, ITWOpera>(); }
IUnknown* CreateChromeServer() { return NewServer<CBrowserServer<ITWChrome, &IID_ITWChrome, &kChrome>, ITWChrome>(); }
IUnknown* CreateFirefoxServer() { return NewServer<CBrowserServer<ITWFirefox, &IID_ITWFirefox, &kFirefox>, ITWFirefox>(); }
