/*
 * Lets the user choose which modules run on a schedule and how often, and keeps that choice as
 * values under one registry key. ReadSettings carries the stored values into the controls,
 * ChoiceOfControls gathers the controls into a Choice, and SaveSchedule turns that Choice into
 * timing values and writes them. The radio and list handlers enable the inputs that suit the
 * chosen frequency and then refresh the summary line. A schedule can be set only after one of the
 * module settings dialogs has reported a save, which m_settingsSaved remembers. m_storedFlags
 * holds the module switches as last read or written and feeds the details text, while
 * m_moduleChoice mirrors the check boxes.
 */
#include "suite/modules/scheduler/ComnSchedulerDlg.h"
#include "suite/controls/MessageBox.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/foundation/SuiteUiContext.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/FrameIds.h"
#include "suite/frame/ScheduleDialogs.h"
#include "suite/modules/scheduler/SchedulerIds.h"
#include <commctrl.h>
#include <cstdio>
#include <vector>

namespace suite {

SUITE_MODULE_PAGE(ID_PAGE_SCHEDULER, CComnSchedulerDlg);

namespace {

using namespace schedule;

// The module check boxes and their settings buttons, in the order of the switches.
constexpr UINT kModuleBoxes[] = {IDC_SCHEDULER_ANTIVIRUS, IDC_SCHEDULER_REGISTRY_CLEANER, IDC_SCHEDULER_PRIVACY_GUARD,
                                 IDC_SCHEDULER_RAM};
// Index i means the same module here, in kModuleBoxes, in kModuleNameKeys and in m_storedFlags: 0
// antivirus, 1 registry cleaner, 2 privacy guard, 3 RAM. Reordering one array alone would attach a
// switch to the wrong box or name.
constexpr UINT kSettingsButtons[] = {IDC_SCHEDULER_ANTIVIRUS_SETTINGS, IDC_SCHEDULER_RC_SETTINGS,
                                     IDC_SCHEDULER_PG_SETTINGS, IDC_SCHEDULER_RAM_SETTINGS};
constexpr const wchar_t* kModuleNameKeys[] = {L"IDS_TAB_PAR_ANTIVIRUS", L"IDS_TAB_PAR_REG_CLEANER",
                                              L"IDS_TAB_PAR_PRIV_GUARD", L"IDS_SHEDULE_SCAN_RO"};
// At most one of these lists is enabled at a time, and none for a daily schedule.
constexpr UINT kLists[] = {IDC_SCHEDULER_WEEKDAY, IDC_SCHEDULER_HOURS, IDC_SCHEDULER_MINUTE_STEPS};
// Sunday comes first, so a list position equals the day number that SYSTEMTIME uses in wDayOfWeek.
constexpr const wchar_t* kWeekdays[] = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday",
                                        L"Thursday", L"Friday", L"Saturday"};
// OnCtlColor gives these controls a hollow brush, so they do not erase their own background. Their
// old text goes away only when the page behind them is repainted.
constexpr UINT kTransparentControls[] = {IDC_PAGE_TITLE_STATIC, IDC_SCHEDULER_DETAILS,
                                         IDC_SCHEDULER_CURRENT_SELECTION, IDC_SCHEDULER_MODULE_GROUP,
                                         IDC_SCHEDULER_TIME_GROUP, IDC_SCHEDULER_DAILY, IDC_SCHEDULER_WEEKLY,
                                         IDC_SCHEDULER_HOURLY, IDC_SCHEDULER_MINUTES};
constexpr wchar_t kSwitchWriteFailed[] = L"Problem In Setting Registry Key :: In OnBnClickedStartSchedule";

// The stand-in of a module's settings dialog, where no module brings its own.
bool RunStandInSettings(CWnd* parent)
{
    CDialog dialog(IDD_SCHEDULE_SETTINGS_STANDIN, parent);
    return dialog.DoModal() == IDOK;
}

// A combo box without a selection answers CB_ERR, which is -1. It is turned into position 0 here,
// so callers can use the result as an index without a check.
int Selected(HWND page, UINT list)
{
    const int position = static_cast<int>(::SendDlgItemMessageW(page, list, CB_GETCURSEL, 0, 0));
    return position < 0 ? 0 : position;
}

} // namespace

