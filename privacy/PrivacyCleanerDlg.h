// CPrivacyCleanerDlg: the privacy cleaner. As a window (dialog 135, opened by
// the settings dialog) it lets the user choose the traces its pages store; as
// the main window's windowless member it is the run driver of the privacy
// step of a scan and a clean, and empties the recycle bin on the hot key.
//
// Every object owns its cleaning servers, made in its constructor on a COM
// thread of its own (PrivacyComThread.h); every call on them, a run's or the
// hot key's, is handed to that thread, so the servers are used only in the
// apartment that made them and a hot-key erase never overlaps a run.
#pragma once
#include "classlib/Controls.h"
#include "classlib/Dialog.h"
#include "controls/SkinnedDialog.h"
#include "controls/ColorStatic.h"
#include "controls/xSkinButton.h"
#include "privacy/CleaningServer.h"
#include "privacy/PrivacySettings.h"
#include <atomic>
#include <memory>

class CBrowserPage;
class CEventHandler;
class CMessangerPage;
class CPrivacyComThread;
class CSecureDeletePage;
class CStartPage;
class CTabDialog;
class CToolTipCtrlEx;
class CWindowsPage;

class CPrivacyCleanerDlg : public CSkinnedDialog {
    DECLARE_DYNAMIC(CPrivacyCleanerDlg)
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = 135 };
    // The servers of one object, in the order they are created.
    enum Server { kCoordinator, kWindows, kStartMenu, kMessenger, kInternetExplorer, kNetscape, kOpera, kChrome,
                  kFirefox, kServerCount };

    explicit CPrivacyCleanerDlg(CWnd* parent = nullptr);
    ~CPrivacyCleanerDlg() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    // The window.
    BOOL InitTabDialog();
    BOOL AddPagesToTabDialog();
    void OnBnClickedBtnClose();
    void OnBnClickedButtonMinimize();
    void OnBnClickedBtnHelp();
    void InsertToolTips();
    void AttachToolTip(CWnd* control, UINT stringId);
    CTabDialog* TabDialog() const { return m_pTabDialog; }
    CWindowsPage* WindowsPage() const { return m_pWindowsPage; }
    CStartPage* StartPage() const { return m_pStartPage; }
    CBrowserPage* BrowserPage() const { return m_pBrowserPage; }
    CMessangerPage* MessangerPage() const { return m_pMessangerPage; }
    CSecureDeletePage* SecureDeletePage() const { return m_pSecureDeletePage; }
    // The help context last opened (0: none yet).
    int LastHelpContext() const { return m_nLastHelpContext; }

    // The run driver. One privacy run (scan or clean, from checkDel); TRUE
    // when it ran to its end.
    BOOL ExecutePrivacyOptions();
    // Creates the servers and connects the event sink (on the COM thread);
    // TRUE when all nine exist.
    BOOL InitTracewipe();
    void CloseConnection();
    // The recycle-bin hot key: empties the bin in delete mode, then puts the
    // mode of the last run back; ignored while a run is under way. Returns 1.
    LRESULT HandleRecycleHotKey(WPARAM, LPARAM);

    // The masks from the registry, then handed bit by bit to the servers.
    void ReadPrivacySettings();
    BOOL SetWindowsSettingsInBackEnd();
    BOOL SetStartMenuSettingsInBackEnd();
    BOOL SetMessangerSettingsInBackEnd();
    BOOL SetBrowserSettingsInBackEnd();
    // Hands every Netscape profile folder (one holding "prefs.js") under folder
    // to the Netscape server; TRUE when one was found directly in folder.
    BOOL SetNetScapeProfilePath(const CString& folder);

    // Space recovered by the runs since the main window last reset it, in MB.
    float RecoveredSpace() const { return m_fRecoveredMB; }
    void SetRecoveredSpace(float megabytes) { m_fRecoveredMB = megabytes; }
    void AddRecoveredSpace(float megabytes) { m_fRecoveredMB = m_fRecoveredMB + megabytes; }

    // The coordinator, for the event sink (null when it could not be made).
    IUnknown* Coordinator() const { return m_servers[kCoordinator]; }
    IUnknown* ServerAt(Server server) const { return m_servers[server]; }
    const CString& RunReportPath() const { return m_strRunReportPath; }
    DWORD Mask(PrivacyMask mask) const { return m_masks[mask]; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void AdjustControls(CDC* dc);

private:
    BOOL RunOnServerThread();
    void ReportRun();
    void SetDeleteMode(bool deleteMode);
    void SetOptions(IUnknown* server, DWORD mask, const int (*rows)[2], int rowCount);
    void ReleaseServers();

    CTabDialog* m_pTabDialog = nullptr;
    CStatic m_hiddenStatic;
    CWindowsPage* m_pWindowsPage = nullptr;
    CStartPage* m_pStartPage = nullptr;
    CBrowserPage* m_pBrowserPage = nullptr;
    CMessangerPage* m_pMessangerPage = nullptr;
    CSecureDeletePage* m_pSecureDeletePage = nullptr;
    CxSkinButton* m_pTabButtons[5] = {};
    CxSkinButton m_closeButton;
    CxSkinButton m_helpButton;
    CxSkinButton m_minimizeButton;
    CStatic m_bitmapStatic;
    CToolTipCtrlEx* m_pToolTip = nullptr;
    CColorStatic m_title;
    int m_nLastHelpContext = 0;

    std::unique_ptr<CPrivacyComThread> m_comThread;
    IUnknown* m_servers[kServerCount] = {};
    CEventHandler* m_pEventHandler = nullptr;
    DWORD m_masks[kPrivacyMaskCount] = {};
    CString m_strNetscapeProfilePath;
    CString m_strRunReportPath;
    bool m_bDeleteMode = true;          // the coordinator's mode, as last given
    std::atomic<int> m_nBusy{0};        // runs and erases given to the COM thread
    volatile float m_fRecoveredMB = 0;
};
