// The application and user registry categories, run through the scanner on
// entries planted under the very keys they walk: exactly the planted invalid
// entries (or, for the MRU lists, every planted entry) are reported, and each
// category's items remove a value or a whole key.
#include "engine/categories/appuser/ApplicationUserLists.h"
#include "engine/pathexpander/PathExpander.h"
#include "foundation/backups/RecoverDatabase.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/sysinfo/CPUInfo.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using enginetest::Append;
using enginetest::CMarkedScanner;
using enginetest::ExpectFindings;
using enginetest::Found;
using enginetest::kHKCU;
using enginetest::kHKLM;
using enginetest::Planting;
using enginetest::SameKey;
using enginetest::TextValues;
using enginetest::WholeKey;
using enginetest::UndoStore;
using testsupport::ScratchFolder;
using testsupport::ScratchRegKey;
using testsupport::UniqueName;

namespace {


// A REG_MULTI_SZ value of the strings.
void PlantStrings(Planting& plant, HKEY root, const CString& key, const CString& name,
                  const std::vector<CString>& strings)
{
    // Each string is followed by a null and the list by one more, so {a, b} becomes a 0 b 0 0,
    // five units or 10 bytes. An empty string in the middle leaves two nulls in a row there.
    std::vector<wchar_t> units;
    for (const CString& s : strings) {
        units.insert(units.end(), s.GetString(), s.GetString() + s.GetLength());
        units.push_back(0);
    }
    units.push_back(0);
    plant.Raw(root, key, name, REG_MULTI_SZ, units.data(), DWORD(units.size() * sizeof(wchar_t)));
}

// A test's marker, what it plants, and a scratch folder in which the file
// "<marker>-here.exe" is present and "<marker>-gone.exe" is not.
struct MarkedFiles {
    explicit MarkedFiles(LPCWSTR prefix)
        : u(UniqueName(prefix)), present(folder / (u + L"-here.exe")), missing(folder / (u + L"-gone.exe"))
    {
        // Only the present file is made. The missing one is just a name, and a test that created
        // it would turn its expected findings into valid entries.
        plant.File(present);
    }
    // Members are initialised in the order they are declared, so the marker and the folder must
    // stand before the two paths built from them. Destruction runs the other way, so the planted
    // entries go before the folder.
    const CString u;
    ScratchFolder folder;
    Planting plant;
    const CString present, missing;
};

// The keys are written without their hive, so the same text serves for planting under a root
// handle and, with the hive name in front, for the expected rows.
const CString kUninstall = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const CString kUninstallWow64 = L"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const CString kAppPaths = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";
const CString kAppPathsWow64 = L"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths";

} // namespace

TEST(ApplicationUserCategories, EachRunsBetweenItsProgressCodes)
{
    enginetest::CRecordingScanner scanner;
    const int ids[] = {4, 6, 8, 10, 13, -1};
    EXPECT_EQ(1, scanner.StartSanning(ids));
    // Each category gives its id when it starts and its id plus 15 when it ends: 4 then 19, 6 then
    // 21, up to 13 then 28. The next one starts only after the last has ended, and the -1 closing
    // the list gives no code.
    std::vector<int> expected = {4, 19, 6, 21, 8, 23, 10, 25, 13, 28};
    EXPECT_EQ(expected, scanner.progress);
}

