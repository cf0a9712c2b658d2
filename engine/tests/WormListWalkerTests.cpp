// The list walkers on planted keys: the path tests on registry data, and the
// walkers that report whole keys and values.
#include "engine/scan/CategoryWormList.h"
#include "engine/scan/SystemScanner.h"
#include "engine/tests/EngineTestSupport.h"
#include "engine/scan/WormListRegRead.h"
#include <gtest/gtest.h>
#include <winternl.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using enginetest::CTestFontWorm;
using testsupport::ScratchFolder;
using testsupport::ScratchRegKey;

namespace {

// UTF-8 of the whole text, a NUL inside it written as "\\0".
std::string Exact(const CString& text)
{
    std::string out;
    int start = 0;
    // Converts the text piece by piece between the NULs, so the expected and reported rows differ
    // visibly when a name is cut short: "Valid", a NUL and "junk" become Valid\0junk, not Valid.
    for (int at; (at = text.Find(L'\0', start)) >= 0; start = at + 1)
        out += ToUtf8(text.Mid(start, at - start)) + "\\0";
    return out + ToUtf8(text.Mid(start));
}

// Opens the walkers of the base to the tests through using declarations and replaces two of its
// hooks: GetPathKind, so that path kinds follow from the text alone, and __CheckEnumeratedFile, so
// that the files a folder walk passes on can be compared.
class CWalkList : public TCategoryWormList<CWalkList, CTestFontWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override {}
    // Texts beginning "bad" are invalid paths, "good" valid ones, others no paths.
    int GetPathKind(const CString& text) override
    {
        // Find must return 0, so only a prefix counts, in exactly this case: "bad1" gives 2,
        // "good" gives 4 and "words" gives 3.
        return text.Find(L"bad") == 0 ? 2 : text.Find(L"good") == 0 ? 4 : 3;
    }
    void __CheckEnumeratedFile(const CString& path) override { files.push_back(ToUtf8(path)); }
    std::vector<std::string> files;
    using CWormList::__CheckAllPossiblePathEntry;
    using CWormList::__FindInvalidFolderPathInRegValue;
    using CWormList::__FindInvalidKey;
    using CWormList::__Scan;
    using CWormList::__CheckFilePath;
    using CWormList::__CheckFilePathInData;
    using CWormList::__CheckFolderPathInData;
    using CWormList::__FindInvalidPathEntries;
    using CWormList::__ReportAllValueAndDataToUI;
    using CWormList::__ReportInvalidIDToUI;
    using CWormList::__ReportInvalidKey;
    using CWormList::__FindInvalidFilePathInRegData;
    using CWormList::__FindInvalidFilePathInRegDataPlusValue;
    using CWormList::__FindInvalidFilePathInRegValue;
    using CWormList::__FindInvalidPathInMultiStringData;
};

// Each found entry as "key|value|data|flag1|flag2".
class CRecordingScanner : public CSystemScanner {
public:
    void OnFoundEntry(const CString& key, const CString& value, const CString& data, BYTE flag1, int, int,
                      const CString&, BYTE flag2, int) override
    {
        // Exact is applied to the joined text, so a NUL in a key, value or data stays visible in
        // the row. The count and the other numbers are left out because these tests do not compare
        // them.
        found.push_back(Exact(key + L"|" + value + L"|" + data) + "|" + std::to_string(flag1) + "|" +
                        std::to_string(flag2));
    }
    void OnIgnoreEntry(const CString&, const CString&, const CString&, BYTE, int, int, const CString&, BYTE,
                       int) override
    {
    }
    void OnRecoverEntry(const CString&, const CString&, const CString&, int, int, const CString&) override {}
    void OnScanProgress(int) override {}
    std::vector<std::string> found;
};

// Builds the row CRecordingScanner would record for an entry whose second flag is 0. In the rows
// expected below, flag1 is 0 for a finding itself and 1 for a child row that shows the contents of
// a reported key.
std::string Row(const CString& key, const CString& value, const CString& data, int flag1)
{
    return Exact(key + L"|" + value + L"|" + data) + "|" + std::to_string(flag1) + "|0";
}

// Makes a key without values, which the SetString and SetDword helpers cannot do as they write
// one. A failed ASSERT here ends only this helper, not the test that called it.
void CreateEmptyKey(const ScratchRegKey& scratch, LPCWSTR sub)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(scratch.Root(), scratch.Sub(sub), 0, nullptr, 0,
                                             KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key, nullptr));
    RegCloseKey(key);
}

