// "ignore": adding, listing and removing entries of the categories' ignore
// lists; texts printed with their escapes; a later scan leaving an ignored
// finding out.
#include "engine/driver/tests/DriverTestSupport.h"
#include <gtest/gtest.h>

using namespace drivertest;

namespace {

const CString kKeyPath = L"HKEY_CURRENT_USER\\Software\\VeltrixTests\\";

// The line "ignore list" is expected to print for one entry. The entries added in these tests have
// "0" in both of the last fields.
std::string Ignored(int id, const std::string& key, const std::string& value, const std::string& data)
{
    return "IGNORED\t" + std::to_string(id) + "\t" + key + "\t" + value + "\t" + data + "\t0\t0\n";
}

} // namespace

TEST(VeltrixScanIgnore, AddsListsAndRemovesEntries)
{
    ProgramFolderState folders;
    CString name = testsupport::UniqueName(L"ignore-");
    CString key = kKeyPath + name;
    std::string shown = ToUtf8(kKeyPath + name);
    // The expected lines of the two entries, joined below in the order of their ids, 0 before 3.
    std::string startup = Ignored(0, shown, "v0", "d0"), font = Ignored(3, shown, "v3", "d3");
    // The steps share one stored state: each runs the driver anew and relies on what the steps
    // before it left. A step put in between must keep the expected lists after it true, and the
    // last steps leave the lists empty.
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
        // The exit code is 0 even for "NOT ADDED" and "NOT REMOVED": a refused entry is told by
        // the output alone.
        EXPECT_EQ(0, run.exitCode) << "step " << number;
        EXPECT_EQ(step.output, run.output) << "step " << number;
    }
}

TEST(VeltrixScanIgnore, PrintsControlCharactersEscapedAndBackslashesAsTheyAre)
{
    ProgramFolderState folders;
    CString name = testsupport::UniqueName(L"escape-");
    CString key = kKeyPath + name;
    // The key as the list prints it: its single backslashes are not doubled, although they also
    // begin the escapes.
    std::string shown = ToUtf8(kKeyPath + name);
    // A control character is printed as "\x" and two upper-case hex digits, so a tab becomes \x09
    // and a line feed \x0A. Printed raw, they would split the field or the line.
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
        ASSERT_EQ("ADDED\n", RunDriver({L"ignore", L"add", L"0", key, c.text, c.text}).output) << c.printed;
        // The whole output is compared, so the entry of this round must be the only one in list 0.
        DriverRun list = RunDriver({L"ignore", L"list", L"0"});
        EXPECT_EQ(Ignored(0, shown, c.printed, c.printed), list.output) << "one line, its fields escaped";
        // Removal takes the original text, not the printed one. It also empties the list for the
        // next round; an entry left over would make that comparison fail.
        EXPECT_EQ("REMOVED\n", RunDriver({L"ignore", L"remove", L"0", key, c.text, c.text}).output) << c.printed;
    }
}

TEST(VeltrixScanIgnore, ALaterScanLeavesTheIgnoredFindingOut)
{
    ProgramFolderState folders;
    PlantedRunValue planted;
    // Each call starts a new scan process, so it sees the ignore list as stored at that moment. A
    // scan with a finding left out still has to exit with 0.
    auto findsIt = [&] {
        DriverRun scan = RunDriver({L"scan", L"0"});
        EXPECT_EQ(0, scan.exitCode);
        return scan.Find("FOUND", 3, planted.Name()) != nullptr;
    };
    DriverRun first = RunDriver({L"scan", L"0"});
    // The first scan proves that the planted value is found at all; without that, its absence
    // later would mean nothing.
    const Record* found = first.Find("FOUND", 3, planted.Name());
    ASSERT_NE(nullptr, found) << first.output;
    // The fields in the order the command takes them: id, key, value, data. The key comes from the
    // scan's output, where it is escaped, and must be turned back before it is passed on.
    std::vector<CString> entry = {L"0", Unescape((*found)[2]), planted.Name(), planted.Data()};
    // Both verbs send the same entry, so "remove" names exactly what "add" stored.
    auto ignore = [&](LPCWSTR verb) {
        std::vector<CString> arguments = {L"ignore", verb};
        arguments.insert(arguments.end(), entry.begin(), entry.end());
        return RunDriver(arguments).output;
    };

    // An assertion that ends the test, since the check after it only has meaning once the entry is
    // stored.
    ASSERT_EQ("ADDED\n", ignore(L"add"));
    EXPECT_FALSE(findsIt()) << "the ignored value is not reported";
    ASSERT_EQ("REMOVED\n", ignore(L"remove"));
    // Shows that the value was still there all along and that the ignore entry alone kept it out
    // of the scan.
    EXPECT_TRUE(findsIt()) << "reported again once no longer ignored";
}
