// CStartUpList against the prefix's own Run keys and Startup folders (the test
// runs in a prefix of its own): the user's sections under HKEY_USERS\<SID> of
// the console user, the machine's keys, the two folders and the report.
#include "testsupport/TestSupport.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/processes/UserContext.h"
#include "tools/startup/StartUpList.h"
#include "tools/startup/StartupFolders.h"
#include <gtest/gtest.h>
#include <shlobj.h>

using namespace testsupport;

namespace {

const wchar_t kRun[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// A value of a Run key as the registry holds it; nullopt when missing.
std::optional<CString> RunValue(HKEY root, const CString& key, const CString& name)
{
    wchar_t data[2048] = {};
    DWORD size = sizeof(data);
    if (RegGetValueW(root, key, name, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return CString(data);
}

void RemoveRunValue(HKEY root, const CString& key, const CString& name)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExW(root, key, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &handle) == ERROR_SUCCESS) {
        RegDeleteValueW(handle, name);
        RegCloseKey(handle);
    }
}

bool SetRawValue(HKEY root, const CString& key, const CString& name, DWORD type, const std::vector<BYTE>& bytes)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &handle, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const bool set = RegSetValueExW(handle, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())) ==
                     ERROR_SUCCESS;
    RegCloseKey(handle);
    return set;
}

class StartUpListTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(sid.IsEmpty());
        ASSERT_TRUE(token) << "the console user's token";
        program = folder / L"with blank.exe";
        WriteFileBytes(program, {'M', 'Z'});
        plainProgram = folder / L"plain.exe";
        WriteFileBytes(plainProgram, {'M', 'Z'});
    }
    void TearDown() override
    {
        for (const auto& [root, key, name] : planted)
            RemoveRunValue(root, key, name);
    }
    CString Name()
    {
        CString name = UniqueName(L"VtrStartup");
        planted.push_back({HKEY_USERS, userRun, name});
        planted.push_back({HKEY_LOCAL_MACHINE, kRun, name});
        return name;
    }

    CString sid = CUserContext().GetExplorerUserSid();
    KernelHandle token{CUserContext().OpenConsoleUserToken()};
    CString userRun = sid + L"\\" + kRun;
    ScratchFolder folder;
    CString program, plainProgram;
    std::vector<std::tuple<HKEY, CString, CString>> planted;
    CStartUpList store;
};

} // namespace

// What lands where, and the result that says so: the user's sections under
// the SID given, the machine's only for a program that exists, quoted when
// its path holds blanks; a "^" in a name or in the data keeps the entry.
TEST_F(StartUpListTest, InsertWritesWhatTheTextNamesAndSaysWhetherItDid)
{
    const CString quoted = L"\"" + program + L"\"";
    struct Case {
        const char* what;
        CString label, nameSuffix, data;
        HKEY root;
        std::optional<CString> stored;   // the data written; nullopt: nothing written
    } cases[] = {
        {"the user's Run key", L"HK_CU[Run]", L"", L"anything at all", HKEY_USERS, L"anything at all"},
        {"the machine's, quoted program with arguments", L"HK_LM[Run]", L"", quoted + L" /x", HKEY_LOCAL_MACHINE,
         quoted + L" /x"},
        {"the machine's, a plain path", L"HK_LM[Run]", L"", plainProgram + L" -a", HKEY_LOCAL_MACHINE,
         plainProgram + L" -a"},
        {"the machine's, a path with blanks is quoted", L"HK_LM[Run]", L"", program, HKEY_LOCAL_MACHINE, quoted},
        {"the machine's, a path with blanks and arguments unquoted", L"HK_LM[Run]", L"", program + L" /x",
         HKEY_LOCAL_MACHINE, std::nullopt},
        {"the machine's, a missing program", L"HK_LM[Run]", L"", folder / L"missing.exe", HKEY_LOCAL_MACHINE,
         std::nullopt},
        {"a \"^\" in the data", L"HK_CU[Run]", L"", quoted + L" a^b", HKEY_USERS, quoted + L" a^b"},
        {"a \"^\" in the name", L"HK_CU[Run]", L"x^y", quoted, HKEY_USERS, quoted},
        {"a \"^\" in the name, the machine's", L"HK_LM[Run]", L"x^y", plainProgram, HKEY_LOCAL_MACHINE, plainProgram},
        {"no label", L"HK_XX[Run]", L"", L"data", HKEY_USERS, std::nullopt},
        {"a folder label", L"[User] ", L"", L"data", HKEY_USERS, std::nullopt},
    };
    for (const Case& c : cases) {
        CString name = Name() + c.nameSuffix;
        planted.push_back({c.root, c.root == HKEY_USERS ? userRun : CString(kRun), name});
        BOOL result = store.InsertStartupEntry(c.label + L"^" + name + L"^" + c.data, sid);
        auto stored = RunValue(c.root, c.root == HKEY_USERS ? userRun : CString(kRun), name);
        EXPECT_EQ(c.stored.has_value(), result != FALSE) << c.what;
        ASSERT_EQ(c.stored.has_value(), stored.has_value()) << c.what;
        if (stored) {
            EXPECT_STREQ(*c.stored, *stored) << c.what;
        }
    }
}