// A scratch folder with one present file, and the scratch key.
struct Planted {
    // The body runs after all members are initialized, so present already holds its path here
    // although it is declared further down.
    Planted() { testsupport::WriteFileBytes(present, {'x'}); }
    // Must stay ahead of present and missing: members are initialized in the order of their
    // declaration, and both paths are built from this folder.
    ScratchFolder folder;
    CString present = folder / L"present.txt";
    CString missing = folder / L"missing.txt";
    ScratchRegKey reg;
    CString KeyText(LPCWSTR sub = nullptr) const
    {
        // Reports name a key with its root in front, while the walkers are given the path below
        // the root and the root handle separately. This builds the reported form, for the scratch
        // key itself when sub is null.
        return L"HKEY_CURRENT_USER\\" + (sub ? reg.Sub(sub) : reg.Path());
    }
};

void SetMulti(const ScratchRegKey& scratch, LPCWSTR name, std::initializer_list<CString> strings)
{
    // A wstring can hold NULs, so it serves as the raw buffer. Each string gets its own NUL and
    // one more ends the list: {"x", "", "y"} becomes x, NUL, NUL, y, NUL, NUL. The size passed on
    // covers all of it, so the empty string in the middle is stored too.
    std::wstring bytes;
    for (const CString& text : strings) {
        bytes += LPCWSTR(text);
        bytes += L'\0';
    }
    bytes += L'\0';
    scratch.SetRaw(L"", name, REG_MULTI_SZ, bytes.data(), DWORD(bytes.size() * sizeof(wchar_t)));
}

// For results whose order is not part of the test, since values, keys and files come in the order
// of their enumeration. Tests that do check the order compare scanner.found directly.
std::vector<std::string> Sorted(std::vector<std::string> rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

// The codes, as the cases show them: 1 for a path that exists, 4 for one that does not, 3 when the
// value is absent or gives no text, and 2 when the key itself is not there. A folder's path gives
// 1 from the file check as well.
TEST(WormListWalkers, PathInDataGivesItsCodeAndTheTrimmedText)
{
    Planted p;
    p.reg.SetString(L"k", L"present", L"  " + p.present + L" ");
    p.reg.SetString(L"k", L"missing", p.missing);
    p.reg.SetString(L"k", L"blank", L"   ");
    p.reg.SetDword(L"k", L"number", 7);
    p.reg.SetString(L"k", L"", p.folder.Path());
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    struct Case {
        LPCWSTR sub, value;
        int file, folder;
        CString text;
    } cases[] = {
        {L"k", L"present", 1, 1, p.present},
        {L"k", L"missing", 4, 4, p.missing},
        {L"k", L"blank", 3, 3, L""},
        {L"k", L"number", 3, 3, L""},
        {L"k", L"absent", 3, 3, L""},
        {L"k", L"", 1, 1, p.folder.Path()},
        {L"nokey", L"present", 2, 2, L""},
    };
    for (const Case& c : cases) {
        CString text;
        // The text is compared before the folder check runs, because that call receives the same
        // variable and may change it.
        EXPECT_EQ(c.file, list.__CheckFilePathInData(p.reg.Sub(c.sub), c.value, p.reg.Root(), text))
            << ToUtf8(c.value);
        EXPECT_EQ(ToUtf8(c.text), ToUtf8(text)) << ToUtf8(c.value);
        EXPECT_EQ(c.folder, list.__CheckFolderPathInData(p.reg.Sub(c.sub), c.value, p.reg.Root(), text))
            << ToUtf8(c.value);
    }
}

// The walk fills names with the subkeys that hold no existing path anywhere below them. "Good" is
// left out although its value "a" names a missing file, because one present path is enough, and
// "Deep" because of a path two levels down. "Hidden" stays in: its only present path lies under
// VirtualStore, which is not searched.
TEST(WormListWalkers, FindInvalidPathEntriesKeepsTheSubkeysWithoutAPresentPath)
{
    Planted p;
    p.reg.SetString(L"Good", L"a", p.missing);
    p.reg.SetString(L"Good", L"b", p.present);
    p.reg.SetString(L"Deep\\Inner\\More", L"", p.present);
    p.reg.SetString(L"Bad", L"", p.missing);
    p.reg.SetString(L"NoPath", L"", L"just words");
    p.reg.SetString(L"Hidden\\VirtualStore", L"", p.present);
    p.reg.SetDword(L"Number", L"", 1);
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    CStringArray names;
    // This step only collects: the scanner must have received nothing. The names are relative to
    // the given path, the form in which __ReportInvalidIDToUI takes them.
    EXPECT_EQ(1, list.__FindInvalidPathEntries(p.reg.Path(), names, p.reg.Root(), 0));
    std::vector<std::string> left;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        left.push_back(ToUtf8(names[i]));
    std::sort(left.begin(), left.end());
    EXPECT_EQ((std::vector<std::string>{"Bad", "Hidden", "NoPath", "Number"}), left);
    EXPECT_TRUE(scanner.found.empty());
}

TEST(WormListWalkers, CheckFilePathLooksThroughTheTreeButNotVirtualStore)
{
    Planted p;
    // The path sits two levels below the key that is checked and in a REG_EXPAND_SZ value, so both
    // the descent and that type have to work for the result 1.
    p.reg.SetString(L"nested\\a\\b", L"v", p.present, REG_EXPAND_SZ);
    p.reg.SetString(L"virtual\\VirtualStore", L"", p.present);
    p.reg.SetString(L"words", L"", L"no path here");
    p.reg.SetString(L"missing", L"", p.missing);
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    struct Case {
        LPCWSTR sub;
        BYTE file, plain;
    } cases[] = {{L"nested", 1, 1}, {L"virtual", 0, 0}, {L"words", 0, 0}, {L"missing", 0, 0}};
    for (const Case& c : cases) {
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(p.reg.Root(), p.reg.Sub(c.sub), 0, KEY_READ, &key));
        // This check takes an open key instead of a path. It is run with both settings of its
        // second argument, which must agree on these keys.
        EXPECT_EQ(c.file, list.__CheckFilePath(key, 0)) << ToUtf8(c.sub);
        EXPECT_EQ(c.plain, list.__CheckFilePath(key, 1)) << ToUtf8(c.sub);
        RegCloseKey(key);
    }
}

