// The privacy schedule dialog run modally as the scheduler page runs it, on
// the settings file and registry of the test's own: the stored option mask is
// ticked when it opens (whichever groups it holds), Save stores the mask of
// the ticks clicked at the screen, and a Save that stores nothing (no tick, a
// write that fails, a schedule key outside the product's key) says so and
// keeps the dialog open.
#include "suite/modules/privacytools/PrivacyGuardSchDlg.h"
#include "suite/modules/privacytools/tests/PrivacyToolsSession.h"
#include "suite/foundation/SuiteUiContext.h"
#include "foundation/xp/RegistryTree.h"
#include "testsupport/windows/WindowTestSupport.h"
#include <commctrl.h>
#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>

using namespace privacytests;

namespace {

const std::wstring kProductKey = L"Software\\VeltrixTests\\suite_privacytools_tests";
const std::wstring kScheduleKey = kProductKey + L"\\Schedule";
const std::wstring kVolatileKey = kProductKey + L"\\Volatile";
const std::wstring kOutsideKey = L"Software\\VeltrixTests\\suite_privacytools_elsewhere";
constexpr DWORD kEveryItem = 0x01FFF7FB;  // bits 0-25 but 2, 11 and 25: each has an item
constexpr int kTree = 1018, kSelectAll = 9319, kSave = 1063, kClose = 1010;

std::optional<DWORD> Stored(const std::wstring& key)
{
    DWORD value = 0, size = sizeof(value), type = 0;
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"PrivacyScanType", RRF_RT_REG_DWORD, &type, &value, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

template <class Visit>
void ForEachItem(HWND tree, Visit visit)
{
    for (HTREEITEM top = TreeView_GetRoot(tree); top; top = TreeView_GetNextSibling(tree, top)) {
        visit(top);
        for (HTREEITEM child = TreeView_GetChild(tree, top); child; child = TreeView_GetNextSibling(tree, child))
            visit(child);
    }
}

DWORD BitOf(HWND tree, HTREEITEM item)
{
    TVITEMW data{};
    data.mask = TVIF_PARAM;
    data.hItem = item;
    TreeView_GetItem(tree, &data);
    return static_cast<DWORD>(data.lParam);
}

DWORD TickedBits(HWND tree)
{
    DWORD mask = 0;
    ForEachItem(tree, [&](HTREEITEM item) {
        if (TreeView_GetCheckState(tree, item) == 1)
            mask |= BitOf(tree, item);
    });
    return mask;
}

// Clicks the check box of the item of a bit, left of its label.
void ClickBox(HWND tree, DWORD bit)
{
    HTREEITEM found = nullptr;
    ForEachItem(tree, [&](HTREEITEM item) {
        if (!found && BitOf(tree, item) == bit)
            found = item;
    });
    if (!found)
        return;
    TreeView_EnsureVisible(tree, found);
    RECT label{};
    TreeView_GetItemRect(tree, found, &label, TRUE);
    POINT at{label.left - 9, (label.top + label.bottom) / 2};
    ::ClientToScreen(tree, &at);
    windowtests::ClickAtScreen(at);
}

void Repaint(HWND window) { ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN); }

class PrivacySchedule : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        suite::SuiteUiContext& context = suite::UiContext();
        context.SetDefaultColours();
        context.resourceLibrary =
            ::LoadLibraryExW((Folder() + L"KelTQResourceDll.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }

    void SetUp() override
    {
        for (const std::wstring& key : {kScheduleKey, kVolatileKey, kOutsideKey})
            xp::DeleteRegistryTree(HKEY_LOCAL_MACHINE, key.c_str());
        UseScheduleKey(kScheduleKey);
    }

    void TearDown() override { ::DeleteFileW(SettingsFile().c_str()); }

    static std::wstring SettingsFile() { return Folder() + L"setting\\CurrentSettings.ini"; }

    static void UseScheduleKey(const std::wstring& key)
    {
        ::CreateDirectoryW((Folder() + L"setting").c_str(), nullptr);
        ::WritePrivateProfileStringW(L"Settings", L"PRODUCT_REG", kProductKey.c_str(), SettingsFile().c_str());
        ::WritePrivateProfileStringW(L"Settings", L"ADTSCHEDULEKEY", key.c_str(), SettingsFile().c_str());
    }

    static void Store(DWORD mask)
    {
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kScheduleKey.c_str(), 0, nullptr, 0,
                                                   KEY_SET_VALUE, nullptr, &key, nullptr));
        EXPECT_EQ(ERROR_SUCCESS, ::RegSetValueExW(key, L"PrivacyScanType", 0, REG_DWORD,
                                                  reinterpret_cast<const BYTE*>(&mask), sizeof(mask)));
        ::RegCloseKey(key);
    }

