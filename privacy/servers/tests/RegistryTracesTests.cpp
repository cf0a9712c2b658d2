// The traces Windows keeps in the user's registry (most-recently-used lists
// of Explorer, the common dialogs, the media player, the Start menu and its
// searches), the options that change a setting instead of removing a trace,
// and the Netscape profiles: what a scan reports, what a clean takes, and
// what stays beside it.
#include "privacy/servers/tests/ServerTestSupport.h"
#include "foundation/VariantStrings.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <shlobj.h>
#include <functional>

using namespace servertests;

namespace {

// Drives registry options one at a time: the first two tests plant a value, run the option in scan
// and then in delete mode, and compare the registry, and for the lists the messages in the
// coordinator's sink too. They walk tables whose rows hold a ready-made function from Runner, so a
// new option means a new row. Mode 0 comes before mode 1, so the clean works on what the scan
// left. Two further tests cover the choice of Netscape profile folders and whether the module may
// be unloaded.
const std::wstring kExplorer = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";

// Returns void because ASSERT_EQ needs it; a failure ends this function but not the calling test.
// Missing keys are created.
void SetValue(HKEY root, const std::wstring& key, LPCWSTR name, DWORD value)
{
    HKEY opened = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr));
    RegSetValueExW(opened, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(opened);
}