// The key comes first with flag 0, then its contents with flag 1. Each value gives a row with its
// name alone and, if it has text, a second row with the data: "a" gives two rows, the number "n"
// just one. The subkey gets its own row and a "(Default)" row although it has no values, while
// VirtualStore is left out.
TEST(WormListWalkers, ReportInvalidKeyGivesTheKeyAndItsContentsAsChildRows)
{
    Planted p;
    p.reg.SetString(L"K", L"a", L"text a");
    p.reg.SetString(L"K", L"", L"");
    p.reg.SetDword(L"K", L"n", 5);
    CreateEmptyKey(p.reg, L"K\\Sub");
    p.reg.SetString(L"K\\VirtualStore", L"v", L"hidden");
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    list.__ReportInvalidKey(p.reg.Sub(L"K"), p.reg.Root());
    // A key that cannot be opened adds no rows, so the expected rows all come from K.
    list.__ReportInvalidKey(p.reg.Sub(L"Absent"), p.reg.Root());
    CString k = p.KeyText(L"K");
    std::vector<std::string> expected = {
        Row(k, L"", L"", 0),           Row(k, L"(Default)", L"", 1),        Row(k, L"a", L"", 1),
        Row(k, L"a", L"text a", 1),    Row(k, L"n", L"", 1),                Row(k + L"\\Sub", L"", L"", 1),
        Row(k + L"\\Sub", L"(Default)", L"", 1),
    };
    // Compared unsorted: the order is part of the result, because child rows follow the key they
    // belong to, and "(Default)" comes ahead of "a" although it was written later.
    EXPECT_EQ(expected, scanner.found);
}

