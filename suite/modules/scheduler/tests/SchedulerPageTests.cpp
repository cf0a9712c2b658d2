// The common scheduler page in the library's frame (module type 4), driven at
// the screen: the schedule values it writes and clears under the schedule key
// of the settings file, the stored schedule it shows when it opens, and a save
// the registry refuses, which it reports instead of claiming success.
#include "suite/modules/scheduler/SchedulerIds.h"
#include "testsupport/windows/SuiteFrameSession.h"
#include <aclapi.h>
#include <commctrl.h>
#include <shlwapi.h>
#include <map>
#include <sddl.h>

namespace {

using namespace suiteframe;

// SetUp and TearDown delete this key with everything below it, so it has to stay a branch that
// only these tests use.
const wchar_t kProductKey[] = L"SOFTWARE\\VeltrixTests\\SchedulerProduct";
const wchar_t kScheduleKey[] = L"SOFTWARE\\VeltrixTests\\SchedulerProduct\\ADTSchedule";

// The key's values as text: DWORDs in decimal, strings as they are.
std::map<std::wstring, std::wstring> StoredValues()
{
    std::map<std::wstring, std::wstring> values;
    HKEY key = nullptr;
    // A key that cannot be opened gives an empty map, just like a key without values.
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kScheduleKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return values;
    // Ends at the first index that yields no value, which is how the registry reports the end of
    // the list.
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        BYTE data[1024] = {};
        // The buffer starts zeroed and its last two bytes are withheld from the call, so a string
        // stored without a terminator still ends inside it.
        DWORD nameLength = 256, size = sizeof(data) - 2, type = 0;
        if (::RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS)
            break;
        values[name] = type == REG_DWORD ? std::to_wstring(*reinterpret_cast<DWORD*>(data))
                                         : std::wstring(reinterpret_cast<wchar_t*>(data));
    }
    ::RegCloseKey(key);
    return values;
}

// The stored values less those the module schedule dialogs write themselves
// (the registry cleaner's categories, the RAM optimizer's amounts).
std::map<std::wstring, std::wstring> PageValues()
{
    // Values that a test plants, such as RCScanType, are not removed here and count in the totals
    // the tests compare.
    auto values = StoredValues();
    for (const wchar_t* name : {L"RCScanOption", L"CheckTimer", L"RAMEventChecker", L"RAMOnTimeRelease", L"RAMTimerCursel",
                                L"RAMTimerValue", L"RamOnTimeCursel"})
        values.erase(name);
    return values;
}

// "(none)" sets a missing value apart from one stored as an empty string, which is what
// LastScanDate often is.
std::wstring ValueOf(const std::map<std::wstring, std::wstring>& values, const wchar_t* name)
{
    const auto found = values.find(name);
    return found == values.end() ? L"(none)" : found->second;
}

// Keeps only what fits a char, so text beyond ASCII is garbled. That is acceptable for check
// messages; comparisons are made on the wide text.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::string Listed(const std::map<std::wstring, std::wstring>& values)
{
    std::string text;
    for (const auto& [name, value] : values)
        text += Narrow(name) + "=" + Narrow(value) + " ";
    return text;
}

// Creates the key when it is missing. The page reads the stored schedule when it is shown, so
// values have to be planted before OpenAndDrive.
void PlantValues(const std::map<std::wstring, DWORD>& values)
{
    HKEY key = nullptr;
    ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kScheduleKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    for (const auto& [name, value] : values)
        ::RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    ::RegCloseKey(key);
}

// Lets everyone read the key and nobody change it.
void MakeReadOnly(bool readOnly)
{
    // In both descriptors P keeps inherited entries out, so the single entry for everyone (WD)
    // decides alone: KR grants reading, KA full access. With no write entry in the list, even an
    // administrator's ordinary write is refused.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ::ConvertStringSecurityDescriptorToSecurityDescriptorW(readOnly ? L"D:P(A;;KR;;;WD)" : L"D:P(A;;KA;;;WD)",
                                                           SDDL_REVISION_1, &descriptor, nullptr);
    // Only WRITE_DAC is requested, because a key's owner holds that right even when the list does
    // not grant it; this is how the read-only state can be lifted again. When the key does not
    // exist yet, as in a first SetUp, the handle stays null and the calls below change nothing.
    HKEY key = nullptr;
    ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kScheduleKey, 0, WRITE_DAC, &key);
    ::RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor);
    ::RegCloseKey(key);
    ::LocalFree(descriptor);
}

