// A finding tested again as it is now: still there, and still missing the
// paths it named missing when the scan found it.
#include "service/FoundEntryChecks.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <string>

namespace {

std::string Narrow(const CString& text) { return std::string(text.str().begin(), text.str().end()); }

} // namespace

TEST(FoundEntryChecks, AnEntryIsThereWhileItsKeyValueOrFileIs)
{
    testsupport::ScratchRegKey scratch;
    scratch.SetString(L"Named", L"VtrThere", L"x");
    // This key holds only the unnamed value and "Named" holds only a named one, so the two
    // "(Default)" rows must come out differently: there for the first, gone for the second.
    scratch.SetString(L"Unnamed", L"", L"x");
    testsupport::ScratchFolder folder;
    testsupport::WriteFileBytes(folder / L"there.tmp", {'x'});
    const CString key = L"HKEY_CURRENT_USER\\" + scratch.Path();
    // An empty value asks for the key, file or folder alone. The last two rows name neither a
    // registry key nor a file path, so there is nothing to look up, and such entries are expected
    // to count as still there.
    struct Case {
        CString key;
        LPCWSTR value;
        bool there;
    } cases[] = {
        {key + L"\\Named", L"", true},
        {key + L"\\Gone", L"", false},
        {key + L"\\Named", L"VtrThere", true},
        {key + L"\\Named", L"vtrthere", true},
        {key + L"\\Named", L"VtrGone", false},
        {key + L"\\Unnamed", L"(Default)", true},
        {key + L"\\Named", L"(Default)", false},
        {key + L"\\Gone", L"VtrThere", false},
        {folder / L"there.tmp", L"", true},
        {folder / L"gone.tmp", L"", false},
        {folder.Path().Left(folder.Path().GetLength() - 1), L"", true},
        {L"http://vtr.example/page#@#a=1", L"Internet Explorer", true},
        {L"2.00 KB space is consumed by Clipboard.", L"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.there, IsStillThere(c.key, c.value)) << Narrow(c.key) << " " << Narrow(c.value);
}

TEST(FoundEntryChecks, AFindingStaysInvalidWhileAPathItNamedMissingIsMissing)
{
    testsupport::ScratchFolder folder;
    testsupport::WriteFileBytes(folder / L"present.exe", {'x'});
    const CString gone = folder / L"later.exe", present = folder / L"present.exe";
    // The number of paths that MissingPaths must record for the entry. With 0 recorded the finding
    // must still stay invalid, because it was made on other grounds than a missing path.
    struct Case {
        const char* what;
        FoundEntry entry;
        size_t missing;
    } cases[] = {
        {"a value naming a missing program", {L"HKEY_CURRENT_USER\\Run", L"VtrLater", gone}, 1},
        {"a value name that is a missing path", {L"HKEY_LOCAL_MACHINE\\SharedDlls", gone, L"2"}, 1},
        {"a program that is there (found on other grounds)", {L"HKEY_CURRENT_USER\\Run", L"VtrPresent", present}, 0},
        {"bare names only", {L"HKEY_LOCAL_MACHINE\\Help", L"vtrgone.hlp", L"VtrClass"}, 0},
        {"nothing but the key", {L"HKEY_CLASSES_ROOT\\.vtrnone", L"", L""}, 0},
    };
    for (const Case& c : cases) {
        // The scan's reading and the later one each get an expander of their own, so nothing the
        // first may hold can answer for the second.
        CPathExpander atScan;
        CachedFinding finding{c.entry.key, c.entry.value, c.entry.data, MissingPaths(atScan, c.entry)};
        EXPECT_EQ(c.missing, finding.missingPaths.size()) << c.what;
        CPathExpander now;
        EXPECT_TRUE(IsStillInvalid(now, finding)) << c.what;
    }

    // The missing paths have to be recorded before the file is written below. Taken afterwards the
    // list would be empty, as in the row for the present program, and the finding would stay
    // invalid instead of being dropped.
    CPathExpander atScan;
    const FoundEntry entry{L"HKEY_CURRENT_USER\\Run", L"VtrLater", gone};
    const CachedFinding finding{entry.key, entry.value, entry.data, MissingPaths(atScan, entry)};
    testsupport::WriteFileBytes(gone, {'x'});
    CPathExpander afterwards;
    EXPECT_FALSE(IsStillInvalid(afterwards, finding)) << "its program came after the scan";
}

// The states of a scan's entries read one after the other, the key of the
// last entry read again for the next of the same key, are each what the
// entry alone gives: never the state of the key read before.
TEST(FoundEntryChecks, TheStatesOfEntriesInARowAreEachTheirOwn)
{
    testsupport::ScratchRegKey scratch;
    scratch.SetString(L"First", L"VtrA", L"a");
    scratch.SetString(L"First", L"VtrB", L"b");
    // The same value name as under "First" but with other data, so a reader that still used the
    // key read before would give a state that shows as wrong.
    scratch.SetString(L"Second", L"VtrA", L"other");
    const CString key = L"HKEY_CURRENT_USER\\" + scratch.Path();
    // The order of the rows is the test: the same key twice, a change of key, a missing key, then
    // back to the first one, the same key in other letter case with a missing value, no value at
    // all, and last a file path.
    struct Case {
        CString key;
        LPCWSTR value;
    } cases[] = {
        {key + L"\\First", L"VtrA"},  {key + L"\\First", L"VtrB"},  {key + L"\\Second", L"VtrA"},
        {key + L"\\Gone", L"VtrA"},   {key + L"\\First", L"VtrA"},  {key + L"\\first", L"VtrGone"},
        {key + L"\\Second", L""},     {L"C:\\nowhere\\file.tmp", L""},
    };
    CEntryStateReader reader;
    for (const Case& c : cases)
        EXPECT_EQ(RegistryEntryState(c.key, c.value), reader.StateOf(c.key, c.value))
            << Narrow(c.key) << " " << Narrow(c.value);
    // The loop only compares two ways of reading, so it would also pass if both gave one constant
    // state. These two checks rule that out.
    EXPECT_NE(reader.StateOf(key + L"\\First", L"VtrA"), reader.StateOf(key + L"\\Second", L"VtrA"));
    EXPECT_EQ(std::wstring(L"missing"), reader.StateOf(key + L"\\Gone", L"VtrA"));
}