// The names are worked through from the end of the array, so "Two" is reported before "One", each
// with the same rows as __ReportInvalidKey gives. "Missing" has no key and is passed over. The
// default of "Two" is empty and so has no data row.
TEST(WormListWalkers, ReportInvalidIdReportsTheNamedSubkeysLastFirst)
{
    Planted p;
    p.reg.SetString(L"One", L"", L"x");
    p.reg.SetString(L"Two", L"", L"");
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    CStringArray names;
    names.Add(L"One");
    names.Add(L"Missing");
    names.Add(L"Two");
    list.__ReportInvalidIDToUI(p.reg.Path(), names, p.reg.Root());
    // Reporting leaves the caller's array as it was, including the name without a key.
    EXPECT_EQ(3, names.GetSize());
    std::vector<std::string> expected = {
        Row(p.KeyText(L"Two"), L"", L"", 0), Row(p.KeyText(L"Two"), L"(Default)", L"", 1),
        Row(p.KeyText(L"One"), L"", L"", 0), Row(p.KeyText(L"One"), L"(Default)", L"", 1),
        Row(p.KeyText(L"One"), L"(Default)", L"x", 1),
    };
    EXPECT_EQ(expected, scanner.found);
}

// Only values with text are reported, each as a finding of its own with flag 0. The number "n" and
// the empty "e" give nothing. The unnamed value is a number here, and that yields a row for the
// key itself with empty value and data.
TEST(WormListWalkers, ReportAllValuesGivesTextValuesAndTheKeyForANonTextDefault)
{
    Planted p;
    p.reg.SetDword(L"", L"", 3);
    p.reg.SetString(L"", L"t", L"some text");
    p.reg.SetDword(L"", L"n", 4);
    p.reg.SetString(L"", L"e", L"");
    // The row must carry all 3000 characters, so a buffer that cuts long data would show up here.
    p.reg.SetString(L"", L"big", std::wstring(3000, L'b').c_str());
    p.reg.SetString(L"", L"z", L"after", REG_EXPAND_SZ);
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    list.__ReportAllValueAndDataToUI(p.reg.Path(), p.reg.Root());
    EXPECT_EQ(Sorted({Row(p.KeyText(), L"", L"", 0), Row(p.KeyText(), L"t", L"some text", 0),
                      Row(p.KeyText(), L"big", std::wstring(3000, L'b').c_str(), 0),
                      Row(p.KeyText(), L"z", L"after", 0)}),
              Sorted(scanner.found));
}

// A value is reported when its data is a path that does not exist, and also when it has a name but
// no text: "num" and "empty" appear with empty data. An unnamed value without text is not
// reported, which is why "quiet" adds no row, and neither does a key that is absent.
TEST(WormListWalkers, InvalidDataReportsMissingPathsAndNamedValuesWithoutText)
{
    Planted p;
    p.reg.SetString(L"", L"", p.missing);
    p.reg.SetString(L"", L"ok", p.present);
    p.reg.SetString(L"", L"bad", p.missing, REG_EXPAND_SZ);
    p.reg.SetDword(L"", L"num", 1);
    p.reg.SetString(L"", L"empty", L"");
    p.reg.SetDword(L"quiet", L"", 1);
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    list.__FindInvalidFilePathInRegData(p.reg.Path(), p.reg.Root());
    list.__FindInvalidFilePathInRegData(p.reg.Sub(L"quiet"), p.reg.Root());
    list.__FindInvalidFilePathInRegData(p.reg.Sub(L"absent"), p.reg.Root());
    CString k = p.KeyText();
    EXPECT_EQ(Sorted({Row(k, L"(Default)", p.missing, 0), Row(k, L"bad", p.missing, 0), Row(k, L"num", L"", 0),
                      Row(k, L"empty", L"", 0)}),
              Sorted(scanner.found));
}

// Here the name of the value is the path under test and its data plays no part: the missing name
// is reported with empty data although it holds "anything". The unnamed value has no name to test,
// so the missing path in its data goes unreported.
TEST(WormListWalkers, InvalidValueNamesAreReportedWithoutData)
{
    Planted p;
    p.reg.SetString(L"", L"", p.missing);
    p.reg.SetDword(L"", p.present, 1);
    p.reg.SetString(L"", p.missing, L"anything");
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    list.__FindInvalidFilePathInRegValue(p.reg.Path(), p.reg.Root());
    EXPECT_EQ(std::vector<std::string>{Row(p.KeyText(), p.missing, L"", 0)}, scanner.found);
}

