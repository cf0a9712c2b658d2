// Hivecomb.dll loaded from the test's folder (its product folder), as the
// suite's scanner loads it: scans of planted entries under HKEY_LOCAL_MACHINE
// and a second user's hive, quarantine and recover, the ignore lists, the
// history file and the refusals of requests it must not act on.
#include "foundation/tests/support/TestHives.h"
#include "scanlib/HivecombExports.h"
#include "suite/foundation/HistoryTrees.h"
#include "suite/foundation/PipeRecords.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

using namespace hivecomb;
using namespace testsupport;

namespace {

struct Message {
    int code;
    std::wstring key, value, data;
    BYTE child;
    int category, kind;
    std::wstring name;
    int count;
};
std::vector<Message> g_messages;

void Collect(int32_t message, CString* key, CString* value, CString* data, BYTE child, int32_t category,
             int32_t kind, CString* name, BYTE, int32_t count)
{
    g_messages.push_back({message, static_cast<LPCWSTR>(*key), static_cast<LPCWSTR>(*value),
                          static_cast<LPCWSTR>(*data), child, category, kind, static_cast<LPCWSTR>(*name), count});
}

struct Library {
    HMODULE module = LoadLibraryW(ProgramFolder() + L"Hivecomb.dll");
    template <class F>
    F Get(const char* name) const
    {
        return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
    ~Library() { FreeLibrary(module); }
};

Library& Hivecomb()
{
    static Library library;
    return library;
}

const wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kProfileList[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
const wchar_t kOtherSid[] = L"S-1-5-21-0-0-0-1998";

suite::RCPipeRecord Request(const std::wstring& key, const std::wstring& value, const std::wstring& data,
                            const std::wstring& nameOrBackup, int valueType = 0)
{
    suite::RCPipeRecord record{};
    wcsncpy(record.key, key.c_str(), 519);
    wcsncpy(record.valueName, value.c_str(), 259);
    wcsncpy(record.data, data.c_str(), 519);
    wcsncpy(record.categoryOrBackup, nameOrBackup.c_str(), 259);
    record.valueType = valueType;
    return record;
}

std::vector<Message> ScanMask(const BYTE (&mask)[3], ScanCallback callback = &Collect)
{
    g_messages.clear();
    suite::RCPipeRecord record{};
    std::memcpy(record.categoryMask, mask, 3);
    Hivecomb().Get<StartScanningFn>("StartScanning")(callback, &record);
    return g_messages;
}

std::vector<Message> Scan(std::vector<int> categories)
{
    BYTE mask[3];
    suite::EncodeCategoryMask(categories, mask);
    return ScanMask(mask);
}

std::vector<Message> Entries(const std::vector<Message>& messages)
{
    std::vector<Message> entries;
    for (const Message& m : messages)
        if (m.code == kEntryOrProgress && m.category >= 0)
            entries.push_back(m);
    return entries;
}

const Message* FindEntry(const std::vector<Message>& messages, const std::wstring& keyTail, const std::wstring& value)
{
    for (const Message& m : messages)
        if (m.code == kEntryOrProgress && m.category >= 0 && m.value == value && m.key.size() >= keyTail.size() &&
            _wcsicmp(m.key.c_str() + m.key.size() - keyTail.size(), keyTail.c_str()) == 0)
            return &m;
    return nullptr;
}

void SetValue(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& data)
{
    HKEY opened;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                                             nullptr, &opened, nullptr));
    RegSetValueExW(opened, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   DWORD((data.size() + 1) * 2));
    RegCloseKey(opened);
}

void DeleteValue(HKEY root, const std::wstring& key, const std::wstring& name)
{
    HKEY opened;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &opened) != ERROR_SUCCESS)
        return;
    RegDeleteValueW(opened, name.c_str());
    RegCloseKey(opened);
}

std::wstring Lowered(std::wstring text)
{
    for (wchar_t& ch : text)
        ch = static_cast<wchar_t>(std::towlower(ch));
    return text;
}

std::wstring Uppered(std::wstring text)
{
    CharUpperW(text.data());
    return text;
}

bool ValueExists(HKEY root, const std::wstring& key, const std::wstring& name)
{
    return RegGetValueW(root, key.c_str(), name.c_str(), RRF_RT_ANY, nullptr, nullptr,
                        nullptr) == ERROR_SUCCESS;
}

