/*
 * Reads, writes, lists and deletes registry values through CRegistry, each test under a scratch
 * key of its own below HKEY_LOCAL_MACHINE. Raw values of wrong type, length or ending are laid
 * down first, to see which of them a read accepts and what it leaves in the caller's variable. Two
 * rules matter to callers: a refused read clears the output, while a listing adds to the names
 * already there. The last tests hold that a failed deletion leaves the key's access rights alone
 * and that a key which does not open leaves the list as it was.
 */
#include "suite/foundation/SuiteRegistry.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <aclapi.h>
#include <sddl.h>

using testsupport::ScratchRegKey;

namespace {

TEST(SuiteRegistry, DwordsAreReadOnlyFromShortDwordValues)
{
    ScratchRegKey key(HKEY_LOCAL_MACHINE);
    // The first four bytes of the long value would read as 9, so a result of 0 shows it was
    // refused for its length and not cut to four bytes.
    const BYTE four[] = {7, 0, 0, 0}, long24[24] = {9};
    key.SetRaw(L"", L"Dword", REG_DWORD, four, 4);
    key.SetRaw(L"", L"Binary", REG_BINARY, four, 4);
    key.SetRaw(L"", L"Long", REG_DWORD, long24, 24);
    suite::CRegistry registry;
    const struct {
        const wchar_t* name;
        bool read;
        DWORD value;
    } cases[] = {{L"Dword", true, 7}, {L"Binary", false, 0}, {L"Long", false, 0}, {L"Missing", false, 0}};
    for (const auto& c : cases) {
        // A value no case expects: a refused read must overwrite it with 0, not leave it standing.
        DWORD value = 12345;
        EXPECT_EQ(c.read, registry.Get(std::wstring(key.Path()), c.name, value, HKEY_LOCAL_MACHINE)) << c.name;
        EXPECT_EQ(c.value, value) << c.name;
    }
}

TEST(SuiteRegistry, StringsComeAsStoredAndEmptyDataIsNoString)
{
    ScratchRegKey key(HKEY_LOCAL_MACHINE);
    const wchar_t unterminated[] = {L'a', L'b', L'c'};
    key.SetRaw(L"", L"Empty", REG_SZ, nullptr, 0);
    // Six bytes with no null at the end; the read has to end the string itself and give "abc".
    key.SetRaw(L"", L"NoNull", REG_SZ, unterminated, sizeof(unterminated));
    // The variable must come back unexpanded, exactly as stored.
    key.SetString(L"", L"Expand", L"%SystemRoot%\\x", REG_EXPAND_SZ);
    key.SetString(L"", L"Multi", L"m", REG_MULTI_SZ);
    suite::CRegistry registry;
    const struct {
        const wchar_t* name;
        bool read;
        const wchar_t* value;
    } cases[] = {{L"Empty", false, L""}, {L"NoNull", true, L"abc"}, {L"Expand", true, L"%SystemRoot%\\x"},
                 {L"Multi", false, L""}};
    for (const auto& c : cases) {
        // Old content shows that a refused read empties the string.
        std::wstring value = L"old";
        EXPECT_EQ(c.read, registry.Get(std::wstring(key.Path()), c.name, value, HKEY_LOCAL_MACHINE));
        EXPECT_EQ(c.value, value);
    }
}

TEST(SuiteRegistry, WritesGoUnderTheMachineKeyAndNamesAreListed)
{
    ScratchRegKey key(HKEY_LOCAL_MACHINE);
    suite::CRegistry registry;
    const std::wstring path(key.Path());
    // The current user's root is passed, yet the value is found below under the scratch key of
    // HKEY_LOCAL_MACHINE: the root given to Set does not decide where it writes.
    EXPECT_TRUE(registry.Set(path, L"Text", L"value", HKEY_CURRENT_USER));
    EXPECT_TRUE(registry.Set(path, L"Number", 5u, HKEY_CURRENT_USER));
    EXPECT_TRUE(key.ValueExists(L"", L"Text"));
    EXPECT_TRUE(registry.ValueExists(path, L"Number"));
    EXPECT_TRUE(registry.KeyExists(path));
    // The unnamed default value is there when the names are listed but is not among them.
    key.SetString(L"", L"", L"default");
    std::vector<std::wstring> names;
    EXPECT_TRUE(registry.EnumValues(path, names));
    // The registry promises no order of values, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::wstring>{L"Number", L"Text"}), names);
    EXPECT_TRUE(registry.DeleteValue(path, L"Text"));
    EXPECT_FALSE(registry.DeleteValue(path, L"Text"));
    EXPECT_FALSE(registry.ValueExists(path, L"Text"));
    // Both lists meet a key without values. The result tells whether the list holds names
    // afterwards, not whether the key had some: false for the empty list, true for the one that
    // already held "kept".
    std::vector<std::wstring> none, some{L"kept"};
    ScratchRegKey empty(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(registry.EnumValues(std::wstring(empty.Path()), none));
    EXPECT_TRUE(registry.EnumValues(std::wstring(empty.Path()), some));
    EXPECT_FALSE(registry.KeyExists(path + L"\\Missing"));
}

TEST(SuiteRegistry, AKeyClosedToWritingIsNotOpenedUpToDeleteAValue)
{
    ScratchRegKey key(HKEY_LOCAL_MACHINE);
    key.SetString(L"Closed", L"Value", L"x");
    HKEY closed = nullptr;
    // Opened before the rights are cut down. A handle keeps the access it was granted, so this one
    // can still read the access list and, at the end, replace it.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.Sub(L"Closed"), 0, READ_CONTROL | WRITE_DAC, &closed));
    PSECURITY_DESCRIPTOR readOnly = nullptr;
    // Everyone and the administrators may only read, and the P keeps inherited rights from adding
    // more.
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KR;;;WD)(A;;KR;;;BA)", SDDL_REVISION_1,
                                                                    &readOnly, nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegSetKeySecurity(closed, DACL_SECURITY_INFORMATION, readOnly));
    LocalFree(readOnly);
    // Gives the key's present access list as text, so that two states can be compared as strings.
    // The list points into the descriptor, so only the descriptor and the text are freed.
    auto daclText = [&] {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        PACL dacl = nullptr;
        GetSecurityInfo(closed, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr, &descriptor);
        LPWSTR text = nullptr;
        ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text,
                                                             nullptr);
        std::wstring result = text ? text : L"";
        LocalFree(text);
        LocalFree(descriptor);
        return result;
    };
    const std::wstring before = daclText();
    suite::CRegistry registry;
    EXPECT_FALSE(registry.DeleteValue(std::wstring(key.Sub(L"Closed")), L"Value"));
    // The same text as before shows that the refused deletion did not widen the rights on its way.
    EXPECT_EQ(before, daclText());
    EXPECT_TRUE(key.ValueExists(L"Closed", L"Value"));
    // Open it again so the scratch key can go.
    PSECURITY_DESCRIPTOR open = nullptr;
    ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;KA;;;WD)", SDDL_REVISION_1, &open, nullptr);
    RegSetKeySecurity(closed, DACL_SECURITY_INFORMATION, open);
    LocalFree(open);
    RegCloseKey(closed);
}

TEST(SuiteRegistry, AKeyThatDoesNotOpenListsNothingEvenAfterEarlierNames)
{
    ScratchRegKey key(HKEY_LOCAL_MACHINE);
    suite::CRegistry registry;
    std::vector<std::wstring> names{L"kept"};
    EXPECT_FALSE(registry.EnumValues(std::wstring(key.Sub(L"Missing")), names));
    // Here the result is false although the list holds a name, unlike the key above that opens but
    // is empty; the name itself stays.
    EXPECT_EQ((std::vector<std::wstring>{L"kept"}), names);
}

} // namespace