TEST(ApplicationUserCategories, PathKindTakesBackslashedOrDotColonPercentTextsOf5To260Characters)
{
    MarkedFiles f(L"VtrKind");
    CPathExpander expander(L"");
    // A missing path of the given length in the scratch folder.
    auto missingOfLength = [&](int length) {
        // The padding stops four characters short to leave room for ".exe": for 260 the loop fills
        // up to 256. The folder path and marker together must be shorter than that, or the result
        // is longer than asked for.
        CString path = f.folder.Path() + f.u;
        while (path.GetLength() < length - 4)
            path += L"x";
        return path + L".exe";
    };
    // Kind 4 is a present path, 2 a path that is missing, and 3 a text not treated as a path at
    // all. The missing paths of 260 and 261 characters and the texts of four and five sit on both
    // sides of the length limits.
    struct Case {
        CString text;
        int kind;
    } cases[] = {
        {f.present, 4},
        {f.folder.Path(), 4},
        {f.missing, 2},
        {missingOfLength(260), 2},
        {missingOfLength(261), 3},
        {L"C:\\a", 3},                   // four characters
        {L"C:\\ab", 2},                  // five
        {f.u + L".exe", 3},              // a dot but no backslash, colon nor percent sign
        {L"%windir%:x.y", 4},            // dot, colon and percent sign: a path
        {L"%windir%;x.y", 3},            // the same without the colon is no path candidate
        {L"just some words\\here", 3},   // a backslash, but nothing the expander sees as a path
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kind, PathKindOfText(c.text, 0, expander)) << ToUtf8(c.text);
    // A nonzero second argument stands for a stopped scan and gives kind 1, even for a text that
    // would otherwise be kind 2.
    EXPECT_EQ(1, PathKindOfText(f.missing, 1, expander)) << "stopped";
}

TEST(ApplicationUserCategories, ApplicationInfoReportsInstallerFoldersThatAreGone)
{
    MarkedFiles f(L"VtrFolders");
    const CString folders = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\Folders";
    // The value names are the paths here and the data is empty, so a row shows the folder in its
    // value column.
    const CString gone = f.folder.Path() + f.u + L"-gone\\";
    const CString goneInSub = f.folder.Path() + f.u + L"-gone-below\\";
    f.plant.Text(HKEY_LOCAL_MACHINE, folders, gone, L"");
    f.plant.Text(HKEY_LOCAL_MACHINE, folders, f.folder.Path() + f.u + L"-here-folder", L"");
    // The folder is made after its value is planted but before the scan, which is when its
    // presence counts.
    f.plant.Folder(f.folder.Path() + f.u + L"-here-folder");
    // A name that does not look like a path is left alone, while a missing folder named in a
    // subkey of the list is reported under that subkey.
    f.plant.Text(HKEY_LOCAL_MACHINE, folders, f.u + L"-not a path", L"");
    f.plant.Text(HKEY_LOCAL_MACHINE, folders + L"\\" + f.u, goneInSub, L"");
    ExpectFindings(CATEGORY_APPLICATION_INFO, f.u,
                   {Found(kHKLM + folders, gone, L"", 0, CATEGORY_APPLICATION_INFO),
                    Found(kHKLM + folders + L"\\" + f.u, goneInSub, L"", 0, CATEGORY_APPLICATION_INFO)});
}

TEST(ApplicationUserCategories, ApplicationInfoReportsAppPathsWithoutAPresentPath)
{
    MarkedFiles f(L"VtrAppPath");
    const int id = CATEGORY_APPLICATION_INFO;
    std::vector<std::string> expected;
    // The two flags differ only for "-gone.exe", which is expected under the native key and not
    // under the 32-bit one. Without the extension the same missing path is expected under both, as
    // is a text that is no path.
    struct Case {
        LPCWSTR name;      // after the marker
        CString path;      // the unnamed value
        bool native, wow64;   // reported there
    } cases[] = {
        {L"-here.exe", f.present, false, false},
        {L"-folder.exe", f.folder.Path(), false, false},     // a present folder is a present path
        {L"-gone.exe", f.missing, true, false},              // a bare program name counts as found
        {L"-gone", f.missing, true, true},
        {L"-nopath", L"no path at all", true, true},
    };
    // Where the 32-bit key is a link to the native one, its entries are the native ones.
    const bool linked = SameKey(HKEY_LOCAL_MACHINE, kAppPathsWow64, kAppPaths);
    for (const CString& key : {kAppPaths, kAppPathsWow64})
        for (const Case& c : cases) {
            const CString sub = key + L"\\" + f.u + c.name;
            f.plant.Text(HKEY_LOCAL_MACHINE, sub, L"", c.path);
            // On a linked key the second round writes the same native entries again. Their rows
            // are already expected from the first round, so adding them for the 32-bit key would
            // ask for rows that cannot come.
            if (key == kAppPaths ? c.native : (c.wow64 && !linked))
                Append(expected, WholeKey(kHKLM + sub, id, {}, {{L"", c.path}}));
        }
    // A present path anywhere below the subkey keeps it.
    const CString deep = kAppPaths + L"\\" + f.u + L"-deep.exe";
    // The subkey's own unnamed value is missing, and only the value one level further down is
    // present. Nothing is added to the expected rows, so a check that stopped at the first level
    // would fail here.
    f.plant.Text(HKEY_LOCAL_MACHINE, deep, L"", f.missing);
    f.plant.Text(HKEY_LOCAL_MACHINE, deep + L"\\Sub", L"Path", f.present);
    ExpectFindings(id, f.u, expected);
}