// The three lists share one handler because a new position only changes the summary. The four
// radio buttons have separate handlers because each enables a different set of inputs.
BEGIN_MESSAGE_MAP(CComnSchedulerDlg, CModulePage)
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_SCHEDULER_ANTIVIRUS, &CComnSchedulerDlg::OnBnClickedAntivirusCheck)
    ON_BN_CLICKED(IDC_SCHEDULER_REGISTRY_CLEANER, &CComnSchedulerDlg::OnBnClickedRcCheck)
    ON_BN_CLICKED(IDC_SCHEDULER_PRIVACY_GUARD, &CComnSchedulerDlg::OnBnClickedPgCheck)
    ON_BN_CLICKED(IDC_SCHEDULER_RAM, &CComnSchedulerDlg::OnBnClickedRamCheck)
    ON_BN_CLICKED(IDC_SCHEDULER_RC_SETTINGS, &CComnSchedulerDlg::OnBnClickedRcSettings)
    ON_BN_CLICKED(IDC_SCHEDULER_PG_SETTINGS, &CComnSchedulerDlg::OnBnClickedPgSettings)
    ON_BN_CLICKED(IDC_SCHEDULER_RAM_SETTINGS, &CComnSchedulerDlg::OnBnClickedRamSettings)
    ON_BN_CLICKED(IDC_SCHEDULER_DAILY, &CComnSchedulerDlg::OnBnClickedDaily)
    ON_BN_CLICKED(IDC_SCHEDULER_WEEKLY, &CComnSchedulerDlg::OnBnClickedWeekly)
    ON_BN_CLICKED(IDC_SCHEDULER_HOURLY, &CComnSchedulerDlg::OnBnClickedHourlyRadio)
    ON_BN_CLICKED(IDC_SCHEDULER_MINUTES, &CComnSchedulerDlg::OnBnClickedMinutesRadio)
    ON_BN_CLICKED(IDC_SCHEDULER_SET_SCHEDULE, &CComnSchedulerDlg::OnBnClickedStartSchedule)
    ON_BN_CLICKED(IDC_SCHEDULER_CANCEL_SCHEDULE, &CComnSchedulerDlg::OnBnClickedCancelSchedule)
    ON_CBN_SELCHANGE(IDC_SCHEDULER_WEEKDAY, &CComnSchedulerDlg::OnListChanged)
    ON_CBN_SELCHANGE(IDC_SCHEDULER_HOURS, &CComnSchedulerDlg::OnListChanged)
    ON_CBN_SELCHANGE(IDC_SCHEDULER_MINUTE_STEPS, &CComnSchedulerDlg::OnListChanged)
END_MESSAGE_MAP()

CComnSchedulerDlg::CComnSchedulerDlg()
{
    // The schedule key is used only if AdmittedScheduleKey accepts it against the product key. A
    // refusal leaves m_scheduleKey empty, and the rest of the page takes that as "no key":
    // ReadSettings finds no schedule, and saving and deleting fail without touching the registry.
    CProductInfo product;
    const std::wstring named = product.GetADTScheduleKey();
    m_productKey = product.GetProductRegKey();
    m_scheduleKey = AdmittedScheduleKey(named, m_productKey);
    // Only a refused key is logged. A product that names no schedule key at all passes silently.
    if (!named.empty() && m_scheduleKey.empty())
        AddLogEntry(L"Schedule key outside the product's key refused: %s", named.c_str());
}

// The window goes first because OnCtlColor hands m_whiteBrush to Windows for painting. Deleting
// the brush while the window still lives could leave a paint with a dead handle.
CComnSchedulerDlg::~CComnSchedulerDlg()
{
    if (m_hWnd)
        DestroyWindow();
    if (m_whiteBrush)
        ::DeleteObject(m_whiteBrush);
}

BOOL CComnSchedulerDlg::CreatePage(CWnd* view)
{
    // The time picker's window class has to be registered before the dialog template is
    // instantiated, otherwise creating that control fails.
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&classes);
    return Create(IDD_COMMON_SCHEDULER, view);
}