// A second user: a Wine-format hive in a profile folder of its own, named in
// the profile list; the engine loads it under HKEY_USERS\<SID> at its first
// category list and keeps it loaded while the library is. Every key of it is
// the test's, so it holds one broken entry for each per-user walk.
const char kSecondUserHive[] = R"(WINE REGISTRY Version 2
;; All keys relative to \\User\\S-1-5-21-0-0-0-1998

#arch=win64

[Software\\Microsoft\\Windows\\CurrentVersion\\Run] 1766800000
"VtrSecondRun"="C:\\nowhere\\VtrSecondRun.exe"

[Software\\Microsoft\\Visual Basic\\6.0\\ProjectMRUList] 1766800000
"VtrSecondProject"="C:\\nowhere\\VtrSecondProject.vbp"

[Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU] 1766800000
"a"="VtrSecondTyped\\1"

[Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSavePidlMRU\\vtrsecond] 1766800000
"0"=hex:00,00

[Software\\VtrSecondEmpty] 1766800000

[Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders] 1766800000
"Start Menu"="C:\\users\\vtrsecond\\Start Menu"

[Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Start Menu\\Programs\\VtrSecondGone] 1766800000
"Order"=hex:00

[Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.vtrsecond\\OpenWithList] 1766800000
"a"="VtrSecondGoneViewer.exe"
"MRUList"="a"

[Software\\Microsoft\\Windows NT\\CurrentVersion\\Extensions] 1766800000
"vtrsecond"="C:\\nowhere\\VtrSecondViewer.exe ^.vtrsecond"

[AppEvents\\Schemes\\Apps\\VtrSecondApp\\VtrSecondEvent\\.Current] 1766800000
@="C:\\nowhere\\VtrSecondSound.wav"

[Software\\Microsoft\\Internet Explorer\\TypedURLs] 1766800000
"url1"="http://vtrsecond.invalid/typed"

)";

void PlantSecondUser()
{
    static bool planted = false;
    if (planted)
        return;
    planted = true;
    const std::wstring profile = std::wstring(ProgramFolder()) + L"vtrsecond";
    CreateDirectoryW(profile.c_str(), nullptr);
    const std::string hive = kSecondUserHive;
    WriteFileBytes((profile + L"\\NTUSER.DAT").c_str(), std::vector<BYTE>(hive.begin(), hive.end()));
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, (std::wstring(kProfileList) + L"\\" + kOtherSid).c_str(),
                                             0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key, nullptr));
    RegSetValueExW(key, L"ProfileImagePath", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(profile.c_str()),
                   DWORD((profile.size() + 1) * 2));
    RegCloseKey(key);
}

// The profile list entry goes when the test program ends (the hive stays
// loaded with the library); other programs of the run never see it.
struct SecondUserCleanup : ::testing::Environment {
    void TearDown() override
    {
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, (std::wstring(kProfileList) + L"\\" + kOtherSid).c_str(), KEY_WOW64_64KEY, 0);
    }
};
const auto* const g_cleanup = ::testing::AddGlobalTestEnvironment(new SecondUserCleanup);

std::string Export(const std::wstring& key)
{
    const CString file = ProgramFolder() + L"export.reg";
    DeleteFileW(file);
    RunProgram(CString(L"regedit.exe /e \"") + file + L"\" \"" + key.c_str() + L"\"");
    return ReadFileText(file);
}

class HivecombTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, Hivecomb().module);
        CreateDirectoryW(ProgramFolder() + L"Log", nullptr);
        CreateDirectoryW(ProgramFolder() + L"IgnoreData", nullptr);
    }
};

TEST_F(HivecombTest, ExportsEveryFunctionByName)
{
    for (const char* name : {"StartScanning", "StopScanning", "PerformRCQuarantine", "PerformRCRecover",
                             "UpdateRemoveDB", "AddEntryInIgnoreDB", "LoadIgnoreList", "RemoveEntryFromIgnoreDB",
                             "Analyze", "Defrag", "StopAnalyzing"})
        EXPECT_NE(nullptr, GetProcAddress(Hivecomb().module, name)) << name;
}

