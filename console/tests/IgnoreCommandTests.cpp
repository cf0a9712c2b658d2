// "ignore": adding, listing and removing entries of the categories' ignore
// lists; texts printed with their escapes; a later scan leaving an ignored
// finding out; ignore files that cannot be written or read.
#include "console/tests/DriverTestSupport.h"
#include <gtest/gtest.h>
#include <cstring>

using namespace drivertest;
using testsupport::BlockedFile;
using testsupport::ProgramFolder;

namespace {

// Prefix of the keys named in the ignore entries. A unique name is appended for each test, so that
// entries of different tests do not match one another.
const CString kKeyPath = L"HKEY_CURRENT_USER\\Software\\VeltrixTests\\";

// Builds one line of the expected listing: seven fields parted by tabs, the last two "0".
// Ignored(3, k, "v3", "d3") gives IGNORED, 3, k, v3, d3, 0, 0. The texts go in unchanged, so a
// caller passes them as the driver prints them, already in UTF-8 and escaped.
std::string Ignored(int id, const std::string& key, const std::string& value, const std::string& data)
{
    return "IGNORED\t" + std::to_string(id) + "\t" + key + "\t" + value + "\t" + data + "\t0\t0\n";
}

// The startup category's ignore file.
CString StartupIgnoreFile() { return ProgramFolder() + L"IgnoreData\\RC0.DB"; }

// Asks the registry itself instead of trusting the driver's output. A Run key that does not open
// counts as a missing value.
bool RunValueExists(const CString& name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, PlantedRunValue::kRunKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    // With all output pointers null only the return code counts, so a value of any type or size is
    // found.
    bool exists = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return exists;
}

} // namespace

TEST(VeltrixScanIgnore, AddsListsAndRemovesEntries)
{
    ProgramFolderState folders;
    CString name = testsupport::UniqueName(L"ignore-");
    CString key = kKeyPath + name;
    std::string shown = ToUtf8(kKeyPath + name);
    std::string startup = Ignored(0, shown, "v0", "d0"), font = Ignored(3, shown, "v3", "d3");
    // The steps build on one another: each is a driver run of its own, and what a listing must
    // show follows from the adds and removes above it. A step put in the middle changes what the
    // later ones expect.
    struct Step {
        std::vector<CString> arguments;
        std::string output;
    } steps[] = {
        {{L"ignore", L"list"}, ""},
        {{L"ignore", L"add", L"0", key, L"v0", L"d0"}, "ADDED\n"},
        {{L"ignore", L"add", L"0", key, L"V0", L"D0"}, "NOT ADDED\n"},   // held already, whatever the case
        {{L"ignore", L"add", L"3", key, L"v3", L"d3"}, "ADDED\n"},
        {{L"ignore", L"add", L"17", key, L"v", L"d"}, "NOT ADDED\n"},    // the recycle bin keeps no list
        {{L"ignore", L"list"}, startup + font},
        {{L"ignore", L"list", L"3"}, font},
        {{L"ignore", L"list", L"0", L"3"}, startup + font},
        {{L"ignore", L"list", L"1", L"2"}, ""},
        {{L"ignore", L"remove", L"0", key, L"v0", L"d0"}, "REMOVED\n"},
        {{L"ignore", L"remove", L"0", key, L"v0", L"d0"}, "NOT REMOVED\n"},
        {{L"ignore", L"list"}, font},
        {{L"ignore", L"remove", L"3", key, L"v3", L"d3"}, "REMOVED\n"},
        {{L"ignore", L"list"}, ""},
    };
    int number = 0;
    for (const Step& step : steps) {
        ++number;
        DriverRun run = RunDriver(step.arguments);
        // The expected exit code follows from the expected text. Searching backwards from position
        // 0 can match only at the very start, so "NOT ADDED\n" gives 0 and the code 1, while
        // "ADDED\n" or an empty listing gives npos and the code 0.
        const int done = step.output.rfind("NOT ", 0) == 0 ? 1 : 0;   // NOT ADDED, NOT REMOVED: 1
        EXPECT_EQ(done, run.exitCode) << "step " << number;
        EXPECT_EQ(step.output, run.output) << "step " << number;
    }
}