TEST(ApplicationUserCategories, ApplicationInfoJudgesUninstallEntriesByEitherUninstallCommand)
{
    MarkedFiles f(L"VtrUninst");
    const int id = CATEGORY_APPLICATION_INFO;
    // The dash marks a value that is not planted at all, which differs from one planted with empty
    // text.
    const CString none = L"-";
    // An entry is reported only if it has a command and none of its commands leads to a present
    // file. So a missing uninstaller with a present quiet one is kept, both missing is reported,
    // and an entry without either is kept. Quotes and arguments such as /x are no part of the path
    // being judged.
    struct Case {
        LPCWSTR name;
        CString uninstall, quiet;   // "-": no such value
        bool reported;
    } cases[] = {
        {L"-neither", none, none, false},
        {L"-present", L"\"" + f.present + L"\" /x", none, false},
        {L"-gone", f.missing + L" /x", none, true},
        {L"-quiet gone", none, f.missing + L" /S", true},
        {L"-quiet present", none, f.present + L" /S", false},
        {L"-gone quiet present", f.missing, f.present, false},
        {L"-present quiet gone", f.present, f.missing, false},
        {L"-both gone", f.missing, f.missing + L" /S", true},
    };
    std::vector<std::string> expected;
    // The machine's entries, native and 32-bit, and the user's own (a
    // program installed for this user alone).
    const struct {
        HKEY root;
        LPCWSTR shown;
        CString key;
    } uninstallKeys[] = {
        {HKEY_LOCAL_MACHINE, kHKLM, kUninstall},
        {HKEY_LOCAL_MACHINE, kHKLM, kUninstallWow64},
        {HKEY_CURRENT_USER, kHKCU, kUninstall},
    };
    for (const auto& [root, shown, key] : uninstallKeys) {
        // A command that is no text cannot be judged: the entry is kept.
        f.plant.Dword(root, key + L"\\" + f.u + L"-number", L"UninstallString", 1);
        for (const Case& c : cases) {
            const CString sub = key + L"\\" + f.u + c.name;
            // One list both plants the entry and describes its expected contents, so the rows
            // cannot drift from what is in the registry. A reported entry is expected whole,
            // including its DisplayName, which plays no part in the verdict.
            TextValues values = {{L"DisplayName", f.u}};
            if (c.uninstall != none)
                values.push_back({L"UninstallString", c.uninstall});
            if (c.quiet != none)
                values.push_back({L"QuietUninstallString", c.quiet});
            for (const auto& [name, text] : values)
                f.plant.Text(root, sub, name, text);
            if (c.reported)
                Append(expected, WholeKey(shown + sub, id, {}, values));
        }
    }
    ExpectFindings(id, f.u, expected);
}