void CComnSchedulerDlg::DoDataExchange(CDataExchange* dx)
{
    CModulePage::DoDataExchange(dx);
    // Attaches the button objects to their windows. The skin calls in OnInitDialog work on these
    // attached objects.
    for (int i = 0; i < 4; ++i)
        DDX_Control(dx, kSettingsButtons[i], m_settingsButtons[i]);
    DDX_Control(dx, IDC_SCHEDULER_CANCEL_SCHEDULE, m_cancelButton);
    DDX_Control(dx, IDC_SCHEDULER_SET_SCHEDULE, m_setButton);
    for (int i = 0; i < 4; ++i)
        DDX_Check(dx, kModuleBoxes[i], m_moduleChoice[i]);
    // DDX_Radio stores the zero-based index of the checked button in the group that starts at the
    // daily button. The four radios must therefore stay one group in the order daily, weekly,
    // hourly, minutes, to agree with the Frequency values.
    DDX_Radio(dx, IDC_SCHEDULER_DAILY, m_frequency);
}

BOOL CComnSchedulerDlg::OnInitDialog()
{
    CModulePage::OnInitDialog();
    // The page owns this brush and frees it in the destructor. OnCtlColor returns it for every
    // control without special treatment.
    m_whiteBrush = ::CreateSolidBrush(RGB(255, 255, 255));
    for (const wchar_t* day : kWeekdays)
        ::SendDlgItemMessageW(m_hWnd, IDC_SCHEDULER_WEEKDAY, CB_ADDSTRING, 0, (LPARAM)day);
    // Position and value differ by one here: position 0 is 1 hour and position 23 is 24 hours.
    // ShowCurrentSelection reverses this, so both places must change together.
    for (int hours = 1; hours <= 24; ++hours)
        ::SendDlgItemMessageW(m_hWnd, IDC_SCHEDULER_HOURS, CB_ADDSTRING, 0, (LPARAM)std::to_wstring(hours).c_str());
    // Six entries from 10 to 60, so position 2 stands for 30 minutes, computed later as (2 + 1) *
    // 10.
    for (int minutes = 10; minutes <= 60; minutes += 10)
        ::SendDlgItemMessageW(m_hWnd, IDC_SCHEDULER_MINUTE_STEPS, CB_ADDSTRING, 0,
                              (LPARAM)std::to_wstring(minutes).c_str());
    const SuiteUiContext& context = UiContext();
    for (CxSkinButton& button : m_settingsButtons) {
        button.SetSkin(context.ownModule, IDB_SCHEDULER_SETTINGS_FACE, IDB_SCHEDULER_SETTINGS_FACE,
                       IDB_SCHEDULER_SETTINGS_FACE, IDB_SCHEDULER_SETTINGS_FACE, IDB_SCHEDULER_SETTINGS_FACE,
                       IDB_SCHEDULER_SETTINGS_MASK);
        // A COLORREF holds its bytes as blue, green, red from the high end, so 0xFF0000 is blue
        // and 0x0000FF is red.
        button.SetTextColors(0xFF0000, 0xFF0000, 0x0000FF);
    }
    const COLORREF text = context.Colour(SuiteColour::InnerUiButtonTextAdt);
    const COLORREF over = context.Colour(SuiteColour::InnerUiButtonOverTextAdt);
    m_cancelButton.SetSkin(context.resourceLibrary, 544, 545, 545, 551, 552, 546);
    m_cancelButton.SetTextColors(text, over, over);
    m_setButton.SetSkin(context.resourceLibrary, 542, 543, 543, 548, 547, 680);
    m_setButton.SetTextColors(text, over, over);
    // The controls must hold the stored schedule before the summary is built, because
    // ShowCurrentSelection reads the controls and not the registry.
    ReadSettings();
    ShowCurrentSelection();
    return TRUE;
}

std::wstring CComnSchedulerDlg::Text(const wchar_t* key) const { return TheArdentisApp().GetString(key); }

