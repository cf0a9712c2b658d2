/*
 * Lets the user pick modules and a repeat time, and turns the controls into a SchedulePlan that
 * ComposeScheduleRecord converts for CScheduleRecord. Opening fills the lists, then ReadSettings
 * sets m_bStored from the registry, and that flag steers the rest: without a stored schedule the
 * details text follows the controls through CurrentPlan, with one it is read back from the record.
 * Kind and modules live in m_kind and m_modules, since the buttons merely show pictures; weekday,
 * interval and time stay in their controls until a plan is built. Cancelling removes the record
 * and runs ReadSettings again.
 */
#include "app/dialogs/SchedulerDlg.h"
#include "controls/UIFontSet.h"
#include "classlib/DataExchange.h"
#include "controls/MessageBox.h"
#include "foundation/logs/Guard.h"
#include "resources/AppDialogIds.h"
#include "resources/DialogButtonIds.h"
#include "resources/OptimizerIds.h"
#include "resources/PictureOptionIds.h"
#include "foundation/HelpFile.h"
#include "tools/OptimizerWindowParts.h"
#include <algorithm>
#include <commctrl.h>

namespace {

// Index 0 is Sunday, matching SchedulePlan::weekday and the item order of the weekday list.
constexpr LPCWSTR kWeekdays[] = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday",
                                 L"Saturday"};
// The module tables and kModuleFlags share one order and one index, 0-3, which ToggleModule
// receives; a change of order has to be made in each of them together.
constexpr int kModuleButtonIds[] = {IDC_SCHED_RC, IDC_SCHED_PC, IDC_SCHED_IO, IDC_SCHED_RO};
constexpr int kModuleLabelIds[] = {IDC_SCHED_RC_LABEL, IDC_SCHED_PC_LABEL, IDC_SCHED_IO_LABEL, IDC_SCHED_RO_LABEL};
constexpr LPCWSTR kModuleValueNames[] = {L"RC", L"PC", L"IO", L"RO"};
// In the order of ScheduleKind, because SelectKind compares a button's index with int(kind).
constexpr int kKindButtonIds[] = {IDC_SCHED_DAILY, IDC_SCHED_WEEKLY, IDC_SCHED_HOURLY, IDC_SCHED_MINUTES};
constexpr int kKindLabelIds[] = {IDC_SCHED_DAILY_LABEL, IDC_SCHED_WEEKLY_LABEL, IDC_SCHED_HOURLY_LABEL,
                                 IDC_SCHED_MINUTES_LABEL};
constexpr COLORREF kLabelColor = 0x080809;
constexpr DWORD kHelpContext = 4006;

// Pointers to members let a loop reach a flag by index: m_modules.*kModuleFlags[2] is
// m_modules.io.
bool ScheduleModules::*const kModuleFlags[] = {&ScheduleModules::rc, &ScheduleModules::pc, &ScheduleModules::io,
                                               &ScheduleModules::ro};

// The check or radio mark is nothing but the picture loaded here; the dialog's own members hold
// the state, so each change of state must be followed by this call.
void ShowPicture(CBitmapButtonXP& button, UINT picture)
{
    button.LoadBitmaps(AfxGetResourceHandle(), picture, picture, picture, 0);
    button.SizeToContent();
    button.Invalidate();
}

void ShowMessage(LPCWSTR text)
{
    CMessageBox box;
    box.m_strMessage = text;
    box.DoModal();
}

// The buffer starts zeroed, so an id without a string gives an empty text; a string longer than
// 259 characters is cut.
CString LoadText(UINT id)
{
    wchar_t text[260] = {};
    ::LoadStringW(AfxGetResourceHandle(), id, text, 260);
    return text;
}

} // namespace