    // Runs the dialog modally here while person acts at the screen on its window.
    INT_PTR Run(const std::function<void(HWND dialog, HWND tree)>& person)
    {
        suite::CPrivacyGuardSchDlg dialog;
        std::atomic<bool> done{false};
        std::thread driver([&] {
            HWND window = WaitForBox(LanguageText(L"IDS_PRIVACY_GUARD_SCHEDULAR_TITLE"));
            Check(window != nullptr, "the dialog shows");
            if (window) {
                HWND tree = ::GetDlgItem(window, kTree);
                Repaint(tree);
                Check(windowtests::WaitUntilReachable(tree), "the tree can be clicked");
                // VTR_HOLD_MS: the dialog stays that long before the person acts (for its picture).
                wchar_t hold[16] = {};
                if (::GetEnvironmentVariableW(L"VTR_HOLD_MS", hold, 16))
                    ::Sleep(_wtoi(hold));
                person(window, tree);
                // A person who closes the dialog waits for that; one who left
                // it open has it closed by its Close button.
                if (::IsWindow(window)) {
                    ClickControl(window, kClose);
                    WaitFor([&] { return !::IsWindow(window); });
                }
            }
            done = true;
        });
        const INT_PTR result = dialog.DoModal();
        windowtests::PumpUntil([&] { return done.load(); }, 60000);
        driver.join();
        m_saved = dialog.m_bSaved;
        for (const std::string& failure : m_failures)
            ADD_FAILURE() << failure;
        m_failures.clear();
        return result;
    }

    // Presses Save, which stores the ticks and closes the dialog; returns once it has closed.
    void SaveClosing(HWND dialog)
    {
        ClickControl(dialog, kSave);
        Check(WaitFor([&] { return !::IsWindow(dialog); }), "Save closes the dialog");
    }

    // Presses Save and expects the notice: its text, closed by its OK; the dialog stays.
    std::wstring SaveExpectingNotice(HWND dialog)
    {
        ClickControl(dialog, kSave);
        HWND notice = WaitForBox(LanguageText(L"IDS_PRODUCT_NAME"));
        Check(notice != nullptr, "a notice");
        if (!notice)
            return L"";
        const std::wstring text = WindowText(::GetDlgItem(notice, 1014));
        ClickControl(notice, IDOK);
        WaitFor([&] { return !::IsWindow(notice); });
        Check(::IsWindow(dialog) && ::IsWindowVisible(dialog), "the dialog stays open");
        return text;
    }

    void Check(bool ok, const std::string& what)
    {
        if (!ok)
            m_failures.push_back(what);
    }

    bool m_saved = false;
    std::vector<std::string> m_failures;
};

TEST_F(PrivacySchedule, OpensWithTheStoredChoiceTicked)
{
    const DWORD startMenu = 0xFB, windowsObjects = 0x3F700;
    const struct {
        std::optional<DWORD> stored;
        DWORD ticked;
    } cases[] = {
        {std::nullopt, 0},
        {0x40000, 0x40000},                           // the Recycle Bin
        {0x1, startMenu},                             // a group ticks its items
        {0x100, windowsObjects},                      // a group other than the Start menu
        {0x200 | 0x100000, 0x200 | 0x100000},         // items of two groups, no group
        {0x4 | 0x800 | 0x4000000 | 0x8000000 | 0x40000, 0x40000},  // bits without an item show nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? *c.stored : 0xFFFFFFFFu);
        SetUp();
        if (c.stored)
            Store(*c.stored);
        DWORD ticked = 0xFFFFFFFF;
        const INT_PTR result = Run([&](HWND, HWND tree) {
            WaitFor([&] {
                Repaint(tree);
                return TickedBits(tree) == c.ticked;
            }, 2000);
            ticked = TickedBits(tree);
        });
        EXPECT_EQ(c.ticked, ticked) << std::hex << ticked;
        EXPECT_EQ(IDCANCEL, result);
        EXPECT_FALSE(m_saved);
        EXPECT_EQ(c.stored, Stored(kScheduleKey)) << "Close writes nothing";
    }
}

