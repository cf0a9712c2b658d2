// The list walkers on planted keys: the path tests on registry data, and the
// walkers that report whole keys and values.
#include "engine/CategoryWormList.h"
#include "engine/SystemScanner.h"
#include "engine/tests/EngineTestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

using enginetest::CTestFontWorm;
using testsupport::ScratchFolder;
using testsupport::ScratchRegKey;

namespace {

class CWalkList : public TCategoryWormList<CWalkList, CTestFontWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override {}
    // Texts beginning "bad" are invalid paths, "good" valid ones, others no paths.
    int GetPathKind(const CString& text) override
    {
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
        found.push_back(ToUtf8(key + L"|" + value + L"|" + data) + "|" + std::to_string(flag1) + "|" +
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

std::string Row(const CString& key, LPCWSTR value, const CString& data, int flag1)
{
    return ToUtf8(key + L"|" + value + L"|" + data) + "|" + std::to_string(flag1) + "|0";
}

void CreateEmptyKey(const ScratchRegKey& scratch, LPCWSTR sub)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(scratch.Root(), scratch.Sub(sub), 0, nullptr, 0,
                                             KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key, nullptr));
    RegCloseKey(key);
}

// A scratch folder with one present file, and the scratch key.
struct Planted {
    Planted() { testsupport::WriteFileBytes(present, {'x'}); }
    ScratchFolder folder;
    CString present = folder / L"present.txt";
    CString missing = folder / L"missing.txt";
    ScratchRegKey reg;
    CString KeyText(LPCWSTR sub = nullptr) const
    {
        return L"HKEY_CURRENT_USER\\" + (sub ? reg.Sub(sub) : reg.Path());
    }
};

void SetMulti(const ScratchRegKey& scratch, LPCWSTR name, std::initializer_list<CString> strings)
{
    std::wstring bytes;
    for (const CString& text : strings) {
        bytes += LPCWSTR(text);
        bytes += L'\0';
    }
    bytes += L'\0';
    scratch.SetRaw(L"", name, REG_MULTI_SZ, bytes.data(), DWORD(bytes.size() * sizeof(wchar_t)));
}

std::vector<std::string> Sorted(std::vector<std::string> rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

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
        EXPECT_EQ(c.file, list.__CheckFilePathInData(p.reg.Sub(c.sub), c.value, p.reg.Root(), text))
            << ToUtf8(c.value);
        EXPECT_EQ(ToUtf8(c.text), ToUtf8(text)) << ToUtf8(c.value);
        EXPECT_EQ(c.folder, list.__CheckFolderPathInData(p.reg.Sub(c.sub), c.value, p.reg.Root(), text))
            << ToUtf8(c.value);
    }
}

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
        EXPECT_EQ(c.file, list.__CheckFilePath(key, 0)) << ToUtf8(c.sub);
        EXPECT_EQ(c.plain, list.__CheckFilePath(key, 1)) << ToUtf8(c.sub);
        RegCloseKey(key);
    }
}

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
    list.__ReportInvalidKey(p.reg.Sub(L"Absent"), p.reg.Root());
    CString k = p.KeyText(L"K");
    std::vector<std::string> expected = {
        Row(k, L"", L"", 0),           Row(k, L"(Default)", L"", 1),        Row(k, L"a", L"", 1),
        Row(k, L"a", L"text a", 1),    Row(k, L"n", L"", 1),                Row(k + L"\\Sub", L"", L"", 1),
        Row(k + L"\\Sub", L"(Default)", L"", 1),
    };
    EXPECT_EQ(expected, scanner.found);
}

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
    EXPECT_EQ(3, names.GetSize());
    std::vector<std::string> expected = {
        Row(p.KeyText(L"Two"), L"", L"", 0), Row(p.KeyText(L"Two"), L"(Default)", L"", 1),
        Row(p.KeyText(L"One"), L"", L"", 0), Row(p.KeyText(L"One"), L"(Default)", L"", 1),
        Row(p.KeyText(L"One"), L"(Default)", L"x", 1),
    };
    EXPECT_EQ(expected, scanner.found);
}