TEST(ApplicationUserCategories, LoggedOnUserReportsRecentFilesThatAreGoneInEveryList)
{
    MarkedFiles f(L"VtrRecent");
    const int id = CATEGORY_LOGGED_ON_USER;
    const CStringArray& keys = CCurrentUserWormList::RecentFileListKeys();
    // The count has to hold before the test goes on, since keys[9] below would otherwise be out of
    // range. The first and last entries are compared to pin the ends of the list.
    ASSERT_EQ(10, keys.GetSize());
    EXPECT_EQ(L"Software\\Microsoft\\DevStudio\\6.0\\Projects", keys[0]);
    EXPECT_EQ(L"Software\\Microsoft\\VisualStudio\\8.0\\FileMRUList", keys[9]);
    std::vector<std::string> expected;
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        // Each list gets one present and one missing file, so a list that is skipped loses a row
        // and a list that reports too much gains one.
        f.plant.Text(HKEY_CURRENT_USER, keys[i], f.u + L"-here", f.present);
        f.plant.Text(HKEY_CURRENT_USER, keys[i], f.u + L"-gone", f.missing);
        expected.push_back(Found(kHKCU + keys[i], f.u + L"-gone", f.missing, 0, id));
    }
    // A named value without text is reported with empty data; the unnamed
    // value is judged like the others.
    const CString list = L"Software\\Microsoft\\VisualStudio\\7.1\\FileMRUList";
    f.plant.Dword(HKEY_CURRENT_USER, list, f.u + L"-number", 1);
    expected.push_back(Found(kHKCU + list, f.u + L"-number", L"", 0, id));
    const CString own = list + L"\\" + f.u;   // a subkey is not walked
    f.plant.Text(HKEY_CURRENT_USER, own, L"", f.missing);
    f.plant.Text(HKEY_CURRENT_USER, own, L"inner", f.missing);
    ExpectFindings(id, f.u, expected);
}

TEST(ApplicationUserCategories, SharedFolderReportsSharesWhoseFolderIsGone)
{
    MarkedFiles f(L"VtrShare");
    const int id = CATEGORY_SHARED_FOLDER;
    const CString shares = CSharedFolderWormList::SharesKey();
    EXPECT_EQ(L"SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares", shares);
    const CString here = f.folder.Path() + f.u, gone = f.folder.Path() + f.u + L"-gone";
    f.plant.Folder(here);
    // The joined text is what the row should show: each string that is not empty, followed by ^.
    // "-no path" is reported because no string holds a path, and its empty middle string leaves no
    // mark in the text. "-not a path" has the Path= string, but what follows is not seen as a
    // path, so the share is kept. Path= is found in capitals as well, and the row shows them
    // unchanged.
    struct Case {
        LPCWSTR name;
        std::vector<CString> strings;
        CString joined;   // empty: not reported
    } cases[] = {
        {L"-here", {L"MaxUses=4294967295", L"Path=" + here, L"Permissions=0"}, L""},
        {L"-gone", {L"Path=" + gone, L"Remark="}, L"Path=" + gone + L"^Remark=^"},
        {L"-capitals gone", {L"PATH=" + gone}, L"PATH=" + gone + L"^"},
        {L"-capitals here", {L"PATH=" + here}, L""},
        {L"-no path", {L"Remark=" + f.u, L"", L"Type=0"}, L"Remark=" + f.u + L"^Type=0^"},
        {L"-not a path", {L"Path=nothing like a path"}, L""},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        // The shares are planted as multi-strings because the walk passes over other types, which
        // the plain text value after the loop relies on.
        PlantStrings(f.plant, HKEY_LOCAL_MACHINE, shares, f.u + c.name, c.strings);
        if (!c.joined.IsEmpty())
            expected.push_back(Found(kHKLM + shares, f.u + c.name, c.joined, 0, id));
    }
    f.plant.Text(HKEY_LOCAL_MACHINE, shares, f.u + L"-plain text", L"Path=" + gone);   // not a share
    ExpectFindings(id, f.u, expected);
}