// The close button and WM_CLOSE, the latter through OnClose, both end in OnCancel, so leaving that
// way gives IDCANCEL.
BEGIN_MESSAGE_MAP(CSchedulerDlg, CSkinnedDialog)
    ON_BN_CLICKED(IDC_SCHED_RC, &CSchedulerDlg::OnModuleRc)
    ON_BN_CLICKED(IDC_SCHED_PC, &CSchedulerDlg::OnModulePc)
    ON_BN_CLICKED(IDC_SCHED_IO, &CSchedulerDlg::OnModuleIo)
    ON_BN_CLICKED(IDC_SCHED_RO, &CSchedulerDlg::OnModuleRo)
    ON_BN_CLICKED(IDC_SCHED_DAILY, &CSchedulerDlg::OnBnClickedDaily)
    ON_BN_CLICKED(IDC_SCHED_WEEKLY, &CSchedulerDlg::OnBnClickedWeakly)
    ON_BN_CLICKED(IDC_SCHED_HOURLY, &CSchedulerDlg::OnBnClickedHourlyRadio)
    ON_BN_CLICKED(IDC_SCHED_MINUTES, &CSchedulerDlg::OnBnClickedMinutesRadio)
    ON_CBN_SELCHANGE(IDC_SCHED_WEEKDAY, &CSchedulerDlg::OnCbnSelchangeWeeklyDay)
    ON_CBN_SELCHANGE(IDC_SCHED_HOURS, &CSchedulerDlg::OnCbnSelchangeHourlyCombo)
    ON_CBN_SELCHANGE(IDC_SCHED_TENS_OF_MINUTES, &CSchedulerDlg::OnCbnSelchangeMinutesCombo)
    ON_NOTIFY(DTN_DATETIMECHANGE, IDC_SCHED_TIME, &CSchedulerDlg::OnDtnDatetimechangeStartTime)
    ON_BN_CLICKED(IDC_SCHED_SET, &CSchedulerDlg::OnBnClickedSet)
    ON_BN_CLICKED(IDC_SCHED_CANCEL_SCHEDULE, &CSchedulerDlg::OnBnClickedCancelSchedule)
    ON_BN_CLICKED(IDC_SCHED_CLOSE, &CSchedulerDlg::OnCancel)
    ON_BN_CLICKED(IDC_SCHED_HELP, &CSchedulerDlg::OnBnClickedBtnHelp)
    ON_WM_CLOSE()
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSchedulerDlg::CSchedulerDlg(CWnd* parent, LPCWSTR recordKey)
    : CSkinnedDialog(IDD_SCHEDULER, parent, kNoFramePicturesZero), m_record(recordKey), m_labelBrush(RGB(255, 255, 255))
{
}

CSchedulerDlg::~CSchedulerDlg() = default;

void CSchedulerDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // One pass binds four modules and four kinds; the control arrays take their index from the id
    // tables above.
    for (int i = 0; i < 4; ++i) {
        DDX_Control(dx, kModuleButtonIds[i], m_moduleButtons[i]);
        DDX_Control(dx, kModuleLabelIds[i], m_moduleLabels[i]);
        DDX_Control(dx, kKindButtonIds[i], m_kindButtons[i]);
        DDX_Control(dx, kKindLabelIds[i], m_kindLabels[i]);
    }
    DDX_Control(dx, IDC_SCHED_DETAILS, m_details);
    DDX_Control(dx, IDC_DIALOG_TITLE, m_title);
    DDX_Control(dx, IDC_SCHED_TIME_GROUP, m_timeGroup);
    DDX_Control(dx, IDC_SCHED_MODULE_GROUP, m_moduleGroup);
    DDX_Control(dx, IDC_SCHED_SET, m_set);
    DDX_Control(dx, IDC_SCHED_CANCEL_SCHEDULE, m_cancelSchedule);
    DDX_Control(dx, IDCANCEL, m_cancel);
    DDX_Control(dx, IDC_SCHED_CLOSE, m_close);
    DDX_Control(dx, IDC_SCHED_HELP, m_help);
}