// Where both a name and the data could take a "^", only a split whose data
// starts with an existing program is taken, and only when it is the one.
TEST_F(StartUpListTest, InsertRefusesATextThatSplitsMoreThanOneWay)
{
    CString name = Name();
    EXPECT_FALSE(store.InsertStartupEntry(L"HK_CU[Run]^" + name + L"^a^b", sid));
    EXPECT_FALSE(RunValue(HKEY_USERS, userRun, name));
    EXPECT_FALSE(RunValue(HKEY_USERS, userRun, name + L"^a"));
}

TEST_F(StartUpListTest, InsertReplacesAndDeleteRemovesTheUsersValue)
{
    CString name = Name() + L"]x";
    planted.push_back({HKEY_USERS, userRun, name});
    ASSERT_TRUE(store.InsertStartupEntry(L"HK_CU[Run]^" + name + L"^first", sid));
    ASSERT_TRUE(store.InsertStartupEntry(L"HK_CU[Run]^" + name + L"^second", sid));
    EXPECT_STREQ(L"second", RunValue(HKEY_USERS, userRun, name).value_or(L"missing"));
    EXPECT_TRUE(store.DeleteStartupEntry(L"HK_CU[Run]" + name, sid));
    EXPECT_FALSE(RunValue(HKEY_USERS, userRun, name));
    EXPECT_FALSE(store.DeleteStartupEntry(L"HK_CU[Run]" + name, sid)) << "nothing left to delete";
}

// "HK_LM[Run]" begins "HK_LM[RunServices]": a RunServices entry is deleted
// there, not a Run value named after the rest of the text.
TEST_F(StartUpListTest, DeleteTellsRunServicesFromRun)
{
    const CString services = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunServices";
    CString name = Name();
    planted.push_back({HKEY_LOCAL_MACHINE, services, name});
    planted.push_back({HKEY_LOCAL_MACHINE, kRun, L"Services]" + name});
    ASSERT_TRUE(store.InsertStartupEntry(L"HK_LM[RunServices]^" + name + L"^" + plainProgram, sid));
    ASSERT_TRUE(store.InsertStartupEntry(L"HK_LM[Run]^Services]" + name + L"^" + plainProgram, sid));
    EXPECT_TRUE(store.DeleteStartupEntry(L"HK_LM[RunServices]" + name, sid));
    EXPECT_FALSE(RunValue(HKEY_LOCAL_MACHINE, services, name));
    EXPECT_TRUE(RunValue(HKEY_LOCAL_MACHINE, kRun, L"Services]" + name));
}

