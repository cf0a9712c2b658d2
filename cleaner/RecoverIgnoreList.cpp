/*
 * Shows the registry cleaner's ignored entries in a two-level tree and takes the checked ones off
 * their ignore lists. Initialisation sets up the controls and columns and starts a one-shot timer,
 * and the timer fills the tree through the scan driver. A Recover click walks sections and their
 * child rows, passes each checked row's column texts back to the driver, and removes the rows
 * whose entry left its list. The column order is thus shared between the setup, the driver's
 * loading and the recover loop. Layout is redone on every paint, so it has to be cheap when
 * nothing has changed.
 */
#include "cleaner/RecoverIgnoreList.h"
#include "foundation/state/ProgramState.h"
#include "classlib/DataExchange.h"
#include "cleaner/FoundEntries.h"
#include "cleaner/VantorelScannerWrapper.h"
#include "controls/PageLook.h"
#include "foundation/logs/Guard.h"
#include "resources/IgnoreListPageIds.h"
#include "resources/PictureOptionIds.h"
#include <cwchar>

using namespace pagelook;

BEGIN_MESSAGE_MAP(CRecoverIgnoreList, CDialog)
    ON_BN_CLICKED(IDC_IGNORE_LIST_RECOVER, &CRecoverIgnoreList::OnBnClickedBtnRecover)
    ON_BN_CLICKED(IDC_IGNORE_LIST_SELECT_ALL, &CRecoverIgnoreList::OnBnClickedCheckSelAll)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_HSCROLL()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

const wchar_t kNoEntries[] = L"\n\n\nThere are no entries to Recover";
const wchar_t kSelectEntry[] = L"\n\n\nPlease select entry to recover.";
const wchar_t kInformation[] = L"The Ignore List feature allows you to recover any entries that were previously "
                               L"designated as to be ignored, via the Ignore Entries function.";

// What the user is told after a run: the entries taken off their lists and,
// when some could not be, those that stay listed.
CString RecoveredText(int removed, int notRemoved)
{
    // Both swprintf calls pass this size as their limit, so the two must change together if the
    // texts grow.
    wchar_t text[200];
    if (notRemoved == 0)
        swprintf(text, 200, L"\n\n\nRecoverd Successfully\nEntries taken off the ignore list: %d", removed);
    else
        swprintf(text, 200, L"\n\n\nEntries taken off the ignore list: %d\nEntries not taken off (still listed): %d",
                 removed, notRemoved);
    return text;
}

} // namespace

// The tree object is only tied to its frame control here; its window is made in OnInitDialog, once
// the frame exists. The scanner is borrowed and may be null, as the checks before its use allow
// for.
CRecoverIgnoreList::CRecoverIgnoreList(CVantorelScannerWrapper* scanner, CWnd* parent)
    : CDialog(IDD_IGNORE_LIST_PAGE, parent), m_pScanner(scanner)
{
    Guarded({L"CRecoverIgnoreList::CRecoverIgnoreList()"}, [&] {
        m_pDlgBitmaps = std::make_unique<CLoomwatchDlgBitmaps>(this, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
        m_pRectHolder = std::make_unique<CDialogRectHolder>(this);
        m_pTreeCtrl = std::make_unique<CLoomwatchTreeCtrl>(&m_treeFrame);
        m_pTreeCtrl->SetHeaderRedrawParent(TRUE);
    });
}

CRecoverIgnoreList::~CRecoverIgnoreList()
{
    // Frees the entries behind the last fill; earlier ones were freed at the start of the fill
    // that replaced them.
    FreeIgnoredEntries();
}

void CRecoverIgnoreList::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_IGNORE_LIST_TREE, m_treeFrame);
    DDX_Control(dx, IDC_IGNORE_LIST_RECOVER, m_recoverButton);
    DDX_Control(dx, IDC_IGNORE_LIST_INFORMATION, m_information);
    DDX_Control(dx, IDC_IGNORE_LIST_SELECT_ALL, m_selectAll);
    DDX_Control(dx, IDC_IGNORE_LIST_SELECT_ALL_LABEL, m_selectAllLabel);
}