TEST_F(HivecombTest, ProgressComesInAscendingIdsThenTheEnd)
{
    // Mask bytes as the pages build them: bit n is category n of the older
    // 22-category numbering, whose shortcut (bit 14) and clipboard (bit 18)
    // bits stand for no category here.
    struct Case {
        BYTE mask[3];
        std::vector<int> progress;
    } cases[] = {
        {{0x09, 0x00, 0x00}, {0, 20, 3, 23}},
        {{0x01, 0x80, 0x30}, {0, 20, 14, 34, 18, 38, 19, 39}},
        {{0x00, 0x40, 0x04}, {}},
        {{0x00, 0x00, 0xC0}, {}},
        {{0x00, 0x00, 0x00}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Message> messages = ScanMask(c.mask);
        std::vector<int> progress;
        for (const Message& m : messages)
            if (m.code == kEntryOrProgress && m.category == -1)
                progress.push_back(m.kind);
        EXPECT_EQ(c.progress, progress);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(kScanFinished, messages.back().code);
    }
}

TEST_F(HivecombTest, NullRecordCallsNothingBack)
{
    g_messages.clear();
    Hivecomb().Get<StartScanningFn>("StartScanning")(&Collect, nullptr);
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(HivecombTest, FindsStartupEntriesOfTheMachineAndOfASecondUser)
{
    const std::wstring machineValue = std::wstring(UniqueName(L"VtrHiveMachine"));
    SetValue(HKEY_LOCAL_MACHINE, kRunKey, machineValue, L"C:\\nowhere\\VtrHiveMachine.exe");
    PlantSecondUser();
    const std::vector<Message> messages = Scan({0});
    const Message* machine = FindEntry(messages, std::wstring(L"HKEY_LOCAL_MACHINE\\") + kRunKey, machineValue);
    ASSERT_NE(nullptr, machine);
    EXPECT_EQ(0, machine->category);
    EXPECT_EQ(L"Startup Program", machine->name);
    const Message* other =
        FindEntry(messages, std::wstring(L"HKEY_USERS\\") + kOtherSid + L"\\" + kRunKey, L"VtrSecondRun");
    ASSERT_NE(nullptr, other) << "the second user's Run value";
    EXPECT_EQ(L"C:\\nowhere\\VtrSecondRun.exe", other->data);
    // The scan was recorded in the history file.
    suite::CSUUU2Info history;
    ASSERT_TRUE(history.Load(ProgramFolder() + L"RegFound.DB", true));
    EXPECT_EQ(1u, history.Count());
    DeleteValue(HKEY_LOCAL_MACHINE, kRunKey, machineValue);
}

// Each per-user walk reads the second user's hive under HKEY_USERS.
TEST_F(HivecombTest, WalksTheSecondUsersHiveInEachUserCategory)
{
    PlantSecondUser();
    const struct {
        int category;
        const wchar_t* keyPart;
    } cases[] = {
        {0, L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"},
        {1, L"\\MenuOrder\\Start Menu\\Programs\\VtrSecondGone"},
        {7, L"\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Extensions"},
        {7, L"\\Explorer\\FileExts\\.vtrsecond"},
        {5, L"\\AppEvents\\Schemes\\Apps\\VtrSecondApp"},
        {6, L"\\Software\\Microsoft\\Visual Basic\\6.0\\ProjectMRUList"},
        {10, L"\\Explorer\\RunMRU"},
        {10, L"\\OpenSavePidlMRU\\vtrsecond"},
        {11, L"\\VtrSecondEmpty"},
    };
    const std::vector<Message> entries = Entries(Scan({0, 1, 5, 6, 7, 10, 11}));
    const std::wstring userRoot = std::wstring(L"HKEY_USERS\\") + kOtherSid + L"\\";
    for (const auto& c : cases) {
        bool found = false;
        for (const Message& m : entries) {
            std::wstring key = m.key, part = c.keyPart;
            CharUpperW(key.data());
            CharUpperW(part.data());
            std::wstring root = userRoot;
            CharUpperW(root.data());
            found = found || (m.category == c.category && key.rfind(root, 0) == 0 && key.find(part) != std::wstring::npos);
        }
        EXPECT_TRUE(found) << "category " << c.category << ": " << std::string(c.keyPart, c.keyPart + wcslen(c.keyPart));
    }
}

// The typed addresses of every user of the list (the logged-on one among
// them) and of the logged-on user, each address one row.
TEST_F(HivecombTest, UrlHistoryReadsEveryUsersTypedAddresses)
{
    PlantSecondUser();
    const wchar_t typedUrls[] = L"Software\\Microsoft\\Internet Explorer\\TypedURLs";
    const std::wstring name = std::wstring(UniqueName(L"url"));
    SetValue(HKEY_CURRENT_USER, typedUrls, name, L"http://vtrcurrent.invalid/typed");
    int second = 0, current = 0;
    for (const Message& m : Entries(Scan({15}))) {
        EXPECT_EQ(15, m.category);
        second += m.key == L"http://vtrsecond.invalid/typed" && m.data == L"url1";
        current += m.key == L"http://vtrcurrent.invalid/typed" && m.data == name;
    }
    EXPECT_EQ(1, second) << "the second user's typed address";
    EXPECT_EQ(1, current) << "the logged-on user's typed address";
    DeleteValue(HKEY_CURRENT_USER, typedUrls, name);
}

// The ignore lists lie in the AppFolder of the product key that the settings
// file names. The library reads them once, when it makes its scanner, so each
// case scans in a driver program of its own.
TEST_F(HivecombTest, IgnoreListsComeFromTheProductsAppFolder)
{
    const CString settings = ProgramFolder() + L"setting\\CurrentSettings.ini";
    CreateDirectoryW(ProgramFolder() + L"setting", nullptr);
    const bool hadSettings = GetFileAttributesW(settings) != INVALID_FILE_ATTRIBUTES;
    const std::vector<BYTE> oldSettings = hadSettings ? ReadFileBytes(settings) : std::vector<BYTE>();
    const std::wstring productKey = std::wstring(L"SOFTWARE\\") + static_cast<LPCWSTR>(UniqueName(L"VtrHiveProduct"));
    WritePrivateProfileStringW(L"Settings", L"PRODUCT_REG", productKey.c_str(), settings);
    const std::wstring byKeys = std::wstring(UniqueName(L"VtrHiveIgnKey")), byPath = std::wstring(UniqueName(L"VtrHiveIgnPath")),
                       kept = std::wstring(UniqueName(L"VtrHiveIgnKept"));
    for (const std::wstring& name : {byKeys, byPath, kept})
        SetValue(HKEY_LOCAL_MACHINE, kRunKey, name, L"C:\\nowhere\\" + name + L".exe");
    auto text = [](const std::wstring& line) {
        std::string bytes(line.begin(), line.end());
        return std::vector<BYTE>(bytes.begin(), bytes.end());
    };
    const struct Case {
        const char* what;
        bool appFolder, keysFile, pathFile;
        bool keysIgnored, pathIgnored;
    } cases[] = {
        {"both files", true, true, true, true, true},
        {"IgnorePath.ini without IgnoreKeys.ini", true, false, true, false, false},
        {"IgnoreKeys.ini alone", true, true, false, true, false},
        {"no AppFolder", false, true, true, false, false},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        // The lines in another case than the entries: compared without regard to case.
        for (const CString& where : {folder.Path(), ProgramFolder()}) {
            if (c.keysFile)
                WriteFileBytes(where + L"IgnoreKeys.ini", text(L"NoSuchFragment\r\n" + Lowered(byKeys) + L"\r\n"));
            if (c.pathFile)
                WriteFileBytes(where + L"IgnorePath.ini", text(Uppered(byPath) + L"\n"));
        }
        HKEY product;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, productKey.c_str(), 0, nullptr, 0,
                                                 KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &product, nullptr));
        RegCloseKey(product);
        if (c.appFolder)
            SetValue(HKEY_LOCAL_MACHINE, productKey, L"AppFolder", std::wstring(folder.Path()));
        else
            DeleteValue(HKEY_LOCAL_MACHINE, productKey, L"AppFolder");
        std::string output;
        EXPECT_EQ(0, RunProgram(L"\"" + ProgramFolder() + L"HivecombDriver.exe\" scan 0", &output)) << c.what;
        auto found = [&](const std::wstring& name) { return output.find(std::string(name.begin(), name.end())) != std::string::npos; };
        EXPECT_TRUE(found(kept)) << c.what << "\n" << output;
        EXPECT_EQ(!c.keysIgnored, found(byKeys)) << c.what;
        EXPECT_EQ(!c.pathIgnored, found(byPath)) << c.what;
        DeleteFileW(ProgramFolder() + L"IgnoreKeys.ini");
        DeleteFileW(ProgramFolder() + L"IgnorePath.ini");
    }
    for (const std::wstring& name : {byKeys, byPath, kept})
        DeleteValue(HKEY_LOCAL_MACHINE, kRunKey, name);
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, productKey.c_str(), KEY_WOW64_64KEY, 0);
    if (hadSettings)
        WriteFileBytes(settings, oldSettings);
    else
        DeleteFileW(settings);
}