BOOL CSchedulerDlg::OnInitDialog()
{
    return Guarded({L"CSchedulerDlg::OnInitDialog"}, TRUE, [&] {
        // The base call comes first because it binds the control members that the lines below use.
        CDialog::OnInitDialog();
        ::SetWindowRgn(m_hWnd, nullptr, TRUE);
        const CUIFontSet& fonts = SharedUIFonts();
        const CString title = LoadText(IDS_SCHED_TITLE);
        m_title.SetFont(fonts.m_pSize12BoldFont);
        m_title.SetTextColor(RGB(255, 255, 255));
        m_title.SetWindowText(title);
        SetWindowText(title);

        m_set.SetWindowText(LoadText(IDS_SCHED_SET));
        for (CxSkinButton* button : {&m_set, &m_cancel, &m_cancelSchedule}) {
            button->SetFont(fonts.m_pSize13Font);
            button->SetTextColorA(0x5F5F5F, 0x5F5F5F, 0x5F5F5F);
        }
        m_cancel.SetWindowText(LoadText(IDS_DIALOG_CANCEL));
        m_cancelSchedule.SetWindowText(LoadText(IDS_SCHED_CANCEL_SCHEDULE));
        for (int i = 0; i < 4; ++i) {
            for (CColorStatic* label : {&m_moduleLabels[i], &m_kindLabels[i]}) {
                label->SetFont(fonts.m_pSize15Font);
                label->SetTextColor(kLabelColor);
            }
        }
        m_details.SetFont(fonts.m_pSize17Font);
        m_details.SetTextColor(kLabelColor);

        m_set.SetSkin(IDB_SCHED_SET, IDB_SCHED_SET_DOWN, IDB_SCHED_SET_DOWN, IDB_SCHED_SET_DOWN, IDB_SCHED_SET_DOWN,
                      IDB_DIALOG_BUTTON_MASK, 0, 0, 0);
        for (CxSkinButton* button : {&m_cancel, &m_cancelSchedule})
            button->SetSkin(IDB_DIALOG_BUTTON_NORMAL, IDB_DIALOG_BUTTON_PRESSED, IDB_DIALOG_BUTTON_PRESSED, 0,
                            IDB_DIALOG_BUTTON_PRESSED, IDB_DIALOG_BUTTON_MASK, 0, 0, 0);
        SkinCloseButton(m_close);
        m_help.SetSkin(IDB_WINDOW_HELP, IDB_WINDOW_HELP_DOWN, IDB_WINDOW_HELP_DOWN, 0, 0, IDB_WINDOW_HELP_MASK, 0, 0,
                       0);
        m_help.m_bDrawText = FALSE;

        // The item index later serves as the weekday number, so the list must keep the order of
        // the table.
        for (LPCWSTR day : kWeekdays)
            SendDlgItemMessage(IDC_SCHED_WEEKDAY, CB_ADDSTRING, 0, (LPARAM)day);
        // Item index plus one is the interval in hours: index 0 reads "1", index 23 reads "24".
        for (int hours = 1; hours <= 24; ++hours) {
            CString text;
            text.Format(L"%d", hours);
            SendDlgItemMessage(IDC_SCHED_HOURS, CB_ADDSTRING, 0, (LPARAM)text.GetString());
        }
        // Six items, where index plus one counts tens of minutes: index 2 reads "30" and means
        // interval 3.
        for (int minutes = 10; minutes <= 60; minutes += 10) {
            CString text;
            text.Format(L"%d", minutes);
            SendDlgItemMessage(IDC_SCHED_TENS_OF_MINUTES, CB_ADDSTRING, 0, (LPARAM)text.GetString());
        }
        SendDlgItemMessage(IDC_SCHED_HOURS, CB_SETCURSEL, 0, 0);
        SendDlgItemMessage(IDC_SCHED_TENS_OF_MINUTES, CB_SETCURSEL, 0, 0);
        SetTimeFormat();
        // Daily is the starting kind, chosen before ReadSettings because that method changes the
        // kind only when a stored Day can be decoded.
        SelectKind(ScheduleKind::Daily);
        ReadSettings();
        // Has to follow ReadSettings, which sets the m_bStored that decides between the record and
        // the controls as the source of the text.
        ShowCurrentSelection();
        AdjustControls();
        return TRUE;
    });
}

// The user's time format without its seconds.
void CSchedulerDlg::SetTimeFormat()
{
    // Cuts the separator together with the seconds, so "h:mm:ss tt" becomes "h:mm tt" and no stray
    // colon remains.
    wchar_t format[80] = {}, separator[8] = {};
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, format, 80);
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIME, separator, 8);
    CString text(format);
    const CString withSeconds = CString(separator) + L"ss";
    int at = text.Find(withSeconds);
    int length = withSeconds.GetLength();
    // Formats with a one-letter seconds field come here: "H:m:s" has no ":ss", so ":s" is removed
    // and "H:m" is left. A format with neither goes to the picker unchanged.
    if (at < 0) {
        at = text.Find(CString(separator) + L"s");
        length = CString(separator).GetLength() + 1;
    }
    if (at >= 0)
        text.Delete(at, length);
    SendDlgItemMessage(IDC_SCHED_TIME, DTM_SETFORMATW, 0, (LPARAM)text.GetString());
}