BOOL CRecoverIgnoreList::OnInitDialog()
{
    return Guarded({L"CRecoverIgnoreList::OnInitDialog()"}, FALSE, [&] {
        // Attaches the control members through DoDataExchange, so it must come before anything
        // that touches a button, label or the tree's frame.
        CDialog::OnInitDialog();
        SetWindowText(L"Ignore List");
        SkinPushButton(m_recoverButton, PageString(*m_pDlgBitmaps, g_nLanguageBase, 146, L"&Recover"));
        m_information.SetWindowText(PageString(*m_pDlgBitmaps, g_nLanguageBase, 161, kInformation));
        m_information.SetTextColor(kTextColor);
        m_information.SetFont(TextFont());
        AdjustControls();
        m_pTreeCtrl->InitializeTreeCtrl();
        // The recover loop reads the rows back by column index, so a changed order here must be
        // matched by the kColumn constants and by the loading of the rows. The last three columns
        // have width 0: the user does not see them, but they carry values the recover call needs.
        const struct {
            LPCWSTR heading;
            int width;
        } columns[] = {{L"Section", 75}, {L"Type", 75},         {L"Key", 300},    {L"Value", 200},
                       {L"Data", 50},    {L"Display Name", 0}, {L"IsChild", 0}, {L"AdminEntry", 0}};
        for (int i = 0; i < 8; ++i)
            m_pTreeCtrl->InsertColumn(i, columns[i].heading, 0, columns[i].width);
        m_pTreeCtrl->ResetScrollBar();
        m_nSelectAll = 0;
        ShowSelectAll();
        m_selectAllLabel.SetTextColor(kTextColor);
        m_selectAllLabel.SetFont(TextFont());
        m_selectAllLabel.SetWindowText(L"Select All");
        m_whiteBrush.CreateSolidBrush(RGB(255, 255, 255));
        // The fill waits for the timer, so the page can finish its initialisation before the lists
        // are read.
        SetTimer(kFillTimer, 10);
        return TRUE;
    });
}

// Only shows the state held in m_nSelectAll and leaves the rows alone. Call it after each change
// of that member, or the picture and the state drift apart.
void CRecoverIgnoreList::ShowSelectAll()
{
    m_selectAll.LoadBitmaps(::GetModuleHandleW(nullptr), m_nSelectAll ? IDB_PICTURE_CHECK_SET : IDB_PICTURE_CHECK_CLEAR,
                            0, 0, 0);
    m_selectAll.SizeToContent();
    m_selectAll.Invalidate();
}

void CRecoverIgnoreList::OnTimer(UINT_PTR id)
{
    Guarded({L"CRecoverIgnoreList::OnTimer()"}, [&] {
        if (id == kFillTimer) {
            // A timer set with SetTimer keeps firing; stopping it before the fill makes the fill
            // run once.
            KillTimer(kFillTimer);
            FillIgnoreList();
        }
    });
}

// Can be called again at any time after initialisation: the old entries and rows go first, so
// nothing is listed twice. With a null scanner the tree is simply left empty.
void CRecoverIgnoreList::FillIgnoreList()
{
    Guarded({L"CRecoverIgnoreList::FillIgnoreList()"}, [&] {
        FreeIgnoredEntries();
        m_pTreeCtrl->DeleteAllItems();
        if (m_pScanner)
            m_pScanner->LoadIgnoreRows(m_pTreeCtrl.get());
        m_pTreeCtrl->ResetScrollBar();
    });
}

void CRecoverIgnoreList::OnBnClickedCheckSelAll()
{
    Guarded({L"CRecoverIgnoreList::OnBnClickedCheckSelAll()"}, [&] {
        // Flips between 0 and 1, and the same value then sets or clears the check of the rows.
        m_nSelectAll = !m_nSelectAll;
        ShowSelectAll();
        m_pTreeCtrl->SetCheckAll(m_nSelectAll);
    });
}