TEST_F(PrivacySchedule, SaveStoresTheMaskOfTheTicksClicked)
{
    std::wstring notice;
    INT_PTR result = Run([&](HWND dialog, HWND tree) {
        // Nothing ticked: the notice, nothing stored.
        notice = SaveExpectingNotice(dialog);
        Check(!Stored(kScheduleKey), "nothing stored without a tick");
        ClickBox(tree, 0x40000);
        Check(WaitFor([&] { return TickedBits(tree) == 0x40000; }), "the Recycle Bin ticked");
        SaveClosing(dialog);
    });
    EXPECT_EQ(LanguageText(L"IDS_PRIVACY_MSG"), notice);
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(m_saved);
    EXPECT_EQ(0x40000u, Stored(kScheduleKey).value_or(0));

    // Select All, then Save: every item's bit. The stored choice was ticked first.
    DWORD openedWith = 0;
    result = Run([&](HWND dialog, HWND tree) {
        openedWith = TickedBits(tree);
        ClickControl(dialog, kSelectAll);
        Check(WaitFor([&] {
            Repaint(tree);
            return TickedBits(tree) == kEveryItem;
        }), "Select All ticks every item");
        SaveClosing(dialog);
    });
    EXPECT_EQ(0x40000u, openedWith);
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(kEveryItem, Stored(kScheduleKey).value_or(0)) << std::hex << Stored(kScheduleKey).value_or(0);

    // A group's item clicked off: the group's bit goes, the other items stay.
    result = Run([&](HWND dialog, HWND tree) {
        ClickBox(tree, 0x8);
        Check(WaitFor([&] {
            Repaint(tree);
            return TickedBits(tree) == (kEveryItem & ~0x9u);
        }), "the run history and the Start menu group unticked");
        SaveClosing(dialog);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(kEveryItem & ~0x9u, Stored(kScheduleKey).value_or(0)) << std::hex << Stored(kScheduleKey).value_or(0);
}

TEST_F(PrivacySchedule, ASaveThatStoresNothingSaysSoAndKeepsTheDialogOpen)
{
    // The schedule key below a volatile key: the registry refuses the write.
    HKEY volatileKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kVolatileKey.c_str(), 0, nullptr,
                                               REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &volatileKey, nullptr));
    ::RegCloseKey(volatileKey);
    const struct {
        std::wstring key;
        std::wstring noticeStart;
    } cases[] = {
        {kVolatileKey + L"\\Schedule", L"The privacy schedule settings could not be stored."},
        {kOutsideKey, L"The schedule settings cannot be stored"},
        {kProductKey + L"\\..\\suite_privacytools_elsewhere", L"The schedule settings cannot be stored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key.begin(), c.key.end()));
        UseScheduleKey(c.key);
        std::wstring notice;
        const INT_PTR result = Run([&](HWND dialog, HWND tree) {
            ClickBox(tree, 0x40000);
            WaitFor([&] { return TickedBits(tree) == 0x40000; });
            notice = SaveExpectingNotice(dialog);
        });
        EXPECT_EQ(0u, notice.rfind(c.noticeStart, 0)) << std::string(notice.begin(), notice.end());
        EXPECT_EQ(IDCANCEL, result);
        EXPECT_FALSE(m_saved);
        EXPECT_FALSE(Stored(kVolatileKey + L"\\Schedule"));
        EXPECT_FALSE(Stored(kOutsideKey));
    }
}

} // namespace