bool Checked(HWND page, int id) { return ::SendMessageW(::GetDlgItem(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
bool Enabled(HWND page, int id) { return ::IsWindowEnabled(::GetDlgItem(page, id)) != FALSE; }
// Also false while a parent window is hidden, so the answer is about the control only as long as
// the page itself is visible.
bool Shown(HWND page, int id) { return ::IsWindowVisible(::GetDlgItem(page, id)) != FALSE; }

std::wstring Key(const wchar_t* key) { return LanguageText(key); }

// The Save of the registry cleaner's schedule dialog and the Close of the RAM
// optimizer's, which their modules open for the page.
constexpr int kRegistryScheduleSave = 1070;
constexpr int kRegistryScheduleSelectAll = 1051;  // a save with nothing ticked is refused
constexpr int kRamScheduleClose = 1179;

// Gives each test an empty product key and a settings file that names it and the schedule key. A
// test plants its values first, then drives the page inside OpenAndDrive, using ThePage to find it
// and RunSettings for the module dialogs.
class SchedulerPage : public FrameSession {
protected:
    void SetUp() override
    {
        // A run broken off while the schedule key was read-only would leave it so and block the
        // delete below, so access is restored first.
        MakeReadOnly(false);
        ::SHDeleteKeyW(HKEY_LOCAL_MACHINE, kProductKey);
        HKEY product = nullptr;
        ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kProductKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &product, nullptr);
        ::RegCloseKey(product);
        // The schedule key lies one step below the product key, which is the layout
        // AdmittedScheduleKey accepts.
        WriteSettings({{L"PRODUCT_REG", kProductKey}, {L"ADTSCHEDULEKEY", kScheduleKey}});
        FrameSession::SetUp();
    }

    void TearDown() override
    {
        // The session ends before its keys are removed. Access is then restored for the same
        // reason as in SetUp, as a test may stop between its two MakeReadOnly calls.
        FrameSession::TearDown();
        MakeReadOnly(false);
        ::SHDeleteKeyW(HKEY_LOCAL_MACHINE, kProductKey);
    }

    // The page opens by itself as the module's only page.
    HWND ThePage(HWND frame)
    {
        HWND page = nullptr;
        // Waits until control 1051 carries the scheduler's tab text, not merely until some page is
        // visible. The number equals kRegistryScheduleSelectAll, but that one belongs to the
        // registry cleaner's dialog.
        WaitFor([&] {
            page = VisiblePage(frame);
            return page && ControlText(page, 1051) == Key(L"IDS_TAB_CHL_SCHEDULAR");
        });
        Check(page != nullptr, "the scheduler page is shown");
        // May be null, so callers test it and close the frame before they give up.
        return page;
    }

    // Opens the module's settings dialog (its window text that of titleKey)
    // by its button, clicks tick first (when not 0) and ends it with its Save
    // or Close control.
    void RunSettings(HWND page, int button, const wchar_t* titleKey, int end, int tick = 0)
    {
        ClickControl(page, button);
        // The dialog is found by its window text in the current language, so titleKey has to be
        // the text key of the dialog that this button opens.
        HWND dialog = windowtests::WaitForDialog(Key(titleKey).c_str(), 10000);
        Check(dialog != nullptr, "the settings dialog of " + std::to_string(button));
        if (!dialog)
            return;
        if (tick)
            ClickControl(dialog, tick);
        ClickControl(dialog, end);
        // A dialog counts as finished when it is destroyed or merely hidden. Waiting for that
        // keeps the next click on the page from arriving while the dialog is still up.
        WaitFor([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); });
    }
};

// One session goes through refusal, settings save, Set, a second Set and Cancel. Each step builds
// on the state the one before it left, both in the controls and in the registry, so the steps
// cannot be reordered or dropped singly.
TEST_F(SchedulerPage, SetWritesTheSwitchesAndTimingValuesOnlyAfterASettingsSaveAndCancelClearsThemAll)
{
    // Two module values alone are no schedule.
    PlantValues({{L"RCScanType", 1}, {L"PrivacyScanType", 7}});
    OpenAndDrive(4, [&](HWND frame) {
        HWND page = ThePage(frame);
        // The frame is closed on this early way out as well, so that a failed start does not leave
        // it open.
        if (!page)
            return CloseFrame(frame);
        Check(Checked(page, IDC_SCHEDULER_DAILY) && !Checked(page, IDC_SCHEDULER_REGISTRY_CLEANER) &&
                  !Checked(page, IDC_SCHEDULER_PRIVACY_GUARD) && !Checked(page, IDC_SCHEDULER_RAM),
              "no schedule: daily, nothing ticked");
        Check(!Shown(page, IDC_SCHEDULER_CANCEL_SCHEDULE), "no Cancel schedule");
        Check(!Enabled(page, IDC_SCHEDULER_RC_SETTINGS), "settings disabled while unticked");

        // Ticked, but no settings saved yet: refused, nothing written.
        ClickControl(page, IDC_SCHEDULER_REGISTRY_CLEANER);
        // The enabled state is polled because it follows the click; RunSettings needs the button
        // enabled before it can press it.
        Check(WaitFor([&] { return Enabled(page, IDC_SCHEDULER_RC_SETTINGS); }), "ticking enables its settings");
        ClickControl(page, IDC_SCHEDULER_SET_SCHEDULE);
        Check(AnswerMessageBox() == Key(L"IDS_SELECT_SCHEDULE_SCAN_OPTIONS_EN"), "asks for the settings first");
        // The two are the planted values, so neither a switch nor a timing value was added.
        Check(StoredValues().size() == 2, "nothing written before a settings save");

        // A save in one dialog and a closed other dialog still allow Set.
        RunSettings(page, IDC_SCHEDULER_RC_SETTINGS, L"IDS_TAB_CHL_SCHEDULAR", kRegistryScheduleSave,
                    kRegistryScheduleSelectAll);
        ClickControl(page, IDC_SCHEDULER_RAM);
        Check(WaitFor([&] { return Enabled(page, IDC_SCHEDULER_RAM_SETTINGS); }), "RAM settings enabled");
        RunSettings(page, IDC_SCHEDULER_RAM_SETTINGS, L"IDS_RAM_OPTIMIZER_SCHEDULAR_TITLE", kRamScheduleClose);
        ClickControl(page, IDC_SCHEDULER_HOURLY);
        Check(WaitFor([&] { return Enabled(page, IDC_SCHEDULER_HOURS); }), "hourly enables the hours");
        Check(!Enabled(page, IDC_SCHEDULER_TIME) && !Enabled(page, IDC_SCHEDULER_WEEKDAY), "and nothing else");
        // List positions count from 0, so position 4 is the entry "5". TimingFor stores 4 + 1 = 5
        // as HoursOrMins and sets the next moment 300 minutes ahead.
        Check(PickListItem(page, IDC_SCHEDULER_HOURS, 4), "\"5\" picked from the hours");
        Check(ControlText(page, IDC_SCHEDULER_CURRENT_SELECTION) ==
                  Key(L"IDS_CURRENT_SELECTION_EN") + L" " + Key(L"IDS_AFTER_EVERY_EN") + L" 5 " + Key(L"IDS_HOURS_EN") +
                      L", ",
              "the current selection");
        // Read before the click, so the page's own reading of the clock cannot be earlier than
        // this one.
        SYSTEMTIME before{};
        ::GetLocalTime(&before);
        ClickControl(page, IDC_SCHEDULER_SET_SCHEDULE);
        const std::wstring message = AnswerMessageBox();
        // The names follow in check box order, one to a line, and unticked modules are left out.
        Check(message == Key(L"IDS_ADT_SHEDULE_SET_SUCCESS") + L" \n" + Key(L"IDS_TAB_PAR_REG_CLEANER") + L"\n" +
                             Key(L"IDS_TAB_PAR_RAM_INT_OPTIM"),
              "the success names the two modules: " + Narrow(message));
        const auto stored = PageValues();
        // Eleven is the 2 planted values, the 4 switches and the 5 timing values Day, HoursOrMins,
        // Time, NextScheduleTime and LastScanDate. PageValues has already taken out what the two
        // module dialogs store.
        Check(stored.size() == 11, "the values: " + Listed(stored));
        Check(ValueOf(stored, L"dwAvschedule") == L"0" && ValueOf(stored, L"dwRcschedule") == L"1" &&
                  ValueOf(stored, L"dwPgschedule") == L"0" && ValueOf(stored, L"dwRoschedule") == L"1",
              "the four switches");
        // LastScanDate has to exist and be empty: a missing value would read as "(none)" and fail
        // the check.
        Check(ValueOf(stored, L"Day") == L"9" && ValueOf(stored, L"HoursOrMins") == L"5" && ValueOf(stored, L"LastScanDate").empty(),
              "hourly every 5 hours");
        // Five hours after the save, in local time.
        FILETIME file{};
        ::SystemTimeToFileTime(&before, &file);
        // The union takes the low half first, then the high half, which makes the two DWORDs one
        // 64-bit count that can be added to.
        ULARGE_INTEGER ticks{{file.dwLowDateTime, file.dwHighDateTime}};
        bool nextMatches = false;
        // The stored text has no seconds, and the save may fall in the minute after the reading.
        // Read at 10:20:50 and saved at 10:21:10, the stored moment is 15:21, which matches on the
        // second pass with 301 minutes added.
        for (int minutes = 0; minutes <= 1 && !nextMatches; ++minutes) {
            ULARGE_INTEGER later = ticks;
            later.QuadPart += (5ull * 60 + minutes) * 60 * 10000000ull;
            FILETIME laterFile{later.LowPart, later.HighPart};
            SYSTEMTIME next{};
            ::FileTimeToSystemTime(&laterFile, &next);
            wchar_t text[64];
            swprintf(text, 64, L"%d:%d:%d:%d:%d", next.wHour, next.wMinute, next.wDay, next.wMonth, next.wYear);
            nextMatches = ValueOf(stored, L"NextScheduleTime") == text;
        }
        Check(nextMatches, "NextScheduleTime five hours on");
        // The picker is disabled for an hourly schedule, but TimingFor fills Time for every
        // frequency, so its value is still expected in the registry.
        SYSTEMTIME picked{};
        ::SendMessageW(::GetDlgItem(page, IDC_SCHEDULER_TIME), DTM_GETSYSTEMTIME, 0, (LPARAM)&picked);
        Check(ValueOf(stored, L"Time") == std::to_wstring(picked.wHour) + L":" + std::to_wstring(picked.wMinute),
              "Time is the picker's, without leading zeros");
        Check(Shown(page, IDC_SCHEDULER_CANCEL_SCHEDULE), "Cancel schedule shown");
        // Both names carry a comma here, even the last one. The RAM optimizer's name comes from
        // another text key than in the success message, so the two texts cannot be compared with
        // each other.
        Check(ControlText(page, IDC_SCHEDULER_DETAILS) == Key(L"IDS_TASKDEMO_FREQUENCY_EN") +
                                                              Key(L"IDS_TAB_PAR_REG_CLEANER") + L", " +
                                                              Key(L"IDS_SHEDULE_SCAN_RO") + L", ",
              "the scheduled details");
        // The save used up the settings save: a second Set asks again.
        ClickControl(page, IDC_SCHEDULER_SET_SCHEDULE);
        Check(AnswerMessageBox() == Key(L"IDS_SELECT_SCHEDULE_SCAN_OPTIONS_EN"), "a second Set asks again");

        // Cancel deletes every value, the other modules' too; the key stays.
        ClickControl(page, IDC_SCHEDULER_CANCEL_SCHEDULE);
        Check(AnswerMessageBox() == Key(L"IDS_SCHEDULE_SCAN_CANCEL_EN"), "cancelled");
        Check(StoredValues().empty(), "no value left");
        HKEY key = nullptr;
        // The key is opened directly because StoredValues returns the same empty map for a missing
        // key as for an empty one.
        Check(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kScheduleKey, 0, KEY_READ, &key) == ERROR_SUCCESS, "the key stays");
        ::RegCloseKey(key);
        Check(!Shown(page, IDC_SCHEDULER_CANCEL_SCHEDULE) && ControlText(page, IDC_SCHEDULER_DETAILS).empty() &&
                  !Checked(page, IDC_SCHEDULER_REGISTRY_CLEANER) && !Checked(page, IDC_SCHEDULER_RAM) &&
                  !Enabled(page, IDC_SCHEDULER_RC_SETTINGS),
              "the page is reset");
        CloseFrame(frame);
    });
}