// Goes through every section and its child rows, and counts the entries that left their list apart
// from those that did not. With three rows checked and one refused, removed is 2 and notRemoved is
// 1: two rows disappear, the third stays checked for another try, and the message gives both
// numbers. Once the last row and its section are gone, the next click finds no items and reports
// that there is nothing to recover.
void CRecoverIgnoreList::OnBnClickedBtnRecover()
{
    Guarded({L"CRecoverIgnoreList::OnBnClickedBtnRecover()"}, [&] {
        if (m_pTreeCtrl->GetItemCount() == 0) {
            ShowMessage(kNoEntries);
            return;
        }
        m_recoverButton.EnableWindow(FALSE);
        bool anyChecked = false;
        int removed = 0, notRemoved = 0;
        for (HTREEITEM parent = m_pTreeCtrl->GetRootItem(); parent;) {
            for (HTREEITEM child = m_pTreeCtrl->GetChildItem(parent); child;) {
                // Taken before the row may be deleted, because a deleted item can no longer lead
                // to its sibling.
                const HTREEITEM next = m_pTreeCtrl->GetNextItem(child, TVGN_NEXT);
                // Without a scanner no row counts as checked, so the run ends with the request to
                // select an entry.
                if (m_pTreeCtrl->GetCheck(child) && m_pScanner) {
                    anyChecked = true;
                    CLoomwatchTreeCtrl& tree = *m_pTreeCtrl;
                    // The row's texts are all that identifies the entry to the driver. The two
                    // flags are stored as numbers in text: "1" gives true, while "0" or an empty
                    // text gives false, since _wtoi returns 0 for both.
                    const BYTE taken = m_pScanner->RemoveEntryFromIgnoreDB(
                        tree.GetItemText(child, kColumnKey), tree.GetItemText(child, kColumnValue),
                        tree.GetItemText(child, kColumnData), _wtoi(tree.GetItemText(child, kColumnIsChild)) != 0,
                        tree.GetItemText(child, kColumnName), _wtoi(tree.GetItemText(child, kColumnAdminEntry)) != 0);
                    // Only an entry that left its list leaves the page; the others stay checked.
                    if (taken) {
                        ++removed;
                        m_pTreeCtrl->DeleteItem(child);
                    } else {
                        ++notRemoved;
                    }
                }
                // Lets waiting messages through after each row so that the page keeps responding
                // in a long run. The Recover button is disabled meanwhile, so a click on it cannot
                // start a second run inside this one.
                DoEvents();
                child = next;
            }
            // The next section is read before this one may be deleted, for the same reason as with
            // the rows.
            const HTREEITEM nextParent = m_pTreeCtrl->GetNextItem(parent, TVGN_NEXT);
            // A section goes once it has no rows left, including one that had none to begin with.
            if (!m_pTreeCtrl->ItemHasChildren(parent))
                m_pTreeCtrl->DeleteItem(parent);
            parent = nextParent;
        }
        // These members add up over all runs of the page, whereas the message below tells of this
        // run alone.
        m_nRemoved += removed;
        m_nNotRemoved += notRemoved;
        ShowMessage(anyChecked ? RecoveredText(removed, notRemoved) : CString(kSelectEntry));
        m_recoverButton.EnableWindow(TRUE);
    });
}

BOOL CRecoverIgnoreList::PreTranslateMessage(MSG* msg)
{
    return Guarded({L"CRecoverIgnoreList::PreTranslateMessage"}, FALSE, [&]() -> BOOL {
        // A key message handled here for the two buttons goes no further; the rest gets the
        // dialog's usual key handling.
        if (HandlePageKey(*this, msg, {&m_recoverButton, &m_selectAll}))
            return TRUE;
        return CDialog::PreTranslateMessage(msg);
    });
}