TEST_F(HivecombTest, QuarantinesOnlyWhatTheLastScanFoundAndRecoversItByteExact)
{
    const std::wstring value = std::wstring(UniqueName(L"VtrHiveClean"));
    const std::wstring key = std::wstring(L"HKEY_LOCAL_MACHINE\\") + kRunKey;
    const std::wstring data = L"C:\\nowhere\\VtrHiveClean.exe";
    auto quarantine = Hivecomb().Get<RecordRequestFn>("PerformRCQuarantine");
    auto recover = Hivecomb().Get<RecordRequestFn>("PerformRCRecover");
    SetValue(HKEY_LOCAL_MACHINE, kRunKey, value, data);
    const std::string before = Export(key);
    ASSERT_FALSE(before.empty()) << "regedit /e wrote nothing";

    // Not found by a scan yet: refused, the value stays.
    suite::RCPipeRecord request = Request(key, value, data, L"Startup Program");
    EXPECT_EQ(0, quarantine(nullptr, &request));
    EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, kRunKey, value));

    const std::vector<Message> messages = Scan({0});
    const Message* found = FindEntry(messages, key, value);
    ASSERT_NE(nullptr, found);
    request = Request(found->key, found->value, found->data, found->name);
    // A text without its terminator inside its field: refused.
    suite::RCPipeRecord unterminated = request;
    std::fill(std::begin(unterminated.valueName), std::end(unterminated.valueName), L'x');
    EXPECT_EQ(0, quarantine(nullptr, &unterminated));
    // The two categories the library does not have: refused.
    for (const wchar_t* name : {L"Windows/MSDOS Shortcut", L"Clipboard"}) {
        suite::RCPipeRecord other = Request(found->key, found->value, found->data, name);
        EXPECT_EQ(0, quarantine(nullptr, &other)) << name;
    }
    EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, kRunKey, value));
    ASSERT_EQ(1, quarantine(nullptr, &request));
    EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, kRunKey, value));

    // A record that is not in the recover list, or whose backup lies outside
    // the Backup folder: refused.
    suite::RCPipeRecord stranger = Request(found->key, found->value, L"C:\\elsewhere.exe", L"-", REG_SZ);
    EXPECT_EQ(0, recover(nullptr, &stranger));
    suite::RCPipeRecord outside = Request(found->key, found->value, found->data,
                                          std::wstring(ProgramFolder()) + L"Backup\\..\\evil.dat", REG_SZ);
    EXPECT_EQ(0, recover(nullptr, &outside));
    EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, kRunKey, value));

    // The recover list's record puts it back as it was.
    const std::string list = ReadFileText(ProgramFolder() + L"NewRecoverDB.db");
    std::wstring text(reinterpret_cast<const wchar_t*>(list.data()), list.size() / 2);
    std::vector<std::wstring> fields;
    for (size_t start = 0;;) {
        const size_t end = text.find(L'\n', start);
        fields.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    ASSERT_GE(fields.size(), 6u);
    const size_t last = fields.size() - 6;
    EXPECT_EQ(value, fields[last + 1]);
    suite::RCPipeRecord back =
        Request(fields[last], fields[last + 1], fields[last + 2], fields[last + 5], _wtoi(fields[last + 4].c_str()));
    EXPECT_EQ(1, recover(nullptr, &back));
    EXPECT_EQ(before, Export(key));
    DeleteValue(HKEY_LOCAL_MACHINE, kRunKey, value);
}