// Brings the buttons and lists in line with the registry. Runs when the dialog opens and again
// after a cancelled schedule; the second time m_kind keeps its value, because without a record
// nothing here selects a kind.
void CSchedulerDlg::ReadSettings()
{
    Guarded({L"CSchedulerDlg::ReadSettings"}, [&] {
        SendDlgItemMessage(IDC_SCHED_WEEKDAY, CB_SETCURSEL, 0, 0);
        // Module values without a stored schedule (an empty key the installer
        // made, or values an earlier version left) are no choice: all four.
        m_bStored = m_record.IsStored();
        // Starts from all four modules on, so choices from a schedule that has just been removed
        // don't carry over.
        m_modules = ScheduleModules();
        if (m_bStored)
            m_record.ReadModules(m_modules);
        for (int i = 0; i < 4; ++i)
            ShowPicture(m_moduleButtons[i], m_modules.*kModuleFlags[i] ? IDB_PICTURE_CHECK_SET : IDB_PICTURE_CHECK_CLEAR);
        if (m_bStored) {
            ScheduleRecordValues values;
            m_record.Read(values);
            SchedulePlan stored;
            // Day 4 decodes to Weekly with weekday 3, Wednesday. If Day lies outside 1-10, the
            // kind and the lists stay as they were.
            if (ScheduleKindOfDay(values.day, values.hoursOrMins, stored)) {
                SelectKind(stored.kind);
                // The lists count from 0 and intervals from 1, hence the minus one: a stored
                // interval of 3 selects index 2, which reads "3" for hours or "30" for minutes.
                // CurrentPlan adds the one back.
                if (stored.kind == ScheduleKind::Weekly)
                    SendDlgItemMessage(IDC_SCHED_WEEKDAY, CB_SETCURSEL, stored.weekday, 0);
                else if (stored.kind == ScheduleKind::Hourly)
                    SendDlgItemMessage(IDC_SCHED_HOURS, CB_SETCURSEL, stored.interval - 1, 0);
                else if (stored.kind == ScheduleKind::Minutes)
                    SendDlgItemMessage(IDC_SCHED_TENS_OF_MINUTES, CB_SETCURSEL, stored.interval - 1, 0);
            }
        }
        // Set and Cancel Schedule exclude each other: a stored record disables Set and shows the
        // cancel button, and the lack of one does the reverse.
        GetDlgItem(IDC_SCHED_SET)->EnableWindow(!m_bStored);
        GetDlgItem(IDC_SCHED_CANCEL_SCHEDULE)->ShowWindow(m_bStored ? SW_SHOW : SW_HIDE);
    });
}

// Changes m_kind, the four radio pictures and the enabled inputs together, so that the three
// agree. Exactly one button gets the selected picture, the one whose index equals the kind's
// value.
void CSchedulerDlg::SelectKind(ScheduleKind kind)
{
    m_kind = kind;
    for (int i = 0; i < 4; ++i)
        ShowPicture(m_kindButtons[i], i == int(kind) ? IDB_PICTURE_RADIO_SELECTED : IDB_PICTURE_RADIO_CLEAR);
    EnableControlsFor(kind);
}

void CSchedulerDlg::EnableControlsFor(ScheduleKind kind)
{
    // Daily and weekly runs start at a time of day; the other two kinds repeat by interval and
    // leave the picker disabled.
    const bool timed = kind == ScheduleKind::Daily || kind == ScheduleKind::Weekly;
    GetDlgItem(IDC_SCHED_TIME)->EnableWindow(timed);
    GetDlgItem(IDC_SCHED_WEEKDAY)->EnableWindow(kind == ScheduleKind::Weekly);
    GetDlgItem(IDC_SCHED_HOURS)->EnableWindow(kind == ScheduleKind::Hourly);
    GetDlgItem(IDC_SCHED_TENS_OF_MINUTES)->EnableWindow(kind == ScheduleKind::Minutes);
}