void CRecoverIgnoreList::AdjustControls()
{
    Guarded({L"CRecoverIgnoreList::AdjustControls()"}, [&] {
        // Painting or sizing can reach this before the controls are attached.
        if (!m_recoverButton.m_hWnd)
            return;
        CRect client, button, box, text;
        GetClientRect(&client);
        m_recoverButton.GetWindowRect(&button);
        m_selectAll.GetWindowRect(&box);
        m_information.GetWindowRect(&text);
        CRect frameBefore;
        // Measured before the move, to be compared with the size afterwards.
        m_treeFrame.GetWindowRect(&frameBefore);
        // The row of controls sits just below the tree. With a client height of 500 and a button
        // height of 30, rowTop is 396, while the frame runs from 10 to 392, which leaves 4 pixels
        // between them.
        const int rowTop = client.bottom - button.Height() - 74;
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        // Five windows are moved together; the number follows the Move calls below.
        CDeferWindowPos batch(5);
        batch.Move(&m_treeFrame, nullptr, client.left + 10, client.top + 10, client.Width() - 20,
                   client.Height() - 118, SWP_NOZORDER | SWP_NOACTIVATE);
        batch.Move(&m_selectAll, nullptr, client.left + 10, rowTop, 0, 0, keep);
        // The label's size is derived from the check box: a box 13 wide gives a label 98 wide.
        batch.Move(&m_selectAllLabel, nullptr, client.left + 31, rowTop, box.Width() + 45 + 40, box.Height() + 4,
                   SWP_NOZORDER | SWP_NOACTIVATE);
        batch.Move(&m_recoverButton, nullptr, client.right - button.Width() - 10, rowTop, 0, 0, keep);
        const CRect information =
            CDialogRectHolder::BandTextRect(client, client.left + 12, client.Width() - 24, text.Height(), 10);
        batch.Move(&m_information, nullptr, information.left, information.top, information.Width(),
                   information.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        batch.End();
        // The page is sized after the tree was made in it: its horizontal
        // scroll bar and the tree follow the frame.
        CRect frameAfter;
        m_treeFrame.GetWindowRect(&frameAfter);
        // OnPaint comes through here each time, so the scroll bar is reset only when the frame's
        // size really changed. Without the comparison every paint would reset it.
        if (frameAfter.Size() != frameBefore.Size() && m_pTreeCtrl)
            m_pTreeCtrl->ResetScrollBar();
    });
}

void CRecoverIgnoreList::OnPaint()
{
    Guarded({L"CRecoverIgnoreList::OnPaint()"}, [&] {
        // Constructing the paint DC validates the window's update region even though nothing is
        // drawn with it. Without it Windows would keep sending WM_PAINT.
        CPaintDC dc(this);
        AdjustControls();
    });
}

BOOL CRecoverIgnoreList::OnEraseBkgnd(CDC* dc)
{
    return Guarded({L"CRecoverIgnoreList::OnEraseBkgnd()"}, FALSE, [&] {
        if (m_pRectHolder)
            m_pRectHolder->PaintDialogBand(dc);
        return FALSE;
    });
}

void CRecoverIgnoreList::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    Guarded({L"CRecoverIgnoreList::OnHScroll()"}, [&] {
        // The tree's horizontal scroll bar reports to this page, so the message is passed on to
        // the tree before the default handling.
        if (m_pTreeCtrl)
            m_pTreeCtrl->OnHScroll(code, pos, bar);
        CDialog::OnHScroll(code, pos, bar);
    });
}

HBRUSH CRecoverIgnoreList::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // The default brush is fetched first, because it is the answer for every control not singled
    // out below.
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    return Guarded({L"CRecoverIgnoreList::OnCtlColor()"}, brush, [&] {
        const int id = wnd ? wnd->GetDlgCtrlID() : 0;
        if (id == IDC_IGNORE_LIST_SELECT_ALL) {
            dc->SetBkMode(TRANSPARENT);
            return (HBRUSH)m_whiteBrush;
        }
        if (id == IDC_IGNORE_LIST_INFORMATION || id == IDC_IGNORE_LIST_SELECT_ALL_LABEL) {
            dc->SetBkMode(TRANSPARENT);
            // A null brush paints nothing, so the background already drawn under the two labels
            // shows through, and transparent mode keeps the text from filling its own box.
            return (HBRUSH)::GetStockObject(NULL_BRUSH);
        }
        return brush;
    });
}

void CRecoverIgnoreList::OnDestroy()
{
    Guarded({L"CRecoverIgnoreList::OnDestroy()"}, [&] {
        CDialog::OnDestroy();
        // WM_DESTROY reaches a parent before its child windows are destroyed, so the tree still
        // exists here and can drop its rows.
        if (m_pTreeCtrl)
            m_pTreeCtrl->DeleteAllItems();
    });
}