// Besides the texts and fonts, this reloads the stored schedule into the controls. A frequency or
// module tick that was changed but not yet set can be overwritten by it.
void CComnSchedulerDlg::RefreshStrings()
{
    struct ControlText {
        UINT id;
        const wchar_t* key;
    };
    const ControlText texts[] = {
        {IDC_PAGE_TITLE_STATIC, L"IDS_TAB_CHL_SCHEDULAR"},
        {IDC_SCHEDULER_MODULE_GROUP, L"IDS_PRODUCT_OPTION"},
        {IDC_SCHEDULER_ANTIVIRUS, L"IDS_TAB_PAR_ANTIVIRUS"},
        {IDC_SCHEDULER_REGISTRY_CLEANER, L"IDS_TAB_PAR_REG_CLEANER"},
        {IDC_SCHEDULER_PRIVACY_GUARD, L"IDS_TAB_PAR_PRIV_GUARD"},
        {IDC_SCHEDULER_RAM, L"IDS_SHEDULE_SCAN_RO"},
        {IDC_SCHEDULER_ANTIVIRUS_SETTINGS, L"IDS_TAB_CHL_SETTINGS"},
        {IDC_SCHEDULER_RC_SETTINGS, L"IDS_TAB_CHL_SETTINGS"},
        {IDC_SCHEDULER_PG_SETTINGS, L"IDS_TAB_CHL_SETTINGS"},
        {IDC_SCHEDULER_RAM_SETTINGS, L"IDS_TAB_CHL_SETTINGS"},
        {IDC_SCHEDULER_TIME_GROUP, L"IDS_TASKDEMO_SCANTIME_EN"},
        {IDC_SCHEDULER_DAILY, L"IDS_TASKDEMO_DAILY_EN"},
        {IDC_SCHEDULER_WEEKLY, L"IDS_TASKDEMO_WEEKLY_EN"},
        {IDC_SCHEDULER_HOURLY, L"IDS_TASKDEMO_HOURLY_EN"},
        {IDC_SCHEDULER_MINUTES, L"IDS_TASKDEMO_MINUTES_EN"},
        {IDC_SCHEDULER_CANCEL_SCHEDULE, L"IDS_CANCEL_SCHEDULE_EN"},
        {IDC_SCHEDULER_SET_SCHEDULE, L"IDS_SET_SCHEDULE_EN"},
    };
    for (const ControlText& text : texts)
        ::SetDlgItemTextW(m_hWnd, text.id, Text(text.key).c_str());
    const SuiteUiContext& context = UiContext();
    // A braced list in a range-based for needs a single element type, hence the UINT casts around
    // the two button ids.
    if (context.boldDialogFont)
        for (UINT id : {IDC_PAGE_TITLE_STATIC, UINT{IDC_SCHEDULER_CANCEL_SCHEDULE}, UINT{IDC_SCHEDULER_SET_SCHEDULE}})
            ::SendDlgItemMessageW(m_hWnd, id, WM_SETFONT, (WPARAM)context.boldDialogFont, TRUE);
    if (context.secondDialogFont)
        for (UINT id : kSettingsButtons)
            ::SendDlgItemMessageW(m_hWnd, id, WM_SETFONT, (WPARAM)context.secondDialogFont, TRUE);
    // ScheduledDetails builds its text from m_storedFlags, so the flags have to be refreshed
    // before the details line is set.
    ReadSettings();
    ::SetDlgItemTextW(m_hWnd, IDC_SCHEDULER_DETAILS, ScheduledDetails().c_str());
    ShowCurrentSelection();
}

HBRUSH CComnSchedulerDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT)
{
    // Messages without a window object get id 0 and normally fall through to the white brush at
    // the end.
    const int id = wnd ? ::GetDlgCtrlID(wnd->m_hWnd) : 0;
    for (UINT box : kModuleBoxes)
        if (id == static_cast<int>(box)) {
            ::SetBkColor(dc->m_hDC, RGB(255, 255, 255));
            return m_whiteBrush;
        }
    // Transparent text mode alone would still let the control fill its background, so a hollow
    // brush goes with it.
    for (UINT transparent : kTransparentControls)
        if (id == static_cast<int>(transparent)) {
            ::SetBkMode(dc->m_hDC, TRANSPARENT);
            return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
        }
    return m_whiteBrush;
}