void CSchedulerDlg::PickerTime(int& hour, int& minute) const
{
    // Zeroed first, so a picker that reports no time reads as 0:00.
    SYSTEMTIME time{};
    ::SendDlgItemMessageW(m_hWnd, IDC_SCHED_TIME, DTM_GETSYSTEMTIME, 0, (LPARAM)&time);
    hour = time.wHour;
    minute = time.wMinute;
}

CString CSchedulerDlg::WeekdayText() const
{
    const int index = (int)::SendDlgItemMessageW(m_hWnd, IDC_SCHED_WEEKDAY, CB_GETCURSEL, 0, 0);
    return index >= 0 && index < 7 ? kWeekdays[index] : L"";
}

// Snapshot of the choices, used both for the details text and for saving, so what is shown and
// what is stored come from the same reading of the controls.
SchedulePlan CSchedulerDlg::CurrentPlan() const
{
    SchedulePlan plan;
    plan.modules = m_modules;
    plan.kind = m_kind;
    // CB_GETCURSEL gives -1 when nothing is selected; the max turns that into the first item, here
    // Sunday.
    plan.weekday = std::max(0, (int)::SendDlgItemMessageW(m_hWnd, IDC_SCHED_WEEKDAY, CB_GETCURSEL, 0, 0));
    // For Daily and Weekly the interval keeps its default of 1. With "30" chosen in the minutes
    // list, index 2 gives interval 3.
    if (m_kind == ScheduleKind::Hourly)
        plan.interval = 1 + std::max(0, (int)::SendDlgItemMessageW(m_hWnd, IDC_SCHED_HOURS, CB_GETCURSEL, 0, 0));
    else if (m_kind == ScheduleKind::Minutes)
        plan.interval =
            1 + std::max(0, (int)::SendDlgItemMessageW(m_hWnd, IDC_SCHED_TENS_OF_MINUTES, CB_GETCURSEL, 0, 0));
    PickerTime(plan.hour, plan.minute);
    return plan;
}

CString CSchedulerDlg::SelectionText(const SchedulePlan& plan) const
{
    CString text;
    switch (plan.kind) {
    case ScheduleKind::Daily:
        text = L"Daily - " + TimeIn12HourFormat(plan.hour, plan.minute);
        break;
    case ScheduleKind::Weekly:
        // The remainder keeps the index inside the seven-name table. Weekday 3 at 13:40 reads
        // "Wednesday - 1:40 PM".
        text = CString(kWeekdays[plan.weekday % 7]) + L" - " + TimeIn12HourFormat(plan.hour, plan.minute);
        break;
    case ScheduleKind::Hourly:
        text.Format(L"After every %d hour", plan.interval);
        break;
    case ScheduleKind::Minutes:
        // The interval counts tens of minutes, so 3 reads "After every 30 minutes".
        text.Format(L"After every %d minutes", plan.interval * 10);
        break;
    }
    return text;
}

void CSchedulerDlg::ShowCurrentSelection()
{
    Guarded({L"CSchedulerDlg::ShowCurrentSelection"}, [&] {
        CString text;
        // The record is read afresh on each call, so the text describes what is stored and not
        // what the radio buttons or lists currently show.
        if (m_bStored) {
            ScheduleRecordValues values;
            m_record.Read(values);
            SchedulePlan stored;
            ScheduleKindOfDay(values.day, values.hoursOrMins, stored);
            // ScheduleKindOfDay supplies kind and interval; the time of day comes separately, from
            // the record's Time text.
            ParseScheduleTime(values.time, stored.hour, stored.minute);
            text = L"Scheduled Details: \n\nScan Time  : " + SelectionText(stored);
        } else {
            text = L"Current Selections :\n\nScan Time : " + SelectionText(CurrentPlan());
        }
        m_details.SetWindowText(text);
    });
}

