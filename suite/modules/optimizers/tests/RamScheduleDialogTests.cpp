// The RAM schedule dialog run modally on this thread, as the scheduler page
// runs it, while a driver thread acts as the person at the screen: what it
// seeds and shows for each stored state, a pick stored at once, Close and
// Save, and writes that fail (the schedule key below a volatile product key,
// where Windows refuses to make a lasting key): reported, the dialog open.
#include "suite/controls/tests/ResourceLibrary.h"
#include "suite/foundation/SuiteUiContext.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/modules/optimizers/OptimizerIds.h"
#include "suite/modules/optimizers/RamOptSchedular.h"
#include "suite/modules/optimizers/tests/OptimizerTestSupport.h"
#include "testsupport/windows/WindowTestSupport.h"
#include <gtest/gtest.h>
#include <shlwapi.h>
#include <atomic>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

namespace {

using namespace optimizertests;

const std::wstring kProductKey = L"SOFTWARE\\VeltrixTests\\RamScheduleProduct";
const std::wstring kScheduleKey = kProductKey + L"\\Schedule";

using Values = std::map<std::wstring, DWORD>;

Values StoredValues()
{
    Values values;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kScheduleKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return values;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = 256, type = 0, data = 0, size = sizeof(data);
        if (::RegEnumValueW(key, index, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
            ERROR_SUCCESS)
            break;
        values[name] = type == REG_DWORD ? data : 0xFFFFFFFF;
    }
    ::RegCloseKey(key);
    return values;
}

void CreateKey(const std::wstring& path, DWORD options)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, options,
                                               KEY_ALL_ACCESS, nullptr, &key, nullptr));
    ::RegCloseKey(key);
}

void Plant(const Values& values)
{
    CreateKey(kScheduleKey, 0);
    HKEY key = nullptr;
    ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kScheduleKey.c_str(), 0, KEY_SET_VALUE, &key);
    for (const auto& [name, value] : values)
        ::RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    ::RegCloseKey(key);
}

const Values kSeeded = {{L"CheckTimer", 1},     {L"RAMTimerValue", 5},  {L"RAMOnTimeRelease", 50},
                        {L"RAMTimerCursel", 0}, {L"RamOnTimeCursel", 4}, {L"RAMEventChecker", 0}};

class RamScheduleDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ::CreateDirectoryW((Folder() + L"Log").c_str(), nullptr);
        suite::UiContext().resourceLibrary = suitetests::ResourceLibrary();
        suite::UiContext().ownModule = ::GetModuleHandleW(nullptr);
        suite::UiContext().SetDefaultColours();
        suite::TheArdentisApp().ReplaceStringManager();
    }

    void SetUp() override
    {
        ASSERT_NE(nullptr, suitetests::ResourceLibrary());
        std::wofstream((Folder() + L"setting\\CurrentSettings.ini").c_str())
            << L"[Settings]\nPRODUCT_REG=" << kProductKey << L"\nADTSCHEDULEKEY=" << kScheduleKey << L"\n";
        ::SHDeleteKeyW(HKEY_LOCAL_MACHINE, kProductKey.c_str());
        ASSERT_TRUE(windowtests::CreateHost(m_host, CRect(0, 0, 200, 100), L"Scheduler host"));
    }

    void TearDown() override
    {
        if (m_host.m_hWnd)
            m_host.DestroyWindow();
        ::SHDeleteKeyW(HKEY_LOCAL_MACHINE, kProductKey.c_str());
    }

    // Runs the dialog on this thread while driver acts on its window; the dialog's result.
    INT_PTR Run(const std::function<void(HWND)>& driver)
    {
        suite::CRamOptSchedular dialog(&m_host);
        std::atomic<bool> ended{false};
        std::thread person([&] {
            const std::wstring title = LanguageText(L"IDS_RAM_OPTIMIZER_SCHEDULAR_TITLE");
            HWND window = windowtests::WaitForDialog(title.c_str(), 10000);
            if (window)
                driver(window);
            else
                ADD_FAILURE() << "the dialog did not open";
            ended = true;
        });
        const INT_PTR result = dialog.DoModal();
        m_saved = dialog.m_bSettingsSaved;
        // A driver that did not end the dialog would wait for nothing.
        windowtests::PumpUntil([&] { return ended.load(); }, 20000);
        person.join();
        return result;
    }

    static std::optional<int> Shown(HWND window)
    {
        const int entry = static_cast<int>(::SendDlgItemMessageW(window, IDC_RAMSCHED_AMOUNT, CB_GETCURSEL, 0, 0));
        return entry < 0 ? std::nullopt : std::optional<int>(entry);
    }

    static void Click(HWND window, int id) { windowtests::ClickAtScreen(CenterOf(::GetDlgItem(window, id))); }

    // Opens the amount list at the screen (a click that only gave the dialog
    // back its activation is made again); its list, or null.
    static HWND DropTheAmounts(HWND window)
    {
        HWND amounts = ::GetDlgItem(window, IDC_RAMSCHED_AMOUNT);
        auto dropped = [&] { return ::SendMessageW(amounts, CB_GETDROPPEDSTATE, 0, 0) != 0; };
        for (int attempt = 0; attempt < 3 && !dropped(); ++attempt) {
            Click(window, IDC_RAMSCHED_AMOUNT);
            WaitFor(dropped, 1500);
        }
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        const bool got = dropped() && ::SendMessageW(amounts, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info));
        return got ? info.hwndList : nullptr;
    }

    // Takes the list's last entry ("200") by its keys; returns once the
    // dialog has handled the Enter that takes it.
    static void PickTheLastAmount(HWND window)
    {
        DropTheAmounts(window);
        PressKey(VK_END);
        windowtests::TakenMessageWatch taken(window, WM_KEYDOWN, VK_RETURN);
        PressKey(VK_RETURN);
        EXPECT_TRUE(taken.Wait()) << "the dialog took the Enter";
    }

    // Clicks an entry among the first ones the open list shows; returns once
    // the dialog has handled the click.
    static void ClickAmount(HWND window, int entry)
    {
        HWND list = DropTheAmounts(window);
        if (!list)
            return;
        const int height = static_cast<int>(::SendDlgItemMessageW(window, IDC_RAMSCHED_AMOUNT, CB_GETITEMHEIGHT, 0, 0));
        POINT at{10, height * entry + height / 2};
        ::ClientToScreen(list, &at);
        windowtests::TakenMessageWatch taken(window, WM_LBUTTONUP, 0);
        windowtests::ClickAtScreen(at);
        EXPECT_TRUE(taken.Wait()) << "the dialog took the click";
    }

    // The failure box is up with its text; it is closed by its OK button.
    static bool FailureReported()
    {
        HWND box = windowtests::WaitForDialog(LanguageText(L"IDS_PRODUCT_NAME").c_str(), 5000);
        if (!box)
            return false;
        const bool text = WindowText(::GetDlgItem(box, 1014)) == LanguageText(L"IDS_RAM_SCHEDULE_NOT_SAVED");
        windowtests::ClickAtScreen(CenterOf(::GetDlgItem(box, IDOK)));
        WaitFor([&] { return !::IsWindow(box); });
        return text && !::IsWindow(box);
    }

    CWnd m_host;
    BYTE m_saved = 0xEE;
};