// Returns false when no schedule is stored and true otherwise, even if the stored timing pair
// gives no recognised frequency.
bool CComnSchedulerDlg::ReadSettings()
{
    // All lists start disabled, so the code below has to enable only the one that belongs to the
    // stored frequency.
    for (UINT list : kLists)
        EnableControl(list, false);
    std::vector<std::wstring> names;
    if (!m_scheduleKey.empty())
        m_registry.EnumValues(m_scheduleKey, names);
    // SaveSchedule writes four switches and then five timing values. A key with four values or
    // fewer, for example one where saving stopped right after the switches, therefore counts as
    // having no schedule.
    if (names.size() <= 4) {
        m_frequency = kDaily;
        // UpdateData(FALSE) also writes m_moduleChoice into the check boxes, so it must run before
        // the boxes are cleared below.
        UpdateData(FALSE);
        // Starts at 1, so the antivirus box and its settings button are left as they are.
        for (int i = 1; i < 4; ++i) {
            ::CheckDlgButton(m_hWnd, kModuleBoxes[i], BST_UNCHECKED);
            EnableControl(kSettingsButtons[i], false);
        }
        for (int& flag : m_storedFlags)
            flag = 0;
        ShowControl(IDC_SCHEDULER_CANCEL_SCHEDULE, false);
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return false;
    }
    DWORD day = 0, hoursOrMins = 0;
    m_registry.Get(m_scheduleKey, kDay, day, HKEY_LOCAL_MACHINE);
    m_registry.Get(m_scheduleKey, kHoursOrMins, hoursOrMins, HKEY_LOCAL_MACHINE);
    StoredFrequency stored;
    // FrequencyOfStored derives both the frequency and the list position from the two numbers. If
    // it rejects the pair, the radio buttons and the time picker stay unchanged and all lists stay
    // disabled.
    if (FrequencyOfStored(day, hoursOrMins, stored)) {
        m_frequency = stored.frequency;
        UpdateData(FALSE);
        // Only daily and weekly schedules run at a time of day. Hourly and minute schedules count
        // an interval, so the time picker is disabled for them.
        const bool byClock = stored.frequency == kDaily || stored.frequency == kWeekly;
        EnableControl(IDC_SCHEDULER_TIME, byClock);
        const UINT list = stored.frequency == kWeekly   ? IDC_SCHEDULER_WEEKDAY
                          : stored.frequency == kHourly ? IDC_SCHEDULER_HOURS
                          : stored.frequency == kMinutes ? IDC_SCHEDULER_MINUTE_STEPS
                                                         : 0;
        // Daily has no list and yields 0, which skips the selection.
        if (list) {
            EnableControl(list, true);
            ::SendDlgItemMessageW(m_hWnd, list, CB_SETCURSEL, stored.position, 0);
        }
    }
    for (int i = 0; i < 4; ++i) {
        DWORD value = 0;
        // A switch that cannot be read leaves its flag, box and button as they were.
        if (!m_registry.Get(m_scheduleKey, kModuleSwitches[i], value, HKEY_LOCAL_MACHINE))
            continue;
        m_storedFlags[i] = static_cast<int>(value);
        ::CheckDlgButton(m_hWnd, kModuleBoxes[i], value == 1 ? BST_CHECKED : BST_UNCHECKED);
        // One active module is enough to offer cancelling.
        if (value == 1)
            ShowControl(IDC_SCHEDULER_CANCEL_SCHEDULE, true);
        EnableControl(kSettingsButtons[i], value == 1);
    }
    return true;
}

