// CRegistryCleanerDlg's tab table: which tabs the window shows, their buttons
// and the page each one holds.
#include "cleaner/RegistryCleanerDlg.h"
#include "cleaner/BackupListPage.h"
#include "cleaner/CleanerEmptyPage.h"
#include "cleaner/DefragmentDlg.h"
#include "cleaner/RecoverIgnoreList.h"
#include "cleaner/ScanOptions.h"
#include "cleaner/RestorePoint.h"
#include "cleaner/RegistryBackup.h"
#include "controls/LoomwatchDlgBitmaps.h"
#include "controls/TabDialog.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "resources/RegistryCleanerIds.h"
#include "tools/startuppage/StartupListDlg.h"
#include <utility>

namespace {

// What a tab's button is made from. The faces are the defaults, which TabFaces replaces in two
// cases. Rows are looked up by Tab value, not by place on screen, so a hidden tab shifts nothing.
struct TabRow {
    LPCWSTR caption;
    UINT buttonId;
    UINT normal, pressed;
    UINT toolTip;
};
// In the order of CRegistryCleanerDlg::Tab. The last two buttons share an
// id: the container finds a page by its button's window.
const TabRow kTabRows[CRegistryCleanerDlg::kTabCount] = {
    {L"&Scan\nOptions", 1111, IDB_CLEANER_TAB_SCAN_OPTIONS, IDB_CLEANER_TAB_SCAN_OPTIONS_PRESSED, IDS_TIP_SCAN_OPTIONS},
    {L"&Recover", 1112, IDB_CLEANER_TAB_RECOVER, IDB_CLEANER_TAB_RECOVER_PRESSED, IDS_TIP_RECOVER},
    {L"Restore\n&Point", 1113, IDB_CLEANER_TAB_RESTORE_POINT, IDB_CLEANER_TAB_RESTORE_POINT_PRESSED,
     IDS_TIP_RESTORE_POINT},
    {L"&Ignore\nList", 1114, IDB_CLEANER_TAB_IGNORE_LIST, IDB_CLEANER_TAB_IGNORE_LIST_PRESSED, IDS_TIP_IGNORE_LIST},
    {L"Startup\n&Entries", 1115, IDB_CLEANER_TAB_STARTUP, IDB_CLEANER_TAB_STARTUP_PRESSED, IDS_TIP_STARTUP},
    {L"&Defrag", 1116, IDB_CLEANER_TAB_DEFRAG, IDB_CLEANER_TAB_DEFRAG_PRESSED, IDS_TIP_DEFRAG},
    {L"Registry\n&Backup", 1116, IDB_CLEANER_TAB_BACKUP, IDB_CLEANER_TAB_BACKUP_PRESSED, IDS_TIP_BACKUP},
};
constexpr COLORREF kTabCaptionColor = RGB(95, 95, 95);
constexpr int kTabButtonWidth = 85;
constexpr int kTabButtonHeight = 75;

bool IsWindows9x()
{
    const CString tag = CCPUInfo().GetOSVerTag();
    return tag == L"Windows 98" || tag == L"Windows ME";
}

// A tab button's normal and pressed faces: Startup Entries has its own on
// Windows 98 and ME, Defrag its own in the suite edition.
std::pair<UINT, UINT> TabFaces(CRegistryCleanerDlg::Tab tab, const TabRow& row, bool suiteEdition)
{
    if (tab == CRegistryCleanerDlg::kStartupTab && IsWindows9x())
        return {IDB_CLEANER_TAB_STARTUP_OLDER, IDB_CLEANER_TAB_STARTUP_OLDER_PRESSED};
    if (tab == CRegistryCleanerDlg::kDefragTab && suiteEdition)
        return {IDB_CLEANER_TAB_DEFRAG_SUITE, IDB_CLEANER_TAB_DEFRAG_SUITE_PRESSED};
    return {row.normal, row.pressed};
}

}