TEST(VeltrixScanIgnore, PrintsControlCharactersEscapedAndBackslashesAsTheyAre)
{
    ProgramFolderState folders;
    CString name = testsupport::UniqueName(L"escape-");
    CString key = kKeyPath + name;
    std::string shown = ToUtf8(kKeyPath + name);
    // The text as it is passed to the driver, and the same text as the listing must print it. In
    // the first case the tab turns into the four characters \x09 and the b behind them belongs to
    // the text.
    struct Case {
        CString text;
        std::string printed;
    } cases[] = {
        {L"a\tb", "a\\x09b"},
        {L"line\nnext\r\n", "line\\x0Anext\\x0D\\x0A"},
        {L"C:\\tools\\x.exe", "C:\\tools\\x.exe"},
        {L"\x01\x1F", "\\x01\\x1F"},
    };
    for (const Case& c : cases) {
        // The text serves as value and as data, so one listing checks the escaping of both fields.
        ASSERT_EQ("ADDED\n", RunDriver({L"ignore", L"add", L"0", key, c.text, c.text}).output) << c.printed;
        DriverRun list = RunDriver({L"ignore", L"list", L"0"});
        EXPECT_EQ(Ignored(0, shown, c.printed, c.printed), list.output) << "one line, its fields escaped";
        // The entry is named by its raw text, not the printed one, so this also shows that the
        // list holds the text unescaped. It must be gone before the next case, whose listing is
        // expected to have exactly one line.
        EXPECT_EQ("REMOVED\n", RunDriver({L"ignore", L"remove", L"0", key, c.text, c.text}).output) << c.printed;
    }
}

TEST(VeltrixScanIgnore, ALaterScanLeavesTheIgnoredFindingOut)
{
    ProgramFolderState folders;
    PlantedRunValue planted;
    // Runs a fresh scan of the startup category at each call. Field 3 of a FOUND record is the
    // value's name, behind the tag, the category id and the key.
    auto findsIt = [&] {
        DriverRun scan = RunDriver({L"scan", L"0"});
        EXPECT_EQ(0, scan.exitCode);
        return scan.Find("FOUND", 3, planted.Name()) != nullptr;
    };
    DriverRun first = RunDriver({L"scan", L"0"});
    const Record* found = first.Find("FOUND", 3, planted.Name());
    ASSERT_NE(nullptr, found) << first.output;
    // The key comes from the scan's own record, so the entry names it just as the scanner does.
    // Records are printed escaped, hence Unescape before the key goes back in as an argument.
    std::vector<CString> entry = {L"0", Unescape((*found)[2]), planted.Name(), planted.Data()};
    // Adding and removing use the same four arguments, so that the removal hits exactly the entry
    // that was added.
    auto ignore = [&](LPCWSTR verb) {
        std::vector<CString> arguments = {L"ignore", verb};
        arguments.insert(arguments.end(), entry.begin(), entry.end());
        return RunDriver(arguments).output;
    };

    ASSERT_EQ("ADDED\n", ignore(L"add"));
    EXPECT_FALSE(findsIt()) << "the ignored value is not reported";
    // Removing the entry and scanning again shows that the finding was missing because of the
    // entry, and not because the planted value had gone.
    ASSERT_EQ("REMOVED\n", ignore(L"remove"));
    EXPECT_TRUE(findsIt()) << "reported again once no longer ignored";
}

// An ignore file that cannot be written, or is missing with its folder:
// "NOT ADDED" and "NOT REMOVED" with the exit code 1, and the file keeps what
// it held.
TEST(VeltrixScanIgnore, ReportsWhatAnIgnoreFileDidNotTake)
{
    const CString key = kKeyPath + testsupport::UniqueName(L"blocked-");
    // The entry kept is stored before the file is blocked, where the kind of block allows it; the
    // entry added is only ever tried against a blocked or missing file. Both have empty data.
    const std::vector<CString> kept = {L"0", key, L"kept", L""}, added = {L"0", key, L"new", L""};
    auto run = [](LPCWSTR verb, const std::vector<CString>& entry) {
        std::vector<CString> arguments = {L"ignore", verb};
        arguments.insert(arguments.end(), entry.begin(), entry.end());
        return RunDriver(arguments);
    };
    for (BlockedFile::Kind kind : BlockedFile::kKinds) {
        const char* what = BlockedFile::Describe(kind);
        ProgramFolderState folders;
        // With FolderInPlace no entry is stored beforehand, so that kind is also left out of the
        // comparison of the file's bytes below.
        if (kind != BlockedFile::FolderInPlace) {
            ASSERT_EQ("ADDED\n", run(L"add", kept).output) << what;
        }
        const std::vector<BYTE> before = testsupport::ReadFileBytes(StartupIgnoreFile());
        {
            // The inner block ends the life of blocked before the file is read again for the
            // comparison.
            BlockedFile blocked(StartupIgnoreFile(), kind);
            ASSERT_TRUE(blocked.Blocked()) << what;
            // The removal names the entry stored above, so outside FolderInPlace a "NOT REMOVED"
            // comes from the blocked file and not from an entry that is missing.
            DriverRun add = run(L"add", added), remove = run(L"remove", kept);
            EXPECT_EQ("NOT ADDED\n", add.output) << what;
            EXPECT_EQ(1, add.exitCode) << what;
            EXPECT_EQ("NOT REMOVED\n", remove.output) << what;
            EXPECT_EQ(1, remove.exitCode) << what;
        }
        if (kind != BlockedFile::FolderInPlace) {
            EXPECT_EQ(before, testsupport::ReadFileBytes(StartupIgnoreFile())) << what;
        }
    }
    ProgramFolderState folders;
    // Last case: the whole folder is gone. The add must fail and must not create the folder on its
    // way, which the attributes check at the end confirms.
    testsupport::RemoveTree(ProgramFolder() + L"IgnoreData");
    DriverRun add = run(L"add", added);
    EXPECT_EQ("NOT ADDED\n", add.output) << "no folder IgnoreData";
    EXPECT_EQ(1, add.exitCode) << "no folder IgnoreData";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(ProgramFolder() + L"IgnoreData")) << "not made";
}