TEST(ApplicationUserCategories, MRUReportsEveryTextEntryOfEachListInOrder)
{
    const CString u = UniqueName(L"VtrMRU");
    const int id = CATEGORY_MRU;
    const CStringArray& keys = CMRUWormList::ListKeys();
    // The indexes 0, 1 and 28 used below depend on this count, so the test ends here if it
    // differs.
    ASSERT_EQ(29, keys.GetSize());
    EXPECT_EQ(L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU", keys[0]);
    EXPECT_EQ(L"Software\\Foxit Software\\Foxit Reader\\Recent File List", keys[1]);
    EXPECT_EQ(L"Software\\Microsoft\\MSDN\\9.0\\ProjectMRUList", keys[28]);
    Planting plant;
    CMarkedScanner scanner(u);
    std::vector<std::string> expected;
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        // The file is never created: these lists are reported for being there, whether or not
        // their paths exist.
        plant.Text(HKEY_CURRENT_USER, keys[i], u + L"a", L"C:\\" + u + L"\\file.txt");
        expected.push_back(Found(kHKCU + keys[i], u + L"a", L"C:\\" + u + L"\\file.txt", 0, id));
    }
    const CString run = keys[0];
    plant.Text(HKEY_CURRENT_USER, run, u + L"-order", L"ba");
    // The eight characters of %windir% and the null make nine units, hence 18 bytes. The expected
    // row shows the text unexpanded.
    plant.Raw(HKEY_CURRENT_USER, run, u + L"-expand", REG_EXPAND_SZ, L"%windir%", 18);
    plant.Dword(HKEY_CURRENT_USER, run, u + L"-number", 7);   // a named number is no entry
    // An empty text counts as no text, so this named value gives no row.
    plant.Text(HKEY_CURRENT_USER, run, u + L"-empty", L"");
    plant.Text(HKEY_CURRENT_USER, run + L"\\" + u, L"below", u);   // nor is a subkey's value
    // The two further RunMRU rows go in right after the first, so the first three expected rows
    // all belong to keys[0] and the rest keep the order of the lists.
    expected.insert(expected.begin() + 1, {Found(kHKCU + run, u + L"-order", L"ba", 0, id),
                                           Found(kHKCU + run, u + L"-expand", L"%windir%", 0, id)});
    const int ids[] = {id, -1};
    // The scanner is run directly here so that its rows can be compared in sequence, which checks
    // the order of the lists as well as their contents.
    ASSERT_EQ(1, scanner.StartSanning(ids));
    // RunMRU's values come in the order the registry lists them.
    std::sort(expected.begin(), expected.begin() + 3);
    // Only the three RunMRU rows are sorted. The limit keeps the sort inside the vector when fewer
    // rows came back, so that the comparison below reports the failure.
    std::sort(scanner.rows.begin(), scanner.rows.begin() + std::min<size_t>(3, scanner.rows.size()));
    EXPECT_EQ(expected, scanner.rows);
}

TEST(ApplicationUserCategories, AnMRUListHoldingOnlyAnEmptyUnnamedValueIsReportedAsItsKeyAndRemovedWhole)
{
    const CString list = L"Software\\WinRAR\\ArcHistory";
    // The test goes on to remove this key whole, so it must not run where a list is already there.
    ASSERT_FALSE(enginetest::KeyExists(HKEY_CURRENT_USER, list)) << "the prefix has no WinRAR";
    Planting plant;
    // The walker sees an unnamed value with empty text as one without text and therefore gives the
    // row that stands for the key, with empty name and data.
    plant.Text(HKEY_CURRENT_USER, list, L"", L"");
    const CString key = kHKCU + list;
    // This key has a fixed path with no unique name in it, so its full text serves as the marker.
    ExpectFindings(CATEGORY_MRU, key, {Found(key, L"", L"", 0, CATEGORY_MRU)});
    UndoStore store;
    CMarkedScanner scanner(key);
    scanner.m_strBackupDBFile = store.IndexFile();
    // An empty value name and empty data ask for the whole key to be removed. Its parent has to
    // stay, although planting the list created it too.
    EXPECT_EQ(1, scanner.Quarantine(key, L"", L"", 0, L"MRU Entries", 0));
    EXPECT_FALSE(enginetest::KeyExists(HKEY_CURRENT_USER, list));
    EXPECT_TRUE(enginetest::KeyExists(HKEY_CURRENT_USER, L"Software\\WinRAR"));
}

