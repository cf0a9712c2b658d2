// The registry cleaner's schedule dialog against the schedule key the
// settings file names (a key of the test's own): what it shows of stored
// values, what Save writes, and Save refused (nothing checked, or a key the
// test made read-only through its security). Driven by clicks at the screen
// from a driver thread while the test's thread runs the modal dialog.
#include "suite/modules/regdefrag/tests/PageTestHost.h"
#include "suite/foundation/SuiteStrings.h"
#include "suite/modules/regdefrag/RegDefragIds.h"
#include "suite/modules/regdefrag/RegSchedularDlg.h"
#include "suite/modules/regdefrag/ScheduleChoice.h"
#include <aclapi.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using namespace regdefragtests;

namespace {

const HKEY HKLM = HKEY_LOCAL_MACHINE;

// Each test works on a fresh key below the tests' own key: Store fills it, Run opens the dialog on
// it, and Stored reads it back in one text for comparing. The settings file must name the key
// before a dialog is created.
class ScheduleDialog : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        m_key = std::wstring(testsupport::OwnKeyPath()) + L"\\" + std::wstring(testsupport::UniqueName(L"Schedule"));
        ::CreateDirectoryW((Folder() + L"setting").c_str(), nullptr);
        const std::wstring settings = Folder() + L"setting\\CurrentSettings.ini";
        // The schedule key lies inside the product's own key, as the dialog requires.
        ::WritePrivateProfileStringW(L"Settings", L"PRODUCT_REG", std::wstring(testsupport::OwnKeyPath()).c_str(),
                                     settings.c_str());
        ::WritePrivateProfileStringW(L"Settings", L"ADTSCHEDULEKEY", m_key.c_str(), settings.c_str());
    }
    void TearDown() override
    {
        // A locked key grants only read access, which does not include deleting, so the lock has
        // to go before the key can.
        Unlock();
        ::RegDeleteKeyW(HKLM, m_key.c_str());   // it holds values only
        PageTest::TearDown();
    }

    // Writes what is given; a value not given is left out.
    void Store(std::optional<std::wstring> list, std::optional<DWORD> type)
    {
        HKEY key;
        // Creates the key if it is missing, so a call with neither value leaves a key that exists
        // but is empty. A failed assertion here leaves only Store, not the calling test.
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKLM, m_key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                                   nullptr));
        // An empty list is still a given value and is written as an empty string, which the tests
        // tell apart from no value at all.
        if (list)
            ::RegSetValueExW(key, suite::kScanOptionValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(list->c_str()),
                             DWORD((list->size() + 1) * sizeof(wchar_t)));
        if (type)
            ::RegSetValueExW(key, suite::kScanTypeValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*type),
                             sizeof(DWORD));
        ::RegCloseKey(key);
    }
    // The stored list and type, "-" for a value that is missing.
    std::wstring Stored()
    {
        wchar_t list[256] = L"-";
        DWORD size = sizeof list, type = 0, typeSize = sizeof type;
        // A nonzero result is a failure, and a missing key fails like a missing value. No key thus
        // reads as "- -", while the list "1,5," with type 0 reads as "1,5, 0".
        if (::RegGetValueW(HKLM, m_key.c_str(), suite::kScanOptionValue, RRF_RT_REG_SZ, nullptr, list, &size))
            wcscpy(list, L"-");
        const bool hasType =
            !::RegGetValueW(HKLM, m_key.c_str(), suite::kScanTypeValue, RRF_RT_REG_DWORD, nullptr, &type, &typeSize);
        return std::wstring(list) + L" " + (hasType ? std::to_wstring(type) : L"-");
    }
    // Everyone may read the key, no one may write it (the owner may still change its security).
    void LockAgainstWrites()
    {
        EXPLICIT_ACCESSW read{};
        read.grfAccessPermissions = KEY_READ;
        read.grfAccessMode = SET_ACCESS;
        read.grfInheritance = NO_INHERITANCE;
        read.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
        read.Trustee.ptstrName = const_cast<wchar_t*>(L"EVERYONE");
        PACL acl = nullptr;
        // With no old list to merge into, the new access list holds this single read entry.
        // Setting it as protected, below, also keeps out entries inherited from the parent key
        // that could grant writing.
        ASSERT_EQ(ERROR_SUCCESS, ::SetEntriesInAclW(1, &read, nullptr, &acl));
        // The security functions take a registry key by name, with MACHINE standing for
        // HKEY_LOCAL_MACHINE.
        const std::wstring path = L"MACHINE\\" + m_key;
        EXPECT_EQ(ERROR_SUCCESS, ::SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_REGISTRY_KEY,
                                                         DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                                         nullptr, nullptr, acl, nullptr));
        ::LocalFree(acl);
        // Tries the write access for real, because a test of a refused save would prove nothing on
        // a key that can still be written.
        HKEY probe = nullptr;
        ASSERT_NE(ERROR_SUCCESS, ::RegOpenKeyExW(HKLM, m_key.c_str(), 0, KEY_SET_VALUE, &probe)) << "the key is still writable";
        m_locked = true;
    }
    void Unlock()
    {
        // Does nothing without a lock, so a test may unlock for itself and TearDown may still call
        // this.
        if (!m_locked)
            return;
        const std::wstring path = L"MACHINE\\" + m_key;
        ::SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_REGISTRY_KEY,
                                DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                nullptr, nullptr);
        m_locked = false;
    }

    // Runs the dialog on this thread while driver acts on it; its result.
    INT_PTR Run(suite::CRegSchedularDlg& dialog, const std::function<void(HWND)>& driver)
    {
        // DoModal keeps this thread busy until the dialog closes, so the clicks need a second
        // thread. The window handle is null until the dialog is created, hence the wait for a
        // handle that is also visible. A driver must finish by closing the dialog, as DoModal does
        // not return before that.
        std::thread person([&] {
            HWND shown = nullptr;
            if (WaitFor([&] { return (shown = dialog.m_hWnd) && ::IsWindowVisible(shown); }))
                driver(shown);
            else
                ADD_FAILURE() << "the dialog did not open";
        });
        const INT_PTR result = dialog.DoModal();
        // The thread uses the dialog, the driver and locals by reference, so it must have ended
        // before they go out of scope. After the join the caller can read the dialog's members
        // without a race.
        person.join();
        return result;
    }

    std::wstring m_key;
    bool m_locked = false;
};

