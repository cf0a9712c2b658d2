// The scan driver and the category list base: progress codes, unknown ids,
// stopping, the found-entry decisions, category names and the ignore lists.
#include "engine/scan/CategoryWormList.h"
#include "engine/ignore/IgnoreListManager.h"
#include "engine/scan/SystemScanner.h"
#include "engine/scan/WormListFactory.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/logs/Log.h"
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

using enginetest::CTestFontWorm;
using enginetest::EngineLog;
using enginetest::CRecordingScanner;
using enginetest::IgnoreDataFolder;
using enginetest::Row;
using testsupport::BlockedFile;
using testsupport::ProgramFolder;

namespace {

// The pointers are borrowed, not copied, so the strings must outlive every scan that walks
// s_entries. Literals do, and so does a CString that stays unchanged until the test ends.
struct Entry {
    LPCWSTR key, value, data;
    BYTE flag1;
};

// A font list whose walk reports the entries of s_entries, and sets the stop
// flag during its s_stopAtScan-th walk (counted from 1).
class CScriptedList : public TCategoryWormList<CScriptedList, CTestFontWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    // The stop flag does not cut this walk short: the entries are still reported after it is set,
    // so a test sees how the scanner ends a category that was stopped halfway.
    void Scan() override
    {
        // The count goes up before it is compared, so s_stopAtScan = 3 acts in the third walk. The
        // start value -1 is never met, because the counter starts at 0 and only grows.
        if (++s_scans == s_stopAtScan)
            m_pScanner->SetStopFlag(1);
        // The last argument but one is the scanner's current setting, so the administrator field
        // of a reported row is 1 after SetShowAdminIgnoreDb(1) and 0 without it.
        for (const Entry& e : s_entries)
            ReportNewWorm(e.key, e.value, e.data, e.flag1, m_pScanner->GetShowAdminIgnoreDb());
    }
    // Static, because the maker function creates the list objects and a test has none to
    // configure. All lists of all ids share this script and the counter.
    static inline std::vector<Entry> s_entries;
    static inline int s_scans = 0;
    static inline int s_stopAtScan = -1;
};

// The scripted list registered for the ids, and no list for the ids without,
// while the object lives.
class ScriptedLists {
public:
    // Keeps the maker that RegisterWormList hands back for each id, then resets the script. A test
    // must therefore fill s_entries and s_stopAtScan after building this object, or its settings
    // are wiped.
    explicit ScriptedLists(std::initializer_list<int> ids, std::initializer_list<int> without = {})
    {
        for (int id : ids)
            m_old.push_back({id, RegisterWormList(id, MakeWormList<CScriptedList>)});
        // A null maker leaves the id a real category but with no list to create, which is a
        // different case from an id that is no category.
        for (int id : without)
            m_old.push_back({id, RegisterWormList(id, nullptr)});
        CScriptedList::s_entries.clear();
        CScriptedList::s_scans = 0;
        CScriptedList::s_stopAtScan = -1;
    }
    // Puts the makers back in the order they were saved. An id may be named only once: for a
    // repeated id the second saved maker would be the scripted one, and it would be restored last.
    ~ScriptedLists()
    {
        for (auto& [id, maker] : m_old)
            RegisterWormList(id, maker);
    }

private:
    std::vector<std::pair<int, WormListMaker>> m_old;
};

// Each number is followed by a blank, the last one too: {0, 15} gives "0 15 " and an empty list
// gives "". Expected texts written by hand need that trailing blank.
std::string Codes(const std::vector<int>& codes)
{
    std::string text;
    for (int code : codes)
        text += std::to_string(code) + " ";
    return text;
}

constexpr LPCWSTR kKey = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.vtr";