TEST(WormListWalkers, FolderDataPlusValueNameIsTheTestedPath)
{
    Planted p;
    // Path() ends in a backslash, which is cut off here. The walker must then trim the two spaces
    // added below and put the separator back to reach present.txt. The other value keeps the
    // backslash, and its row shows the data as stored.
    CString folder = p.folder.Path().Left(p.folder.Path().GetLength() - 1);
    p.reg.SetString(L"", L"present.txt", folder + L"  ");
    p.reg.SetString(L"", L"missing.txt", p.folder.Path());
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    list.__FindInvalidFilePathInRegDataPlusValue(p.reg.Path(), p.reg.Root());
    EXPECT_EQ(std::vector<std::string>{Row(p.KeyText(), L"missing.txt", p.folder.Path(), 0)}, scanner.found);
}

// A string that starts with the token, in any case, has the rest taken as a path. "good" passes
// because one of its strings names a present file, and "words" because its rest is no path at all.
// "none" has no string with the token and is reported. "text" is not a multi-string value and is
// not looked at.
TEST(WormListWalkers, MultiStringValuesWithoutAPresentTokenPathAreReportedJoined)
{
    Planted p;
    SetMulti(p.reg, L"good", {L"other", L"Path=" + p.present});
    SetMulti(p.reg, L"none", {L"x", L"", L"y"});
    SetMulti(p.reg, L"bad", {L"PATH=" + p.missing});
    SetMulti(p.reg, L"words", {L"path=just some words"});
    p.reg.SetString(L"", L"text", L"path=nothing");
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    list.__FindInvalidPathInMultiStringData(p.reg.Path(), L"path=", p.reg.Root());
    CString k = p.KeyText();
    // In the reported data a ^ follows each string and empty strings are dropped, so x, an empty
    // string and y are shown as x^y^.
    EXPECT_EQ(Sorted({Row(k, L"none", L"x^y^", 0), Row(k, L"bad", L"PATH=" + p.missing + L"^", 0)}),
              Sorted(scanner.found));
}