// The index picks the flag, the button and the registry value name alike, so it must be 0-3.
void CSchedulerDlg::ToggleModule(int index)
{
    bool& flag = m_modules.*kModuleFlags[index];
    flag = !flag;
    ShowPicture(m_moduleButtons[index], flag ? IDB_PICTURE_CHECK_SET : IDB_PICTURE_CHECK_CLEAR);
    // A stored schedule takes the new choice at once; a plan keeps it until Set.
    if (m_bStored)
        m_record.WriteModule(kModuleValueNames[index], flag);
}

// With a schedule stored, a click moves the radio mark and the enabled inputs but leaves the
// details text alone, since that describes the record. The other three kind buttons do the same.
void CSchedulerDlg::OnBnClickedDaily()
{
    Guarded({L"CSchedulerDlg::OnBnClickedDaily"}, [&] {
        SelectKind(ScheduleKind::Daily);
        if (!m_bStored)
            ShowCurrentSelection();
    });
}

void CSchedulerDlg::OnBnClickedWeakly()
{
    Guarded({L"CSchedulerDlg::OnBnClickedWeakly"}, [&] {
        SelectKind(ScheduleKind::Weekly);
        GetDlgItem(IDC_SCHED_WEEKDAY)->ShowWindow(SW_SHOW);
        if (!m_bStored)
            ShowCurrentSelection();
    });
}

void CSchedulerDlg::OnBnClickedHourlyRadio()
{
    Guarded({L"CSchedulerDlg::OnBnClickedHourlyRadio"}, [&] {
        SelectKind(ScheduleKind::Hourly);
        if (!m_bStored)
            ShowCurrentSelection();
    });
}

void CSchedulerDlg::OnBnClickedMinutesRadio()
{
    Guarded({L"CSchedulerDlg::OnBnClickedMinutesRadio"}, [&] {
        SelectKind(ScheduleKind::Minutes);
        if (!m_bStored)
            ShowCurrentSelection();
    });
}

void CSchedulerDlg::OnCbnSelchangeWeeklyDay()
{
    Guarded({L"CSchedulerDlg::OnCbnSelchangeWeeklyDay"}, [&] {
        // The weekday appears in the text of a weekly plan alone, so other kinds need no refresh.
        if (m_kind == ScheduleKind::Weekly && !m_bStored)
            ShowCurrentSelection();
    });
}

void CSchedulerDlg::OnCbnSelchangeHourlyCombo()
{
    Guarded({L"CSchedulerDlg::OnCbnSelchangeHourlyCombo"}, [&] {
        // Sets the kind directly, without redrawing the radio buttons: EnableControlsFor enables
        // this list for Hourly alone, so its button is already marked when the user picks an item.
        m_kind = ScheduleKind::Hourly;
        if (!m_bStored)
            ShowCurrentSelection();
    });
}

void CSchedulerDlg::OnCbnSelchangeMinutesCombo()
{
    Guarded({L"CSchedulerDlg::OnCbnSelchangeMinutesCombo"}, [&] {
        m_kind = ScheduleKind::Minutes;
        if (!m_bStored)
            ShowCurrentSelection();
    });
}

// A new time matters to the text of daily and weekly plans; with a schedule stored, the text keeps
// showing the record's time. The result is set outside the guarded part, as the notification
// expects zero.
void CSchedulerDlg::OnDtnDatetimechangeStartTime(NMHDR*, LRESULT* result)
{
    Guarded({L"CSchedulerDlg::OnDtnDatetimechangeStartTime"}, [&] {
        if (!m_bStored)
            ShowCurrentSelection();
    });
    *result = 0;
}

// Returns true only once the record is written, which is what allows OnBnClickedSet to close the
// dialog. With no module chosen it asks for one and writes nothing; after a failed write it
// returns false and m_bStored stays unchanged.
bool CSchedulerDlg::SaveScheduleInfo()
{
    if (!m_modules.Any()) {
        ShowMessage(L"\n\n\nPlease select atleast one option to schedule!");
        return false;
    }
    // The clock is read once, so the values composed for one record rest on the same moment.
    if (!m_record.Write(ComposeScheduleRecord(CurrentPlan(), m_clock())))
        return false;
    m_bStored = true;
    return true;
}

void CSchedulerDlg::OnBnClickedSet()
{
    if (SaveScheduleInfo())
        EndDialog(IDOK);
}

void CSchedulerDlg::OnCancel() { EndDialog(IDCANCEL); }