// A clean whose startup ignore file is held open by another program, or is
// damaged: every finding is reported, the ignored one too, none is removed
// ("FAILED", exit code 1), and the console and the log say why.
TEST(VeltrixScanIgnore, CleanRemovesNothingOfACategoryWhoseIgnoreFileCannotBeRead)
{
    ProgramFolderState folders;
    const CString logFolder = ProgramFolder() + L"Log";
    // The log folder is made anew and empty, so that lines logged by earlier tests cannot satisfy
    // the search in the log below.
    testsupport::RemoveTree(logFolder);
    ASSERT_TRUE(CreateDirectoryW(logFolder, nullptr));
    // Two invalid values, of which only the first gets an ignore entry: the clean must leave both
    // alone, not just the ignored one.
    PlantedRunValue ignored, other;
    DriverRun scan = RunDriver({L"scan", L"0"});
    const Record* found = scan.Find("FOUND", 3, ignored.Name());
    ASSERT_NE(nullptr, found) << scan.output;
    ASSERT_EQ("ADDED\n",
              RunDriver({L"ignore", L"add", L"0", Unescape((*found)[2]), ignored.Name(), ignored.Data()}).output);
    // The intact file serves twice: the third damaged form is put together from its bytes, and it
    // is written back after each damaged case.
    const std::vector<BYTE> good = testsupport::ReadFileBytes(StartupIgnoreFile());
    // The file's one entry read under key 0, again under key 0 as an entry of
    // its own, and then named back under key 1: the entry that was replaced.
    const size_t classTag = 2 + 2 + 2 + strlen("CIgnoreEntry");
    // classTag is 18: three fields of 2 bytes (new class mark, schema, name length) and the 12
    // letters of the class name. With the count and the key before it, the entry's own data starts
    // at byte 22.
    ASSERT_GT(good.size(), 4 + classTag);
    ASSERT_EQ(0, memcmp(good.data(), "\x01\x00\x00\x00\xFF\xFF", 6)) << "one entry under key 0, its class new";
    // The count of entries, 3 instead of 1, low byte first. The first entry then follows unchanged
    // from byte 2 on: key 0, the class tag and its data.
    std::vector<BYTE> renamed = {0x03, 0x00};
    renamed.insert(renamed.end(), good.begin() + 2, good.end());
    // Key 0 once more, then 0x8001: the high bit marks a class already seen and 1 is its number in
    // the archive. The data of the entry follows without a second class tag.
    renamed.insert(renamed.end(), {0x00, 0x00, 0x01, 0x80});
    renamed.insert(renamed.end(), good.begin() + 4 + classTag, good.end());
    // Key 1, then the plain number 2, which refers to an object already read. The class took
    // number 1, so 2 is the first entry, whose place under key 0 the second one has taken.
    renamed.insert(renamed.end(), {0x01, 0x00, 0x02, 0x00});
    struct Case {
        const char* what;
        std::vector<BYTE> damaged;
        const char* logged;
    } cases[] = {{"held open without sharing", {}, "could not be opened (error 32)"},
                 {"damaged", {0x02, 0x00, 0x00, 0x00, 0xFF}, "is damaged or could not be read"},
                 {"an entry named again after its key was reused", renamed, "is damaged or could not be read"}};
    for (const Case& c : cases) {
        DriverRun clean;
        // An empty damaged marks the case in which the file stays intact but is held open during
        // the clean.
        if (!c.damaged.empty()) {
            testsupport::WriteFileBytes(StartupIgnoreFile(), c.damaged);
            clean = RunDriver({L"clean", L"0"});
            // Restored at once, since the next case and the scan at the end need the intact file.
            testsupport::WriteFileBytes(StartupIgnoreFile(), good);
        } else {
            BlockedFile held(StartupIgnoreFile(), BlockedFile::HeldOpen);
            ASSERT_TRUE(held.Blocked());
            clean = RunDriver({L"clean", L"0"});
        }
        EXPECT_EQ(1, clean.exitCode) << c.what;
        EXPECT_NE(nullptr, clean.Find("FOUND", 3, ignored.Name())) << c.what << ": reported as usual\n" << clean.output;
        EXPECT_NE(nullptr, clean.Find("FAILED", 3, ignored.Name())) << c.what << "\n" << clean.output;
        EXPECT_NE(nullptr, clean.Find("FAILED", 3, other.Name())) << c.what << "\n" << clean.output;
        EXPECT_TRUE(clean.Tagged("REMOVED").empty()) << c.what << "\n" << clean.output;
        EXPECT_NE(nullptr, clean.Find("IGNORE LIST UNREADABLE", 2, StartupIgnoreFile())) << c.what << "\n"
                                                                                         << clean.output;
        // The output could claim a failure and the value still be gone, so the registry is asked
        // for both values.
        EXPECT_TRUE(RunValueExists(ignored.Name()) && RunValueExists(other.Name())) << c.what;
        std::string log = testsupport::ReadFileText(logFolder + L"\\VeltrixLog.Log");
        // The log line must name the ignore file, the category and the reason, which differs
        // between a file that does not open and one that is damaged.
        EXPECT_NE(std::string::npos, log.find("RC0.DB of the category 0 " + std::string(c.logged))) << c.what << log;
    }
    // With the intact file readable again, its entry works as before.
    EXPECT_EQ(nullptr, RunDriver({L"scan", L"0"}).Find("FOUND", 3, ignored.Name())) << "still ignored";
    testsupport::RemoveTree(logFolder);
}

