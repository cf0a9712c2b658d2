// CSchedulerDlg: plans an unattended boost run (dialog 260): the modules it
// runs and when (daily or weekly at a time, every 1 to 24 hours, every 10 to
// 60 minutes), stored as the schedule record. A stored schedule is shown, not
// edited: Cancel Schedule removes it, and a new one is set. The choices stay
// in the dialog until Set writes the whole record; DoModal gives IDOK after a
// successful Set, IDCANCEL otherwise.
#pragma once
#include "app/dialogs/ScheduleRecord.h"
#include "classlib/Dialog.h"
#include "controls/BitmapButtonXP.h"
#include "controls/ColorStatic.h"
#include "controls/SkinnedDialog.h"
#include "controls/TGroupBox.h"
#include "controls/xSkinButton.h"
#include <functional>
#include <memory>

class CSchedulerDlg : public CSkinnedDialog {
    DECLARE_MESSAGE_MAP()
public:
    explicit CSchedulerDlg(CWnd* parent = nullptr, LPCWSTR recordKey = CScheduleRecord::kDefaultKey);
    ~CSchedulerDlg() override;

    BOOL OnInitDialog() override;
    void ReadSettings();
    void ShowCurrentSelection();
    bool SaveScheduleInfo();

    // The local clock Set takes "now" from (tests give their own).
    std::function<CTime()> m_clock = [] { return CTime::GetCurrentTime(); };

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;

private:
    // The kind buttons in the order Daily, Weekly, Hourly, Minutes.
    void SelectKind(ScheduleKind kind);
    void EnableControlsFor(ScheduleKind kind);
    void ToggleModule(int index);
    void OnModuleRc() { ToggleModule(0); }
    void OnModulePc() { ToggleModule(1); }
    void OnModuleIo() { ToggleModule(2); }
    void OnModuleRo() { ToggleModule(3); }
    void OnBnClickedDaily();
    void OnBnClickedWeakly();
    void OnBnClickedHourlyRadio();
    void OnBnClickedMinutesRadio();
    void OnCbnSelchangeWeeklyDay();
    void OnCbnSelchangeHourlyCombo();
    void OnCbnSelchangeMinutesCombo();
    void OnDtnDatetimechangeStartTime(NMHDR* header, LRESULT* result);
    void OnBnClickedSet();
    void OnBnClickedCancelSchedule();
    void OnBnClickedBtnHelp();
    void OnClose() { OnCancel(); }
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    BOOL OnEraseBkgnd(CDC*) { return FALSE; }
    void OnPaint();
    void AdjustControls();
    void SetTimeFormat();
    void PickerTime(int& hour, int& minute) const;
    CString WeekdayText() const;
    SchedulePlan CurrentPlan() const;
    CString SelectionText(const SchedulePlan& plan) const;

    CScheduleRecord m_record;
    ScheduleKind m_kind = ScheduleKind::Daily;
    ScheduleModules m_modules;
    bool m_bStored = false;
    CBrush m_labelBrush;
    CFont* m_pButtonFont = nullptr;

    CBitmapButtonXP m_moduleButtons[4];
    CBitmapButtonXP m_kindButtons[4];
    CColorStatic m_moduleLabels[4];
    CColorStatic m_kindLabels[4];
    CColorStatic m_details, m_title;
    CTGroupBox m_timeGroup, m_moduleGroup;
    CxSkinButton m_set, m_cancelSchedule, m_cancel, m_close, m_help;
};