// Packs the shown tabs at the front of the array and returns how many there are; the slots behind
// them are left as they were. On Windows 98 these are Scan Options, Recover, Ignore List and
// Startup Entries, so 4; in the suite edition on a later Windows, the six without Registry Backup.
int CRegistryCleanerDlg::VisibleTabs(Tab tabs[kTabCount])
{
    const bool windows9x = IsWindows9x();
    int count = 0;
    for (int tab = 0; tab < kTabCount; ++tab) {
        if (windows9x && (tab == kRestorePointTab || tab == kDefragTab || tab == kRegistryBackupTab))
            continue;
        if (m_bSuiteEdition && tab == kRegistryBackupTab)
            continue;
        tabs[count++] = static_cast<Tab>(tab);
    }
    return count;
}

// Turns a position in the container into a tab. On Windows 98 index 2 gives kIgnoreListTab, since
// the restore point tab is left out. An index out of range, or any index before the pages are
// added, gives kTabCount, which is no valid argument for Page.
CRegistryCleanerDlg::Tab CRegistryCleanerDlg::TabAt(int pageIndex) const
{
    return pageIndex >= 0 && pageIndex < m_nShownTabs ? m_shownTabs[pageIndex] : kTabCount;
}

// Only builds the object, which the caller then owns; its window is made by Create in
// AddPagesToTabDialog. The Recover and Ignore List pages are handed m_pScanner, so it has to be
// set before.
CDialog* CRegistryCleanerDlg::NewPage(Tab tab)
{
    switch (tab) {
    case kScanOptionsTab: return new CScanOptions(m_pTabDialog);
    case kRecoverTab: return new CBackUp(m_pScanner, m_pTabDialog);
    case kRestorePointTab: return new CRestorePoint(m_pTabDialog);
    case kIgnoreListTab: return new CRecoverIgnoreList(m_pScanner, m_pTabDialog);
    case kDefragTab: return new CDefragmentDlg(m_pTabDialog);
    case kStartupTab: return new CStartupListDlg(m_pTabDialog, m_pStartupServiceActions);
    case kRegistryBackupTab: return new CRegistryBackup(m_pTabDialog);
    default: return new CCleanerEmptyPage(m_pTabDialog);
    }
}

// Goes through all tabs, shown or not, and sets each pointer to null, so that it can run again:
// before new pages are made and in the destructor.
void CRegistryCleanerDlg::DeletePagesAndButtons()
{
    for (int tab = 0; tab < kTabCount; ++tab) {
        delete m_pPages[tab];
        m_pPages[tab] = nullptr;
        delete m_pTabButtons[tab];
        m_pTabButtons[tab] = nullptr;
    }
}

// Needs m_pTabDialog with its window, and m_bSuiteEdition already set, since the edition is read
// here to choose the tabs. FALSE when a page's window cannot be created; the tabs added before it
// stay.
BOOL CRegistryCleanerDlg::AddPagesToTabDialog()
{
    return Guarded({L"CRegistryCleanerDlg::AddPagesToTabDialog"}, FALSE, [&] {
        DeletePagesAndButtons();
        m_nShownTabs = VisibleTabs(m_shownTabs);
        for (int index = 0; index < m_nShownTabs; ++index) {
            // index is the place among the shown tabs, tab the fixed slot: m_pPages and
            // m_pTabButtons are filled by tab and keep null for hidden ones.
            const Tab tab = m_shownTabs[index];
            const TabRow& row = kTabRows[tab];
            auto* button = new CxSkinButton;
            // Stored before its window is made, so that DeletePagesAndButtons frees it even when a
            // later step fails.
            m_pTabButtons[tab] = button;
            DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
            if (index > 0)
                style |= BS_MULTILINE;
            button->Create(row.caption, style, CRect(0, 0, kTabButtonWidth, kTabButtonHeight), m_pTabDialog,
                           row.buttonId);
            const auto [normal, pressed] = TabFaces(tab, row, m_bSuiteEdition);
            button->SetSkin(normal, pressed, pressed, 0, pressed, IDB_CLEANER_TAB_MASK, 1, 0, 0);
            button->SetTextColorA(kTabCaptionColor, kTabCaptionColor, kTabCaptionColor);
            button->SetCaptionBelow(TRUE);
            button->SetFont(&m_pDlgBitmaps->m_fontHeading);

            CDialog* page = NewPage(tab);
            m_pPages[tab] = page;
            if (!page->Create(page->m_lpszTemplateName, m_pTabDialog))
                return FALSE;
            m_pTabDialog->AddPage(page, button, row.toolTip);
        }
        return TRUE;
    });
}
