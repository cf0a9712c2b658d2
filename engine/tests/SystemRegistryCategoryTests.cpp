// The system registry categories, run through the scanner on entries planted
// under the very keys they walk: exactly the planted invalid entries are
// reported, in every key walked and in the 32-bit view too, and each
// category's items remove a value or a whole key.
#include "foundation/backups/RecoverDatabase.h"
#include "engine/categories/registry/SystemRegistryLists.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/registry/RegistryKey.h"
#include <gtest/gtest.h>
#include <shlobj.h>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using enginetest::Append;
using enginetest::CMarkedScanner;
using enginetest::CRecordingScanner;
using enginetest::ExpectFindings;
using enginetest::Found;
using enginetest::kHKCU;
using enginetest::kHKLM;
using enginetest::KeyExists;
using enginetest::Planting;
using enginetest::SameKey;
using enginetest::WholeKey;
using enginetest::UndoStore;
using testsupport::ScratchFolder;
using testsupport::ScratchRegKey;
using testsupport::UniqueName;

namespace {


// The path comes without a closing backslash in a normal installation, so the callers put one in
// front of whatever they append.
CString WindowsFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetWindowsDirectoryW(path, MAX_PATH);
    return path;
}

CString SpecialFolder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// The tests append to these two: "Once", "OnceEx" and "Services" turn Run into RunOnce, RunOnceEx
// and RunServices, and an empty suffix leaves Run itself.
const CString kRun = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const CString kRunWow64 = L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run";

// A test's marker, what it plants, and a scratch folder in which the file
// "<marker>-here<extension>" is present and "<marker>-gone<extension>" is not.
struct MarkedFiles {
    // Members are initialised in the order of their declaration, whatever the order of this list.
    // The two paths are built from u and folder, so they must stay declared after both. Only the
    // first path is then created on disk.
    MarkedFiles(LPCWSTR prefix, LPCWSTR extension)
        : u(UniqueName(prefix)), present(folder / (u + L"-here" + extension)),
          missing(folder / (u + L"-gone" + extension))
    {
        plant.File(present);
    }
    const CString u;
    ScratchFolder folder;
    Planting plant;
    const CString present, missing;
};

} // namespace

TEST(SystemRegistryCategories, EachRunsBetweenItsProgressCodes)
{
    CRecordingScanner scanner;
    const int ids[] = {0, 1, 2, 3, 5, 9, 11, -1};
    EXPECT_EQ(1, scanner.StartSanning(ids));
    // Each category reports its id when it starts and its id plus 15 when it ends: 0 gives 0 and
    // 15, 11 gives 11 and 26. The closing -1 of the id list gives no code, and a category begins
    // only after the one before it has ended.
    std::vector<int> expected = {0, 15, 1, 16, 2, 17, 3, 18, 5, 20, 9, 24, 11, 26};
    EXPECT_EQ(expected, scanner.progress);
}