void CSchedulerDlg::OnBnClickedCancelSchedule()
{
    Guarded({L"CSchedulerDlg::OnBnClickedCancelSchedule"}, [&] {
        // Removal must come before ReadSettings, which asks the record again whether a schedule
        // exists and sets m_bStored, the buttons and the module choices from the answer.
        m_record.Remove();
        m_bStored = false;
        ReadSettings();
        ShowCurrentSelection();
        GetDlgItem(IDC_SCHED_SET)->EnableWindow(TRUE);
        ShowMessage(L"\n\n\nSchedule canceled successfully.");
    });
}

void CSchedulerDlg::OnBnClickedBtnHelp()
{
    Guarded({L"CSchedulerDlg::OnBnClickedBtnHelp"}, [&] {
        // A help window that is already open, found by its title, is restored and brought to the
        // front instead of opening the topic again.
        if (HWND help = ::FindWindowW(nullptr, L"Kel Veltrix Help")) {
            ::ShowWindow(help, SW_RESTORE);
            ::SetForegroundWindow(help);
            return;
        }
        OpenHelpTopic(m_hWnd, kHelpContext);
    });
}

HBRUSH CSchedulerDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return Guarded({L"CSchedulerDlg::OnCtlColor"}, HBRUSH(nullptr), [&] {
        HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
        const int id = wnd ? wnd->GetDlgCtrlID() : 0;
        // The module check buttons are matched by id range, so their four ids must stay together
        // with no other control's id between them.
        const bool hollow = (id >= IDC_SCHED_RC && id <= IDC_SCHED_RO) || id == IDC_DIALOG_TITLE;
        bool white = id == IDC_SCHED_MODULE_GROUP || id == IDC_SCHED_DETAILS;
        for (int i = 0; i < 4; ++i)
            white |= id == kKindButtonIds[i] || id == kKindLabelIds[i] || id == kModuleLabelIds[i];
        if (hollow || white) {
            dc->SetBkMode(TRANSPARENT);
            // The hollow brush paints nothing, so the gradient drawn in OnPaint shows behind check
            // buttons and title; the remaining listed controls get the white brush. That brush is
            // a member because it must outlive this call.
            return hollow ? (HBRUSH)::GetStockObject(HOLLOW_BRUSH) : (HBRUSH)m_labelBrush.GetSafeHandle();
        }
        return brush;
    });
}

void CSchedulerDlg::OnPaint()
{
    // WM_ERASEBKGND is answered without painting, so the gradient drawn here is the dialog's
    // background.
    Guarded({L"CSchedulerDlg::OnPaint"}, [&] {
        CPaintDC dc(this);
        if (m_pDlgBitmaps)
            m_pDlgBitmaps->DoGradientFill(&dc, 1);
        AdjustControls();
    });
}

// Places the title and buttons from the client area's edges, so positions follow its size. Called
// once while opening and again on each paint.
void CSchedulerDlg::AdjustControls()
{
    Guarded({L"CSchedulerDlg::AdjustControls"}, [&] {
        if (m_pDlgBitmaps)
            m_pDlgBitmaps->OnSize();
        CRect client;
        GetClientRect(&client);
        // SWP_NOSIZE makes the zero widths and heights below meaningless; the controls keep their
        // own size.
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        CDeferWindowPos batch(8);
        batch.Move(&m_title, nullptr, client.left + 20, client.top + 7, 0, 0, keep);
        batch.Move(&m_close, nullptr, client.right - WindowSize(m_close).cx - 7, client.top + 5, 0, 0, keep);
        const int y = client.bottom - 50;
        batch.Move(&m_cancel, nullptr, client.right - 125, y, 0, 0, keep);
        // With a client right edge of 600 and buttons 100 wide, Cancel starts at 475, Set at 365
        // and Cancel Schedule at 235, which leaves gaps of 10 and 30. Other widths change the
        // gaps.
        batch.Move(&m_set, nullptr, client.right - 135 - WindowSize(m_cancel).cx, y, 0, 0, keep);
        batch.Move(&m_cancelSchedule, nullptr, client.right - 235 - WindowSize(m_set).cx - 30, y, 0, 0, keep);
        batch.End();
    });
}