TEST_F(SchedulerPage, OpensWithTheStoredFrequencyModulesAndCancelButton)
{
    // Day 4 stands for weekly on Wednesday, and HoursOrMins is 0 as TimingFor leaves it for a
    // weekly choice. Time is not planted.
    PlantValues({{L"dwAvschedule", 0}, {L"dwRcschedule", 0}, {L"dwPgschedule", 1}, {L"dwRoschedule", 0},
                 {L"Day", 4}, {L"HoursOrMins", 0}});
    OpenAndDrive(4, [&](HWND frame) {
        HWND page = ThePage(frame);
        if (!page)
            return CloseFrame(frame);
        Check(Checked(page, IDC_SCHEDULER_WEEKLY) && !Checked(page, IDC_SCHEDULER_DAILY), "weekly");
        // FrequencyOfStored takes 1 from the stored day: 4 becomes position 3, with Sunday at 0.
        Check(::SendDlgItemMessageW(page, IDC_SCHEDULER_WEEKDAY, CB_GETCURSEL, 0, 0) == 3, "on Wednesday");
        Check(Enabled(page, IDC_SCHEDULER_WEEKDAY) && Enabled(page, IDC_SCHEDULER_TIME) &&
                  !Enabled(page, IDC_SCHEDULER_HOURS),
              "the weekday and the time are offered");
        Check(Checked(page, IDC_SCHEDULER_PRIVACY_GUARD) && !Checked(page, IDC_SCHEDULER_REGISTRY_CLEANER) &&
                  Enabled(page, IDC_SCHEDULER_PG_SETTINGS) && !Enabled(page, IDC_SCHEDULER_RC_SETTINGS),
              "the privacy guard is scheduled");
        Check(Shown(page, IDC_SCHEDULER_CANCEL_SCHEDULE), "Cancel schedule shown");
        // The privacy guard's name has no comma after it, unlike the two names in the test before.
        Check(ControlText(page, IDC_SCHEDULER_DETAILS) ==
                  Key(L"IDS_TASKDEMO_FREQUENCY_EN") + Key(L"IDS_TAB_PAR_PRIV_GUARD"),
              "the details end with the privacy guard, no separator");
        // Only the part up to the weekday is looked for, as no stored Time fixes the clock text of
        // this test.
        Check(ControlText(page, IDC_SCHEDULER_CURRENT_SELECTION).find(Key(L"IDS_ON_EVERY_EN") + L" Wed " +
                                                                      Key(L"IDS_AT_EN")) != std::wstring::npos,
              "the current selection names Wednesday");
        CloseFrame(frame);
    });
}

