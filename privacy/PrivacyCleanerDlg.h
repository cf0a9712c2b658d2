// CPrivacyCleanerDlg: the privacy cleaner window (dialog 135, opened by the
// main window and the settings dialog): it lets the user choose the traces
// its pages store, which the privacy run (PrivacyRun.h) reads when it starts.
#pragma once
#include "classlib/Controls.h"
#include "classlib/Dialog.h"
#include "controls/SkinnedDialog.h"
#include "controls/ColorStatic.h"
#include "controls/xSkinButton.h"

class CBrowserPage;
class CMessangerPage;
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

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void AdjustControls(CDC* dc);

private:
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
};