TEST(SystemRegistryCategories, StartupReportsRunValuesWithoutAPresentProgramInEveryRunKey)
{
    MarkedFiles f(L"VtrRun", L".exe");
    const CString library = f.folder / (f.u + L"-lib.dll");
    f.plant.File(library);
    std::vector<std::string> expected;
    struct Walked {
        HKEY root;
        LPCWSTR rootName;
        CString key;
    };
    std::vector<Walked> walked;
    // Four suffixes times three bases make twelve keys. The same value goes into each and each
    // adds its own expected row, so a key left out of the walk shows up as one missing row.
    for (LPCWSTR suffix : {L"", L"Once", L"OnceEx", L"Services"}) {
        walked.push_back({HKEY_LOCAL_MACHINE, kHKLM, kRun + suffix});
        walked.push_back({HKEY_CURRENT_USER, kHKCU, kRun + suffix});
        walked.push_back({HKEY_LOCAL_MACHINE, kHKLM, kRunWow64 + suffix});
    }
    for (const Walked& w : walked) {
        f.plant.Text(w.root, w.key, f.u + L"-gone", f.missing);
        expected.push_back(Found(w.rootName + w.key, f.u + L"-gone", f.missing, 0, CATEGORY_STARTUP));
    }

    // Arguments and quotes have to be stripped before the program is looked for, while the
    // reported data stays the full command text. For rundll32 the entry point after the comma goes
    // too. The missing path already ends in .exe, so the libraries that are gone are named
    // "-gone.exe.dll".
    struct Case {
        LPCWSTR name;
        bool number;      // a REG_DWORD value instead of the text
        CString text;
        bool reported;    // with the text as data; a number or empty text with none
    } cases[] = {
        {L"-number", true, L"", true},
        {L"-plain", false, f.present + L" /quiet", false},
        {L"-quoted", false, L"\"" + f.present + L"\" -x", false},
        {L"-empty", false, L"", true},
        {L"-missing", false, f.missing + L" /quiet", true},
        // A rundll32 command's program is its library, with or without quotes.
        {L"-rundll", false, L"rundll32.exe \"" + library + L"\",Entry", false},
        {L"-rundll plain", false, L"rundll32.exe " + library + L",Entry", false},
        {L"-rundll gone", false, L"rundll32.exe \"" + f.missing + L".dll\",Entry", true},
        {L"-rundll plain gone", false, L"rundll32.exe " + f.missing + L".dll,Entry", true},
        {L"-rundll full gone", false, L"\"" + WindowsFolder() + L"\\system32\\rundll32.exe\" \"" + f.missing + L".dll\",Entry", true},
        {L"-rundll token", false, L"%SystemRoot%\\System32\\rundll32.exe \"" + library + L"\",Entry", false},
        {L"-rundll token gone", false, L"%SystemRoot%\\System32\\rundll32.exe \"" + f.missing + L".dll\",Entry", true},
    };
    for (const Case& c : cases) {
        // The number's text is empty in the table, so its expected row has empty data and the
        // planted 1 does not appear in it.
        if (c.number)
            f.plant.Dword(HKEY_CURRENT_USER, kRun, f.u + c.name, 1);
        else
            f.plant.Text(HKEY_CURRENT_USER, kRun, f.u + c.name, c.text);
        if (c.reported)
            expected.push_back(Found(kHKCU + kRun, f.u + c.name, c.text, 0, CATEGORY_STARTUP));
    }
    ExpectFindings(CATEGORY_STARTUP, f.u, expected);
}