HWND List(HWND dialog) { return ::GetDlgItem(dialog, IDC_SCHEDULE_CATEGORIES); }

std::vector<int> CheckedRows(HWND dialog)
{
    // Rows are gathered from the top, so the result is ascending and compares directly with the
    // expected ids: row 5 stands for id 5.
    std::vector<int> rows;
    for (int row = 0; row < ListView_GetItemCount(List(dialog)); ++row)
        if (ListView_GetCheckState(List(dialog), row))
            rows.push_back(row);
    return rows;
}

// A click on the row's check box.
void ClickRowCheck(HWND dialog, int row)
{
    RECT item{};
    ListView_GetItemRect(List(dialog), row, &item, LVIR_BOUNDS);
    // The check box is at the row's left edge, so the click goes 9 pixels in and halfway down: a
    // row from 40 to 58 is hit at 49. The rectangle is in the list's own coordinates and needs
    // converting for a click at the screen.
    POINT at{item.left + 9, (item.top + item.bottom) / 2};
    ::ClientToScreen(List(dialog), &at);
    windowtests::ClickAtScreen(at);
}

// Clicks OK in the suite's message box and gives its message.
std::wstring AnswerMessageBox()
{
    HWND box = windowtests::WaitForDialog(Text(L"IDS_PRODUCT_NAME").c_str(), 10000);
    // Returned as a text, so that the caller's comparison fails and shows what happened.
    if (!box)
        return L"(no message box)";
    // The message is read before the click, since the control goes away with the box. The wait
    // afterwards lets the caller go on with the dialog only once the box is gone.
    const std::wstring message = ControlText(box, 1014);
    ClickControl(box, IDOK);
    WaitFor([&] { return !::IsWindow(box); });
    return message;
}