// The entries stored in the font category's ignore file.
std::vector<std::string> StoredFontEntries()
{
    // Reads the file through a manager of its own, so the result shows what was written and not
    // what a scanner holds in memory.
    CIgnoreListManager manager(CATEGORY_FONT);
    manager.Load();
    std::vector<std::string> rows;
    POSITION pos = manager.GetStartPosition();
    // GetNextAssoc moves pos to the following entry and leaves it null after the last one, which
    // ends the loop.
    while (pos) {
        WORD key = 0;
        CObject* object = nullptr;
        manager.GetNextAssoc(pos, key, object);
        auto* e = static_cast<CIgnoreEntry*>(object);
        // The -1 stands where a scan's row has its running count, so these rows compare equal to
        // expected rows built with -1.
        rows.push_back(Row(e->GetKey(), e->GetValue(), e->GetData(), e->GetChildFlag(), CATEGORY_FONT,
                           e->GetAdminFlag(), -1));
    }
    // The rows are strings of their own by now, so nothing returned refers to the entries given up
    // here.
    manager.DeleteEntries();
    return rows;
}

} // namespace

TEST(SystemScanner, SendsTheStartAndEndCodeOfEachCategory)
{
    ScriptedLists lists({0, 1, 3}, {5});
    // Fifteen ids with no -1 among them: the scanner must stop by itself after the fifteenth. Had
    // it read the sixteenth, the codes 1 and 16 would follow.
    std::vector<int> fifteenZeros(15, 0);
    fifteenZeros.push_back(1);   // never read
    std::vector<int> thirtyCodes;
    for (int i = 0; i < 15; ++i)
        thirtyCodes.insert(thirtyCodes.end(), {0, 15});
    // The end code is the id plus 15, so category 3 sends 3 and 18. The result drops to 0 when one
    // id gets no list, yet that id still sends both codes and the ids after it still run: {0, 22,
    // 1} ends with 1 and 16.
    struct Case {
        std::vector<int> ids, codes;
        BYTE result;
    } cases[] = {
        {{-1, 0}, {}, 1},
        {{0, 3, -1}, {0, 15, 3, 18}, 1},
        {{0, 22, 1, -1}, {0, 15, 22, 37, 1, 16}, 0},
        {{5, 1, -1}, {5, 20, 1, 16}, 0},   // a category without a list class
        {fifteenZeros, thirtyCodes, 1},
    };
    // A new scanner for each case, so progress holds the codes of that case alone.
    for (const Case& c : cases) {
        CRecordingScanner scanner;
        BYTE result = scanner.StartSanning(c.ids.data());
        EXPECT_EQ(Codes(c.codes), Codes(scanner.progress)) << "ids " << Codes(c.ids);
        EXPECT_EQ(c.result, result) << "ids " << Codes(c.ids);
    }
    CRecordingScanner scanner;
    // A null pointer counts as an empty list, not as a failure: the answer is 1 and no code is
    // sent.
    EXPECT_EQ(1, scanner.StartSanning(nullptr));
    EXPECT_EQ("", Codes(scanner.progress)) << "no ids";
}

TEST(SystemScanner, UnloadsTheHivesItsListsLoaded)
{
    // The key's contents become the hive file. The folder is declared outside the inner block, so
    // it is still there when the hive is unloaded.
    testsupport::ScratchRegKey source;
    source.SetString(L"", L"probe", L"1");
    testsupport::ScratchFolder folder;
    CString hive = folder / L"NTUSER.DAT";
    constexpr LPCWSTR kName = L"VeltrixScannerTestHive";
    {
        CRegistry registry;
        // Windows asks for the backup privilege to save a key, and for both the backup and the
        // restore privilege to load a hive.
        registry.SetPrivilege(L"SeBackupPrivilege", TRUE);
        registry.SetPrivilege(L"SeRestorePrivilege", TRUE);
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(source.Root(), source.Path(), 0, KEY_READ, &key));
        // RegSaveKeyW refuses a file that already exists, hence the new folder. The key is closed
        // before the result is checked, so a failed check leaves no open handle.
        LONG saved = RegSaveKeyW(key, hive, nullptr);
        RegCloseKey(key);
        ASSERT_EQ(ERROR_SUCCESS, saved);
        ASSERT_TRUE(registry.LoadKey(HKEY_USERS, kName, hive));
        // Declared after registry and so destroyed before it, at the end of this block. The
        // unloading is expected from that destruction, as no scan is run.
        CRecordingScanner scanner;
        scanner.NoteLoadedHive(kName);
    }
    HKEY key = nullptr;
    LONG opened = RegOpenKeyExW(HKEY_USERS, kName, 0, KEY_READ, &key);
    // The hive is still there, so the test takes it out itself; otherwise the name would stay in
    // use and the file locked. The key is closed first because a hive with an open key does not
    // unload. The check below still fails, since opened keeps the first answer.
    if (opened == ERROR_SUCCESS) {
        RegCloseKey(key);
        RegUnLoadKeyW(HKEY_USERS, kName);
    }
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, opened);
}

