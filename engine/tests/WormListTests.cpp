// The category list base: what a list reports and drops, removal of a held
// entry, a stopped or missing scanner, and the user tables it refreshes.
#include "engine/scan/CategoryWormList.h"
#include "engine/pathexpander/PathExpander.h"
#include "engine/scan/SystemScanner.h"
#include "engine/tests/EngineTestSupport.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using enginetest::CTestFontWorm;
using testsupport::ProgramFolder;
using testsupport::UniqueName;

namespace {

// A concrete list over the shared base with an empty Scan, so a list holds only what a test hands
// it through ReportNewWorm or AddNewWormToIgnoreList. The base constructors are inherited, which
// also lets a test pass a null scanner.
class CFontList : public TCategoryWormList<CFontList, CTestFontWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override {}
};

// Stands in for the user interface: it keeps each reported entry with the count it was given and
// discards the other notifications.
class CCountingScanner : public CSystemScanner {
public:
    void OnFoundEntry(const CString& key, const CString& value, const CString&, BYTE, int, int, const CString&,
                      BYTE, int count) override
    {
        found.push_back(ToUtf8(key + L"\\" + value) + " #" + std::to_string(count));
    }
    void OnIgnoreEntry(const CString&, const CString&, const CString&, BYTE, int, int, const CString&, BYTE,
                       int) override
    {
    }
    void OnRecoverEntry(const CString&, const CString&, const CString&, int, int, const CString&) override {}
    void OnScanProgress(int) override {}
    std::vector<std::string> found;
};

// IgnoreKeys.ini in the program folder with the given text while the object
// lives; a scanner reads it when it is constructed.
class IgnoreKeysFile {
public:
    explicit IgnoreKeysFile(const char* text) : m_path(ProgramFolder() + L"IgnoreKeys.ini")
    {
        // The length comes from strlen, so the terminating NUL stays out of the file and cannot
        // become part of its last line.
        testsupport::WriteFileBytes(m_path, std::vector<BYTE>(text, text + strlen(text)));
    }
    ~IgnoreKeysFile() { DeleteFileW(m_path); }
    // A copy's destructor would delete the file while the first object still needs it.
    IgnoreKeysFile(const IgnoreKeysFile&) = delete;
    IgnoreKeysFile& operator=(const IgnoreKeysFile&) = delete;

private:
    CString m_path;
};

constexpr LPCWSTR kKey = L"HKEY_CURRENT_USER\\Software\\Vtr";

} // namespace

TEST(WormList, DropsEntriesCoveredByAnIgnoreLineOrHeldAndTakesBackTheirCount)
{
    // Declared before the scanner, which would otherwise be constructed without these lines. The
    // two lines end differently, CRLF and LF, and the second differs in case from kKey, yet it
    // must still match "...\Software\Vtr\skip".
    IgnoreKeysFile lines("unrelated\r\nSOFTWARE\\VTR\\Skip\n");
    CCountingScanner scanner;
    CFontList list(&scanner);
    list.ResetWormCount();
    struct Case {
        LPCWSTR value, data;
        BYTE reported;
        int count;
    } cases[] = {
        {L"keep", L"", 1, 1},
        {L"KEEP", L"", 0, 1},        // held already, in other case
        {L"skip", L"x", 0, 1},       // covered by the second line
        {L"skipper", L"", 0, 1},     // a line matches anywhere in the text
        {L"other", L"", 1, 2},
    };
    // The cases build on each other: "KEEP" is dropped only because "keep" was accepted just
    // before it. The count therefore runs 1, 1, 1, 1, 2, and "other" is shown as #2, not #5.
    for (const Case& c : cases) {
        EXPECT_EQ(c.reported, list.ReportNewWorm(kKey, c.value, c.data, 0, 0)) << ToUtf8(c.value);
        EXPECT_EQ(c.count, list.GetWormCount()) << ToUtf8(c.value);
    }
    std::vector<std::string> expected = {ToUtf8(CString(kKey) + L"\\keep #1"),
                                         ToUtf8(CString(kKey) + L"\\other #2")};
    EXPECT_EQ(expected, scanner.found);
    // Adding directly to the list obeys the ignore lines too, and a refused entry must not mark
    // the list as changed.
    EXPECT_EQ(0, list.AddNewWormToIgnoreList(kKey, L"skip", L"", 0, 0)) << "covered by a line";
    EXPECT_EQ(0, list.IsChanged());
}

