/*
 * Runs the common life of a dialog with a checkable row list. The constructor builds the tree
 * around a placeholder that has no window yet; InitCommon then dresses the shared controls, and
 * PrepareTree adds the columns and starts a one-shot timer. When the timer fires, the subclass's
 * FillList runs, and LoadRows can fill the tree and m_records together from the scanner. Painting
 * also drives the layout, through the subclass's AdjustControls.
 */
#include "cleaner/RecoverListDialog.h"
#include "classlib/DataExchange.h"
#include "cleaner/VantorelScannerWrapper.h"
#include "controls/UIFontSet.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include "resources/PictureOptionIds.h"
#include "resources/RecoverDialogsIds.h"
#include "resources/RegistryCleanerIds.h"

IMPLEMENT_DYNAMIC(CRecoverListDialog, CSkinnedDialog)

BEGIN_MESSAGE_MAP(CRecoverListDialog, CSkinnedDialog)
    ON_WM_TIMER()
    ON_WM_HSCROLL()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CRecoverListDialog::CRecoverListDialog(UINT templateId, CWnd* parent, const FramePictures& frameIds)
    : CSkinnedDialog(templateId, parent, frameIds)
{
    Guarded({L"CRecoverListDialog::CRecoverListDialog"}, [&] {
        // The tree keeps to a member of this dialog, and m_treeFrame is declared before
        // m_pTreeCtrl, so the tree is destroyed first. The frame gets its window in
        // DoDataExchange, which is why the tree is initialized later, in PrepareTree.
        m_pTreeCtrl = std::make_unique<CLoomwatchTreeCtrl>(&m_treeFrame);
        m_pTreeCtrl->SetHeaderRedrawParent(TRUE);
    });
}

CRecoverListDialog::~CRecoverListDialog() = default;

void CRecoverListDialog::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_RECOVER_TITLE, m_title);
    DDX_Control(dx, IDC_RECOVER_TREE, m_treeFrame);
}

void CRecoverListDialog::InitCommon(LPCWSTR title, UINT closeFocus)
{
    SetWindowText(title);
    m_title.SetWindowText(title);
    m_title.SetTextColor(RGB(255, 255, 255));
    m_closeButton.SetSkin(IDB_CLEANER_CLOSE, IDB_CLEANER_CLOSE, IDB_CLEANER_CLOSE_HOVER, 0, closeFocus, 0, 1, 0, 0);
    // Flag and picture are set by hand to agree; no row is touched here, since the rows come with
    // the timer.
    m_nSelectAll = 1;
    ShowBox(m_selectAll, true);
    m_selectAllLabel.SetTextColor(RGB(9, 8, 8));
    m_selectAllLabel.SetFont(SharedUIFonts().m_pSize15Font);
    m_selectAllLabel.SetWindowText(L"Select All");
    m_whiteBrush.CreateSolidBrush(RGB(255, 255, 255));
}

void CRecoverListDialog::PrepareTree(const int (&widths)[kRecoverColumnCount], LPCWSTR fileNameHeading)
{
    // The columns are added once. A repeated call just measures the placeholder again and restarts
    // the timer.
    if (!m_pTreeCtrl->IsInitialized()) {
        m_pTreeCtrl->InitializeTreeCtrl();
        const LPCWSTR headings[kRecoverColumnCount] = {L"Section", L"Type",         L"Key",      L"Value",
                                                       L"Data",    fileNameHeading, L"Data Type"};
        for (int column = 0; column < kRecoverColumnCount; ++column)
            m_pTreeCtrl->InsertColumn(column, headings[column], 0, widths[column]);
        m_pTreeCtrl->ResetScrollBar();
    }
    m_treeFrame.GetClientRect(&m_treeRect);
    m_treeFrame.Invalidate();
    SetTimer(kFillTimer, 20);
}