// Uses the kinds from CWalkList::GetPathKind, so no files are involved. An invalid name is
// reported without data, as for "badname"; otherwise invalid data is reported, as for "n1". A
// valid name clears its value, so "bad3" under "good" stays out. The walk goes down into "Sub" but
// not into "Installer" or "VirtualStore".
TEST(WormListWalkers, PathKindWalkReportsInvalidNamesOrDataUnlessTheNameIsValid)
{
    Planted p;
    p.reg.SetString(L"", L"", L"bad1");
    p.reg.SetString(L"", L"n1", L"bad2");
    p.reg.SetString(L"", L"good", L"bad3");
    p.reg.SetDword(L"", L"badname", 1);
    p.reg.SetString(L"", L"w", L"words");
    p.reg.SetString(L"Installer", L"", L"bad5");
    p.reg.SetString(L"VirtualStore", L"", L"bad6");
    p.reg.SetString(L"Sub", L"", L"bad4");
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    list.__FindInvalidFolderPathInRegValue(p.reg.Path(), p.reg.Root());
    CString k = p.KeyText();
    EXPECT_EQ(Sorted({Row(k, L"(Default)", L"bad1", 0), Row(k, L"n1", L"bad2", 0), Row(k, L"badname", L"", 0),
                      Row(k + L"\\Sub", L"(Default)", L"bad4", 0)}),
              Sorted(scanner.found));
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(p.reg.Root(), p.reg.Path(), 0, KEY_READ, &key));
    scanner.found.clear();
    // The handle is that of the same key which has just given findings; only the key text differs.
    // The result 0 and the empty list therefore show that this text alone makes the walk skip the
    // key.
    EXPECT_EQ(0, list.__CheckAllPossiblePathEntry(key, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\ActiveX Compatibility"));
    RegCloseKey(key);
    EXPECT_TRUE(scanner.found.empty());
}

// A key counts when its last part matches a listed name, in any case and at any depth, and its
// default value is a missing path. "B" has a present path, "C" has no default text and the name
// under "D" is not listed. The rows are those of a whole reported key: the key, then its contents.
TEST(WormListWalkers, FindInvalidKeyReportsNamedKeysWhoseDefaultIsAMissingPath)
{
    Planted p;
    p.reg.SetString(L"A\\Srv", L"", p.missing);
    p.reg.SetString(L"B\\srv", L"", p.present);
    p.reg.SetDword(L"C\\Srv", L"n", 1);
    p.reg.SetString(L"D\\Other", L"", p.missing);
    p.reg.SetString(L"E\\Deep\\SRV", L"", p.missing);
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    CStringArray names;
    names.Add(L"srv");
    // The result is 0 even though two keys are reported, so it does not tell whether anything was
    // found.
    EXPECT_EQ(0, list.__FindInvalidKey(p.reg.Path(), names, p.reg.Root()));
    CString a = p.KeyText(L"A\\Srv"), e = p.KeyText(L"E\\Deep\\SRV");
    EXPECT_EQ(Sorted({Row(a, L"", L"", 0), Row(a, L"(Default)", L"", 1), Row(a, L"(Default)", p.missing, 1),
                      Row(e, L"", L"", 0), Row(e, L"(Default)", L"", 1), Row(e, L"(Default)", p.missing, 1)}),
              Sorted(scanner.found));
}

TEST(WormListWalkers, FolderWalkHandsOverEveryFileButSkipsSystemFolders)
{
    ScratchFolder folder;
    CString root = folder.Path().Left(folder.Path().GetLength() - 1);
    // CreateDirectoryW makes one level at a time, so "Sub" has to come before "Sub\Inner".
    for (LPCWSTR sub : {L"Sub", L"Sub\\Inner", L"System Volume Information", L"Windows.old", L"old windows.old"})
        CreateDirectoryW(folder / sub, nullptr);
    for (LPCWSTR file : {L"Top.TXT", L"Sub\\Inner\\Deep.dat", L"System Volume Information\\x",
                         L"Windows.old\\y", L"old windows.old\\z"})
        testsupport::WriteFileBytes(folder / file, {'x'});
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    // The root is passed with spaces around it, which the walk has to trim before it can open the
    // folder.
    list.__Scan(L"  " + root + L" ");
    CString lower = root;
    lower.MakeLower();
    std::vector<std::string> expected;
    // Paths arrive in lower case, whatever the case on disk. "System Volume Information" and
    // "Windows.old" are skipped by their full names: "old windows.old" merely ends in one of them
    // and is walked.
    for (LPCWSTR file : {L"\\top.txt", L"\\sub\\inner\\deep.dat", L"\\old windows.old\\z"})
        expected.push_back(ToUtf8(lower + file));
    EXPECT_EQ(Sorted(expected), Sorted(list.files));
}

TEST(WormListWalkers, StoppedWalkersReportNothing)
{
    Planted p;
    p.reg.SetString(L"k", L"v", p.missing);
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    // Set after the list was constructed: the walkers have to see the scanner's flag at the time
    // of the call, not a value kept from the start.
    scanner.SetStopFlag(1);
    CString text;
    // The file is missing, which would give 4. A stopped check answers 1 as for a present path, so
    // a stop cannot turn an untested path into a finding.
    EXPECT_EQ(1, list.__CheckFilePathInData(p.reg.Sub(L"k"), L"v", p.reg.Root(), text));
    CStringArray names;
    // A completed walk returned 1 in the test further up; a stopped one returns 0.
    EXPECT_EQ(0, list.__FindInvalidPathEntries(p.reg.Path(), names, p.reg.Root(), 0));
    list.__FindInvalidFilePathInRegData(p.reg.Sub(L"k"), p.reg.Root());
    list.__ReportAllValueAndDataToUI(p.reg.Sub(L"k"), p.reg.Root());
    list.__FindInvalidFolderPathInRegValue(p.reg.Sub(L"k"), p.reg.Root());
    EXPECT_EQ(0, list.__FindInvalidKey(p.reg.Path(), names, p.reg.Root()));
    EXPECT_TRUE(scanner.found.empty());
}

namespace {

// A value whose name may hold a NUL: RegSetValueExW takes the name up to its
// first NUL, the native call takes it with its length.
void SetExactName(const ScratchRegKey& scratch, const std::wstring& name, DWORD type, const void* data, DWORD size)
{
    using SetValueKey = LONG(NTAPI*)(HANDLE, UNICODE_STRING*, ULONG, ULONG, const void*, ULONG);
    // Looked up in ntdll.dll at run time, so the test needs no import library for the native call.
    const auto setValueKey =
        reinterpret_cast<SetValueKey>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtSetValueKey")));
    ASSERT_NE(nullptr, setValueKey);
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(scratch.Root(), scratch.Path(), 0, KEY_SET_VALUE, &key));
    // Both lengths count bytes and leave out a terminator: the 10 characters of "Valid", NUL and
    // "junk" give 20. This explicit length is what carries the NUL into the stored name.
    UNICODE_STRING text{USHORT(name.size() * sizeof(wchar_t)), USHORT(name.size() * sizeof(wchar_t)),
                        const_cast<PWSTR>(name.data())};
    // The native call returns an NTSTATUS, in which 0 is success, and not a Win32 error code.
    EXPECT_EQ(0, setValueKey(key, &text, 0, type, data, size));
    RegCloseKey(key);
}

void SetExactName(const ScratchRegKey& scratch, const std::wstring& name, const std::wstring& text)
{
    // The size includes the NUL that c_str() supplies after the text, so "abc" is stored as 8
    // bytes.
    SetExactName(scratch, name, REG_SZ, text.c_str(), DWORD((text.size() + 1) * sizeof(wchar_t)));
}

} // namespace

