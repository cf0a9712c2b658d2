// CVantorelSystemTrayDlg: the tray program's hidden main window (dialog 143),
// run modally for the program's whole life. It shows the splash picture for
// two seconds when the splash setting is on and then shrinks to nothing; it
// has no taskbar button. It holds the icon, runs the scheduler and handles the
// menu's commands; only the menu's Exit ends it (Enter, Escape and closing do
// not).
#pragma once
#include "tray/JpegDialog.h"
#include "tray/ScanScheduler.h"
#include "tray/SystemTray.h"

class CVantorelSystemTrayDlg : public CJpegDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT_PTR kSplashTimer = 130;
    static constexpr UINT kSplashMs = 2000;

    explicit CVantorelSystemTrayDlg(CWnd* parent = nullptr);
    ~CVantorelSystemTrayDlg() override;

    BOOL OnInitDialog() override;

protected:
    void OnOK() override {}
    void OnCancel() override {}

private:
    LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR id);
    LRESULT OnQueryDragIcon(WPARAM, LPARAM) { return LRESULT(m_hIcon); }
    void OnMeasureItem(int, LPMEASUREITEMSTRUCT measure);
    void OnDrawItem(int, LPDRAWITEMSTRUCT draw);
    LRESULT OnMenuChar(WPARAM wParam, LPARAM lParam);
    void OnRegistryCleanerClick();
    void OnHelpClick();
    void OnAboutClick();
    void OnExitClick();
    LRESULT OnShowIcon(WPARAM, LPARAM);
    void ShowSplash();
    HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);

    HICON m_hIcon = nullptr;
    CSystemTray m_TrayIcon;
    UINT_PTR m_nTimer = 0;
    CSchedulerThread m_scheduler;
    bool m_bAboutOpen = false;
    CDialog* m_pAbout = nullptr;  // the open about box
};