// A file goes only from directly inside a Startup folder, named by its plain path.
TEST_F(StartUpListTest, DeleteRemovesOnlyFilesDirectlyInsideAStartupFolder)
{
    CString user = StartupFolderPath(CSIDL_STARTUP, token.Get());
    ASSERT_FALSE(user.IsEmpty());
    CreateDirectoryW(user, nullptr);
    CString sub = user + L"\\" + UniqueName(L"sub");
    CreateDirectoryW(sub, nullptr);
    CString file = user + L"\\" + UniqueName(L"entry") + L".lnk";
    CString inSub = sub + L"\\deeper.lnk";
    CString outside = folder / L"outside.lnk";
    for (const CString& path : {file, inSub, outside})
        WriteFileBytes(path, {1});
    SetFileAttributesW(file, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    struct Case {
        const char* what;
        CString path;
        bool deleted;
    } cases[] = {
        {"a file of a subfolder", inSub, false},
        {"a file outside", outside, false},
        {"the file named through \"..\"", sub + L"\\..\\" + file.Mid(file.ReverseFind(L'\\') + 1), false},
        {"the file named through \".\"", user + L"\\.\\" + file.Mid(file.ReverseFind(L'\\') + 1), false},
        {"the subfolder itself", sub, false},
        {"the read-only, hidden file", file, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.deleted, store.DeleteStartupEntry(c.path, sid, token.Get()) != FALSE) << c.what;
        EXPECT_EQ(c.deleted, GetFileAttributesW(c.path) == INVALID_FILE_ATTRIBUTES) << c.what;
    }
    DeleteFileW(inSub);
    RemoveDirectoryW(sub);
}

// The report lists the SID's keys and the token user's folder and keeps every
// character: one byte each while all fit, UTF-8 behind a byte order mark else.
TEST_F(StartUpListTest, ExportWritesEveryEntryAndEveryCharacter)
{
    CString user = StartupFolderPath(CSIDL_STARTUP, token.Get());
    CreateDirectoryW(user, nullptr);
    struct Case {
        const char* what;
        CString name;
        std::string encodedName;
        bool bom;
    } cases[] = {
        {"Latin-1 only", L"caf\x00e9", "caf\xe9", false},
        {"beyond Latin-1", L"\x0416\x20ac", "\xd0\x96\xe2\x82\xac", true},
    };
    for (const Case& c : cases) {
        CString name = Name() + c.name;
        planted.push_back({HKEY_USERS, userRun, name});
        ASSERT_TRUE(store.InsertStartupEntry(L"HK_CU[Run]^" + name + L"^data", sid)) << c.what;
        CString fileName = UniqueName(L"shortcut") + L".lnk";
        WriteFileBytes(user + L"\\" + fileName, {1});
        CString report = folder / L"report.txt";

        EXPECT_TRUE(store.ExportStartUpEntries(report, sid, token.Get())) << c.what;
        std::string text = ReadFileText(report);
        EXPECT_EQ(c.bom, text.rfind("\xEF\xBB\xBF", 0) == 0) << c.what;
        size_t title = c.bom ? 3 : 0;
        EXPECT_EQ(title, text.find("Kel Veltrix Startup List Report,[")) << c.what;
        std::string entry = "[Key]\tHK_CU[Run]\r\r\n\t" + ToUtf8(name.Left(name.GetLength() - c.name.GetLength())) +
                            c.encodedName + "\r\r\n\tdata\r\r\n\r\r\n";
        EXPECT_NE(std::string::npos, text.find(entry)) << c.what << "\n" << text;
        std::string file = "[Key]\t[User] \r\r\n\t" + ToUtf8(fileName) + "\r\r\n\t" + ToUtf8(user + L"\\" + fileName);
        EXPECT_NE(std::string::npos, text.find(file)) << c.what << "\n" << text;
        DeleteFileW(user + L"\\" + fileName);
        RemoveRunValue(HKEY_USERS, userRun, name);
    }
}

TEST_F(StartUpListTest, ExportToAFileThatCannotBeMadeFails)
{
    EXPECT_FALSE(store.ExportStartUpEntries(folder / L"missing\\report.txt", sid, token.Get()));
}

// The listing skips the default value and folders, and reads a DWORD as its signed number.
TEST_F(StartUpListTest, ListingReadsTheUsersKeyAsTheRegistryHoldsIt)
{
    ScratchRegKey key;
    key.SetString(nullptr, L"", L"default");
    key.SetDword(nullptr, L"number", 0xFFFFFFFF);
    key.SetRaw(nullptr, L"binary", REG_BINARY, "\1\2", 2);
    key.SetString(nullptr, L"text", L"%SystemRoot%\\x.exe", REG_EXPAND_SZ);
    CStringArray labels, names, values;
    store.PopulateStartupList(key.Path(), key.Root(), L"HK_CU[Run]", labels, names, values);
    std::map<std::wstring, std::wstring> listed;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        EXPECT_STREQ(L"HK_CU[Run]", labels[i]);
        listed[names[i].str()] = values[i].str();
    }
    std::map<std::wstring, std::wstring> expected{
        {L"number", L"-1"}, {L"binary", L""}, {L"text", L"%SystemRoot%\\x.exe"}};
    EXPECT_EQ(expected, listed);
}