TEST_F(SchedulerPage, ASaveTheRegistryRefusesIsReportedAndNothingIsClaimed)
{
    // Planting creates the key, and this is the one value that PageValues should still find after
    // the refused save.
    PlantValues({{L"RCScanType", 1}});
    OpenAndDrive(4, [&](HWND frame) {
        HWND page = ThePage(frame);
        if (!page)
            return CloseFrame(frame);
        ClickControl(page, IDC_SCHEDULER_REGISTRY_CLEANER);
        // The settings dialog has to save while the key is still writable; otherwise Set would ask
        // for the settings and never reach the refused write.
        WaitFor([&] { return Enabled(page, IDC_SCHEDULER_RC_SETTINGS); });
        RunSettings(page, IDC_SCHEDULER_RC_SETTINGS, L"IDS_TAB_CHL_SCHEDULAR", kRegistryScheduleSave,
                    kRegistryScheduleSelectAll);
        // The dialog saved its own values; the page's writes are refused.
        MakeReadOnly(true);
        ClickControl(page, IDC_SCHEDULER_SET_SCHEDULE);
        const std::wstring message = AnswerMessageBox();
        // dwAvschedule comes first in kModuleSwitches and is written even for an unticked module,
        // as 0. Its name in the message shows that the save stopped at the very first value.
        Check(message == Key(L"IDS_SCHEDULE_NOT_SAVED_EN") + L" dwAvschedule", "the failure is told: " + Narrow(message));
        // The one value is the planted RCScanType; those of the registry cleaner's dialog are
        // filtered out.
        Check(PageValues().size() == 1, "nothing was written");
        // The heading stays with no module name after it, whereas a cancel leaves this control
        // empty.
        Check(!Shown(page, IDC_SCHEDULER_CANCEL_SCHEDULE) && ControlText(page, IDC_SCHEDULER_DETAILS) ==
                                                                  Key(L"IDS_TASKDEMO_FREQUENCY_EN"),
              "no schedule is claimed");
        Check(Checked(page, IDC_SCHEDULER_REGISTRY_CLEANER), "the choice stays for a retry");
        // Writable again, the same choice saves without a new settings save.
        MakeReadOnly(false);
        ClickControl(page, IDC_SCHEDULER_SET_SCHEDULE);
        // The success text has to stand at the start, with the module names following it. A
        // refused Set does not use up the settings save, as a successful one does, so no dialog is
        // opened again before this click.
        Check(AnswerMessageBox().find(Key(L"IDS_ADT_SHEDULE_SET_SUCCESS")) == 0, "the retry saves");
        Check(ValueOf(StoredValues(), L"dwRcschedule") == L"1", "and writes the switch");
        CloseFrame(frame);
    });
    // The log is read once OpenAndDrive has returned and the frame is closed. The text looked for
    // names the handler that failed, while the registry value is named in the message box.
    Check(ReadText(Folder() + L"Log\\Log.txt").find("Problem In Setting Registry Key :: In OnBnClickedStartSchedule") !=
              std::string::npos,
          "the failed switch is logged");
}

} // namespace