// A value that is missing or no DWORD reads as 0, the same as a stored 0.
DWORD ValueOf(HKEY root, const std::wstring& key, LPCWSTR name)
{
    DWORD value = 0, size = sizeof(value);
    RegGetValueW(root, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}

bool KeyExists(const std::wstring& key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

// A row takes one of two shapes. With a value name, that value is planted in key itself; with
// null, a subkey Planted holding a value Inner is planted, for lists whose entries are whole
// subkeys.
struct RegistryTrace {
    const char* option;
    std::wstring key;     // below HKEY_CURRENT_USER
    LPCWSTR value;        // null: a subkey "Planted" of key
    std::function<void()> select;  // a fresh server with the option set, run
};

// Wraps a setter of one interface into a call without arguments, so options of different
// interfaces fit one table. [=] copies the setter and the iid, so the function can outlive this
// call. Each call creates its own server, and no option set for one row reaches the next.
template <class Interface>
std::function<void()> Runner(LPCWSTR progId, const IID& iid, HRESULT (STDMETHODCALLTYPE Interface::*put)(BYTE))
{
    return [=] {
        Interface* server = Create<Interface>(progId, iid);
        ASSERT_NE(nullptr, server);
        (server->*put)(1);
        server->Execute();
        server->Release();
    };
}

TEST(RegistryTraces, EachListIsReportedThenClearedAndItsNeighboursStay)
{
    const auto windows = [](auto put) { return Runner<ITWWindows>(kProgIdTWWindows, IID_ITWWindows, put); };
    const auto start = [](auto put) { return Runner<ITWStart>(kProgIdTWStart, IID_ITWStart, put); };
    const RegistryTrace traces[] = {
        {"stream MRU", kExplorer + L"StreamMRU", L"0", windows(&ITWWindows::put_EraseStreamMRU)},
        {"all streams", L"Software\\Microsoft\\Windows\\Shell\\BagMRU", nullptr,
         windows(&ITWWindows::put_EraseAllStreamsMRU)},
        {"media player", L"Software\\Microsoft\\MediaPlayer\\Player\\RecentFileList", L"File0",
         windows(&ITWWindows::put_EraseMediaPlayerHistory)},
        {"last visited", kExplorer + L"ComDlg32\\LastVisitedMRU", L"a", windows(&ITWWindows::put_EraseLastVisitedHistory)},
        {"open/save", kExplorer + L"ComDlg32\\OpenSaveMRU", nullptr, windows(&ITWWindows::put_EraseOpenSaveHistory)},
        {"run", kExplorer + L"RunMRU", L"b", start(&ITWStart::put_EraseRunHistory)},
        {"recent documents", kExplorer + L"RecentDocs", nullptr, start(&ITWStart::put_EraseRecentDocuments)},
        {"start menu order", kExplorer + L"MenuOrder", nullptr, start(&ITWStart::put_EraseStartMenuOrder)},
        {"click history", kExplorer + L"UserAssist", nullptr, start(&ITWStart::put_EraseStartMenuClickHistory)},
        {"find computer", kExplorer + L"FindComputerMRU", L"a", start(&ITWStart::put_EraseFindComputerHistory)},
        {"find files", kExplorer + L"Doc Find Spec MRU", L"a", start(&ITWStart::put_EraseFindFilesHistory)},
    };
    // What the user keeps beside the lists.
    const std::wstring advanced = kExplorer + L"Advanced";
    // One neighbour beside Explorer's lists and one in Shell\Bags, next to the Shell\BagMRU list
    // that the "all streams" option clears.
    SetValue(HKEY_CURRENT_USER, advanced, L"VeltrixKept", 5);
    SetValue(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\Shell\\Bags\\1", L"VeltrixKept", 6);

    CConnectedCoordinator coordinator;
    for (const RegistryTrace& trace : traces) {
        // For "run" this is value b in RunMRU; for "recent documents" it is value Inner in
        // RecentDocs\Planted.
        const std::wstring planted = trace.value ? trace.key : trace.key + L"\\Planted";
        const LPCWSTR name = trace.value ? trace.value : L"Inner";
        SetValue(HKEY_CURRENT_USER, planted, name, 1);
        // Planted once for both modes: the scan must leave the value for the clean to find.
        for (BYTE mode : {0, 1}) {
            coordinator.Sink().Clear();
            coordinator->SetDeleteMode(mode);
            coordinator->InitializeLog();
            trace.select();
            // A value is reported as an entry and a subkey as a key. For "recent documents" the
            // line names the path ending in RecentDocs\Planted and says nothing of Inner.
            const std::wstring expected = trace.value
                                              ? L"Registry entry HKEY_CURRENT_USER\\" + trace.key + L", value " + name
                                              : L"Registry key HKEY_CURRENT_USER\\" + planted;
            EXPECT_TRUE(Contains(coordinator.Sink().Messages(), expected)) << trace.option << " mode " << int(mode);
            // The left side is true in mode 0 and false in mode 1: the value outlives the scan and
            // not the clean.
            EXPECT_EQ(mode == 0, RegistryValueExists(HKEY_CURRENT_USER, planted, name))
                << trace.option << " mode " << int(mode);
        }
        EXPECT_TRUE(KeyExists(trace.key)) << trace.option << ": the list's own key stays";
    }
    EXPECT_TRUE(RegistryValueExists(HKEY_CURRENT_USER, advanced, L"VeltrixKept"));
    EXPECT_TRUE(RegistryValueExists(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\Shell\\Bags\\1",
                                    L"VeltrixKept"));
}

// The options that change a setting do it in delete mode only.
TEST(RegistryTraces, SettingOptionsChangeTheSettingOnlyInDeleteMode)
{
    // This setting lies below HKEY_LOCAL_MACHINE, so the test needs the right to write there.
    const std::wstring memory = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory Management";
    const std::wstring homePage = L"Software\\Policies\\Microsoft\\Internet Explorer\\Control Panel";
    const std::wstring explorerPolicies = L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
    const struct {
        const char* option;
        HKEY root;
        std::wstring key;
        LPCWSTR name;
        std::function<void()> run;
    } settings[] = {
        {"swap file", HKEY_LOCAL_MACHINE, memory, L"ClearPageFileAtShutdown",
         Runner<ITWWindows>(kProgIdTWWindows, IID_ITWWindows, &ITWWindows::put_EraseSwapFiles)},
        {"home page", HKEY_CURRENT_USER, homePage, L"HomePage",
         Runner<ITWInternetExplorer>(kProgIdTWInternetExplorer, IID_ITWInternetExplorer,
                                     &ITWInternetExplorer::put_PreventHomePageChange)},
        {"recent at shut down", HKEY_CURRENT_USER, explorerPolicies, L"ClearRecentDocsOnExit",
         Runner<ITWStart>(kProgIdTWStart, IID_ITWStart, &ITWStart::put_EraseRecentDocumentsAtShutdown)},
    };
    CConnectedCoordinator coordinator;
    for (const auto& setting : settings) {
        // Starting from 0 makes the outcome clear: the 1 after the clean can come from the option
        // alone, and a missing value would read as 0 and fail there.
        SetValue(setting.root, setting.key, setting.name, 0);
        coordinator->SetDeleteMode(0);
        coordinator->InitializeLog();
        setting.run();
        EXPECT_EQ(0u, ValueOf(setting.root, setting.key, setting.name)) << setting.option << " in a scan";
        coordinator->SetDeleteMode(1);
        coordinator->InitializeLog();
        setting.run();
        EXPECT_EQ(1u, ValueOf(setting.root, setting.key, setting.name)) << setting.option << " in a clean";
    }
}

// Netscape: the profiles below the user's Netscape folder are offered; a
// profile folder given elsewhere is cleaned, and nothing but a folder is taken.
TEST(NetscapeProfiles, FoundProfilesAreOfferedAndGivenOnesCleaned)
{
    const std::wstring found = ShellFolder(CSIDL_APPDATA) + L"\\Netscape\\Navigator\\Profiles\\vtr-found";
    Plant(found + L"\\prefs.js");
    testsupport::ScratchFolder elsewhere;
    const std::wstring given = std::wstring(elsewhere.Path()) + L"profile";
    Plant(given + L"\\prefs.js");
    Plant(given + L"\\cookies.txt", 900);
    Plant(given + L"\\bookmarks.html", 900);

    ITWNetscape* netscape = Create<ITWNetscape>(kProgIdTWNetscape, IID_ITWNetscape);
    ASSERT_NE(nullptr, netscape);
    VARIANT folders;
    VariantInit(&folders);
    netscape->GetProfilePaths(&folders);
    CStringArray strings;
    VariantToStringArray(folders, strings);
    // The strings are already in the CStringArray, so the variant can be freed before they are
    // compared.
    VariantClear(&folders);
    bool offered = false;
    for (INT_PTR i = 0; i < strings.GetSize(); ++i)
        offered = offered || lstrcmpiW(strings[i], found.c_str()) == 0;
    EXPECT_TRUE(offered);

    BSTR missing = SysAllocString(L"C:\\no such folder");
    // A refused path leaves the object usable: the next call on it must succeed.
    EXPECT_EQ(E_INVALIDARG, netscape->SetProfilePath(missing));
    SysFreeString(missing);
    BSTR folder = SysAllocString(given.c_str());
    EXPECT_EQ(S_OK, netscape->SetProfilePath(folder));
    SysFreeString(folder);
    // Created after the server here, and the server's messages must still reach it.
    CConnectedCoordinator coordinator;
    coordinator->SetDeleteMode(1);
    coordinator->InitializeLog();
    netscape->put_EraseCookies(1);
    netscape->Execute();
    netscape->Release();
    EXPECT_TRUE(Contains(coordinator.Sink().Messages(), L"FILENAME " + given + L"\\cookies.txt"));
    EXPECT_FALSE(Exists(given + L"\\cookies.txt"));
    // Cookies alone were asked for, so the other two files of the profile must stay.
    EXPECT_TRUE(Exists(given + L"\\bookmarks.html"));
    EXPECT_TRUE(Exists(given + L"\\prefs.js"));
}

// The module stays loaded while one of its objects lives.
TEST(ServerModule, CanUnloadOnlyWithoutLiveObjects)
{
    // GetModuleHandleW finds the module when something in this process has loaded it before;
    // otherwise it is loaded here.
    HMODULE module = GetModuleHandleW(L"Tracewipe.dll");
    if (!module)
        module = LoadLibraryW(L"Tracewipe.dll");
    ASSERT_NE(nullptr, module);
    using CanUnload = HRESULT(STDAPICALLTYPE*)();
    auto canUnload = reinterpret_cast<CanUnload>(GetProcAddress(module, "DllCanUnloadNow"));
    ASSERT_NE(nullptr, canUnload);
    ITWChat* chat = Create<ITWChat>(kProgIdTWChat, IID_ITWChat);
    ASSERT_NE(nullptr, chat);
    EXPECT_EQ(S_FALSE, canUnload());
    chat->Release();
    // This S_OK needs every object of the module to be gone, so a server that an earlier test in
    // the same process forgot to release fails here.
    EXPECT_EQ(S_OK, canUnload());
}

} // namespace