TEST(ApplicationUserCategories, MRUOpenSaveListIsThePidlListOnWindowsVistaOnly)
{
    const CString pidl = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSavePidlMRU";
    const CString plain = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU";
    // The tag is compared exactly: "windows vista" in small letters and "Windows Vista " with a
    // space at the end both give the plain list, as does an empty tag.
    struct Case {
        LPCWSTR tag;
        const CString& list;
    } cases[] = {
        {L"Windows Vista", pidl}, {L"Windows 7", plain},     {L"Windows 8", plain},  {L"Windows XP", plain},
        {L"windows vista", plain}, {L"Windows Vista ", plain}, {L"", plain},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToUtf8(c.list), ToUtf8(CMRUWormList::OpenSaveListKey(c.tag))) << ToUtf8(c.tag);

    // The prefix is Windows 7: the subkeys of OpenSaveMRU are reported whole.
    ASSERT_EQ(L"Windows 7", CCPUInfo().GetOSVerTag());
    const CString u = UniqueName(L"VtrDialog");
    Planting plant;
    plant.Text(HKEY_CURRENT_USER, plain + L"\\" + u, L"a", L"C:\\" + u + L".txt");
    plant.Text(HKEY_CURRENT_USER, plain + L"\\" + u, L"MRUList", L"a");
    // The same entry is planted under the pidl list without being expected, so a scan that walked
    // both lists would give rows too many.
    plant.Text(HKEY_CURRENT_USER, pidl + L"\\" + u, L"a", L"C:\\" + u + L".txt");
    ExpectFindings(CATEGORY_MRU, u,
                   WholeKey(kHKCU + plain + L"\\" + u, CATEGORY_MRU, {},
                            {{L"a", L"C:\\" + u + L".txt"}, {L"MRUList", L"a"}}));
}