TEST(WormList, AnEntryIsHeldAlreadyExactlyWhenCompareNoCaseFindsItEqual)
{
    CCountingScanner scanner;
    CFontList list(&scanner);
    const LPCWSTR held[] = {L"Name", L"\u00c9t\u00e9", L"k1", L"x.dll,0"};
    for (LPCWSTR value : held)
        ASSERT_EQ(1, list.ReportNewWorm(kKey, value, L"Data", 0, 0)) << ToUtf8(value);
    // Works out the expected answer with CompareNoCase itself instead of a fixed table, so the
    // test holds whichever way the platform folds letters such as the Kelvin sign.
    auto equalToAHeld = [&](LPCWSTR value) {
        for (LPCWSTR other : held)
            if (CString(value).CompareNoCase(other) == 0)
                return BYTE(1);
        return BYTE(0);
    };
    // Other case, other letters of the same length, other digits and marks,
    // letters outside ASCII (the Kelvin sign folds to k in some tables).
    for (LPCWSTR value : {L"NAME", L"nAmE", L"Nama", L"Names", L"\u00e9T\u00c9", L"ETE", L"K1", L"\u212a1",
                          L"k2", L"X.DLL,0", L"x.dll;0"}) {
        // The entries are held with "Data" and offered with "data", so the data has to be compared
        // without case as well.
        const BYTE reported = list.ReportNewWorm(kKey, value, L"data", 0, 0);
        EXPECT_EQ(equalToAHeld(value) ? 0 : 1, reported) << ToUtf8(value);
        // An accepted value is taken out again; otherwise later values would also be compared with
        // it and not just with the four in held, which is all equalToAHeld knows of.
        if (reported)
            list.RemoveWorm(kKey, value, L"data", 0, 0);
    }
    // Removal finds its entry by the same rule: "NAME" with "DATA" takes out the held "Name" with
    // "Data".
    ASSERT_EQ(1, list.RemoveWorm(kKey, L"NAME", L"DATA", 0, 0));
    EXPECT_EQ(1, list.ReportNewWorm(kKey, L"name", L"data", 0, 0)) << "no longer held once removed";
    EXPECT_EQ(0, list.ReportNewWorm(kKey, L"name", L"DATA", 0, 0)) << "held again";
}

// Wine links many Wow6432Node keys to their native twins, and Windows has
// links too: an entry met again through a link is the entry reported before.
TEST(WormList, AnEntryReachedAgainThroughARegistryLinkIsHeldAlready)
{
    const CString u = UniqueName(L"VtrReached");
    enginetest::Planting plant;
    const CString target = L"Software\\" + u + L" target", link = L"Software\\" + u + L" link";
    plant.Text(HKEY_CURRENT_USER, target, L"v", L"d");
    plant.Link(HKEY_CURRENT_USER, link, L"\\Registry\\User\\" + testsupport::ProcessUserSid() + L"\\" + target);
    CCountingScanner scanner;
    CFontList list(&scanner);
    list.ResetWormCount();
    const CString hkcu = L"HKEY_CURRENT_USER\\";
    struct Case {
        CString key;
        LPCWSTR value, data;
        BYTE reported;
    } cases[] = {
        {hkcu + target, L"v", L"d", 1},
        {hkcu + link, L"V", L"d", 0},      // the same value through the link
        {hkcu + link, L"w", L"d", 1},      // another value of the key
        {hkcu + link, L"v", L"other", 1},  // another text
        {hkcu + target + L"\\missing", L"v", L"d", 1},
    };
    // Order matters: the entry is first reported under the target's own name, and only then
    // offered through the link. The last case names a key that does not exist, which must still be
    // accepted.
    for (const Case& c : cases)
        EXPECT_EQ(c.reported, list.ReportNewWorm(c.key, c.value, c.data, 0, 0)) << ToUtf8(c.key + L"\\" + c.value);
    // Five entries were offered and one was dropped, which leaves 4.
    EXPECT_EQ(4, list.GetWormCount()) << "a dropped entry takes back its count";
    // Removed under the target's name and then offered under the link's: the removal has to free
    // the entry for both spellings of the key.
    ASSERT_EQ(1, list.RemoveWorm(hkcu + target, L"v", L"d", 0, 0));
    EXPECT_EQ(1, list.ReportNewWorm(hkcu + link, L"v", L"d", 0, 0)) << "no longer held once removed";
}