TEST(SystemScanner, LogsAnUnknownCategoryId)
{
    CString folder = ProgramFolder() + L"Log";
    // Starts from an empty folder, so the text found below was written during this test.
    testsupport::RemoveTree(folder);
    ASSERT_TRUE(CreateDirectoryW(folder, nullptr));
    CRecordingScanner scanner;
    // 22 belongs to no category, and -1 ends the list.
    int ids[] = {22, -1};
    scanner.StartSanning(ids);
    engine::AddLogEntry(nullptr, nullptr, nullptr);   // closes, so the folder can go
    std::string text = testsupport::ReadFileText(folder + L"\\VeltrixLog.Log");
    EXPECT_NE(std::string::npos, text.find("Unknow type of WormList: 22\r\n")) << text;
    testsupport::RemoveTree(folder);
}

TEST(SystemScanner, StopEndsTheScanAfterTheRunningCategory)
{
    ScriptedLists lists({0, 1, 3});
    // Set after lists is built, as its constructor puts -1 back. The third walk belongs to
    // category 3.
    CScriptedList::s_stopAtScan = 3;
    CRecordingScanner scanner;
    int ids[] = {0, 1, 3, 0, 1, -1};
    EXPECT_EQ(1, scanner.StartSanning(ids));
    // Category 3 still sends its end code 18 although the flag was set during its walk. The fourth
    // and fifth ids are not begun, so no second 0 or 1 appears.
    EXPECT_EQ("0 15 1 16 3 18 ", Codes(scanner.progress));
    // The end of the scan does not clear the flag, and a stopped scan still answers 1.
    EXPECT_EQ(1, scanner.GetStopFlag());
}

TEST(SystemScanner, ReportsEachEntryOnceWithTheCategoryCount)
{
    ScriptedLists lists({CATEGORY_FONT});
    // The second entry differs from the first in case and in flag1, and is still taken as the same
    // finding: key, value and data decide, without regard to case.
    CScriptedList::s_entries = {
        {kKey, L"a", L"C:\\x.exe", 0},
        {L"hkey_local_machine\\software\\classes\\.VTR", L"A", L"c:\\X.EXE", 1},   // the first in other case
        {kKey, L"b", L"", 1},
    };
    CRecordingScanner scanner;
    scanner.SetShowAdminIgnoreDb(1);
    int ids[] = {CATEGORY_FONT, CATEGORY_FONT, -1};
    EXPECT_EQ(1, scanner.StartSanning(ids));
    std::string first = Row(kKey, L"a", L"C:\\x.exe", 0, CATEGORY_FONT, 1, 1);
    // The count is 2 and not 3, because the dropped duplicate does not use up a number.
    std::string second = Row(kKey, L"b", L"", 1, CATEGORY_FONT, 1, 2);
    // The second run starts afresh: its count from 0, nothing of the first run held.
    std::vector<std::string> expected = {first, second, first, second};
    EXPECT_EQ(expected, scanner.found);
}

