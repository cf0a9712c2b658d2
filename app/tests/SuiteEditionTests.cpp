// The maker's suite counts as installed when its key names a folder that exists.
#include "app/startup/SuiteEdition.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>

using namespace testsupport;

TEST(SuiteEdition, InstalledOnlyWhenItsAppFolderExists)
{
    const wchar_t* suiteKey = L"SOFTWARE\\Ardentis";
    // Stops the test before it writes to the suite's key on a machine where the suite is
    // installed.
    ASSERT_FALSE(IsSuiteInstalled()) << "this prefix has no suite";
    ScratchFolder folder;
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, suiteKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                             &key, nullptr));
    EXPECT_FALSE(IsSuiteInstalled()) << "without AppFolder";
    const struct {
        CString appFolder;
        bool installed;
    } cases[] = {{folder.Path(), true}, {folder.Path() + L"gone\\", false}, {L"", false}};
    // Each pass overwrites the same value. The "gone" folder is never created, and an empty path
    // must not count as a folder.
    for (const auto& c : cases) {
        // The size includes the terminator, so even the empty text stores two bytes.
        RegSetValueExW(key, L"AppFolder", 0, REG_SZ, (const BYTE*)(LPCWSTR)c.appFolder,
                       (c.appFolder.GetLength() + 1) * sizeof(wchar_t));
        EXPECT_EQ(c.installed, IsSuiteInstalled()) << testing::PrintToString(std::wstring(c.appFolder));
    }
    RegCloseKey(key);
    // Leaves no key behind, so that a later run again starts without a suite.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, suiteKey);
}