TEST_F(RamScheduleDialog, EachStoredStateIsSeededAndShownWhenItOpens)
{
    const struct {
        const char* name;
        Values stored;
        Values afterOpening;
        std::optional<int> shown;
    } cases[] = {
        {"an empty key gets the defaults, 50 MB", {}, kSeeded, 4},
        {"CheckTimer without an amount keeps lacking it",
         {{L"CheckTimer", 1}},
         {{L"CheckTimer", 1}, {L"RAMTimerCursel", 0}, {L"RamOnTimeCursel", 4}, {L"RAMEventChecker", 0}},
         4},
        {"the stored pick is shown",
         {{L"CheckTimer", 1}, {L"RamOnTimeCursel", 12}, {L"RAMOnTimeRelease", 130}, {L"RAMEventChecker", 3}},
         {{L"CheckTimer", 1}, {L"RamOnTimeCursel", 12}, {L"RAMOnTimeRelease", 130}, {L"RAMTimerCursel", 0},
          {L"RAMEventChecker", 0}},
         12},
        {"a pick outside the list shows none and stays",
         {{L"CheckTimer", 1}, {L"RamOnTimeCursel", 25}, {L"RAMOnTimeRelease", 70}},
         {{L"CheckTimer", 1}, {L"RamOnTimeCursel", 25}, {L"RAMOnTimeRelease", 70}, {L"RAMTimerCursel", 0},
          {L"RAMEventChecker", 0}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::SHDeleteKeyW(HKEY_LOCAL_MACHINE, kProductKey.c_str());
        if (!c.stored.empty())
            Plant(c.stored);
        std::optional<int> shown = -2;
        std::wstring amountText;
        Values afterOpening;
        const INT_PTR result = Run([&](HWND window) {
            shown = Shown(window);
            afterOpening = StoredValues();
            Click(window, IDC_RAMSCHED_CLOSE);
        });
        EXPECT_EQ(IDCANCEL, result);
        EXPECT_EQ(0, m_saved);
        EXPECT_EQ(c.shown, shown);
        EXPECT_EQ(c.afterOpening, afterOpening);
        EXPECT_EQ(c.afterOpening, StoredValues()) << "Close wrote nothing";
    }
}

TEST_F(RamScheduleDialog, APickIsStoredAtOnceAndStaysAfterClose)
{
    Values beforeClose;
    std::optional<int> shown;
    const INT_PTR result = Run([&](HWND window) {
        PickTheLastAmount(window);
        shown = Shown(window);
        beforeClose = StoredValues();
        Click(window, IDC_RAMSCHED_CLOSE);
    });
    EXPECT_EQ(19, shown);
    Values expected = kSeeded;
    expected[L"RamOnTimeCursel"] = 19;
    expected[L"RAMOnTimeRelease"] = 200;
    EXPECT_EQ(expected, beforeClose);
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(0, m_saved);
    EXPECT_EQ(expected, StoredValues());
}

TEST_F(RamScheduleDialog, SaveEndsWithTheSavedFlag)
{
    const INT_PTR result = Run([&](HWND window) {
        PickTheLastAmount(window);
        Click(window, IDC_RAMSCHED_SAVE);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(1, m_saved);
    EXPECT_EQ(200u, StoredValues()[L"RAMOnTimeRelease"]);
    EXPECT_EQ(19u, StoredValues()[L"RamOnTimeCursel"]);
}

TEST_F(RamScheduleDialog, AWriteThatFailsIsReportedAndTheDialogStaysOpenUntilThePickIsStored)
{
    // The product key is volatile and the schedule key missing: no write can make it.
    CreateKey(kProductKey, REG_OPTION_VOLATILE);
    bool reportedOnOpening = false, reportedOnPick = false, reportedOnSave = false, openAfterSave = false;
    const INT_PTR result = Run([&](HWND window) {
        reportedOnOpening = FailureReported();
        // Wine's list takes no End key while nothing is chosen: an entry is clicked.
        ClickAmount(window, 2);
        reportedOnPick = FailureReported();
        Click(window, IDC_RAMSCHED_SAVE);
        reportedOnSave = FailureReported();
        openAfterSave = ::IsWindow(window) && ::IsWindowVisible(window);
        // Once the key can be written, Save stores the pick shown and ends.
        ::SHDeleteKeyW(HKEY_LOCAL_MACHINE, kProductKey.c_str());
        CreateKey(kProductKey, 0);
        Click(window, IDC_RAMSCHED_SAVE);
    });
    EXPECT_TRUE(reportedOnOpening);
    EXPECT_TRUE(reportedOnPick);
    EXPECT_TRUE(reportedOnSave);
    EXPECT_TRUE(openAfterSave);
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(1, m_saved);
    const Values expected = {{L"RamOnTimeCursel", 2}, {L"RAMOnTimeRelease", 30}};
    EXPECT_EQ(expected, StoredValues());
}

// For the pictures (scripts/capture.sh): the dialog stays open until it is closed.
TEST_F(RamScheduleDialog, DISABLED_ShowForAPicture)
{
    Run([&](HWND window) { WaitFor([&] { return !::IsWindow(window); }, 60000); });
}

} // namespace