TEST(SystemScanner, CategoryIdsComeFromTheExactDisplayName)
{
    // Case and a trailing blank both matter. A name that is not found gives -1, the value that
    // also ends a list of ids.
    struct Case {
        LPCWSTR name;
        int id;
    } cases[] = {{L"Font", 3}, {L"font", -1}, {L"Font ", -1}, {L"Clipboard", 18}, {L"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.id, CSystemScanner::_GetCategoryId(c.name)) << ToUtf8(c.name);
}

TEST(SystemScanner, ShowAdminIgnoreDbIsOneForANonZeroValue)
{
    // The value 7 gives 1, so the flag is made from "not zero" and is not the number itself. A
    // value that is not there reads as 0.
    struct Case {
        bool present;
        DWORD value;
        BYTE flag;
    } cases[] = {{false, 0, 0}, {true, 0, 0}, {true, 1, 1}, {true, 7, 1}};
    for (const Case& c : cases) {
        // A new key for each case, so the value set in one case cannot be read in the next.
        testsupport::ScratchRegKey key;
        if (c.present)
            key.SetDword(L"", L"ShowAdminIgnoreDb", c.value);
        EXPECT_EQ(c.flag, CSystemScanner::ReadShowAdminIgnoreDb(key.Root(), key.Path()))
            << "present " << c.present << " value " << c.value;
    }
}

TEST(SystemScanner, InitScannerTwiceKeepsTheList)
{
    ScriptedLists lists({CATEGORY_FONT});
    CRecordingScanner scanner;
    ASSERT_EQ(1, scanner._InitScanner(CATEGORY_FONT));
    // The same pointer after the second call means that the list was kept, together with whatever
    // it holds.
    CWormList* list = scanner.GetCurrentList();
    EXPECT_EQ(1, scanner._InitScanner(CATEGORY_FONT));
    EXPECT_EQ(list, scanner.GetCurrentList());
    // An unknown id drops the list that was there and still becomes the current category, so the
    // current category alone does not tell that a list exists.
    EXPECT_EQ(0, scanner._InitScanner(22));
    EXPECT_EQ(nullptr, scanner.GetCurrentList());
    EXPECT_EQ(22, scanner.GetCurrentCategory());
}

TEST(SystemScannerIgnore, AddsAnEntryOnceAndWritesTheFileAtOnce)
{
    IgnoreDataFolder folder;
    ScriptedLists lists({CATEGORY_FONT, CATEGORY_CLIPBOARD});
    CRecordingScanner scanner;
    // The one row expected after every case: the first call adds it, and the refused calls must
    // neither change it nor add another.
    const std::vector<std::string> stored = {Row(kKey, L"v", L"d", 0, CATEGORY_FONT, 0, -1)};
    struct Case {
        LPCWSTR key, name;
        BYTE result;
    } cases[] = {
        {kKey, L"Font", 1},
        {kKey, L"Font", 0},
        {L"hkey_local_machine\\SOFTWARE\\classes\\.VTR", L"Font", 0},
        {kKey, L"font", 0},        // no such category
        {kKey, L"Clipboard", 0},   // a category without an ignore file
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, scanner.AddEntryInIgnoreDB(c.key, L"v", L"d", 0, c.name, 0))
            << ToUtf8(c.key) << " in " << ToUtf8(c.name);
        // Checked while the scanner still lives, so the file was written by the call itself and
        // not when the scanner goes away.
        EXPECT_EQ(stored, StoredFontEntries()) << "after " << ToUtf8(c.key) << " in " << ToUtf8(c.name);
    }
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(folder / L"*.DB", &data);
    // The file is named after the category id, 3 for Font. A second match would mean that the
    // refused Clipboard call had left a file behind.
    ASSERT_NE(INVALID_HANDLE_VALUE, find);
    EXPECT_EQ("RC3.DB", ToUtf8(data.cFileName));
    EXPECT_FALSE(FindNextFileW(find, &data)) << ToUtf8(data.cFileName);
    FindClose(find);
}

TEST(SystemScannerIgnore, ListsAdministratorEntriesOnlyWithTheFlag)
{
    IgnoreDataFolder folder;
    ScriptedLists lists({CATEGORY_FONT});
    CRecordingScanner scanner;
    // The two entries have opposite flags, 1 and 0 here and 0 and 1 below, so a mix-up of the
    // child flag and the administrator flag would show in the rows.
    ASSERT_EQ(1, scanner.AddEntryInIgnoreDB(kKey, L"user", L"", 1, L"Font", 0));
    ASSERT_EQ(1, scanner.AddEntryInIgnoreDB(kKey, L"admin", L"", 0, L"Font", 1));
    std::string user = Row(kKey, L"user", L"", 1, CATEGORY_FONT, 0, -1);
    std::string admin = Row(kKey, L"admin", L"", 0, CATEGORY_FONT, 1, -1);
    struct Case {
        BYTE show;
        std::vector<std::string> listed;
    } cases[] = {{0, {user}}, {1, {user, admin}}};
    for (const Case& c : cases) {
        // Emptied so that the second listing is not appended to the first.
        scanner.ignored.clear();
        scanner.SetShowAdminIgnoreDb(c.show);
        scanner.LoadIgnoreList();
        EXPECT_EQ(c.listed, scanner.ignored) << "show " << int(c.show);
    }
}

TEST(SystemScannerIgnore, RemovesOnlyAnEntryWithBothFlagsEqual)
{
    IgnoreDataFolder folder;
    ScriptedLists lists({CATEGORY_FONT});
    CRecordingScanner scanner;
    ASSERT_EQ(1, scanner.AddEntryInIgnoreDB(kKey, L"v", L"d", 0, L"Font", 1));
    // The entry is stored with the flags 0 and 1. The first two cases each get one flag wrong and
    // leave it; the third matches both and removes it; the fourth repeats the third and answers 0,
    // as nothing is left. The order of the cases matters.
    struct Case {
        BYTE flag1, flag2, result;
        size_t stored;
    } cases[] = {{0, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 1, 0}, {0, 1, 0, 0}};
    for (const Case& c : cases) {
        // Key, value and data are given in another case than stored, so the third case also shows
        // that case plays no part in finding the entry.
        EXPECT_EQ(c.result, scanner.RemoveEntryFromIgnoreDB(L"HKEY_LOCAL_MACHINE\\software\\classes\\.vtr", L"V",
                                                            L"D", c.flag1, L"Font", c.flag2))
            << "flags " << int(c.flag1) << int(c.flag2);
        EXPECT_EQ(c.stored, StoredFontEntries().size()) << "flags " << int(c.flag1) << int(c.flag2);
    }
}

TEST(SystemScannerIgnore, AScanDropsAnEntryIgnoredJustBefore)
{
    IgnoreDataFolder folder;
    ScriptedLists lists({CATEGORY_FONT});
    CScriptedList::s_entries = {{kKey, L"a", L"", 0}, {kKey, L"b", L"", 0}};
    CRecordingScanner scanner;
    // Stored as "A" with flag1 1, while the walk reports "a" with flag1 0. It is dropped all the
    // same, so neither case nor flag1 counts when a finding is compared with the ignore list.
    ASSERT_EQ(1, scanner.AddEntryInIgnoreDB(kKey, L"A", L"", 1, L"Font", 0));
    int ids[] = {CATEGORY_FONT, -1};
    scanner.StartSanning(ids);
    // The entry left over has the count 1: an ignored finding does not use up a number.
    std::vector<std::string> expected = {Row(kKey, L"b", L"", 0, CATEGORY_FONT, 0, 1)};
    EXPECT_EQ(expected, scanner.found);
}

// An ignore file that cannot be written, or not read: nothing is added or
// removed, the file keeps what it held, the log says why, and the scanner
// holds no change the file lacks (the same entry is added once the file can
// be written).
TEST(SystemScannerIgnore, AddAndRemoveAnswerZeroWhenTheFileIsNotWritten)
{
    ScriptedLists lists({CATEGORY_FONT});
    const std::vector<std::string> kept = {Row(kKey, L"kept", L"", 0, CATEGORY_FONT, 0, -1)};
    for (BlockedFile::Kind kind : BlockedFile::kKinds) {
        const char* what = BlockedFile::Describe(kind);
        IgnoreDataFolder folder;
        EngineLog log;
        const CString path = folder / L"RC3.DB";
        // With a folder in the file's place there can be no earlier file, so this kind starts
        // without a stored entry.
        if (kind != BlockedFile::FolderInPlace) {
            ASSERT_EQ(1, CRecordingScanner().AddEntryInIgnoreDB(kKey, L"kept", L"", 0, L"Font", 0)) << what;
        }
        {
            // Blocks the path until the end of this inner block; the checks that read and write
            // the file again come after it.
            BlockedFile blocked(path, kind);
            ASSERT_TRUE(blocked.Blocked()) << what;
            CRecordingScanner scanner;
            EXPECT_EQ(0, scanner.AddEntryInIgnoreDB(kKey, L"new", L"", 0, L"Font", 0)) << what;
            EXPECT_EQ(0, scanner.RemoveEntryFromIgnoreDB(kKey, L"kept", L"", 0, L"Font", 0)) << what;
            EXPECT_EQ(0, scanner.AddEntryInIgnoreDB(kKey, L"new", L"", 0, L"Font", 0)) << what << ", asked again";
        }
        // Windows error 5 is access denied and 32 a sharing violation. A read-only file can still
        // be opened for reading, so only that kind fails at the writing.
        const char* why = kind == BlockedFile::ReadOnly ? "could not be written (error 5)"
                          : kind == BlockedFile::HeldOpen ? "could not be opened (error 32)"
                                                          : "could not be opened (error 5)";
        EXPECT_NE(std::string::npos, log.Text().find("RC3.DB of the category 3 " + std::string(why))) << what
                                                                                                     << log.Text();
        // A failed write must not leave a file of this name beside RC3.DB.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path + L".new")) << what;
        if (kind == BlockedFile::FolderInPlace)
            continue;
        EXPECT_EQ(kept, StoredFontEntries()) << what;
        CRecordingScanner later;
        EXPECT_EQ(1, later.AddEntryInIgnoreDB(kKey, L"new", L"", 0, L"Font", 0)) << what << ", once unblocked";
    }
}

TEST(SystemScannerIgnore, WithoutTheFolderIgnoreDataNothingIsAdded)
{
    ScriptedLists lists({CATEGORY_FONT});
    const CString folder = ProgramFolder() + L"IgnoreData";
    // IgnoreDataFolder is not used here, because the test needs the folder to be absent.
    testsupport::RemoveTree(folder);
    CRecordingScanner scanner;
    EXPECT_EQ(0, scanner.AddEntryInIgnoreDB(kKey, L"v", L"", 0, L"Font", 0));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder)) << "the folder is not made";
}