TEST(SystemRegistryCategories, SharedDllNamesThatArePresentFilesAreValidWhateverTheirCount)
{
    MarkedFiles f(L"VtrDll", L".dll");
    const CString second = f.folder / (f.u + L"-second.dll");
    f.plant.File(second);
    std::vector<std::string> expected;
    for (LPCWSTR key : {L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls",
                        L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\SharedDlls"}) {
        // Under these keys the value name is the file's path and the data is a use count. A
        // present file with count 0, or with text where a number belongs, stays valid; a missing
        // file is reported in spite of its count of 3, with empty data in the row.
        f.plant.Dword(HKEY_LOCAL_MACHINE, key, f.present, 0);
        f.plant.Text(HKEY_LOCAL_MACHINE, key, second, L"not a count");
        f.plant.Dword(HKEY_LOCAL_MACHINE, key, f.missing, 3);
        expected.push_back(Found(kHKLM + CString(key), f.missing, L"", 0, CATEGORY_SHARED_DLL));
    }
    ExpectFindings(CATEGORY_SHARED_DLL, f.u, expected);
}

TEST(SystemRegistryCategories, FontsGivenByBareNameAreLookedForInTheFontsFolder)
{
    MarkedFiles f(L"VtrFont", L".ttf");
    const CString bare = f.u + L"-bare.ttf";
    // This one goes into the real Fonts folder of Windows, because the scratch folder is not where
    // a bare font name is looked for. The marker in its name keeps it apart from installed fonts.
    f.plant.File(WindowsFolder() + L"\\Fonts\\" + bare);
    struct Case {
        LPCWSTR name;
        CString data;
        bool reported;
    } cases[] = {
        {L" Bare (TrueType)", bare, false},
        {L" Gone Bare (TrueType)", f.u + L"-gone.ttf", true},
        {L" Full (TrueType)", f.present, false},
        {L" Gone Full (TrueType)", f.missing, true},
    };
    std::vector<std::string> expected;
    const CString native = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
    const CString wow64 = L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
    for (const CString& key : {native, wow64})
        for (const Case& c : cases) {
            f.plant.Text(HKEY_LOCAL_MACHINE, key, f.u + c.name, c.data);
            // Windows can map both paths to one and the same key. The second round then only
            // writes the same values again, and each missing font must be expected once, under the
            // native path, instead of twice.
            if (c.reported && !(key == wow64 && SameKey(HKEY_LOCAL_MACHINE, wow64, native)))
                expected.push_back(Found(kHKLM + key, f.u + c.name, c.data, 0, CATEGORY_FONT));
        }
    ExpectFindings(CATEGORY_FONT, f.u, expected);

    CMarkedScanner scanner(f.u);
    const int ids[] = {CATEGORY_FONT, -1};
    ASSERT_EQ(1, scanner.StartSanning(ids));
    // The walk has to switch the path expander's font mode off when it ends. If it stayed on, the
    // later check of a bare name that exists nowhere would look in the Fonts folder and give 0
    // instead of 1.
    EXPECT_EQ(0, scanner.GetPathExpander().m_bFontMode);
    EXPECT_EQ(1, scanner.GetPathExpander().CheckFilePath(f.u + L"-gone.ttf"))
        << "outside the font scan a bare name counts as present";
}

namespace {

// A font list whose every report fails, noting whether the font mode was on.
class CFailingFontList : public CFontWormList {
public:
    using CFontWormList::CFontWormList;
    // The mode is noted before the throw, as that is the last moment at which it can be seen from
    // inside the walk.
    BYTE ReportNewWorm(const CString&, const CString&, const CString&, BYTE, BYTE) override
    {
        modeAtReport = m_pExpander->m_bFontMode;
        throw std::runtime_error("report failed");
    }
    // The start value differs from both 0 and 1, so a walk that never came to a report cannot pass
    // for one with the mode off or on.
    int modeAtReport = -1;
};

} // namespace

TEST(SystemRegistryCategories, FontModeIsOnForTheWalkAndOffAfterItFails)
{
    const CString u = UniqueName(L"VtrFont");
    Planting plant;
    // The value names a font that is not there, so the walk has something to report and runs into
    // the exception.
    plant.Text(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", u, u + L".ttf");
    CMarkedScanner scanner(u);
    CFailingFontList list(&scanner);
    // Nothing is caught here, so Scan itself has to stop the exception and still reset the mode;
    // one that got out would fail the test.
    list.Scan();
    EXPECT_EQ(1, list.modeAtReport);
    EXPECT_EQ(0, scanner.GetPathExpander().m_bFontMode);
}

TEST(SystemRegistryCategories, HelpFilesAreTheirFolderAndTheirValueName)
{
    MarkedFiles f(L"VtrHelp", L".hlp");
    const CString noBackslash = f.folder.Path().Left(f.folder.Path().GetLength() - 1);
    const CString here = f.u + L"-here.hlp", gone = f.u + L"-gone.hlp";
    std::vector<std::string> expected;
    for (LPCWSTR key : {L"Software\\Microsoft\\Windows\\Help", L"Software\\Microsoft\\Windows\\HTML Help",
                        L"Software\\Wow6432Node\\Microsoft\\Windows\\Help",
                        L"Software\\Wow6432Node\\Microsoft\\Windows\\HTML Help"}) {
        // The data is the folder and the value name is the file in it. The folder is stored
        // without its closing backslash, so the two have to be joined with one before the file is
        // looked for.
        f.plant.Text(HKEY_LOCAL_MACHINE, key, here, noBackslash);
        f.plant.Text(HKEY_LOCAL_MACHINE, key, gone, noBackslash);
        expected.push_back(Found(kHKLM + CString(key), gone, noBackslash, 0, CATEGORY_HELP_FILE));
    }
    ExpectFindings(CATEGORY_HELP_FILE, f.u, expected);
}

TEST(SystemRegistryCategories, SoundEventKeysNamingAMissingFileAreReportedWithTheirValues)
{
    MarkedFiles f(L"VtrSound", L".wav");
    const CString app = L"AppEvents\\Schemes\\Apps\\" + f.u;
    // Only the unnamed value of a .Current or .Default key counts, and only when it names a file
    // that is not there. Empty text means no sound was chosen, a key without the unnamed value is
    // left alone, and .Saved or the application key are not judged even with a missing file.
    struct Case {
        LPCWSTR key;
        CString sound;     // the unnamed value; "-": none, only a named number
        bool reported;
    } cases[] = {
        {L"\\Empty\\.Current", L"", false},
        {L"\\Here\\.Current", f.present, false},
        {L"\\GoneCurrent\\.Current", f.missing, true},
        {L"\\GoneDefault\\.Default", f.missing, true},
        {L"\\NoSound\\.current", L"-", false},
        {L"\\Other\\.Saved", f.missing, false},
        {L"", f.missing, false},   // the application key itself
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        const CString key = app + c.key;
        if (c.sound == L"-")
            f.plant.Dword(HKEY_CURRENT_USER, key, L"number", 1);
        else
            f.plant.Text(HKEY_CURRENT_USER, key, L"", c.sound);
        // One invalid key gives three rows: one for the key itself with 0 in the fourth place,
        // then two for "(Default)" with 1 there, the first with empty data and the second with the
        // missing file.
        if (c.reported)
            for (const std::string& row : {Found(kHKCU + key, L"", L"", 0, CATEGORY_SOUND_EVENTS),
                                           Found(kHKCU + key, L"(Default)", L"", 1, CATEGORY_SOUND_EVENTS),
                                           Found(kHKCU + key, L"(Default)", f.missing, 1, CATEGORY_SOUND_EVENTS)})
                expected.push_back(row);
    }
    ExpectFindings(CATEGORY_SOUND_EVENTS, f.u, expected);
}

TEST(SystemRegistryCategories, MenuOrderKeysOfFoldersInNeitherStartMenuAreReportedWhole)
{
    const CString u = UniqueName(L"VtrMenu");
    Planting plant;
    // A key is valid when its folder exists in either Start Menu, the one shared by all users or
    // the user's own, so one folder is made in each.
    plant.Folder(SpecialFolder(CSIDL_COMMON_STARTMENU) + L"\\Programs\\" + u + L"-common");
    plant.Folder(SpecialFolder(CSIDL_STARTMENU) + L"\\Programs\\" + u + L"-user");
    const CString menuOrder = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\";
    const CString programs2 = menuOrder + L"Start Menu2\\Programs\\";
    std::vector<std::string> expected;
    auto expect = [&](const std::vector<std::string>& rows) { expected.insert(expected.end(), rows.begin(), rows.end()); };

    // Valid keys are walked into: a subkey of a folder that is gone is reported.
    plant.Key(HKEY_CURRENT_USER, programs2 + u + L"-common\\Inner");
    // This folder exists and nothing lies below its key, so no row is expected for it.
    plant.Key(HKEY_CURRENT_USER, programs2 + u + L"-user");
    expect(WholeKey(kHKCU + programs2 + u + L"-common\\Inner", CATEGORY_START_MENU));

    // A key of a folder that is gone is reported with all below it, once.
    const CString gone = programs2 + u + L"-gone";
    const BYTE order[] = {1, 2, 3};
    // The value adds a row of its own to those of the key, with empty data since it is binary.
    // Deep and Deep\Deeper are listed under the key that is gone and must not be reported a second
    // time as findings of their own.
    plant.Raw(HKEY_CURRENT_USER, gone, L"Order", REG_BINARY, order, sizeof(order));
    plant.Key(HKEY_CURRENT_USER, gone + L"\\Deep\\Deeper");
    expect(WholeKey(kHKCU + gone, CATEGORY_START_MENU, {L"Deep", L"Deep\\Deeper"}));
    expected.push_back(Found(kHKCU + gone, L"Order", L"", 1, CATEGORY_START_MENU));

    // Each of the other MenuOrder keys is walked too.
    for (LPCWSTR key : {L"Start Menu\\&Programs\\", L"Start Menu\\Menu\\", L"Start Menu\\Programs\\"}) {
        // Each of the three paths ends in a backslash, which makes the marker a direct subkey. The
        // folders planted above carry a suffix, so none has the bare marker as its name and all
        // three keys are reported.
        plant.Key(HKEY_CURRENT_USER, menuOrder + key + u);
        expect(WholeKey(kHKCU + menuOrder + key + u, CATEGORY_START_MENU));
    }
    ExpectFindings(CATEGORY_START_MENU, u, expected);
}

namespace {

// A key of the machine's own, with the root name its findings carry.
struct RootedKey {
    HKEY hive;
    LPCWSTR hiveName, path;
};

// Makes the protected check callable, so the test can compare its answer for a single key with
// what the full scan reports.
class CEmptyKeyList : public CEmptyRegKeyWormList {
public:
    using CEmptyRegKeyWormList::CEmptyRegKeyWormList;
    using CEmptyRegKeyWormList::_CheckAllPossibleEmptyKeys;
};

} // namespace

TEST(SystemRegistryCategories, EmptyKeysAreThoseHoldingNoDataAnywhereBelow)
{
    const CString u = UniqueName(L"VtrEmpty");
    Planting plant;
    const BYTE two[] = {0, 0};
    // A named value counts as data even when empty. An unnamed one that is empty or two bytes long
    // is overlooked only in a key without subkeys. Subkeys are searched to any depth, except
    // VirtualStore, whose content does not count; it is made through a value and is not in the
    // keys column, so the expected rows do not name it.
    struct Case {
        LPCWSTR what;
        std::vector<CString> keys;      // made below the case's key, parents first
        std::vector<CString> values;    // "sub|name|text" text values
        bool unnamedTwoBytes;           // a REG_BINARY unnamed value of two bytes
        BYTE holdsSomething;
    } cases[] = {
        {L"nothing", {}, {}, false, 0},
        {L"an empty unnamed text", {}, {L"||"}, false, 0},
        {L"two unnamed bytes", {}, {}, true, 0},
        {L"an unnamed text", {}, {L"||a"}, false, 1},
        {L"a named empty text", {}, {L"|n|"}, false, 1},
        {L"only empty subkeys", {L"a", L"a\\b", L"c"}, {}, false, 0},
        {L"content only in VirtualStore", {}, {L"VirtualStore|v|1"}, false, 0},
        {L"a value deep below", {}, {L"a\\b\\c|v|1"}, false, 1},
        {L"two unnamed bytes beside a subkey", {L"a"}, {}, true, 1},
        {L"an empty unnamed text beside a subkey", {L"a"}, {L"||"}, false, 1},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        const CString key = L"SOFTWARE\\" + u + L" " + c.what;
        plant.Key(HKEY_CURRENT_USER, key);
        for (const CString& sub : c.keys)
            plant.Key(HKEY_CURRENT_USER, key + L"\\" + sub);
        for (const CString& v : c.values) {
            // Splits at the two bars. In "a\b\c|v|1" they stand at 5 and 7, which gives the subkey
            // "a\b\c", the name "v" and the text "1". In "||" they stand at 0 and 1, so all three
            // parts are empty and the unnamed value goes into the case's key itself.
            const int first = v.Find(L'|'), second = v.Find(L'|', first + 1);
            const CString sub = v.Left(first);
            plant.Text(HKEY_CURRENT_USER, sub.IsEmpty() ? key : key + L"\\" + sub,
                       v.Mid(first + 1, second - first - 1), v.Mid(second + 1));
        }
        if (c.unnamedTwoBytes)
            plant.Raw(HKEY_CURRENT_USER, key, L"", REG_BINARY, two, sizeof(two));
        // Reported whole: an empty unnamed value gives the same "(Default)" row as none.
        if (!c.holdsSomething)
            for (const std::string& row : WholeKey(kHKCU + key, CATEGORY_EMPTY_KEY, c.keys))
                expected.push_back(row);
    }
    CMarkedScanner scanner(u);
    {
        CEmptyKeyList list(&scanner);
        for (const Case& c : cases) {
            HKEY key = nullptr;
            ASSERT_EQ(ERROR_SUCCESS,
                      RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\" + u + L" " + c.what, 0, KEY_READ, &key));
            EXPECT_EQ(c.holdsSomething, list._CheckAllPossibleEmptyKeys(key)) << ToUtf8(c.what);
            // A stopped check has not seen everything below the key, so it must answer 1, "holds
            // something", even for an empty key. Otherwise stopping a scan could offer a key whose
            // data was not reached yet. The flag is reset afterwards for the next case.
            scanner.SetStopFlag(1);
            EXPECT_EQ(1, list._CheckAllPossibleEmptyKeys(key)) << ToUtf8(c.what) << ", stopped";
            scanner.SetStopFlag(0);
            RegCloseKey(key);
        }
    }
    ExpectFindings(CATEGORY_EMPTY_KEY, u, expected);
}

TEST(SystemRegistryCategories, ARegistryLinkIsNeverEmpty)
{
    const CString u = UniqueName(L"VtrLink");
    Planting plant;
    const CString target = L"SOFTWARE\\" + u + L" target";
    plant.Key(HKEY_CURRENT_USER, target);
    const CString targetNtPath = L"\\Registry\\User\\" + testsupport::ProcessUserSid() + L"\\" + target;
    plant.Link(HKEY_CURRENT_USER, L"SOFTWARE\\" + u + L" link", targetNtPath);
    plant.Key(HKEY_CURRENT_USER, L"SOFTWARE\\" + u + L" holding a link");
    plant.Link(HKEY_CURRENT_USER, L"SOFTWARE\\" + u + L" holding a link\\inner", targetNtPath);
    ASSERT_TRUE(KeyExists(HKEY_CURRENT_USER, L"SOFTWARE\\" + u + L" link")) << "the link leads to its target";
    // Three keys carry the marker below SOFTWARE, but only the target may be reported. The link
    // leads to an empty key and still counts as content, both for itself and for the key that
    // holds it.
    ExpectFindings(CATEGORY_EMPTY_KEY, u, WholeKey(kHKCU + target, CATEGORY_EMPTY_KEY));
}

// The root of a hive and the keys Windows keeps are never offered, even
// empty (after a clean the user's classes key may hold nothing), nor removed.
TEST(SystemRegistryCategories, TheKeysWindowsKeepsAreNeverEmptyKeys)
{
    Planting plant;
    const RootedKey kept[] = {
        {HKEY_CURRENT_USER, kHKCU, L"Software\\Classes"},
        {HKEY_CURRENT_USER, kHKCU, L"Software\\Policies"},
        {HKEY_CURRENT_USER, kHKCU, L"Software\\Wow6432Node"},
        {HKEY_LOCAL_MACHINE, kHKLM, L"SOFTWARE\\Policies"},
        {HKEY_LOCAL_MACHINE, kHKLM, L"SOFTWARE\\Clients"},
        {HKEY_LOCAL_MACHINE, kHKLM, L"SOFTWARE\\RegisteredApplications"},
        {HKEY_LOCAL_MACHINE, kHKLM, L"SOFTWARE\\Wow6432Node\\Policies"},
    };
    std::vector<CString> emptyHere;
    for (const RootedKey& k : kept) {
        // Made where this prefix has none; one that holds something is no case.
        if (!KeyExists(k.hive, k.path))
            plant.Key(k.hive, k.path);
        const RegistryKey key = OpenRegistryKey(k.hive, k.path, KEY_READ);
        // Both counts start at 1, so that they read as "not empty" until the query has really
        // filled them in.
        DWORD subKeys = 1, values = 1;
        if (key && RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr,
                             nullptr, nullptr, nullptr) == ERROR_SUCCESS && subKeys == 0 && values == 0)
            emptyHere.push_back(CString(k.hiveName) + k.path);
    }
    // On a machine where every one of these keys holds something, the loop below would check
    // nothing and pass; the test fails here instead.
    ASSERT_FALSE(emptyHere.empty());

    CRecordingScanner scanner;
    const int ids[] = {CATEGORY_EMPTY_KEY, -1};
    ASSERT_EQ(1, scanner.StartSanning(ids));
    for (const CString& key : emptyHere) {
        const std::string row = Found(key, L"", L"", 0, CATEGORY_EMPTY_KEY);
        // Registry paths are the same in any case, so a finding spelled "Software" for "SOFTWARE"
        // has to be caught as well.
        EXPECT_EQ(scanner.found.end(), std::find_if(scanner.found.begin(), scanner.found.end(), [&](const std::string& f) {
                      return _stricmp(f.c_str(), row.c_str()) == 0;
                  })) << row;
        EXPECT_TRUE(IsKeyWindowsKeeps(key)) << ToUtf8(key);
        // The item is built directly, past the scan, to show that the removal refuses on its own:
        // Quarantine returns 0 even when such a key reaches it by another way.
        CEmptyRegKeyWorm item(key, L"", L"", 0, 0);
        EXPECT_EQ(0, item.Quarantine()) << ToUtf8(key);
    }
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, L"Software\\Classes"));

    // The answer depends on the path text alone, so the user with the made-up SID need not exist.
    // That user's keys are judged like those under HKEY_CURRENT_USER, and neither case nor a
    // closing backslash matters. A kept key does not protect what lies below it: Software\Classes
    // is kept, Software\Classes\VtrSomeApp is not.
    const struct {
        LPCWSTR key;
        bool kept;
    } table[] = {
        {L"HKEY_USERS\\S-1-5-21-0-0-0-1000\\Software\\Classes", true},
        {L"HKEY_USERS\\S-1-5-21-0-0-0-1000", true},
        {L"HKEY_CURRENT_USER\\SOFTWARE\\CLASSES\\", true},
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Microsoft\\Windows NT", true},
        {L"HKEY_CURRENT_USER\\Software", true},
        {L"HKEY_CURRENT_USER\\Software\\VtrSomeApp", false},
        {L"HKEY_CURRENT_USER\\Software\\Classes\\VtrSomeApp", false},
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\VtrSomeApp", false},
        {L"HKEY_USERS\\S-1-5-21-0-0-0-1000\\Software\\VtrSomeApp", false},
    };
    for (const auto& c : table)
        EXPECT_EQ(c.kept, IsKeyWindowsKeeps(c.key)) << ToUtf8(c.key);
}