TEST(WormListWalkers, ReadValueGrowsItsBuffersToTheExactNameAndData)
{
    ScratchRegKey reg;
    // 16,383 characters is the longest value name the registry accepts.
    const std::wstring longName(16383, L'n');
    // With its terminating NUL this makes 512 * 1024 characters, or 1,048,576 bytes.
    std::wstring bigText(512 * 1024 - 1, L'd');
    reg.SetString(L"", longName.c_str(), L"short");
    reg.SetString(L"", L"big", bigText.c_str());
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(reg.Root(), reg.Path(), 0, KEY_READ, &key));
    // Buffers far too small stand for a value that grew after the key was
    // queried; the defaults for a key with longer names and data than they hold.
    for (DWORD nameChars : {1u, 2048u}) {
        wormwalk::KeyBuffers buffers(nameChars, 0);
        std::vector<std::string> read;
        for (DWORD i = 0;; ++i) {
            wormwalk::ValueRead value;
            const LSTATUS status = wormwalk::ReadValue(key, i, buffers, value);
            if (status != ERROR_SUCCESS) {
                // Running out of values is the only accepted end. A buffer that was too small has
                // to be enlarged inside ReadValue; if its error came out here, the loop would stop
                // early and the values after it would be lost.
                EXPECT_EQ(ERROR_NO_MORE_ITEMS, status);
                break;
            }
            read.push_back(std::to_string(value.name.GetLength()) + ":" + std::to_string(value.text.GetLength()) +
                           ":" + std::to_string(value.dataBytes));
        }
        // Each row is name length, text length and data bytes. "short" has 5 characters and takes
        // 12 bytes with its NUL; the large text has 524,287 characters in 1,048,576 bytes. So the
        // text leaves out the NUL that the byte count includes.
        EXPECT_EQ(Sorted({"16383:5:12", "3:524287:1048576"}), Sorted(read)) << nameChars;
    }
    RegCloseKey(key);
}