// Another client's scan of other categories between a scan and its delete
// (the scheduled scan between the user's scan and Delete) leaves the
// findings of the first; a later scan of the same category that ran through
// replaces them.
TEST_F(HivecombTest, AScanOfOtherCategoriesKeepsWhatTheFirstFound)
{
    const std::wstring value = std::wstring(UniqueName(L"VtrHiveKept"));
    const std::wstring key = std::wstring(L"HKEY_LOCAL_MACHINE\\") + kRunKey;
    auto quarantine = Hivecomb().Get<RecordRequestFn>("PerformRCQuarantine");
    SetValue(HKEY_LOCAL_MACHINE, kRunKey, value, L"C:\\nowhere\\VtrHiveKept.exe");
    const std::vector<Message> first = Scan({0});
    const Message* found = FindEntry(first, key, value);
    ASSERT_NE(nullptr, found);
    suite::RCPipeRecord request = Request(found->key, found->value, found->data, found->name);
    Scan({9});  // help files only
    EXPECT_EQ(1, quarantine(nullptr, &request)) << "the startup finding outlived a scan of help files";
    EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, kRunKey, value));

    // Planted again and found; then a scan of its category without it (the
    // value now names an existing program): refused.
    SetValue(HKEY_LOCAL_MACHINE, kRunKey, value, L"C:\\nowhere\\VtrHiveKept.exe");
    ASSERT_NE(nullptr, FindEntry(Scan({0}), key, value));
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    SetValue(HKEY_LOCAL_MACHINE, kRunKey, value, std::wstring(system) + L"\\notepad.exe");
    EXPECT_EQ(nullptr, FindEntry(Scan({0}), key, value));
    EXPECT_EQ(0, quarantine(nullptr, &request)) << "the latest scan of its category did not find it";
    EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, kRunKey, value));
    DeleteValue(HKEY_LOCAL_MACHINE, kRunKey, value);
}

