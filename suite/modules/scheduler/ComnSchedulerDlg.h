// CComnSchedulerDlg: the common scheduler page (command and dialog 9468).
// The user ticks the modules that run on the schedule, opens each module's
// schedule settings dialog, picks one frequency for all of them and sets or
// cancels the schedule. The values live under the schedule key of the
// settings file (ScheduleValues.h) below HKEY_LOCAL_MACHINE.
//
// Every write is checked: Set schedule stops at the first value it cannot
// write, logs it and says so, and claims nothing it did not store; Cancel
// says so when a value stays. Every showing reads the stored schedule back.
#pragma once
#include "suite/controls/xSkinButton.h"
#include "suite/foundation/SuiteRegistry.h"
#include "suite/frame/ModulePage.h"
#include "suite/modules/scheduler/ScheduleValues.h"
#include <string>

namespace suite {

class CComnSchedulerDlg : public CModulePage {
public:
    CComnSchedulerDlg();
    ~CComnSchedulerDlg() override;

    BOOL CreatePage(CWnd* view) override;
    void RefreshStrings() override;

    // Loads the stored schedule into the controls; true when one was found.
    bool ReadSettings();
    void ShowCurrentSelection();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

    void OnBnClickedAntivirusCheck() { OnModuleCheck(0); }
    void OnBnClickedRcCheck() { OnModuleCheck(1); }
    void OnBnClickedPgCheck() { OnModuleCheck(2); }
    void OnBnClickedRamCheck() { OnModuleCheck(3); }
    void OnBnClickedRcSettings();
    void OnBnClickedPgSettings();
    void OnBnClickedRamSettings();
    void OnBnClickedDaily();
    void OnBnClickedWeekly();
    void OnBnClickedHourlyRadio();
    void OnBnClickedMinutesRadio();
    void OnBnClickedStartSchedule();
    void OnBnClickedCancelSchedule();
    void OnListChanged() { ShowCurrentSelection(); }
    LRESULT OnTimeChanged(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    void OnModuleCheck(int module);
    void RunSettingsDialog(UINT dialogId);
    // Writes the schedule of the controls; the value that failed, or empty.
    std::wstring SaveSchedule(const schedule::Choice& choice);
    // Deletes every value of the schedule key; false when one stays.
    bool DeleteScheduleValues();
    schedule::Choice ChoiceOfControls();
    std::wstring ScheduledDetails() const;
    std::wstring Text(const wchar_t* key) const;
    void ShowMessage(const std::wstring& text);
    void EnableControl(UINT id, bool enable) { ::EnableWindow(::GetDlgItem(m_hWnd, id), enable); }
    void ShowControl(UINT id, bool show) { ::ShowWindow(::GetDlgItem(m_hWnd, id), show ? SW_SHOW : SW_HIDE); }
    bool Ticked(UINT id) const { return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; }

    std::wstring m_scheduleKey;
    std::wstring m_productKey;
    CRegistry m_registry;
    int m_moduleChoice[4] = {};
    int m_frequency = schedule::kDaily;
    int m_storedFlags[4] = {};
    bool m_settingsSaved = false;
    HBRUSH m_whiteBrush = nullptr;
    CxSkinButton m_settingsButtons[4];
    CxSkinButton m_cancelButton, m_setButton;
};

} // namespace suite