// Builds the summary from what the controls show now, whether or not it has been saved. Handlers
// must call it after they have changed selections or enabled states.
void CComnSchedulerDlg::ShowCurrentSelection()
{
    ::SetDlgItemTextW(m_hWnd, IDC_SCHEDULER_CURRENT_SELECTION, L"");
    const Choice choice = ChoiceOfControls();
    const std::wstring current = Text(L"IDS_CURRENT_SELECTION_EN");
    std::wstring text;
    if (choice.frequency == kDaily) {
        text = current + L" " + Text(L"IDS_TASKDEMO_DAILY_EN") + L" " + Text(L"IDS_AT_EN") + L" " +
               ClockText(choice.hour, choice.minute);
    } else if (choice.frequency == kWeekly) {
        // CB_GETLBTEXT takes no buffer size. The longest entry, Wednesday, needs ten characters
        // with its terminator, so 32 is ample.
        wchar_t weekday[32] = {};
        const int position = static_cast<int>(::SendDlgItemMessageW(m_hWnd, IDC_SCHEDULER_WEEKDAY, CB_GETCURSEL, 0, 0));
        // Without a selection the buffer stays empty, and taking the first three characters of an
        // empty string is still valid. Otherwise Wednesday becomes Wed.
        if (position >= 0)
            ::SendDlgItemMessageW(m_hWnd, IDC_SCHEDULER_WEEKDAY, CB_GETLBTEXT, position, (LPARAM)weekday);
        text = current + L" " + Text(L"IDS_ON_EVERY_EN") + L" " + std::wstring(weekday).substr(0, 3) + L" " +
               Text(L"IDS_AT_EN") + L" " + ClockText(choice.hour, choice.minute);
    } else {
        const bool hourly = choice.frequency == kHourly;
        // Turns a list position back into the number shown in the list: position 2 gives 3 hours,
        // or 30 minutes.
        const int count = hourly ? choice.hoursPosition + 1 : (choice.minutesPosition + 1) * 10;
        wchar_t line[512];
        std::swprintf(line, 512, L"%ls %ls %d %ls, ", current.c_str(), Text(L"IDS_AFTER_EVERY_EN").c_str(), count,
                      Text(hourly ? L"IDS_HOURS_EN" : L"IDS_TASKDEMO_MINUTES_EN").c_str());
        text = line;
    }
    ::SetDlgItemTextW(m_hWnd, IDC_SCHEDULER_CURRENT_SELECTION, text.c_str());
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Reads the windows directly instead of the DDX members, so it needs no UpdateData beforehand. If
// no radio button is checked, the frequency stays at the default of Choice.
Choice CComnSchedulerDlg::ChoiceOfControls()
{
    Choice choice;
    constexpr UINT radios[] = {IDC_SCHEDULER_DAILY, IDC_SCHEDULER_WEEKLY, IDC_SCHEDULER_HOURLY, IDC_SCHEDULER_MINUTES};
    // The index is cast straight to Frequency, so radios[] must follow the order of that
    // enumeration.
    for (int i = 0; i < 4; ++i)
        if (::IsDlgButtonChecked(m_hWnd, radios[i]) == BST_CHECKED)
            choice.frequency = static_cast<Frequency>(i);
    choice.weekdayPosition = Selected(m_hWnd, IDC_SCHEDULER_WEEKDAY);
    choice.hoursPosition = Selected(m_hWnd, IDC_SCHEDULER_HOURS);
    choice.minutesPosition = Selected(m_hWnd, IDC_SCHEDULER_MINUTE_STEPS);
    SYSTEMTIME picked{};
    // The hour and minute are taken only when the picker holds a valid time; otherwise the
    // defaults of Choice remain.
    if (::SendDlgItemMessageW(m_hWnd, IDC_SCHEDULER_TIME, DTM_GETSYSTEMTIME, 0, (LPARAM)&picked) == GDT_VALID) {
        choice.hour = picked.wHour;
        choice.minute = picked.wMinute;
    }
    return choice;
}

// Lists the modules whose stored flag is 1. With flags 1, 0, 1, 0 the result is the frequency
// label, the antivirus name, a comma and the privacy guard name.
std::wstring CComnSchedulerDlg::ScheduledDetails() const
{
    std::wstring modules;
    // Antivirus, registry cleaner, RAM, then the privacy guard without a separator.
    for (int module : {0, 1, 3})
        if (m_storedFlags[module] == 1)
            modules += Text(kModuleNameKeys[module]) + L", ";
    if (m_storedFlags[2] == 1)
        modules += Text(kModuleNameKeys[2]);
    return Text(L"IDS_TASKDEMO_FREQUENCY_EN") + modules;
}

// A module's settings can be opened only while its box is ticked.
void CComnSchedulerDlg::OnModuleCheck(int module)
{
    EnableControl(kSettingsButtons[module], Ticked(kModuleBoxes[module]));
}

void CComnSchedulerDlg::RunSettingsDialog(UINT dialogId)
{
    const ScheduleDialogRunner run = RegisteredScheduleDialog(dialogId);
    const bool saved = run ? run(this) : RunStandInSettings(this);
    // Once a dialog has been saved, cancelling a later one does not take that back. The flag is
    // cleared only after a schedule has been set.
    if (!m_settingsSaved)
        m_settingsSaved = saved;
}

void CComnSchedulerDlg::OnBnClickedRcSettings() { RunSettingsDialog(IDD_REGISTRY_CLEANER_SCHEDULE); }
void CComnSchedulerDlg::OnBnClickedPgSettings() { RunSettingsDialog(IDD_PRIVACY_GUARD_SCHEDULE); }
void CComnSchedulerDlg::OnBnClickedRamSettings() { RunSettingsDialog(IDD_RAM_SCHEDULE); }

void CComnSchedulerDlg::OnBnClickedDaily()
{
    // Brings m_frequency and m_moduleChoice in line with the screen, since a later
    // UpdateData(FALSE) writes the members back into the controls.
    UpdateData(TRUE);
    EnableControl(IDC_SCHEDULER_TIME, true);
    for (UINT list : kLists)
        EnableControl(list, false);
    ShowCurrentSelection();
}

void CComnSchedulerDlg::OnBnClickedWeekly()
{
    UpdateData(TRUE);
    // Selecting an entry by message sends no CBN_SELCHANGE, so the summary has to be refreshed
    // explicitly at the end. The hourly and minutes handlers depend on the same step.
    EnableControl(IDC_SCHEDULER_WEEKDAY, true);
    ::SendDlgItemMessageW(m_hWnd, IDC_SCHEDULER_WEEKDAY, CB_SETCURSEL, 0, 0);
    EnableControl(IDC_SCHEDULER_TIME, true);
    EnableControl(IDC_SCHEDULER_HOURS, false);
    EnableControl(IDC_SCHEDULER_MINUTE_STEPS, false);
    ShowCurrentSelection();
}

void CComnSchedulerDlg::OnBnClickedHourlyRadio()
{
    UpdateData(TRUE);
    EnableControl(IDC_SCHEDULER_HOURS, true);
    ::SendDlgItemMessageW(m_hWnd, IDC_SCHEDULER_HOURS, CB_SETCURSEL, 0, 0);
    EnableControl(IDC_SCHEDULER_WEEKDAY, false);
    EnableControl(IDC_SCHEDULER_MINUTE_STEPS, false);
    EnableControl(IDC_SCHEDULER_TIME, false);
    ShowCurrentSelection();
}

void CComnSchedulerDlg::OnBnClickedMinutesRadio()
{
    UpdateData(TRUE);
    EnableControl(IDC_SCHEDULER_MINUTE_STEPS, true);
    ::SendDlgItemMessageW(m_hWnd, IDC_SCHEDULER_MINUTE_STEPS, CB_SETCURSEL, 0, 0);
    EnableControl(IDC_SCHEDULER_WEEKDAY, false);
    EnableControl(IDC_SCHEDULER_HOURS, false);
    EnableControl(IDC_SCHEDULER_TIME, false);
    ShowCurrentSelection();
}

// Returns an empty string on success, otherwise a value name for the error message. The caller
// must run UpdateData(TRUE) first, because the switches come from m_moduleChoice while the timing
// comes from the Choice.
std::wstring CComnSchedulerDlg::SaveSchedule(const Choice& choice)
{
    // Without an admitted key nothing is written anywhere.
    if (m_scheduleKey.empty()) {
        AddLogEntry(kSwitchWriteFailed);
        return kModuleSwitches[0];
    }
    // Every module gets a switch, 1 for ticked and 0 for anything else, so unticking a module
    // overwrites its earlier 1. The first failed write ends the save, and the values already
    // written stay.
    for (int i = 0; i < 4; ++i)
        if (!m_registry.Set(m_scheduleKey, kModuleSwitches[i], static_cast<DWORD>(m_moduleChoice[i] == 1))) {
            AddLogEntry(kSwitchWriteFailed);
            return kModuleSwitches[i];
        }
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    // The clock is read once and passed in, so all timing values are worked out from the same
    // moment.
    const TimingValues timing = TimingFor(choice, now);
    // The chain stops at the first write that fails. Whichever timing value it was, the caller is
    // given the name kDay.
    const bool written = m_registry.Set(m_scheduleKey, kHoursOrMins, timing.hoursOrMins) &&
                         m_registry.Set(m_scheduleKey, kDay, timing.day) &&
                         m_registry.Set(m_scheduleKey, kTime, timing.time) &&
                         m_registry.Set(m_scheduleKey, kNextScheduleTime, timing.nextScheduleTime) &&
                         m_registry.Set(m_scheduleKey, kLastScanDate, timing.lastScanDate);
    if (!written) {
        AddLogEntry(L"Problem In Setting Registry Key :: the timing values, In OnBnClickedStartSchedule");
        return kDay;
    }
    return L"";
}

void CComnSchedulerDlg::ShowMessage(const std::wstring& text)
{
    CMessageBox box(this);
    box.m_strMessage = text.c_str();
    box.DoModal();
}

void CComnSchedulerDlg::OnBnClickedStartSchedule()
{
    // At least one settings dialog must have been saved since the last schedule was set.
    if (!m_settingsSaved) {
        ShowMessage(Text(L"IDS_SELECT_SCHEDULE_SCAN_OPTIONS_EN"));
        return;
    }
    // SaveSchedule reads m_moduleChoice, so the ticks must be transferred before it is called.
    UpdateData(TRUE);
    const std::wstring failed = SaveSchedule(ChoiceOfControls());
    if (!failed.empty()) {
        // Nothing is claimed: the stored schedule is read back as it now is,
        // the user's choice stays in the controls, and a retry needs no new save.
        ShowMessage(Text(L"IDS_SCHEDULE_NOT_SAVED_EN") + L" " + failed);
        return;
    }
    // Collects the names for the success message, one per line. An empty string afterwards means
    // that no module is ticked.
    std::wstring modules;
    if (Ticked(IDC_SCHEDULER_ANTIVIRUS))
        modules += L" " + Text(L"IDS_TAB_PAR_ANTIVIRUS");
    if (Ticked(IDC_SCHEDULER_REGISTRY_CLEANER))
        modules += L"\n" + Text(L"IDS_TAB_PAR_REG_CLEANER");
    if (Ticked(IDC_SCHEDULER_PRIVACY_GUARD))
        modules += L"\n" + Text(L"IDS_TAB_PAR_PRIV_GUARD");
    if (Ticked(IDC_SCHEDULER_RAM))
        modules += L"\n" + Text(L"IDS_TAB_PAR_RAM_INT_OPTIM");
    // The stored flags are what was just written, whether or not any module was chosen.
    for (int i = 0; i < 4; ++i)
        m_storedFlags[i] = m_moduleChoice[i] == 1;
    ::SetDlgItemTextW(m_hWnd, IDC_SCHEDULER_DETAILS, ScheduledDetails().c_str());
    std::wstring message;
    // With no module ticked the values have still been written, all switches as 0, and the user is
    // told that no schedule is set.
    if (modules.empty()) {
        message = Text(L"IDS_ADT_SHEDULE_NOT_SET");
    } else {
        message = Text(L"IDS_ADT_SHEDULE_SET_SUCCESS") + L" " + modules;
        ShowControl(IDC_SCHEDULER_CANCEL_SCHEDULE, true);
    }
    ShowCurrentSelection();
    ShowMessage(message);
    // The next schedule needs a settings dialog to be saved again. The failure path returns
    // earlier and keeps the flag, which is what allows a direct retry.
    m_settingsSaved = false;
}

// Removes the values but keeps the key itself. Returns true only if every value was deleted, which
// includes the case where there were none.
bool CComnSchedulerDlg::DeleteScheduleValues()
{
    if (m_productKey.empty() || m_scheduleKey.empty() || !m_registry.KeyExists(m_productKey))
        return false;
    // The names are collected before anything is deleted, so the deletions cannot shift the
    // enumeration.
    std::vector<std::wstring> names;
    m_registry.EnumValues(m_scheduleKey, names);
    bool all = true;
    // DeleteValue stands on the left of && so that it runs for every name. With the operands
    // swapped, the first failure would skip all remaining values.
    for (const std::wstring& name : names)
        all = m_registry.DeleteValue(m_scheduleKey, name) && all;
    return all;
}

void CComnSchedulerDlg::OnBnClickedCancelSchedule()
{
    const bool deleted = DeleteScheduleValues();
    // After a failed deletion the button stays visible, so the user can try again.
    if (deleted)
        ShowControl(IDC_SCHEDULER_CANCEL_SCHEDULE, false);
    ShowMessage(Text(deleted ? L"IDS_SCHEDULE_SCAN_CANCEL_EN" : L"IDS_SCHEDULE_SCAN_CANCEL_UNABLE_EN"));
    ::SetDlgItemTextW(m_hWnd, IDC_SCHEDULER_DETAILS, L"");
    for (int i = 1; i < 4; ++i) {
        ::CheckDlgButton(m_hWnd, kModuleBoxes[i], BST_UNCHECKED);
        EnableControl(kSettingsButtons[i], false);
    }
    // The frequency and time controls were not reset, so the summary still describes what they
    // show.
    ShowCurrentSelection();
}

} // namespace suite
