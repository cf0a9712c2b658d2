// CTabDialog: a child dialog holding a row of tab buttons and one page window
// per button; a click on a button shows its page and hides the others, marks
// a skinned button (CxSkinButton) selected and keeps the page's help topic
// for the owner's Help button. Each button has a tool tip from the string
// table. Esc never ends the container.
//
// The owner constructs it, creates its window from the same template as its
// own child, adds pages and buttons in order, sets the layout and help flags
// and calls InitTabs once. Pages and buttons stay the owner's.
#pragma once
#include "classlib/Collections.h"
#include "classlib/Dialog.h"

class CToolTipCtrlEx;

class CTabDialog : public CDialog {
    DECLARE_DYNAMIC(CTabDialog)
    DECLARE_MESSAGE_MAP()
public:
    // Layouts: the registry cleaner's row and the privacy cleaner's.
    enum Layout { kRegistryCleanerLayout = 0, kPrivacyCleanerLayout = 1 };
    static constexpr int kRegistryCleanerSpacing = 88;
    static constexpr int kPrivacyCleanerSpacing = 120;
    static constexpr int kPrivacyCleanerWideSpacing = 123;
    // From this screen DPI on, the wide spacing and pages sized from the container.
    static constexpr int kWideDpi = 85;
    static constexpr int kToolTipTextMax = 260;

    CTabDialog(UINT templateId, CWnd* parent);
    ~CTabDialog() override;

    BOOL AddPage(CWnd* page, CWnd* tabButton, UINT toolTipStringId);
    void AttachToolTip(CWnd* button, UINT stringId);
    void InitTabs();
    void HideAllPages();
    void SetHelpContextID(int pageIndex);

    BOOL PreTranslateMessage(MSG* msg) override;

    CToolTipCtrlEx* m_pToolTip = nullptr;
    int m_nTabLayout = kRegistryCleanerLayout;
    int m_nHelpContextID = 0;
    int m_bRegistryCleanerHelp = FALSE;
    int m_bPrivacyCleanerHelp = FALSE;
    int m_nPageCount = 0;
    int m_nCurrentPage = -1;
    CMap<int, int, CWnd*, CWnd*> m_mapPages{10};
    CMap<int, int, CWnd*, CWnd*> m_mapTabButtons{10};

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnEraseBkgnd(CDC* dc);
    void PlaceTabButtons();
    void PlacePages();
    // Shows page index's button selected and the previous tab's unselected.
    void SelectTab(int index);
};