// Run by StartUpList.sh after it made the user's Startup folder a link to a
// folder elsewhere holding the file VTR_LINKED_STARTUP_FILE: a delete through
// the link is refused, and the file stays.
TEST(LinkedStartupFolder, NoFileIsDeletedThroughALinkedStartupFolder)
{
    wchar_t name[MAX_PATH] = {};
    ASSERT_NE(0u, GetEnvironmentVariableW(L"VTR_LINKED_STARTUP_FILE", name, MAX_PATH)) << "run by StartUpList.sh";
    KernelHandle token(CUserContext().OpenConsoleUserToken());
    CString folder = StartupFolderPath(CSIDL_STARTUP, token.Get());
    ASSERT_NE(0u, GetFileAttributesW(folder) & FILE_ATTRIBUTE_REPARSE_POINT) << ToUtf8(folder);
    CString file = folder + L"\\" + name;
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(file));
    CStartUpList store;
    EXPECT_FALSE(store.DeleteStartupEntry(file, CUserContext().GetExplorerUserSid(), token.Get()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(file));
}

// A change keeps the type of the value it replaces: an expandable string stays
// expandable, a value that holds no text is left as it was and the change
// fails; what it reads afterwards is what the registry holds.
TEST_F(StartUpListTest, ChangeKeepsTheValuesTypeAndReadsBackWhatIsThere)
{
    struct Case {
        const char* what;
        DWORD type;
        std::vector<BYTE> before;
        BOOL written;
        DWORD typeAfter;
    };
    const CString data = L"%SystemRoot%\\notepad.exe /x";
    const std::vector<BYTE> text = {'a', 0, 0, 0};
    const std::vector<BYTE> number = {1, 0, 0, 0};
    const Case cases[] = {
        {"a new value", REG_NONE, {}, TRUE, REG_SZ},
        {"a string", REG_SZ, text, TRUE, REG_SZ},
        {"an expandable string", REG_EXPAND_SZ, text, TRUE, REG_EXPAND_SZ},
        {"a number", REG_DWORD, number, FALSE, REG_DWORD},
    };
    for (const Case& c : cases) {
        const CString name = Name();
        if (c.type != REG_NONE) {
            ASSERT_TRUE(SetRawValue(HKEY_USERS, userRun, name, c.type, c.before)) << c.what;
        }
        EXPECT_EQ(c.written, store.ChangeStartupEntry(kStartupLabelUserRun, name, data, sid)) << c.what;
        DWORD type = REG_NONE;
        EXPECT_EQ(ERROR_SUCCESS, RegGetValueW(HKEY_USERS, userRun, name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr,
                                              nullptr))
            << c.what;
        EXPECT_EQ(c.typeAfter, type) << c.what;
        CString readBack;
        EXPECT_EQ(c.written, store.GetStartupValue(kStartupLabelUserRun, name, readBack, sid)) << c.what;
        if (c.written) {
            EXPECT_EQ(data, readBack) << c.what;
        }
    }
}

// A machine's entry may name its program through environment variables, as
// expandable values do: the program is looked for with them expanded, and
// the data is written as it was given.
TEST_F(StartUpListTest, MachineEntriesFindTheirProgramThroughEnvironmentVariables)
{
    CString folderPath = folder.Path();
    folderPath.TrimRight(L'\\');
    ASSERT_TRUE(SetEnvironmentVariableW(L"VTR_STARTUP_FOLDER", folderPath));
    const CString present = L"%VTR_STARTUP_FOLDER%\\plain.exe /x";
    const CString missing = L"%VTR_STARTUP_FOLDER%\\missing.exe";
    const CString inserted = Name();
    EXPECT_TRUE(store.InsertStartupEntry(L"HK_LM[Run]^" + inserted + L"^" + present, sid));
    EXPECT_EQ(std::optional<CString>(present), RunValue(HKEY_LOCAL_MACHINE, kRun, inserted));
    EXPECT_FALSE(store.InsertStartupEntry(L"HK_LM[Run]^" + Name() + L"^" + missing, sid));

    const CString changed = Name();
    const std::vector<BYTE> text = {'a', 0, 0, 0};
    ASSERT_TRUE(SetRawValue(HKEY_LOCAL_MACHINE, kRun, changed, REG_EXPAND_SZ, text));
    EXPECT_FALSE(store.ChangeStartupEntry(kStartupLabelMachineRun, changed, missing, sid));
    EXPECT_TRUE(store.ChangeStartupEntry(kStartupLabelMachineRun, changed, present, sid));
    wchar_t data[512] = {};
    DWORD size = sizeof(data), type = REG_NONE;
    EXPECT_EQ(ERROR_SUCCESS, RegGetValueW(HKEY_LOCAL_MACHINE, kRun, changed, RRF_RT_ANY | RRF_NOEXPAND, &type, data,
                                          &size));
    EXPECT_EQ(REG_EXPAND_SZ, type);
    EXPECT_STREQ(present, data);
    SetEnvironmentVariableW(L"VTR_STARTUP_FOLDER", nullptr);
}