TEST(WormList, RemovesOnlyTheEntryWithBothFlagsEqual)
{
    CCountingScanner scanner;
    CFontList list(&scanner);
    // While loading is on, an added entry does not set the changed flag. The removals below need
    // that flag to start at 0.
    list.SetLoading(1);
    ASSERT_EQ(1, list.AddNewWormToIgnoreList(kKey, L"v", L"d", 1, 0));
    list.SetLoading(0);
    ASSERT_EQ(0, list.IsChanged()) << "loading is no change";
    struct Case {
        BYTE flag1, flag2, removed;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 1}, {1, 0, 0}};
    // The only entry has flags 1 and 0. The three wrong pairs come first and must leave it alone,
    // the fourth case removes it, and the fifth repeats the right pair to show that nothing is
    // left to remove.
    for (const Case& c : cases) {
        // Read before the removal because the flag stays set once an entry has gone: the fifth
        // case removes nothing, yet the list still counts as changed.
        BYTE wasChanged = list.IsChanged();
        EXPECT_EQ(c.removed, list.RemoveWorm(L"hkey_current_user\\software\\VTR", L"V", L"D", c.flag1, c.flag2))
            << "flags " << int(c.flag1) << int(c.flag2);
        EXPECT_EQ(c.removed || wasChanged, list.IsChanged() != 0) << "flags " << int(c.flag1) << int(c.flag2);
    }
    EXPECT_EQ(0, list.GetSize());
}

TEST(WormList, AStoppedOrMissingScannerReportsNothing)
{
    CCountingScanner scanner;
    scanner.SetStopFlag(1);
    // Cleared by hand after the scanner was stopped, so the 1 expected below can only come from
    // constructing the list.
    scanner.GetPathExpander().m_bStopFlag = 0;
    CFontList stopped(&scanner);
    EXPECT_EQ(1, scanner.GetPathExpander().m_bStopFlag) << "the expander takes the scanner's stop flag";
    // A list without a scanner has to behave as a stopped one, refusing entries without using the
    // null pointer.
    CFontList orphan(nullptr);
    for (CFontList* list : {&stopped, &orphan}) {
        EXPECT_EQ(1, list->IsScanStopped());
        EXPECT_EQ(0, list->ReportNewWorm(kKey, L"v", L"", 0, 0));
        EXPECT_EQ(0, list->GetSize());
    }
    EXPECT_TRUE(scanner.found.empty());
}

TEST(WormList, RefreshesTheSidListFromTheProfileList)
{
    // The list starts with .DEFAULT, followed by the ProfileList subkeys in the order the registry
    // enumerates them. The comparison below is not sorted, so that order counts.
    std::vector<std::string> expected = {".DEFAULT"};
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList", 0,
                      KEY_READ, &key) == ERROR_SUCCESS) {
        wchar_t name[256];
        // RegEnumKeyExW overwrites size with the length of the name it returned, so size is set
        // back to 256 before each call. A key name has at most 255 characters, so the buffer also
        // has room for the NUL.
        for (DWORD i = 0, size = 256; RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) ==
                                      ERROR_SUCCESS;
             ++i, size = 256)
            expected.push_back(ToUtf8(name));
        RegCloseKey(key);
    }
    CCountingScanner scanner;
    // Put in before the list is constructed: it must be gone afterwards, which shows that the
    // array is rebuilt and not merely added to.
    scanner.GetSIDArray().Add(L"stale");
    CFontList list(&scanner);
    std::vector<std::string> sids;
    for (INT_PTR i = 0; i < scanner.GetSIDArray().GetSize(); ++i)
        sids.push_back(ToUtf8(scanner.GetSIDArray()[i]));
    EXPECT_EQ(expected, sids);
    // Starts at 1 because .DEFAULT does not come from the profile list; each SID after it must
    // have an entry in the profile map.
    for (size_t i = 1; i < sids.size(); ++i) {
        CString folder;
        EXPECT_TRUE(scanner.GetProfileMap().Lookup(scanner.GetSIDArray()[i], folder)) << sids[i];
    }
}