TEST(ScheduleChoice, StoredListsNameOnlyNumbersOfTheOfferedIds)
{
    // An item counts only if it is plain digits for an id from 0 to 17; the others are dropped
    // singly. In "-1,3abc, 4,+5,17,18," the sign, the letters, the space and the range leave just
    // 17. Order and repeats do not matter, the last comma may be missing, and the long zero-padded
    // 17 is not accepted.
    struct Case {
        const wchar_t* stored;
        std::vector<int> ids;
    } cases[] = {
        {L"", {}},
        {L"0,3,17,", {0, 3, 17}},
        {L"5,1,", {1, 5}},
        {L"1,5", {1, 5}},
        {L"2,,40,x,", {2}},
        {L"x,", {}},          // damaged: never the startup category
        {L"-1,3abc, 4,+5,17,18,", {17}},
        {L"3,3,", {3}},
        {L"0000000000017,", {}},
        {L",,,", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.ids, suite::ParseScanOption(c.stored)) << ToUtf8(c.stored);
    std::vector<bool> all(suite::kScheduleCategoryCount, true);
    EXPECT_EQ(L"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,", suite::FormatScanOption(all));
    // Ten one-digit and eight two-digit ids make 26 digits, and 18 commas bring it to 44.
    EXPECT_EQ(44u, suite::FormatScanOption(all).size());
    std::vector<bool> some(suite::kScheduleCategoryCount, false);
    some[17] = some[0] = some[3] = true;
    EXPECT_EQ(L"0,3,17,", suite::FormatScanOption(some));
}

TEST_F(ScheduleDialog, OpensWithTheStoredChoiceAndCloseWritesNothing)
{
    const std::wstring details = Text(L"IDS_SCHEDULE_DETAILS_EN") + L" " + Text(L"IDS_SCAN_TYPE_EN") + L"  ";
    // A missing type shows as report only. The details line depends on the key alone: it stays
    // empty without a key, but appears for a key that holds no values.
    struct Case {
        bool key;
        std::optional<std::wstring> list;
        std::optional<DWORD> type;
        std::vector<int> rows;
        bool deleteChosen;
    } cases[] = {
        {false, {}, {}, {}, false},
        {true, L"1,5,", 1, {1, 5}, true},
        {true, L"5,1,", 0, {1, 5}, false},
        {true, L"2,,40,x,", 1, {2}, true},
        {true, L"x,", {}, {}, false},
        {true, L"", 1, {}, true},
        {true, {}, {}, {}, false},
    };
    for (const Case& c : cases) {
        const std::string label = c.list ? ToUtf8(c.list->c_str()) : "(no list)";
        ::RegDeleteKeyW(HKLM, m_key.c_str());
        if (c.key)
            Store(c.list, c.type);
        const std::wstring before = Stored();
        suite::CRegSchedularDlg dialog(&m_host);
        const INT_PTR result = Run(dialog, [&](HWND shown) {
            EXPECT_EQ(18, ListView_GetItemCount(List(shown)));
            EXPECT_EQ(c.rows, CheckedRows(shown)) << label;
            EXPECT_EQ(c.deleteChosen, ::IsDlgButtonChecked(shown, IDC_SCHEDULE_DELETE) == BST_CHECKED) << label;
            EXPECT_EQ(!c.deleteChosen, ::IsDlgButtonChecked(shown, IDC_SCHEDULE_REPORT_ONLY) == BST_CHECKED) << label;
            const std::wstring expected =
                c.key ? details + Text(c.deleteChosen ? L"IDS_DELETE_OPTION_EN" : L"IDS_LOG_ONLY_EN") : L"";
            EXPECT_EQ(expected, ControlText(shown, IDC_SCHEDULE_DETAILS)) << label;
            ClickRowCheck(shown, 7);
            // No case stores row 7, so the right side is false and this waits for the box to
            // become checked. Close then has an unsaved change to drop, and the comparison with
            // the earlier values means something.
            EXPECT_TRUE(WaitFor([&] { return ListView_GetCheckState(List(shown), 7) != (c.rows == std::vector<int>{7}); }));
            ClickControl(shown, IDC_SCHEDULE_CLOSE);
        });
        EXPECT_EQ(IDCANCEL, result) << label;
        EXPECT_EQ(0, dialog.m_bSaved) << label;
        EXPECT_EQ(before, Stored()) << label;
    }
}

TEST_F(ScheduleDialog, SaveWritesTheCheckedIdsAscendingAndTheScanType)
{
    // Stored out of order on purpose: a save without any change must still write the list back as
    // "1,5,".
    Store(L"5,1,", 0);
    {
        suite::CRegSchedularDlg dialog(&m_host);
        EXPECT_EQ(IDOK, Run(dialog, [&](HWND shown) { ClickControl(shown, IDC_SCHEDULE_SAVE); }));
        EXPECT_EQ(1, dialog.m_bSaved);
        EXPECT_EQ(L"1,5, 0", Stored());
    }
    suite::CRegSchedularDlg dialog(&m_host);
    EXPECT_EQ(IDOK, Run(dialog, [&](HWND shown) {
        ClickControl(shown, IDC_SCHEDULE_SELECT_ALL);
        // The clicks are handled on the dialog's thread, so the driver waits for all 18 checks
        // before it goes on to save.
        EXPECT_TRUE(WaitFor([&] { return CheckedRows(shown).size() == 18; }));
        ClickControl(shown, IDC_SCHEDULE_DELETE);
        ClickControl(shown, IDC_SCHEDULE_SAVE);
    }));
    EXPECT_EQ(1, dialog.m_bSaved);
    EXPECT_EQ(L"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17, 1", Stored());
}

// Nothing checked, or a key no one may write: the user is told, nothing is
// written and the dialog stays open until Close.
TEST_F(ScheduleDialog, RefusedSaveTellsTheUserAndKeepsTheDialogOpen)
{
    struct Case {
        bool readOnly;
        const wchar_t* message;
    } cases[] = {{false, L"IDS_SELECT_SCHEDULE_SCAN_OPTIONS_EN"}, {true, L"IDS_SCHEDULE_SAVE_FAILED_EN"}};
    for (const Case& c : cases) {
        ::RegDeleteKeyW(HKLM, m_key.c_str());
        // The values go in before the lock, which would refuse them too.
        Store(c.readOnly ? L"2," : L"", 0);
        if (c.readOnly)
            LockAgainstWrites();
        const std::wstring before = Stored();
        suite::CRegSchedularDlg dialog(&m_host);
        const INT_PTR result = Run(dialog, [&](HWND shown) {
            // Changes both the list and the type, so a save that slipped through would read "2,4,
            // 1" instead of "2, 0".
            if (c.readOnly) {
                ClickRowCheck(shown, 4);
                ClickControl(shown, IDC_SCHEDULE_DELETE);
            }
            ClickControl(shown, IDC_SCHEDULE_SAVE);
            EXPECT_EQ(Text(c.message), AnswerMessageBox());
            EXPECT_TRUE(::IsWindowVisible(shown)) << "the dialog stays open";
            ClickControl(shown, IDC_SCHEDULE_CLOSE);
        });
        EXPECT_EQ(IDCANCEL, result);
        EXPECT_EQ(0, dialog.m_bSaved);
        EXPECT_EQ(before, Stored());
        // The next round and TearDown delete the key, which needs the lock gone.
        Unlock();
    }
}

} // namespace
