// CRegistryCleanerDlg: the registry cleaner window (dialog 129, shown
// modally by the main window). It hosts the cleaner's seven tab pages, which
// load their lists through the scanner of a registry run (CRegistryRun): the
// main window's, the one its boost run scans and cleans with, or, for the
// window alone, one of its own.
//
// Source files: RegistryCleanerWindow.cpp (the window), RegistryCleanerTabs.cpp
// (its tab table).
#pragma once
#include "classlib/Dialog.h"
#include "controls/SkinnedDialog.h"
#include "cleaner/RemovalCounts.h"
#include "cleaner/VantorelScannerWrapper.h"
#include "cleaner/RegistryRun.h"
#include "controls/ColorStatic.h"
#include "controls/xSkinButton.h"
#include <memory>

class CStartupEntryActions;
class CTabDialog;
class CToolTipCtrlEx;

class CRegistryCleanerDlg : public CSkinnedDialog {
    DECLARE_DYNAMIC(CRegistryCleanerDlg)
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = 129 };
    // The tabs, in the order of the full window (RegistryCleanerTabs.cpp).
    enum Tab { kScanOptionsTab, kRecoverTab, kRestorePointTab, kIgnoreListTab, kStartupTab, kDefragTab,
               kRegistryBackupTab, kTabCount };

    // run: the registry run whose scanner the pages use (not owned; null:
    // the window makes one of its own).
    explicit CRegistryCleanerDlg(CRegistryRun* run = nullptr, CWnd* parent = nullptr);
    ~CRegistryCleanerDlg() override;
    CRegistryCleanerDlg(const CRegistryCleanerDlg&) = delete;
    CRegistryCleanerDlg& operator=(const CRegistryCleanerDlg&) = delete;

    // The window.
    BOOL InitTabDialog();
    BOOL AddPagesToTabDialog();
    void InsertToolTips();
    void AttachToolTip(CWnd* control, UINT stringId);
    void OnBnClickedBtnHelp();
    BOOL PreTranslateMessage(MSG* msg) override;
    CTabDialog* TabDialog() const { return m_pTabDialog; }
    // The page of a tab (null when the window did not make it).
    CDialog* Page(Tab tab) const { return m_pPages[tab]; }
    // The tab of the container's page index (the Windows version and the
    // edition decide which tabs there are).
    Tab TabAt(int pageIndex) const;
    // The help topic F1 and the help button open now, and the last opened.
    int CurrentHelpTopic();
    int LastHelpTopic() const { return m_nLastHelpTopic; }

    CVantorelScannerWrapper* m_pScanner;
    // The suite edition (product number "63" with the suite installed): the
    // window has no Registry Backup tab. The main window sets it.
    bool m_bSuiteEdition = false;
    bool m_bScanRecorded = false;
    // What the startup entries tab has the service do for a standard user
    // (not owned; null: the work is done in process). The main window sets it.
    CStartupEntryActions* m_pStartupServiceActions = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    LRESULT OnNcHitTest(CPoint point);
    void OnClose();
    void OnBnClickedClose();
    void AdjustControls();

private:
    // Which of the seven tabs this Windows and this edition show, in order.
    int VisibleTabs(Tab tabs[kTabCount]);
    CDialog* NewPage(Tab tab);
    void DeletePagesAndButtons();

    std::unique_ptr<CRegistryRun> m_ownRun;

    // The window's members.
    CxSkinButton m_closeButton;
    CxSkinButton m_helpButton;
    CColorStatic m_caption;
    CStatic m_placeholder;
    CStatic m_logo;
    CTabDialog* m_pTabDialog = nullptr;
    CToolTipCtrlEx* m_pToolTip = nullptr;
    CDialog* m_pPages[kTabCount] = {};
    CxSkinButton* m_pTabButtons[kTabCount] = {};
    Tab m_shownTabs[kTabCount] = {};
    int m_nShownTabs = 0;
    int m_nLastHelpTopic = 0;
};