// A scan that cannot read a category's ignore file reports all its findings
// (the ignored one too) and Quarantine then refuses them; once the file reads
// again, the next scan leaves the ignored entry out and removal works.
TEST(SystemScannerIgnore, AScanThatCannotReadTheIgnoreFileLeavesItsFindingsInPlace)
{
    ScriptedLists lists({CATEGORY_FONT});
    testsupport::ScratchRegKey planted;
    // A real registry value, so the test can see whether Quarantine deleted it or left it.
    planted.SetString(L"", L"planted", L"C:\\missing.ttf");
    const CString key = CString(enginetest::kHKCU) + planted.Path();
    // The entries point into key, which therefore must not change or go away before the last scan.
    CScriptedList::s_entries = {{key, L"ignored", L"", 0}, {key, L"planted", L"C:\\missing.ttf", 0}};
    const std::string ignored = Row(key, L"ignored", L"", 0, CATEGORY_FONT, 0, 1);
    const int ids[] = {CATEGORY_FONT, -1};
    enginetest::UndoStore store;
    struct Case {
        const char* what;
        std::optional<BlockedFile::Kind> kind;   // none: damaged bytes
    } cases[] = {{"a file held open without sharing", BlockedFile::HeldOpen},
                 {"a folder in the file's place", BlockedFile::FolderInPlace},
                 {"a damaged file", std::nullopt}};
    for (const Case& c : cases) {
        IgnoreDataFolder folder;
        const CString path = folder / L"RC3.DB";
        ASSERT_EQ(1, CRecordingScanner().AddEntryInIgnoreDB(key, L"ignored", L"", 0, L"Font", 0)) << c.what;
        // Kept to undo the damage or the removal below. A file that is only held open needs no
        // repair.
        const std::vector<BYTE> good = testsupport::ReadFileBytes(path);
        CRecordingScanner scanner;
        scanner.m_strBackupDBFile = store.IndexFile();
        {
            if (!c.kind)
                testsupport::WriteFileBytes(path, {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF});
            else if (*c.kind == BlockedFile::FolderInPlace)
                DeleteFileW(path);
            // Filled only for the two blocking kinds and released at the end of this block. The
            // damaged file stays reachable; it is its contents that cannot be read.
            std::optional<BlockedFile> blocked;
            if (c.kind)
                blocked.emplace(path, *c.kind);
            ASSERT_EQ(1, scanner.StartSanning(ids)) << c.what;
            ASSERT_EQ(2u, scanner.found.size()) << c.what;
            EXPECT_EQ(ignored, scanner.found[0]) << c.what << ": reported, as nothing was left out";
            EXPECT_EQ(1, scanner.IsIgnoreListUnreadable(CATEGORY_FONT)) << c.what;
            EXPECT_EQ(0, scanner.IsIgnoreListUnreadable(CATEGORY_STARTUP)) << c.what;
            // Refused because the scanner could not tell whether the user has ignored this entry.
            // The value must still be in the registry afterwards.
            EXPECT_EQ(0, scanner.Quarantine(key, L"planted", L"C:\\missing.ttf", 0, L"Font", 0)) << c.what;
            EXPECT_TRUE(planted.ValueExists(L"", L"planted")) << c.what;
        }
        if (!c.kind || *c.kind == BlockedFile::FolderInPlace)
            testsupport::WriteFileBytes(path, good);
        // The same scanner scans again, so its earlier findings have to go before the new ones are
        // counted. Its note about the unreadable file must be gone as well.
        scanner.found.clear();
        ASSERT_EQ(1, scanner.StartSanning(ids)) << c.what;
        EXPECT_EQ(1u, scanner.found.size()) << c.what << ": the ignored entry is left out again";
        EXPECT_EQ(0, scanner.IsIgnoreListUnreadable(CATEGORY_FONT)) << c.what;
        EXPECT_EQ(1, scanner.Quarantine(key, L"planted", L"C:\\missing.ttf", 0, L"Font", 0)) << c.what;
        EXPECT_FALSE(planted.ValueExists(L"", L"planted")) << c.what;
        // The quarantine has deleted the value, and the next case needs it again.
        planted.SetString(L"", L"planted", L"C:\\missing.ttf");
    }
}