TEST(SystemRegistryCategories, EmptyKeysAreDirectSubkeysOfEachParent)
{
    const CString u = UniqueName(L"VtrParent");
    Planting plant;
    using Parent = RootedKey;
    const Parent parents[] = {
        {HKEY_CURRENT_USER, kHKCU, L"SOFTWARE"},
        {HKEY_LOCAL_MACHINE, kHKLM, L"SOFTWARE"},
        {HKEY_LOCAL_MACHINE, kHKLM, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\Folders"},
        {HKEY_LOCAL_MACHINE, kHKLM, L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths"},
        {HKEY_LOCAL_MACHINE, kHKLM, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"},
        {HKEY_CURRENT_USER, kHKCU, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts"},
        {HKEY_LOCAL_MACHINE, kHKLM, L"SOFTWARE\\Microsoft"},
        {HKEY_CURRENT_USER, kHKCU, L"SOFTWARE\\Wow6432Node"},
        {HKEY_LOCAL_MACHINE, kHKLM, L"SOFTWARE\\Wow6432Node"},
        {HKEY_LOCAL_MACHINE, kHKLM, L"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths"},
        {HKEY_LOCAL_MACHINE, kHKLM, L"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall"},
        {HKEY_LOCAL_MACHINE, kHKLM, L"SOFTWARE\\Wow6432Node\\Microsoft"},
    };
    std::vector<std::string> expected;
    std::vector<const Parent*> walked;
    for (const Parent& p : parents) {
        const CString empty = CString(p.path) + L"\\" + u + L"-empty";
        // A key that holds something beside it, so that a parent made here is not empty itself.
        plant.Text(p.hive, CString(p.path) + L"\\" + u + L"-full", L"v", L"1");
        // Below makes the key non-trivial: it is empty with an empty subkey, and must come as one
        // finding that lists Below, not as two.
        plant.Key(p.hive, empty + L"\\Below");
        // Two paths of the table can lead to the same key, since Windows shares some keys between
        // the native and the 32-bit view. The planted key is then found under the earlier path
        // only, so no second set of rows is expected.
        const bool linked = std::any_of(walked.begin(), walked.end(), [&](const Parent* earlier) {
            return earlier->hive == p.hive && SameKey(p.hive, p.path, earlier->path);
        });
        // Added after the search, so that a parent is not compared with itself and taken for a
        // repeat. The pointers stay valid because the array they point into does not change.
        walked.push_back(&p);
        if (!linked)
            Append(expected, WholeKey(p.hiveName + empty, CATEGORY_EMPTY_KEY, {L"Below"}));
    }
    ExpectFindings(CATEGORY_EMPTY_KEY, u, expected);
}

TEST(SystemRegistryCategories, ItemsRemoveTheirValueOrTheirWholeKey)
{
    struct Case {
        LPCWSTR category;
        int id;
        bool wholeKey;
    } cases[] = {
        {L"Startup Program", CATEGORY_STARTUP, false},   {L"Start Menu Item", CATEGORY_START_MENU, true},
        {L"Shared DLL", CATEGORY_SHARED_DLL, false},     {L"Font", CATEGORY_FONT, false},
        {L"Sound & App Events", CATEGORY_SOUND_EVENTS, true}, {L"Help File", CATEGORY_HELP_FILE, false},
        {L"Empty Registry Key", CATEGORY_EMPTY_KEY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.category));
        // Each case gets a store and a scratch key of its own, so the count of exactly one record
        // below is not disturbed by the case before.
        UndoStore store;
        ScratchRegKey reg;
        // Found holds the entry, a second value and a subkey, which tells the two kinds of removal
        // apart: removing a value leaves "other" in place, removing the key takes all of it. Kept
        // lies beside it and must survive both.
        reg.SetString(L"Found", L"entry", L"C:\\missing\\entry.exe");
        reg.SetString(L"Found", L"other", L"C:\\missing\\other.exe");
        reg.SetString(L"Found\\Below", L"", L"x");
        reg.SetString(L"Kept", L"", L"x");
        const CString key = kHKCU + reg.Sub(L"Found");
        CRecordingScanner scanner;
        scanner.m_strBackupDBFile = store.IndexFile();
        if (c.wholeKey)
            ASSERT_EQ(1, scanner.Quarantine(key, L"", L"", 0, c.category, 0));
        else
            ASSERT_EQ(1, scanner.Quarantine(key, L"entry", L"C:\\missing\\entry.exe", 0, c.category, 0));
        // For a Font, which removes a value, the key and "other" are still there. For a Start Menu
        // Item both are gone. The entry itself is gone either way.
        EXPECT_EQ(!c.wholeKey, reg.Exists(L"Found"));
        EXPECT_FALSE(reg.ValueExists(L"Found", L"entry"));
        EXPECT_EQ(!c.wholeKey, reg.ValueExists(L"Found", L"other"));
        EXPECT_TRUE(reg.Exists(L"Kept"));
        std::vector<CRecoverRecord> records;
        CRecoverDatabase::Read(CRecoverDatabase::NewDatabasePath(), CRecoverDatabase::Format::New6Lines, records);
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ(ToUtf8(key), ToUtf8(records[0].key));
        EXPECT_EQ(c.id, records[0].category);
        // A record for a whole key has "-" in place of a value name, which tells it apart from the
        // record of a single value.
        EXPECT_EQ(ToUtf8(c.wholeKey ? L"-" : L"entry"), ToUtf8(records[0].value));
    }
}