void CRecoverListDialog::ShowBox(CBitmapButtonXP& box, bool set)
{
    box.LoadBitmaps(::GetModuleHandleW(nullptr), set ? IDB_PICTURE_CHECK_SET : IDB_PICTURE_CHECK_CLEAR, 0, 0, 0);
    box.SizeToContent();
    box.Invalidate();
}

// Changes the box alone: the rows keep their checks, unlike in OnBnClickedSelAll.
void CRecoverListDialog::ClearSelectAll()
{
    m_nSelectAll = 0;
    ShowBox(m_selectAll, false);
}

void CRecoverListDialog::OnBnClickedSelAll()
{
    Guarded({L"CRecoverListDialog::OnBnClickedSelAll()"}, [&] {
        m_nSelectAll = !m_nSelectAll;
        ShowBox(m_selectAll, m_nSelectAll != 0);
        m_pTreeCtrl->SetCheckAll(m_nSelectAll);
    });
}

void CRecoverListDialog::LoadRows(bool backupStores)
{
    // Rows and records are emptied together, before the null check, so without a scanner both stay
    // empty instead of showing an earlier load.
    m_pTreeCtrl->DeleteAllItems();
    m_records.clear();
    if (!m_pScanner)
        return;
    if (backupStores)
        m_pScanner->LoadBackupRows(m_pTreeCtrl.get(), &m_records);
    else
        m_pScanner->LoadRecoverRows(m_pTreeCtrl.get(), &m_records);
    m_pTreeCtrl->ResetScrollBar();
}

void CRecoverListDialog::OnTimer(UINT_PTR id)
{
    Guarded({L"CRecoverListDialog::OnTimer()"}, [&] {
        if (id != kFillTimer)
            return;
        // A window timer repeats, so it is stopped before the fill; otherwise the list would be
        // filled again every 20 ms.
        KillTimer(kFillTimer);
        FillList();
    });
}

void CRecoverListDialog::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    Guarded({L"CRecoverListDialog::OnHScroll()"}, [&] {
        if (m_pTreeCtrl)
            m_pTreeCtrl->OnHScroll(code, pos, bar);
        CDialog::OnHScroll(code, pos, bar);
    });
}

void CRecoverListDialog::OnDestroy()
{
    Guarded({L"CRecoverListDialog::OnDestroy()"}, [&] {
        // During WM_DESTROY the child windows still exist, so the tree can still delete its rows
        // afterwards.
        CDialog::OnDestroy();
        if (m_pTreeCtrl)
            m_pTreeCtrl->DeleteAllItems();
    });
}

void CRecoverListDialog::LogTotals() const
{
    CString count;
    count.Format(L"Total Recovered Entries : %d ", m_nRecovered);
    AddLogEntry(count);
    count.Format(L"Total Entries Not Recovered : %d ", m_nNotRecovered);
    AddLogEntry(count);
}

void CRecoverListDialog::OnPaint()
{
    Guarded({L"CRecoverListDialog::OnPaint()"}, [&] {
        CPaintDC dc(this);
        m_pDlgBitmaps->DoGradientFill(&dc, 1);
        m_pDlgBitmaps->OnSize();
        // The tree is sized last because it lies over the placeholder that AdjustControls may have
        // moved.
        AdjustControls();
        if (m_pTreeCtrl && m_pTreeCtrl->IsInitialized())
            m_pTreeCtrl->OnSize();
    });
}

HBRUSH CRecoverListDialog::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // Fetched ahead of the guarded part so that it can also serve as the fallback result.
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    return Guarded({L"CRecoverListDialog::OnCtlColor()"}, brush, [&] {
        switch (BackdropOf(wnd ? wnd->GetDlgCtrlID() : 0)) {
        case Backdrop::White:
            dc->SetBkMode(TRANSPARENT);
            return (HBRUSH)m_whiteBrush;
        case Backdrop::Transparent:
            dc->SetBkMode(TRANSPARENT);
            return (HBRUSH)::GetStockObject(NULL_BRUSH);
        default:
            return brush;
        }
    });
}
