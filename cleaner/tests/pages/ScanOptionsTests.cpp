// The scan options page against the stored ScanOptions value: the rows it
// shows, Set storing the checked ids (and saying "Setting saved." only when
// it stored them), select all, Enter on the box, and Reset deleting the value.
#include "cleaner/RegistryModuleKeys.h"
#include "cleaner/ScanOptions.h"
#include "cleaner/tests/pages/PageTestSupport.h"
#include "testsupport/TestSupport.h"
#include <optional>

using namespace cleanerpages;
using namespace testsupport;

namespace {

std::optional<std::string> StoredOptions()
{
    CProductRegistry registry;
    if (!registry.ValueExists(kScanSettingsKey, kScanOptionsValue))
        return std::nullopt;
    CString text;
    registry.Get(kScanSettingsKey, kScanOptionsValue, text);
    return ToUtf8(text);
}

// The list's click after a box was ticked or cleared by hand.
void ClickList(CScanOptions* page)
{
    NMHDR click{::GetDlgItem(page->m_hWnd, 1011), 1011, (UINT)NM_CLICK};
    page->SendMessage(WM_NOTIFY, 1011, (LPARAM)&click);
}

class ScanOptionsPage : public CleanerWindowTest {
protected:
    void SetUp() override
    {
        CleanerWindowTest::SetUp();
        m_kept = std::make_unique<TemporaryValue>(HKEY_LOCAL_MACHINE, kScanSettingsKey, kScanOptionsValue,
                                                  L"0,1,2,3,4,5,6,7,8,9,10,11,12,14,");
    }
    void TearDown() override
    {
        CleanerWindowTest::TearDown();
        m_kept.reset();
    }
    CScanOptions* Page() { return static_cast<CScanOptions*>(m_window->Page(CRegistryCleanerDlg::kScanOptionsTab)); }
    std::unique_ptr<TemporaryValue> m_kept;
};

} // namespace

TEST_F(ScanOptionsPage, ShowsTheStoredChoiceAndStoresTheCheckedIds)
{
    Open();
    CScanOptions* page = Page();
    for (int row = 0; row < CScanOptions::kCategoryCount; ++row)
        EXPECT_EQ(row != 13, page->IsRowChecked(row)) << row;
    EXPECT_FALSE(page->AllChecked());
    wchar_t text[64] = {};
    ::GetDlgItemTextW(page->m_hWnd, 1, text, 64);
    EXPECT_EQ("&Reset", ToUtf8(text));
    ::GetDlgItemTextW(page->m_hWnd, 2, text, 64);
    EXPECT_EQ("&Set", ToUtf8(text));

    // Checking Deep Scan by its box turns select-all on (the list's click).
    page->CheckRow(13, true);
    ClickList(page);
    EXPECT_TRUE(page->AllChecked());

    for (int row = 0; row < CScanOptions::kCategoryCount; ++row)
        page->CheckRow(row, row == 0 || row == 13);
    ClickList(page);
    EXPECT_FALSE(page->AllChecked());
    Click(page, 2);
    EXPECT_EQ("0,13,", StoredOptions().value_or("missing"));
    EXPECT_EQ("\n\n\nSetting saved.", TakeLastMessage());

    // Enter on the focused select-all box is its click: all fifteen.
    ::SetFocus(::GetDlgItem(page->m_hWnd, 1013));
    MSG enter{::GetDlgItem(page->m_hWnd, 1013), WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_TRUE(page->PreTranslateMessage(&enter));
    EXPECT_TRUE(page->AllChecked());
    Click(page, 2);
    EXPECT_EQ("0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,", StoredOptions().value_or("missing"));

    // Nothing checked: nothing stored.
    Click(page, 1013);
    EXPECT_FALSE(page->AllChecked());
    Click(page, 2);
    EXPECT_EQ("\n\n\nPlease select the option(s) to scan.", TakeLastMessage());
    EXPECT_EQ("0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,", StoredOptions().value_or("missing"));
    MSG escape{page->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
    EXPECT_TRUE(page->PreTranslateMessage(&escape));
}

TEST_F(ScanOptionsPage, ResetDeletesTheStoredValueAndClearsTheRows)
{
    Open();
    CScanOptions* page = Page();
    Click(page, 1);
    EXPECT_FALSE(StoredOptions().has_value());
    EXPECT_TRUE(CProductRegistry().KeyExists(kScanSettingsKey));
    for (int row = 0; row < CScanOptions::kCategoryCount; ++row)
        EXPECT_FALSE(page->IsRowChecked(row)) << row;
    // The module's scan then keeps its own ids: nothing stale is read back.
    m_window->DestroyWindow();
    Open();
    for (int row = 0; row < CScanOptions::kCategoryCount; ++row)
        EXPECT_FALSE(Page()->IsRowChecked(row)) << row;
}

TEST_F(ScanOptionsPage, SetThatCannotStoreSaysSoAndNotSaved)
{
    Open();
    CScanOptions* page = Page();
    // A value of the key that cannot be written: the key read-only to us.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kScanSettingsKey, 0,
                                             KEY_ALL_ACCESS | KEY_WOW64_64KEY, &key));
    // Deny everyone the right to set values on the key.
    SECURITY_DESCRIPTOR readOnly;
    ::InitializeSecurityDescriptor(&readOnly, SECURITY_DESCRIPTOR_REVISION);
    BYTE aclBuffer[256];
    ACL* acl = reinterpret_cast<ACL*>(aclBuffer);
    ::InitializeAcl(acl, sizeof(aclBuffer), ACL_REVISION);
    BYTE worldSid[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof(worldSid);
    ::CreateWellKnownSid(WinWorldSid, nullptr, worldSid, &sidSize);
    ::AddAccessAllowedAce(acl, ACL_REVISION, KEY_READ | WRITE_DAC, worldSid);
    ::SetSecurityDescriptorDacl(&readOnly, TRUE, acl, FALSE);
    ASSERT_EQ(ERROR_SUCCESS, ::RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &readOnly));
    page->CheckRow(13, true);
    Click(page, 2);
    const std::string message = TakeLastMessage();
    ::SetSecurityDescriptorDacl(&readOnly, FALSE, nullptr, FALSE);
    ::RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &readOnly);
    ::RegCloseKey(key);
    EXPECT_NE("\n\n\nSetting saved.", message);
    EXPECT_EQ("\n\n\nThe setting could not be saved.", message);
    EXPECT_EQ("0,1,2,3,4,5,6,7,8,9,10,11,12,14,", StoredOptions().value_or("missing"));
}