// IgnoreKeys.ini as an editor saves it in UTF-16 with its mark: its line
// leaves out the one run value it names, and nothing else.
TEST(VeltrixScanIgnore, AnIgnoreLineInUtf16LeavesOutWhatItNamesOnly)
{
    ProgramFolderState folders;
    PlantedRunValue named, other;
    const CString keys = ProgramFolder() + L"IgnoreKeys.ini";
    // The bytes FF FE are the mark of UTF-16 with the low byte first.
    std::vector<BYTE> bytes = {0xFF, 0xFE};
    // Each character is written low byte first to agree with the mark: an "A" (0x0041) becomes 41
    // 00. The line ends with a carriage return and a line feed.
    for (wchar_t ch : std::wstring(named.Name().GetString()) + L"\r\n")
        bytes.insert(bytes.end(), {static_cast<BYTE>(ch & 0xFF), static_cast<BYTE>(ch >> 8)});
    testsupport::WriteFileBytes(keys, bytes);
    DriverRun scan = RunDriver({L"scan", L"0"});
    // Deleted as soon as the scan is over and before the checks, so that the line does not affect
    // later tests.
    DeleteFileW(keys);
    EXPECT_EQ(nullptr, scan.Find("FOUND", 3, named.Name())) << scan.output;
    EXPECT_NE(nullptr, scan.Find("FOUND", 3, other.Name())) << scan.output;
}

// "ignore list" names the category whose ignore file it cannot read, with the
// exit code 1, and lists the others.
TEST(VeltrixScanIgnore, AListingNamesAnIgnoreFileItCannotRead)
{
    ProgramFolderState folders;
    const CString key = kKeyPath + testsupport::UniqueName(L"list-");
    ASSERT_EQ("ADDED\n", RunDriver({L"ignore", L"add", L"0", key, L"v0", L"d0"}).output);
    ASSERT_EQ("ADDED\n", RunDriver({L"ignore", L"add", L"3", key, L"v3", L"d3"}).output);
    const std::string font = Ignored(3, ToUtf8(key), "v3", "d3");
    // Held only after both adds, since an add to the startup category has to write this file. It
    // stays held to the end of the test, over both listings.
    BlockedFile held(StartupIgnoreFile(), BlockedFile::HeldOpen);
    ASSERT_TRUE(held.Blocked());
    DriverRun all = RunDriver({L"ignore", L"list"});
    // The unreadable category comes after the entries listed, although its id 0 is lower than 3.
    EXPECT_EQ(font + "IGNORE LIST UNREADABLE\t0\t" + ToUtf8(StartupIgnoreFile()) + "\n", all.output);
    EXPECT_EQ(1, all.exitCode);
    // Asked for category 3 alone, the driver must not report the file of category 0, so the exit
    // code is 0.
    DriverRun other = RunDriver({L"ignore", L"list", L"3"});
    EXPECT_EQ(font, other.output) << "the file of another category";
    EXPECT_EQ(0, other.exitCode);
}