// The recover list's records, six lines each.
std::vector<std::vector<std::wstring>> RecoverListRecords()
{
    const std::string list = ReadFileText(ProgramFolder() + L"NewRecoverDB.db");
    std::wstring text(reinterpret_cast<const wchar_t*>(list.data()), list.size() / 2);
    std::vector<std::wstring> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find(L'\n', start);
        std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        lines.push_back(line);
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    std::vector<std::vector<std::wstring>> records;
    for (size_t i = 0; i + 6 <= lines.size(); i += 6)
        records.emplace_back(lines.begin() + i, lines.begin() + i + 6);
    return records;
}

// A found entry travels in records whose texts hold 259 characters and a
// terminator: an entry with a text of 259 characters is reported, one of
// 260 is not (and is not kept in the scan history).
TEST_F(HivecombTest, TextsOfUpTo259CharactersAreReported)
{
    const std::wstring key = std::wstring(L"HKEY_LOCAL_MACHINE\\") + kRunKey;
    const std::wstring tag = std::wstring(UniqueName(L"VtrLong"));
    const std::wstring fits = tag + std::wstring(259 - tag.size(), L'a'), tooLong = tag + std::wstring(260 - tag.size(), L'b');
    ASSERT_EQ(259u, fits.size());
    ASSERT_EQ(260u, tooLong.size());
    for (const std::wstring& value : {fits, tooLong})
        SetValue(HKEY_LOCAL_MACHINE, kRunKey, value, L"C:\\nowhere\\VtrLong.exe");
    const std::vector<Message> messages = Scan({0});
    EXPECT_NE(nullptr, FindEntry(messages, key, fits)) << "259 characters";
    EXPECT_EQ(nullptr, FindEntry(messages, key, tooLong)) << "260 characters";
    for (const std::wstring& value : {fits, tooLong})
        DeleteValue(HKEY_LOCAL_MACHINE, kRunKey, value);
}

// The requests of one recover run share one read of the recover list: with
// the list held by another program after the first, the second still acts.
TEST_F(HivecombTest, ARecoverRunReadsTheRecoverListOnce)
{
    auto quarantine = Hivecomb().Get<RecordRequestFn>("PerformRCQuarantine");
    auto recover = Hivecomb().Get<RecordRequestFn>("PerformRCRecover");
    const std::wstring key = std::wstring(L"HKEY_LOCAL_MACHINE\\") + kRunKey;
    const std::wstring first = std::wstring(UniqueName(L"VtrHiveOnceA")), second = std::wstring(UniqueName(L"VtrHiveOnceB"));
    for (const std::wstring& value : {first, second})
        SetValue(HKEY_LOCAL_MACHINE, kRunKey, value, L"C:\\nowhere\\" + value + L".exe");
    const std::vector<Message> messages = Scan({0});
    for (const std::wstring& value : {first, second}) {
        const Message* found = FindEntry(messages, key, value);
        ASSERT_NE(nullptr, found) << "not found: " << std::string(value.begin(), value.end());
        suite::RCPipeRecord request = Request(found->key, found->value, found->data, found->name);
        ASSERT_EQ(1, quarantine(nullptr, &request));
    }
    std::vector<suite::RCPipeRecord> backs;
    for (const std::vector<std::wstring>& r : RecoverListRecords())
        if (r[1] == first || r[1] == second)
            backs.push_back(Request(r[0], r[1], r[2], r[5], _wtoi(r[4].c_str())));
    ASSERT_EQ(2u, backs.size());
    EXPECT_EQ(1, recover(nullptr, &backs[0]));
    HANDLE held = CreateFileW(ProgramFolder() + L"NewRecoverDB.db", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_EQ(1, recover(nullptr, &backs[1])) << "the second request read the list again";
    CloseHandle(held);
    EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, kRunKey, first));
    EXPECT_TRUE(ValueExists(HKEY_LOCAL_MACHINE, kRunKey, second));
    for (const std::wstring& value : {first, second})
        DeleteValue(HKEY_LOCAL_MACHINE, kRunKey, value);
}