TEST(WormListWalkers, ReportAllValuesGivesTextValuesAndTheKeyForANonTextDefault)
{
    Planted p;
    p.reg.SetDword(L"", L"", 3);
    p.reg.SetString(L"", L"t", L"some text");
    p.reg.SetDword(L"", L"n", 4);
    p.reg.SetString(L"", L"e", L"");
    p.reg.SetString(L"", L"big", std::wstring(3000, L'b').c_str());
    p.reg.SetString(L"", L"z", L"after", REG_EXPAND_SZ);
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    list.__ReportAllValueAndDataToUI(p.reg.Path(), p.reg.Root());
    std::vector<std::string> expected = {
        Row(p.KeyText(), L"", L"", 0), Row(p.KeyText(), L"t", L"some text", 0), Row(p.KeyText(), L"z", L"after", 0)};
    EXPECT_EQ(expected, scanner.found);
}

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
    CString folder = p.folder.Path().Left(p.folder.Path().GetLength() - 1);
    p.reg.SetString(L"", L"present.txt", folder + L"  ");
    p.reg.SetString(L"", L"missing.txt", p.folder.Path());
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    list.__FindInvalidFilePathInRegDataPlusValue(p.reg.Path(), p.reg.Root());
    EXPECT_EQ(std::vector<std::string>{Row(p.KeyText(), L"missing.txt", p.folder.Path(), 0)}, scanner.found);
}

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
    EXPECT_EQ(Sorted({Row(k, L"none", L"x^y^", 0), Row(k, L"bad", L"PATH=" + p.missing + L"^", 0)}),
              Sorted(scanner.found));
}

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
    EXPECT_EQ(0, list.__CheckAllPossiblePathEntry(key, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\ActiveX Compatibility"));
    RegCloseKey(key);
    EXPECT_TRUE(scanner.found.empty());
}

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
    for (LPCWSTR sub : {L"Sub", L"Sub\\Inner", L"System Volume Information", L"Windows.old", L"old windows.old"})
        CreateDirectoryW(folder / sub, nullptr);
    for (LPCWSTR file : {L"Top.TXT", L"Sub\\Inner\\Deep.dat", L"System Volume Information\\x",
                         L"Windows.old\\y", L"old windows.old\\z"})
        testsupport::WriteFileBytes(folder / file, {'x'});
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    list.__Scan(L"  " + root + L" ");
    CString lower = root;
    lower.MakeLower();
    std::vector<std::string> expected;
    for (LPCWSTR file : {L"\\top.txt", L"\\sub\\inner\\deep.dat", L"\\old windows.old\\z"})
        expected.push_back(ToUtf8(lower + file));
    EXPECT_EQ(Sorted(expected), Sorted(list.files));
}

TEST(WormListWalkers, DataTooLongForTheBuffersEndsTheWalkOfTheKey)
{
    Planted p;
    p.reg.SetString(L"", L"a", p.missing);
    p.reg.SetString(L"", L"b", std::wstring(3000, L'b').c_str());
    p.reg.SetString(L"", L"c", p.missing);
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    list.__FindInvalidFilePathInRegData(p.reg.Path(), p.reg.Root());
    EXPECT_EQ(std::vector<std::string>{Row(p.KeyText(), L"a", p.missing, 0)}, scanner.found);
}

TEST(WormListWalkers, StoppedWalkersReportNothing)
{
    Planted p;
    p.reg.SetString(L"k", L"v", p.missing);
    CRecordingScanner scanner;
    CWalkList list(&scanner);
    scanner.SetStopFlag(1);
    CString text;
    EXPECT_EQ(1, list.__CheckFilePathInData(p.reg.Sub(L"k"), L"v", p.reg.Root(), text));
    CStringArray names;
    EXPECT_EQ(0, list.__FindInvalidPathEntries(p.reg.Path(), names, p.reg.Root(), 0));
    list.__FindInvalidFilePathInRegData(p.reg.Sub(L"k"), p.reg.Root());
    list.__ReportAllValueAndDataToUI(p.reg.Sub(L"k"), p.reg.Root());
    list.__FindInvalidFolderPathInRegValue(p.reg.Sub(L"k"), p.reg.Root());
    EXPECT_EQ(0, list.__FindInvalidKey(p.reg.Path(), names, p.reg.Root()));
    EXPECT_TRUE(scanner.found.empty());
}