TEST(ApplicationUserCategories, DeepScanReportsValuesNamingMissingPathsInTheUserAndMachineHives)
{
    MarkedFiles f(L"VtrDeep");
    const int id = CATEGORY_DEEP_SCAN;
    ScratchRegKey user;
    // The scratch key is written through the current user's hive but reported under HKEY_USERS and
    // the user's SID, so the expected key text is built in that form.
    const CString userKey = L"HKEY_USERS\\" + testsupport::ProcessUserSid() + L"\\" + user.Path();
    const CString machine = L"SOFTWARE\\" + f.u;
    f.plant.Key(HKEY_LOCAL_MACHINE, machine);
    std::vector<std::string> expected;
    user.SetString(L"", L"gone", f.missing);
    user.SetString(L"", L"here", f.present);
    user.SetString(L"", L"", f.missing);
    // The number itself cannot be a path, so this value is judged by its name and reported with
    // empty data.
    user.SetDword(L"", f.missing, 1);                     // the name is the missing path
    user.SetString(L"", f.present, f.missing);            // a present name makes the value valid
    user.SetString(L"", L"words", f.u + L" is no path");
    // The ",1" after the file is left out when the path is checked, but the reported data keeps
    // it.
    user.SetString(L"Sub\\Deeper", L"gone", f.missing + L",1");
    // Resource strings: the file before the comma, the number no path.
    user.SetString(L"Type", L"FriendlyTypeName", L"@" + f.missing + L",-200");
    user.SetString(L"Type", L"InfoTip", L"@\"" + f.missing + L"\",-201");
    user.SetString(L"Type", L"Here", L"@" + f.present + L",-202");
    // Neither the depth nor the capitals of an installer key matter: both are passed over, and so
    // is VirtualStore. None of the three adds an expected row.
    user.SetString(L"Installer", L"gone", f.missing);     // passed over
    user.SetString(L"Sub\\installer", L"gone", f.missing);
    user.SetString(L"VirtualStore", L"gone", f.missing);
    expected.push_back(Found(userKey, L"gone", f.missing, 0, id));
    expected.push_back(Found(userKey, L"(Default)", f.missing, 0, id));
    expected.push_back(Found(userKey, f.missing, L"", 0, id));
    expected.push_back(Found(userKey + L"\\Sub\\Deeper", L"gone", f.missing + L",1", 0, id));
    expected.push_back(Found(userKey + L"\\Type", L"FriendlyTypeName", L"@" + f.missing + L",-200", 0, id));
    expected.push_back(Found(userKey + L"\\Type", L"InfoTip", L"@\"" + f.missing + L"\",-201", 0, id));
    // The size counts the terminating null and is in bytes, two for each character.
    f.plant.Raw(HKEY_LOCAL_MACHINE, machine, L"gone", REG_EXPAND_SZ, f.missing.GetString(),
                DWORD((f.missing.GetLength() + 1) * sizeof(wchar_t)));
    expected.push_back(Found(kHKLM + machine, L"gone", f.missing, 0, id));
    const CString activeX = L"SOFTWARE\\Microsoft\\Internet Explorer\\ActiveX Compatibility\\" + f.u;
    f.plant.Text(HKEY_LOCAL_MACHINE, activeX, L"gone", f.missing);   // never walked
    ExpectFindings(id, f.u, expected);
}

namespace {

// The using declarations make the base constructors and the hive walk public, so a test can walk
// one hive without running the whole category.
class CDeepScanList : public CDeepScanWormList {
public:
    using CDeepScanWormList::CDeepScanWormList;
    using CDeepScanWormList::_WalkHive;
};

} // namespace

TEST(ApplicationUserCategories, DeepScanPassesOverAProfileWhoseHiveIsNotLoaded)
{
    const CString sid = L"S-1-5-21-7-7-7-" + UniqueName(L"Vtr");
    // The walk must meet a hive that is really absent, so the made-up SID is checked first.
    ASSERT_FALSE(enginetest::KeyExists(HKEY_USERS, sid));
    // The watch starts before the walk so that whatever the walk logs counts as added.
    testsupport::ProgramLogWatch log;
    // The marker fits any row under HKEY_USERS, so an empty result means nothing was reported, not
    // that rows were filtered out.
    CMarkedScanner scanner(L"HKEY_USERS");
    CDeepScanList list(&scanner);
    list._WalkHive(HKEY_USERS, sid, L"HKEY_USERS\\" + sid);
    EXPECT_TRUE(scanner.rows.empty());
    EXPECT_EQ(std::string::npos, log.Added().find(ToUtf8(sid))) << "nothing is logged about it";
}