// A listing passes over a category whose ignore file cannot be read, notes
// it, and lists the categories after it.
TEST(SystemScannerIgnore, AListingPassesOverAnIgnoreFileItCannotRead)
{
    ScriptedLists lists({CATEGORY_STARTUP, CATEGORY_FONT});
    const std::vector<std::string> font = {Row(kKey, L"font", L"", 0, CATEGORY_FONT, 0, -1)};
    for (bool damaged : {false, true}) {
        IgnoreDataFolder folder;
        // "Startup Program" is the display name of category 0, so this entry goes into RC0.DB, the
        // file made unreadable below.
        ASSERT_EQ(1, CRecordingScanner().AddEntryInIgnoreDB(kKey, L"startup", L"", 0, L"Startup Program", 0));
        ASSERT_EQ(1, CRecordingScanner().AddEntryInIgnoreDB(kKey, L"font", L"", 0, L"Font", 0));
        if (damaged)
            testsupport::WriteFileBytes(folder / L"RC0.DB", {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x01});
        // Declared after folder and so released before it, which frees the file before the folder
        // object goes away.
        std::optional<BlockedFile> held;
        if (!damaged)
            held.emplace(folder / L"RC0.DB", BlockedFile::HeldOpen);
        CRecordingScanner scanner;
        scanner.LoadIgnoreList();
        EXPECT_EQ(font, scanner.ignored) << (damaged ? "damaged" : "held open");
        // The note is kept for each category: one unreadable file does not mark the others.
        EXPECT_EQ(1, scanner.IsIgnoreListUnreadable(CATEGORY_STARTUP)) << (damaged ? "damaged" : "held open");
        EXPECT_EQ(0, scanner.IsIgnoreListUnreadable(CATEGORY_FONT)) << (damaged ? "damaged" : "held open");
    }
}
