// "CTWOpera.CTWOpera", "TWChrome.TWChrome", "TWFirefox.TWFirefox": the same
// five options, each taken from the browser's own profile layout. Bookmarks,
// saved passwords, settings and extensions stay: no option names their files,
// and where a database holds a trace beside them, the option erases the
// trace's rows inside it.
#include "privacy/servers/BrowserProfiles.h"
#include "privacy/servers/ChromiumHistory.h"
#include "privacy/servers/FirefoxPlaces.h"
#include "privacy/servers/PageIcons.h"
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

const Traces kChromiumAddressBar = {
    .files = {L"Shortcuts", L"Shortcuts-journal", L"Network Action Predictor", L"Network Action Predictor-journal"}};
const Traces kChromiumVisited = {
    .files = {L"History", L"History-journal", L"Archived History", L"Archived History-journal", L"Visited Links",
              L"Current Session", L"Current Tabs", L"Last Session", L"Last Tabs", L"Top Sites", L"Top Sites-journal",
              L"History Provider Cache"},
    .folders = {L"Sessions"},
    .inside = {&pageicons::kChromiumIcons},
    // The addresses and search words Chromium's segmentation platform keeps
    // for all profiles, beside them in "User Data".
    .beside = {L"segmentation_platform\\ukm_db", L"segmentation_platform\\ukm_db-journal",
               L"segmentation_platform\\ukm_db-wal", L"segmentation_platform\\ukm_db-shm"}};
// Chromium lists the downloads in History, which the visited history option
// takes whole; the downloads option erases the list inside it.
const Traces kChromiumDownloads = {.files = {L"DownloadMetadata"}, .inside = {&chromium::kDownloadList}};
const Traces kChromiumCache = {
    .folders = {L"Cache", L"Code Cache", L"GPUCache", L"Media Cache", L"Application Cache"}};
// The cookies and what the sites keep beside them: their local and session
// storage and their databases (an extension's stay).
const Traces kChromiumCookies = {
    .files = {L"Cookies", L"Cookies-journal", L"Network\\Cookies", L"Network\\Cookies-journal", L"Extension Cookies",
              L"Extension Cookies-journal"},
    .folders = {L"Local Storage", L"Session Storage"},
    .siteFolders = {L"IndexedDB"}};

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
// places.sqlite together with the bookmarks: they are erased inside it.
const Layout kFirefox = {
    L"Firefox", &browsers::FirefoxProfiles,
    {.inside = {&places::kTypedInput}},
    {.files = {L"history.dat", L"sessionstore.js", L"sessionstore.jsonlz4", L"sessionstore.bak"},
     .folders = {L"sessionstore-backups"},
     .inside = {&places::kVisitedHistory, &pageicons::kFirefoxIcons}},
    {.files = {L"downloads.sqlite", L"downloads.rdf"}},
    {.folders = {L"cache2", L"Cache", L"OfflineCache", L"startupCache"}},
    // The cookies and the sites' storage (an extension's stays), with the
    // list of the sites that keep storage (Firefox makes it anew).
    {.files = {L"cookies.sqlite", L"cookies.sqlite-journal", L"cookies.sqlite-wal", L"cookies.sqlite-shm",
               L"cookies.txt", L"webappsstore.sqlite", L"webappsstore.sqlite-journal", L"webappsstore.sqlite-wal",
               L"webappsstore.sqlite-shm", L"storage.sqlite", L"storage.sqlite-journal"},
     .siteFolders = {L"storage\\default"}},
};

// Opera up to 12 and, in its own folder, the Chromium-based Opera, laid out
// as Chrome's profiles.
const Traces kOperaClassicAddressBar = {.files = {L"typed_history.xml"}};
const Traces kOperaClassicVisited = {.files = {L"global_history.dat", L"vlink4.dat"}};
const Traces kOperaClassicDownloads = {.files = {L"download.dat"}};
const Traces kOperaClassicCache = {.folders = {L"cache", L"opcache"}};
const Traces kOperaClassicCookies = {.files = {L"cookies4.dat"}};
const Layout kOpera = {
    L"Opera", &OperaProfiles,
    browsers::Joined(kOperaClassicAddressBar, kChromiumAddressBar),
    browsers::Joined(kOperaClassicVisited, kChromiumVisited),
    browsers::Joined(kOperaClassicDownloads, kChromiumDownloads),
    browsers::Joined(kOperaClassicCache, kChromiumCache),
    browsers::Joined(kOperaClassicCookies, kChromiumCookies),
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
            browsers::SweepBeside(sweep, profiles, step.traces);
        }
        return S_OK;
    }
};

} // namespace

IUnknown* CreateOperaServer() { return NewServer<CBrowserServer<ITWOpera, &IID_ITWOpera, &kOpera>, ITWOpera>(); }
IUnknown* CreateChromeServer() { return NewServer<CBrowserServer<ITWChrome, &IID_ITWChrome, &kChrome>, ITWChrome>(); }
IUnknown* CreateFirefoxServer() { return NewServer<CBrowserServer<ITWFirefox, &IID_ITWFirefox, &kFirefox>, ITWFirefox>(); }