TEST_F(HivecombTest, IgnoreAddListAndRemove)
{
    auto add = Hivecomb().Get<RecordRequestFn>("AddEntryInIgnoreDB");
    auto remove = Hivecomb().Get<RecordRequestFn>("RemoveEntryFromIgnoreDB");
    auto list = Hivecomb().Get<LoadIgnoreListFn>("LoadIgnoreList");
    const std::wstring key = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrHiveIgnored";
    struct Case {
        const wchar_t* name;
        int listedId;  // -1: not listed
    } cases[] = {{L"Cookie", 14}, {L"Startup Program", 0}, {L"Temporary File", -1}};
    for (const Case& c : cases) {
        suite::RCPipeRecord request = Request(key, L"v", L"d", c.name);
        EXPECT_EQ(1, add(nullptr, &request)) << c.name;
        EXPECT_EQ(0, add(nullptr, &request)) << c.name;
    }
    suite::RCPipeRecord unknown = Request(key, L"v", L"d", L"Clipboard");
    EXPECT_EQ(0, add(nullptr, &unknown));

    g_messages.clear();
    list(&Collect, 0);
    EXPECT_TRUE(g_messages.empty());
    list(&Collect, 1);
    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ(kIgnoreListDone, g_messages.back().code);
    for (const Case& c : cases) {
        int listedAs = -1;
        for (const Message& m : g_messages)
            if (m.code == kIgnoreEntry && m.key == key && m.name == c.name)
                listedAs = m.category;
        EXPECT_EQ(c.listedId, listedAs) << c.name;
    }
    for (const Case& c : cases) {
        suite::RCPipeRecord request = Request(key, L"v", L"d", c.name);
        EXPECT_EQ(1, remove(nullptr, &request)) << c.name;
        EXPECT_EQ(0, remove(nullptr, &request)) << c.name;
    }
}