TEST(WormListWalkers, LargeValuesNeitherEndTheWalkNorHideTheValuesAfterThem)
{
    Planted p;
    struct Case {
        LPCWSTR walker;
        std::function<void(CWalkList&, const CString&, HKEY)> walk;
        CString invalid; // text data the walker reports
    } cases[] = {
        {L"invalid data", [](CWalkList& l, const CString& s, HKEY r) { l.__FindInvalidFilePathInRegData(s, r); },
         p.missing},
        {L"path kind", [](CWalkList& l, const CString& s, HKEY r) { l.__FindInvalidFolderPathInRegValue(s, r); },
         L"bad path"},
        {L"all values", [](CWalkList& l, const CString& s, HKEY r) { l.__ReportAllValueAndDataToUI(s, r); },
         L"any text"},
    };
    // Names sort in the order written, so the large values come before "z"
    // however the registry orders a key's values: a name of 16,383
    // characters, then data of 1 MB (the text, a NUL, and filling).
    const CString longName = L"b" + CString(std::wstring(16382, L'n').c_str());
    const CString k = p.KeyText();
    for (const Case& c : cases) {
        std::wstring megabyte(c.invalid.GetString());
        megabyte.append(1, L'\0');
        // Fills the data up to exactly 1 MB after the NUL. The text ends at that NUL, so the row
        // for "c" must show the short text without any of the filling.
        megabyte.resize(512 * 1024, L'f');
        // Each walker case writes the same four names again, replacing the previous data, so rows
        // from one case cannot appear in the next.
        p.reg.SetString(L"", L"a", c.invalid);
        p.reg.SetString(L"", longName, c.invalid);
        p.reg.SetRaw(L"", L"c", REG_SZ, megabyte.data(), DWORD(megabyte.size() * sizeof(wchar_t)));
        // Its data differs from the others by a final "z", so a row that still carried the
        // contents of the large value read before it would not match.
        p.reg.SetString(L"", L"z", c.invalid + L"z");
        CRecordingScanner scanner;
        CWalkList list(&scanner);
        c.walk(list, p.reg.Path(), p.reg.Root());
        EXPECT_EQ(Sorted({Row(k, L"a", c.invalid, 0), Row(k, longName, c.invalid, 0), Row(k, L"c", c.invalid, 0),
                          Row(k, L"z", c.invalid + L"z", 0)}),
                  Sorted(scanner.found))
            << ToUtf8(c.walker);
    }
    // Value names that are paths: one of 16,383 characters before a short one.
    ScratchRegKey names;
    // Pads the missing path to exactly 16,383 characters. It continues with "x" where the short
    // name below continues with "z", so it sorts first.
    const CString longMissing = p.missing + CString(std::wstring(16383 - p.missing.GetLength(), L'x').c_str());
    names.SetDword(L"", longMissing, 1);
    names.SetDword(L"", p.missing + L"z", 1);
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    list.__FindInvalidFilePathInRegValue(names.Path(), names.Root());
    const CString namesKey = L"HKEY_CURRENT_USER\\" + names.Path();
    EXPECT_EQ(Sorted({Row(namesKey, longMissing, L"", 0), Row(namesKey, p.missing + L"z", L"", 0)}),
              Sorted(scanner.found));
}

TEST(WormListWalkers, ValueNamesAreReportedExactlyAsStored)
{
    Planted p;
    // The valid sibling named by the text before the NUL is not reported.
    const std::wstring withNul(L"Valid\0junk", 10), multiWithNul(L"Multi\0junk", 10);
    p.reg.SetString(L"", L"Valid", p.present);
    // If the name were cut at its NUL, this value would be taken for its sibling "Valid", whose
    // path exists, and the missing file would go unreported.
    SetExactName(p.reg, withNul, p.missing.GetString());
    const DWORD number = 1;
    SetExactName(p.reg, std::wstring(L"Number\0x", 8), REG_DWORD, &number, sizeof(number));
    p.reg.SetString(L"", L"", p.missing);
    // Has the very name that is shown for the unnamed value. The "2" at the end of its data keeps
    // the two rows apart.
    p.reg.SetString(L"", L"(Default)", p.missing + L"2");
    SetMulti(p.reg, L"Multi", {L"path=" + p.present});
    // Two NULs are added, one to end the string and one to end the list.
    const std::wstring missingToken = L"path=" + std::wstring(p.missing) + L'\0' + L'\0';
    SetExactName(p.reg, multiWithNul, REG_MULTI_SZ, missingToken.data(), DWORD(missingToken.size() * sizeof(wchar_t)));
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    // This walker gets no text from multi-string values, so both "Multi" values are reported with
    // empty data, even the one whose path exists.
    list.__FindInvalidFilePathInRegData(p.reg.Path(), p.reg.Root());
    const CString k = p.KeyText();
    // A value named "(Default)" and the unnamed value are both reported as
    // "(Default)".
    EXPECT_EQ(Sorted({Row(k, CString(withNul.data(), 10), p.missing, 0), Row(k, CString(L"Number\0x", 8), L"", 0),
                      Row(k, L"(Default)", p.missing, 0), Row(k, L"(Default)", p.missing + L"2", 0),
                      Row(k, L"Multi", L"", 0), Row(k, CString(multiWithNul.data(), 10), L"", 0)}),
              Sorted(scanner.found));
    scanner.found.clear();
    // The walker for multi-strings does read their contents: "Multi" has a present path and drops
    // out, which leaves only the value with the NUL in its name, its data shown with the closing
    // ^.
    list.__FindInvalidPathInMultiStringData(p.reg.Path(), L"path=", p.reg.Root());
    EXPECT_EQ(std::vector<std::string>{Row(k, CString(multiWithNul.data(), 10), L"path=" + p.missing + L"^", 0)},
              scanner.found);
}