TEST(ApplicationUserCategories, ItemsRemoveTheirValueOrTheirWholeKey)
{
    // A recorded type of 0 goes with the cases that remove a whole key. For those the planted
    // entry is still a REG_SZ, so there is something to look for after the recovery.
    struct Case {
        LPCWSTR category;
        int id;
        LPCWSTR keyName;   // of the found key below the scratch key
        bool valueFound;   // else the whole key, found without value and data
        int valueType;     // the recorded type of a value
    } cases[] = {
        {L"Application Info", CATEGORY_APPLICATION_INFO, L"Uninstall", false, 0},
        {L"Application Info", CATEGORY_APPLICATION_INFO, L"Installer\\Folders", true, REG_SZ},
        {L"Logged On User", CATEGORY_LOGGED_ON_USER, L"Found", true, REG_SZ},
        {L"Shared Folder", CATEGORY_SHARED_FOLDER, L"Found", true, REG_MULTI_SZ},
        {L"Shared Folder", CATEGORY_SHARED_FOLDER, L"Found", false, 0},
        {L"MRU Entries", CATEGORY_MRU, L"Found", true, REG_SZ},
        {L"MRU Entries", CATEGORY_MRU, L"Found", false, 0},
        {L"Deep Scan", CATEGORY_DEEP_SCAN, L"Found", true, REG_EXPAND_SZ},
        {L"Deep Scan", CATEGORY_DEEP_SCAN, L"Found", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(CString(c.category) + L" " + c.keyName + (c.valueFound ? L" value" : L" key")));
        UndoStore store;
        ScratchRegKey reg;
        const CString found = c.keyName;
        const CString data = L"C:\\missing\\entry.exe";
        // The + 1 copies the string's own null, and a multi-string needs a second one to close the
        // list.
        std::vector<wchar_t> units(data.GetString(), data.GetString() + data.GetLength() + 1);
        if (c.valueType == REG_MULTI_SZ)
            units.push_back(0);
        reg.SetRaw(found, L"entry", c.valueType ? DWORD(c.valueType) : REG_SZ, units.data(),
                   DWORD(units.size() * sizeof(wchar_t)));
        // The second value and the subkey show how far a removal reaches: they stay when one value
        // is taken and go when the key is. "Kept" lies beside the key and must survive both.
        reg.SetString(found, L"other", L"C:\\missing\\other.exe");
        reg.SetString(found + L"\\Below", L"", L"x");
        reg.SetString(L"Kept", L"", L"x");
        const CString key = kHKCU + reg.Sub(found);
        enginetest::CRecordingScanner scanner;
        scanner.m_strBackupDBFile = store.IndexFile();
        // The one string of the multi-string is recorded with ^ after it, as the list walker
        // reports it.
        const CString recordedData = c.valueType == REG_MULTI_SZ ? data + L"^" : data;
        if (c.valueFound)
            ASSERT_EQ(1, scanner.Quarantine(key, L"entry", recordedData, 0, c.category, 0));
        else
            ASSERT_EQ(1, scanner.Quarantine(key, L"", L"", 0, c.category, 0));
        // The key is there afterwards exactly when only a value was asked for, while "entry" is
        // gone in both cases.
        EXPECT_EQ(c.valueFound, reg.Exists(found));
        EXPECT_FALSE(reg.ValueExists(found, L"entry"));
        EXPECT_EQ(c.valueFound, reg.ValueExists(found, L"other"));
        EXPECT_TRUE(reg.Exists(L"Kept"));
        std::vector<CRecoverRecord> records;
        CRecoverDatabase::Read(CRecoverDatabase::NewDatabasePath(), CRecoverDatabase::Format::New6Lines, records);
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ(ToUtf8(key), ToUtf8(records[0].key));
        EXPECT_EQ(c.id, records[0].category);
        // A whole key is recorded with a dash in place of the value name.
        EXPECT_EQ(ToUtf8(c.valueFound ? L"entry" : L"-"), ToUtf8(records[0].value));
        if (c.valueFound) {
            EXPECT_EQ(c.valueType, records[0].valueType);
        }
        // The recovery gets nothing but the fields of the record, so it shows that the record
        // alone is enough to bring the entry back.
        EXPECT_EQ(1, scanner.Recover(records[0].key, records[0].value, records[0].data, records[0].valueType,
                                     records[0].backupFile));
        EXPECT_TRUE(reg.ValueExists(found, L"entry"));
        DWORD type = 0;
        std::vector<BYTE> bytes;
        ASSERT_TRUE(reg.Read(found, L"entry", type, bytes));
        // The type is compared as well as the presence, since a multi-string brought back as plain
        // text would still exist under its name.
        EXPECT_EQ(c.valueType ? DWORD(c.valueType) : REG_SZ, type) << "the value comes back as it was";
    }
}