// Records for entries removed elsewhere go to the recover list; an unknown
// category writes nothing and is logged with the time of day alone.
TEST_F(HivecombTest, RecoverListRecordsOfKnownCategoriesOnly)
{
    auto update = Hivecomb().Get<UpdateRemoveDBFn>("UpdateRemoveDB");
    const CString list = ProgramFolder() + L"NewRecoverDB.db";
    const std::string before = ReadFileText(list);
    update(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrHiveElsewhere", L"v", L"C:\\nowhere\\v.exe", L"Clipboard", L"-");
    EXPECT_EQ(before, ReadFileText(list));
    const std::string log = ReadFileText(ProgramFolder() + L"Log\\ScanLog.txt");
    const size_t at = log.rfind("] Unknow type of Worm: -1");
    ASSERT_NE(std::string::npos, at);
    ASSERT_GE(at, 9u);
    EXPECT_EQ('[', log[at - 9]);
    EXPECT_EQ(':', log[at - 6]);
    update(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrHiveElsewhere", L"v", L"C:\\nowhere\\v.exe", L"Startup Program", L"-");
    const std::string after = ReadFileText(list);
    const std::wstring added(reinterpret_cast<const wchar_t*>(after.data() + before.size()),
                             (after.size() - before.size()) / 2);
    EXPECT_NE(std::wstring::npos, added.find(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrHiveElsewhere\nv\nC:\\nowhere\\v.exe\n0\n1\n-"))
        << std::string(added.begin(), added.end());
}

TEST_F(HivecombTest, AStopEndsWithItsScan)
{
    const std::wstring value = std::wstring(UniqueName(L"VtrHiveStop"));
    SetValue(HKEY_LOCAL_MACHINE, kRunKey, value, L"C:\\nowhere\\VtrHiveStop.exe");
    auto stop = Hivecomb().Get<StopScanningFn>("StopScanning");
    stop(1);
    // Both stop flags start clear: the missing file is seen again.
    const std::vector<Message> messages = Scan({0});
    EXPECT_NE(nullptr, FindEntry(messages, std::wstring(L"HKEY_LOCAL_MACHINE\\") + kRunKey, value));
    DeleteValue(HKEY_LOCAL_MACHINE, kRunKey, value);
}

// A stop saves the history on the stopping thread while the scan still
// appends to it: the file stays whole, and the scan ends early with 906.
std::atomic<int> g_entriesSeen{0};
HANDLE g_stopper = nullptr;
void StopAfterAFew(int32_t message, CString* key, CString* value, CString* data, BYTE child, int32_t category,
                   int32_t kind, CString* name, BYTE admin, int32_t count)
{
    Collect(message, key, value, data, child, category, kind, name, admin, count);
    if (message == kEntryOrProgress && category >= 0 && ++g_entriesSeen == 50)
        g_stopper = CreateThread(nullptr, 0, [](void*) -> DWORD {
            Hivecomb().Get<StopScanningFn>("StopScanning")(1);
            return 0;
        }, nullptr, 0, nullptr);
}

TEST_F(HivecombTest, AStopDuringTheScanSavesAWholeHistory)
{
    PlantSecondUser();
    Scan({10});  // the second user's hive is loaded now
    HKEY mru;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_USERS, (std::wstring(kOtherSid) +
                                             L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU").c_str(),
                                             0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &mru, nullptr));
    for (int i = 0; i < 3000; ++i) {
        const std::wstring name = L"vtr" + std::to_wstring(i), data = L"VtrTyped" + std::to_wstring(i);
        RegSetValueExW(mru, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       DWORD((data.size() + 1) * 2));
    }
    g_entriesSeen = 0;
    BYTE mask[3];
    suite::EncodeCategoryMask({10}, mask);
    const std::vector<Message> messages = ScanMask(mask, &StopAfterAFew);
    ASSERT_NE(nullptr, g_stopper);
    WaitForSingleObject(g_stopper, INFINITE);
    CloseHandle(g_stopper);
    g_stopper = nullptr;
    EXPECT_EQ(kScanFinished, messages.back().code);
    EXPECT_LT(Entries(messages).size(), 3000u) << "the stop ended the scan early";
    suite::CSUUU2Info history;
    EXPECT_TRUE(history.Load(ProgramFolder() + L"RegFound.DB", true));
    for (int i = 0; i < 3000; ++i)
        RegDeleteValueW(mru, (L"vtr" + std::to_wstring(i)).c_str());
    RegCloseKey(mru);
}

// A history another program holds open (writing, sharing every access) is
// not read: the scan's end leaves it as it is and writes nothing over it
// (Windows would let a rewrite replace the held file; Wine refuses it, so
// the log tells whether one was tried).
TEST_F(HivecombTest, AHistoryThatCouldNotBeReadIsNotReplaced)
{
    const std::wstring path = std::wstring(ProgramFolder()) + L"RegFound.DB";
    const std::wstring value = std::wstring(UniqueName(L"VtrHiveHistory"));
    SetValue(HKEY_LOCAL_MACHINE, kRunKey, value, L"C:\\nowhere\\VtrHiveHistory.exe");
    Scan({0});
    const std::string before = ReadFileText(path.c_str());
    ASSERT_FALSE(before.empty()) << "the first scan wrote no history";
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    const std::wstring log = std::wstring(ProgramFolder()) + L"Log\\Log.txt";
    CreateDirectoryW((std::wstring(ProgramFolder()) + L"Log").c_str(), nullptr);
    DeleteFileW(log.c_str());
    Scan({0});
    CloseHandle(held);
    EXPECT_EQ(before, ReadFileText(path.c_str())) << "the history was replaced while it could not be read";
    const std::string lines = ReadFileText(log.c_str());
    EXPECT_NE(std::string::npos, lines.find("File in use, kept")) << lines;
    EXPECT_EQ(std::string::npos, lines.find("Error saving file")) << "a rewrite over it was tried: " << lines;
    Scan({0});
    EXPECT_GT(ReadFileText(path.c_str()).size(), before.size()) << "read again, it takes the next run";
    DeleteValue(HKEY_LOCAL_MACHINE, kRunKey, value);
}

TEST_F(HivecombTest, AnAnalysisAfterAStopRunsAgain)
{
    // A hive of the test's own, listed; a stop left set would end the
    // analysis before its copy and its figures.
    TestHives hives;
    hives.AddLoaded(HKEY_LOCAL_MACHINE, L"m", 100 * 1024);
    auto analyze = Hivecomb().Get<HiveSizesFn>("Analyze");
    Hivecomb().Get<StopAnalyzingFn>("StopAnalyzing")();
    uint64_t before = 7, after = 7, percent = 7;
    EXPECT_EQ(1, analyze(&before, &after, &percent)) << "the analysis was cut short by the earlier stop";
    EXPECT_GT(before, 7u) << "the hive's size, in KB";
    EXPECT_GT(after, 7u) << "its copy's size, in KB";
    EXPECT_LE(percent, 100u);
}

} // namespace
