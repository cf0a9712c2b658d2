/*
 * Switches the privacy page between its two views, the category tree and the results, and drives
 * one erase run at a time on a worker thread. The Clean button starts StartScanThread, which calls
 * HandlePrivacyGuard: it reads the mask from the tree, lets ExecuteErase do the run, writes the
 * row count and the history, and has the closing box shown. m_running keeps a second run and a
 * rebuild of the tree away from a run in progress. m_stop asks the worker to end, and m_doneEvent
 * tells that its work is over.
 */
#include "suite/modules/privacy/PrivacyGuardDlg.h"
#include "classlib/ComPtr.h"
#include "classlib/Thread.h"
#include "suite/frame/EventHandler.h"
#include "suite/controls/MessageBox.h"
#include "suite/controls/SuiteBitmapIds.h"
#include "suite/foundation/SuiteGuard.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/foundation/SuiteUiContext.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/FrameIds.h"
#include "suite/modules/privacy/PrivacyGuardIds.h"
#include "suite/modules/privacy/ProductBoundPaths.h"
#include <tuple>

namespace suite::privacy {

SUITE_MODULE_PAGE(ID_PAGE_PRIVACY_GUARD, CPrivacyGuardDlg);

namespace {

// Sent by the worker thread: the user-interface thread shows a message box
// (lParam: the text) and answers when it is closed.
constexpr UINT WM_PRIVACY_MESSAGE = WM_APP + 0x164;

// Loads the bitmap at its own size only to measure it. A bitmap that cannot be loaded gives 0 x 0,
// and OnInitDialog then leaves the button's size alone.
SIZE BitmapSize(HINSTANCE module, UINT id)
{
    SIZE size{};
    if (HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0))) {
        BITMAP info{};
        ::GetObjectW(bitmap, sizeof(info), &info);
        size = {info.bmWidth, info.bmHeight};
        ::DeleteObject(bitmap);
    }
    return size;
}

SIZE OwnSize(CWnd& control)
{
    CRect rect;
    control.GetWindowRect(&rect);
    return {rect.Width(), rect.Height()};
}

} // namespace

// WM_PRIVACY_MESSAGE has no entry here because OnWndMsg answers it before the base class sees it.
BEGIN_MESSAGE_MAP(CPrivacyGuardDlg, CModulePage)
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_PRIVACY_CLEAN, &CPrivacyGuardDlg::OnBnClickedErase)
    ON_BN_CLICKED(IDC_PRIVACY_PREVIOUS, &CPrivacyGuardDlg::OnBnClickedPrevious)
    ON_BN_CLICKED(IDC_PRIVACY_NEXT, &CPrivacyGuardDlg::OnBnClickedNext)
    ON_BN_CLICKED(IDC_PRIVACY_SELECT_ALL, &CPrivacyGuardDlg::OnBnClickedCheckSelectAll)
END_MESSAGE_MAP()

CPrivacyGuardDlg::CPrivacyGuardDlg() { m_doneEvent.Reset(::CreateEventW(nullptr, FALSE, TRUE, nullptr)); }

// The worker uses the windows, the event and the store, so it has to be gone before any of them is
// taken down.
CPrivacyGuardDlg::~CPrivacyGuardDlg()
{
    // A run still going ends at its next check; its calls to the page's
    // windows are served meanwhile.
    if (m_thread) {
        m_stop.Request();
        // The wait is on the thread and not on the done event, because the worker still writes
        // m_running after signalling that event.
        const HANDLE thread = m_thread.Get();
        // With one handle, WAIT_OBJECT_0 + 1 means that a sent message is waiting, and
        // WAIT_OBJECT_0 that the thread has ended. The peek removes nothing but lets the system
        // deliver the sent messages. A plain wait would hang: the worker's list and bar calls
        // block until this thread answers them.
        while (::MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
            MSG sent;
            ::PeekMessageW(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        m_thread.Close();
    }
    if (m_hWnd)
        DestroyWindow();
    m_doneEvent.Close();
    m_store.Clear();
}

BOOL CPrivacyGuardDlg::CreatePage(CWnd* view) { return Create(IDD_PRIVACY_GUARD, view); }

UINT CPrivacyGuardDlg::TitleControlId() const { return IDC_PRIVACY_TITLE; }

std::wstring CPrivacyGuardDlg::Text(const wchar_t* key) { return TheArdentisApp().GetString(key); }

void CPrivacyGuardDlg::DoDataExchange(CDataExchange* dx)
{
    CModulePage::DoDataExchange(dx);
    DDX_Control(dx, IDC_PRIVACY_TREE, m_PrivacyTree);
    DDX_Control(dx, IDC_PRIVACY_RESULTS, m_lstBstResult);
    DDX_Control(dx, IDC_PRIVACY_CLEAN, m_btnErase);
    DDX_Control(dx, IDC_PRIVACY_SECOND_BUTTON, m_btnSecond);
    DDX_Control(dx, IDC_PRIVACY_PREVIOUS, m_btnPrevious);
    DDX_Control(dx, IDC_PRIVACY_NEXT, m_btnNext);
    DDX_Control(dx, IDC_PRIVACY_TITLE, m_title);
    DDX_Control(dx, IDC_PRIVACY_PROGRESS, m_progress);
    DDX_Control(dx, IDC_PRIVACY_SELECT_ALL, m_selectAll);
}

BOOL CPrivacyGuardDlg::OnInitDialog()
{
    // The base class goes first, since the code below needs the control members that
    // DoDataExchange attaches.
    CModulePage::OnInitDialog();
    if (HFONT title = UiContext().boldDialogFont)
        ::SendDlgItemMessageW(m_hWnd, IDC_PRIVACY_SECOND_TITLE, WM_SETFONT, WPARAM(title), FALSE);
    m_PrivacyTree.FillPrivacyTree();
    m_whiteBrush.CreateSolidBrush(RGB(255, 255, 255));

    const HINSTANCE skins = UiContext().resourceLibrary;
    for (CxSkinButton* button : {&m_btnErase, &m_btnSecond}) {
        button->SetSkin(skins, IDB_SUITE_OK_NORMAL, IDB_SUITE_OK_DOWN, IDB_SUITE_OK_DOWN, IDB_SUITE_OK_DISABLED,
                        IDB_SUITE_OK_FOCUS, IDB_SUITE_OK_MASK);
        button->SetTextColors(UiContext().Colour(SuiteColour::InnerUiButtonText),
                              UiContext().Colour(SuiteColour::InnerUiButtonOverText),
                              UiContext().Colour(SuiteColour::InnerUiButtonOverText));
    }
    m_btnErase.EnableWindow(TRUE);
    m_btnSecond.ShowWindow(SW_HIDE);

    // The TYPE column has width 0: AddRow stores each row's kind there without the user seeing it.
    for (const auto& [index, heading, width] : {std::tuple{0, L"Option", 700}, std::tuple{1, L"TYPE", 0}}) {
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH;
        column.fmt = LVCFMT_LEFT;
        column.pszText = const_cast<wchar_t*>(heading);
        column.cx = width;
        m_lstBstResult.InsertColumn(index, &column);
    }
    m_lstBstResult.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES);
    m_lstBstResult.ShowWindow(SW_HIDE);
    m_progress.ShowWindow(SW_HIDE);
    // The same scale as the positions the run reports, such as 70 and 100.
    m_progress.SetRange(0, 100);

    const HINSTANCE own = UiContext().ownModule ? UiContext().ownModule : AfxGetResourceHandle();
    struct Face {
        CBitmapButtonXP& button;
        UINT normal, selected;
    };
    for (const Face& face : {Face{m_btnPrevious, IDB_PRIVACY_PREVIOUS, IDB_PRIVACY_PREVIOUS_SELECTED},
                             Face{m_btnNext, IDB_PRIVACY_NEXT, IDB_PRIVACY_NEXT_SELECTED}}) {
        face.button.LoadBitmaps(own, face.normal, face.selected, face.normal);
        const SIZE size = BitmapSize(own, face.normal);
        if (size.cx && size.cy)
            face.button.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Both navigation buttons start disabled and hidden; ShowResults brings up the one that
        // fits the view.
        face.button.EnableWindow(FALSE);
        face.button.ShowWindow(SW_HIDE);
    }

    // The servers are only looked for here, on this thread, and let go again:
    // each run makes its own on its worker thread.
    bool complete = false;
    SuiteGuarded({L"CPrivacyGuardDlg::InitializeBackend fuction"}, [&] {
        const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        CPrivacyCleaningServers servers;
        PrivacyServer missing = PrivacyServer::Coordinator;
        complete = servers.Create(&missing);
        servers.Release();
        if (SUCCEEDED(com))
            ::CoUninitialize();
        // The box appears only when a server other than the coordinator is named as missing. As
        // the variable starts out as the coordinator, a failure that names no server stays silent
        // too.
        if (!complete && missing != PrivacyServer::Coordinator) {
            CMessageBox box(this);
            box.m_strMessage = (std::wstring(NameOf(missing)) +
                                L" Object Creation Failed. Please Reinstall the product!!")
                                   .c_str();
            box.DoModal();
        }
    });
    return complete ? TRUE : FALSE;
}

void CPrivacyGuardDlg::RefreshStrings()
{
    SuiteGuarded({L"CPrivacyGuardDlg::RefreshStrings"}, [&] {
        const HFONT dialogFont = UiContext().boldDialogFont;
        const HFONT navigationFont = UiContext().secondDialogFont;
        struct Label {
            UINT id;
            const wchar_t* key;
            HFONT font;
        };
        // A null font leaves the control's present font in place: for the select-all box by
        // choice, for the others when the context has no bold font.
        for (const Label& label : {Label{IDC_PRIVACY_TITLE, L"IDS_TRACK_CLEANER", dialogFont},
                                   Label{IDC_PRIVACY_CLEAN, L"IDS_BTN_CLEAN", dialogFont},
                                   Label{IDC_PRIVACY_SECOND_BUTTON, L"IDS_BTN_DELETE", dialogFont},
                                   Label{IDC_PRIVACY_SELECT_ALL, L"IDS_SELECTALL_EN", nullptr}}) {
            SetDlgItemText(label.id, Text(label.key).c_str());
            if (label.font)
                ::SendDlgItemMessageW(m_hWnd, label.id, WM_SETFONT, WPARAM(label.font), TRUE);
        }
        for (const UINT id : {IDC_PRIVACY_PREVIOUS, IDC_PRIVACY_NEXT})
            if (navigationFont)
                ::SendDlgItemMessageW(m_hWnd, id, WM_SETFONT, WPARAM(navigationFont), TRUE);
        // A run reads the tree; it is rebuilt only when none goes on.
        if (!m_running) {
            m_PrivacyTree.FillPrivacyTree();
            m_selectAll.SetCheck(BST_UNCHECKED);
        }
    });
}

// Example for a client area of 800 x 600 at 0,0: the tree starts at 20,48 and is 761 x 490, so it
// ends at 781,538 and the progress bar starts at 548. Widths are taken from the right edge alone,
// so the margins come out this way only when left is 0.
void CPrivacyGuardDlg::PlaceControls(HDWP& batch, const RECT& c)
{
    const int treeWidth = c.right - 39, treeHeight = c.bottom - 110;
    const int treeX = c.left + 20, treeY = c.top + 48;
    Place(batch, IDC_PRIVACY_TREE, treeX, treeY, treeWidth, treeHeight);
    // The same rectangle as the tree: ShowResults shows one of the two and hides the other.
    Place(batch, IDC_PRIVACY_RESULTS, treeX, treeY, treeWidth, treeHeight);
    const SIZE progress = OwnSize(m_progress);
    const int progressTop = treeY + treeHeight + 10;
    Place(batch, IDC_PRIVACY_PROGRESS, c.left + 20, progressTop, c.right - 39, progress.cy);
    const SIZE clean = OwnSize(m_btnErase), previous = OwnSize(m_btnPrevious), next = OwnSize(m_btnNext);
    const SIZE selectAll = OwnSize(m_selectAll), second = OwnSize(m_btnSecond);
    // The right edge is 19 from the client's, in line with the tree's: 781 in the example. The
    // Next button below ends 10 to the left of this one, from 29 less 19.
    Place(batch, IDC_PRIVACY_CLEAN, c.right - clean.cx - 19, c.bottom - 50, clean.cx, clean.cy);
    Place(batch, IDC_PRIVACY_PREVIOUS, c.left + 20 + (c.right - 39) - previous.cx, progressTop + progress.cy + 5,
          previous.cx, previous.cy);
    Place(batch, IDC_PRIVACY_NEXT, c.right - next.cx - clean.cx - 29, c.bottom - 48, next.cx, next.cy);
    Place(batch, IDC_PRIVACY_SELECT_ALL, c.left + 20, c.bottom - 55, selectAll.cx, selectAll.cy);
    Place(batch, IDC_PRIVACY_SECOND_BUTTON, c.right - 50, c.bottom - 40, second.cx, second.cy);
}

// The brush returned here paints the control's background. NULL_BRUSH paints nothing and lets what
// lies beneath show through. The white brush is a member because the system uses it after this
// method has returned.
HBRUSH CPrivacyGuardDlg::OnCtlColor(CDC* dc, CWnd* control, UINT type)
{
    // Without a control the id is 0, which matches no case and goes to the base class.
    const int id = control ? control->GetDlgCtrlID() : 0;
    if (id == IDC_PRIVACY_TITLE) {
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    if (id == IDC_PRIVACY_SELECT_ALL) {
        dc->SetBkColor(RGB(255, 255, 255));
        return static_cast<HBRUSH>(m_whiteBrush.GetSafeHandle());
    }
    if (id == IDC_PRIVACY_SECOND_TITLE) {
        dc->SetTextColor(RGB(45, 75, 145));
        dc->SetBkColor(RGB(255, 255, 255));
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return CModulePage::OnCtlColor(dc, control, type);
}

void CPrivacyGuardDlg::OnBnClickedCheckSelectAll()
{
    SuiteGuarded({L" CPrivacyGuardDlg::OnBnClickedCheckSelectAll"},
                 [&] { m_PrivacyTree.SetCheckAll(m_selectAll.GetCheck() == BST_CHECKED); });
}

// Turns the page to the results or back to the choice; each window is shown in exactly one of the
// two views. Called by the navigation buttons on the user-interface thread and by
// HandlePrivacyGuard on the worker.
void CPrivacyGuardDlg::ShowResults(bool shown)
{
    const int results = shown ? SW_SHOW : SW_HIDE, choice = shown ? SW_HIDE : SW_SHOW;
    m_selectAll.ShowWindow(choice);
    m_PrivacyTree.ShowWindow(choice);
    m_btnErase.ShowWindow(choice);
    if (CWnd* parent = GetParent())
        parent->InvalidateRect(nullptr, TRUE);
    m_lstBstResult.ShowWindow(results);
    m_progress.ShowWindow(results);
    m_btnPrevious.EnableWindow(shown);
    m_btnPrevious.ShowWindow(results);
    m_btnNext.EnableWindow(!shown);
    m_btnNext.ShowWindow(shown ? SW_HIDE : SW_SHOW);
}

void CPrivacyGuardDlg::OnBnClickedPrevious() { ShowResults(false); }

// Only the bar goes back to 0. The list is not emptied, so the rows of the last run can be looked
// at again.
void CPrivacyGuardDlg::OnBnClickedNext()
{
    ShowResults(true);
    m_progress.SetPos(0);
    m_progress.UpdateWindow();
}

void CPrivacyGuardDlg::OnBnClickedErase()
{
    // One run at a time: they would share the list and the store.
    if (m_running.exchange(true))
        return;
    if (m_btnNext.IsWindowVisible())
        m_btnNext.ShowWindow(SW_HIDE);
    // The worker lowers m_running as its last act, so the earlier thread is finished or about to
    // return. Closing its handle does not affect it.
    m_thread.Close();
    ::ResetEvent(m_doneEvent.Get());
    // Started only after the event was reset. In the other order a very short run, such as one
    // with nothing ticked, could signal its end first and have the signal wiped out.
    m_thread.Reset(AfxBeginOwnedThread(&CPrivacyGuardDlg::StartScanThread, this));
    // Without a worker nobody else would lower the flag or set the event: later presses would be
    // ignored, and a wait for the event would not end.
    if (!m_thread) {
        m_running = false;
        ::SetEvent(m_doneEvent.Get());
    }
}

// An exception must not leave a thread function, as that would end the process. HandlePrivacyGuard
// sets the done event on its normal ways out, and the catch block does so when it is left by an
// exception.
UINT CPrivacyGuardDlg::StartScanThread(LPVOID parameter)
{
    auto* page = static_cast<CPrivacyGuardDlg*>(parameter);
    try {
        page->HandlePrivacyGuard();
    } catch (...) {
        AddLogEntry(L"Exception caught in StartScanThread");
        ::SetEvent(page->m_doneEvent.Get());
    }
    // Comes last because the next press of Clean may start a new run as soon as the flag is down.
    page->m_running = false;
    return 0;
}

// Sends instead of posting: the worker waits until the box is closed, so the pointer to the text
// stays valid while the other thread reads it. Once a stop is asked the worker does not wait for a
// box at all.
void CPrivacyGuardDlg::ShowMessage(const std::wstring& text)
{
    if (!Stopping())
        SendMessage(WM_PRIVACY_MESSAGE, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

BOOL CPrivacyGuardDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_PRIVACY_MESSAGE)
        return CModulePage::OnWndMsg(message, wParam, lParam, result);
    // The frame may have begun to close meanwhile: then no box.
    if (!Stopping()) {
        CMessageBox box(this);
        box.m_strMessage = reinterpret_cast<const wchar_t*>(lParam);
        box.DoModal();
    }
    *result = 0;
    return TRUE;
}

// The worker's whole job for one press of Clean. The mask is read once and passed on by value, so
// ticks changed later do not touch the run. With mask 0 the list, the counts file and the history
// stay as they were.
void CPrivacyGuardDlg::HandlePrivacyGuard()
{
    const DWORD mask = m_PrivacyTree.GetPrivacySetting();
    if (mask == 0) {
        ShowMessage(Text(L"IDS_PRIVACY_MSG"));
        ::SetEvent(m_doneEvent.Get());
        return;
    }
    ShowResults(true);
    m_progress.SetPos(0);
    m_progress.UpdateWindow();

    PrivacyRunOutcome outcome;
    // Set beforehand and overwritten only when ExecuteErase returns. If the guarded call ends
    // early, this text remains and the failure box is shown in place of the success one.
    outcome.failure = L"the run broke off";
    SuiteGuarded({L"CPrivacyGuardDlg::ExecuteErase fuction"}, [&] { outcome = ExecuteErase(mask); });
    // The count and the history are written for stopped and failed runs too, and before the box,
    // so they do not wait for the user to close it.
    UpdateWormCount();
    SavePrivacyGuardLogDB();
    if (outcome.stopped)
        ShowMessage(Text(L"IDS_PRIVACY_STOPPED_MSG"));
    else if (!outcome.failure.empty())
        ShowMessage(Text(L"IDS_PRIVACY_FAILED_MSG") + L"\n" + outcome.failure);
    else
        ShowMessage(Text(L"IDS_PRIVACY_SUCCESS_MSG"));
    ::SetEvent(m_doneEvent.Get());
}

namespace {

// The page has no status line: how a run ended is its closing box.
class CNoStatusLine : public IRunProgressSink {
public:
    // Nothing is lost by dropping the text: the same words reach the page in the outcome's
    // failure.
    void ShowRunText(RunLine, const CString&) override {}
};

// The sink of the coordinator's events while a run lasts: advised on the
// coordinator, feeding the page's list, unadvised and let go at its end.
class CRunSink {
public:
    CRunSink(IUnknown* coordinator, CListCtrlStyled* list, std::function<void()> afterLogLine)
    {
        // Attach takes over a reference without adding one, so the sink adds its own first and
        // gives it back in the destructor.
        coordinator->AddRef();
        m_source.Attach(coordinator);
        CleaningLogSource() = coordinator;
        CComPtr<IDispatch> dispatch;
        // Without IDispatch m_sink stays null, and the run goes on without log events.
        if (SUCCEEDED(coordinator->QueryInterface(IID_IDispatch, dispatch.Out()))) {
            // The connection takes the reference over.
            m_sink = CEventHandler::ConnectToServer(dispatch.Detach(), list);
            if (m_sink) {
                // The run says itself how it ended.
                m_sink->SetFinishNotice(false);
                m_sink->SetAfterLogLine(std::move(afterLogLine));
            }
        }
    }
    // The connector goes first, while the coordinator it is advised on is still held.
    ~CRunSink()
    {
        CEventHandler::DeleteConnector(m_sink);
        // Out of the sinks' reach before the reference goes.
        CleaningLogSource() = nullptr;
        m_source.Release();
    }
    // A copy would delete the same connector a second time.
    CRunSink(const CRunSink&) = delete;
    CRunSink& operator=(const CRunSink&) = delete;

private:
    CComPtr<IUnknown> m_source;
    CEventHandler* m_sink = nullptr;
};

} // namespace

PrivacyRunOutcome CPrivacyGuardDlg::ExecuteErase(DWORD mask)
{
    // The rows are emptied for each run because UpdateWormCount later writes the number of rows in
    // the list.
    if (!Stopping() && m_lstBstResult.m_hWnd)
        m_lstBstResult.DeleteAllItems();
    PrivacyEraseRunSetup setup;
    setup.clearEveryOptionFirst = true;
    setup.connectEvents = [this](IUnknown* coordinator) -> std::shared_ptr<void> {
        m_progress.ShowWindow(SW_SHOW);
        Progress(0);
        // Each log line shows the present value and then adds 2: the first line puts the bar at 2,
        // the second at 4, the third at 6. The bar itself holds back values above its range of
        // 100.
        m_eventProgress = 2;
        return std::make_shared<CRunSink>(coordinator, &m_lstBstResult, [this] {
            m_progress.SetPos(m_eventProgress);
            m_eventProgress += 2;
        });
    };
    // SomeItemsStayed gets no box here: the run turns it into its failure text, unless an earlier
    // failure is already there, and the closing box shows it.
    setup.shredded = [this](ShredOutcome shred) {
        if (shred == ShredOutcome::NothingInTheBins)
            ShowMessage(L"There is no file or folder in recycle bin !");
        else if (shred == ShredOutcome::Shredded)
            ShowMessage(L"Recycle bin shredding completed !");
    };
    CNoStatusLine status;
    // The page is itself the report, so the run's rows, positions and found items come back
    // through AddRow, AddSpacer, Progress and Store.
    return CPrivacyEraseRun(m_stop, status, *this).Run(mask, setup);
}

// Inserting at the present item count puts the row at the end. A failed insert gives a negative
// index and returns before anything is set on it; a null look keeps the list's own colours and
// style.
void CPrivacyGuardDlg::AddRow(const std::wstring& text, const wchar_t* kind, const PrivacyRowLook* look)
{
    const int item = m_lstBstResult.InsertItem(LVIF_TEXT, m_lstBstResult.GetItemCount(), text.c_str());
    if (item < 0)
        return;
    m_lstBstResult.SetItemText(item, 1, kind);
    if (look) {
        m_lstBstResult.SetItemBgColor(item, look->background);
        m_lstBstResult.SetItemTextColor(item, look->text);
        m_lstBstResult.SetItemStyle(item, look->style);
    }
}

void CPrivacyGuardDlg::AddSpacer() { m_lstBstResult.InsertItem(LVIF_TEXT, m_lstBstResult.GetItemCount(), L""); }

// A negative position only repaints the bar, which is how a stopped run leaves it where it was.
void CPrivacyGuardDlg::Progress(int position)
{
    if (position >= 0)
        m_progress.SetPos(position);
    m_progress.UpdateWindow();
}

std::wstring CPrivacyGuardDlg::CountsFilePath() { return SettingsBoundInstallFolder() + L"setting\\wormcounts.ini"; }

std::wstring CPrivacyGuardDlg::HistoryFilePath() { return ProductFolder() + kPrivacyHistoryFile; }

// Counts rows, not found items: three step rows and one spacer are written as 4. The longest int
// takes 11 characters and a terminator, so 16 are enough.
void CPrivacyGuardDlg::UpdateWormCount()
{
    const int rows = m_lstBstResult.m_hWnd ? m_lstBstResult.GetItemCount() : 0;
    wchar_t count[16];
    wsprintfW(count, L"%d", rows);
    ::WritePrivateProfileStringW(L"PrivacyGurad", L"Count", count, CountsFilePath().c_str());
}

void CPrivacyGuardDlg::SavePrivacyGuardLogDB()
{
    try {
        m_store.SaveTo(HistoryFilePath(), time(nullptr));
    } catch (...) {
        AddLogEntry(L"Exception in :: COrlidenScanner::SaveSpyFoundDB");
    }
    // Empties the store even when the save has thrown, so the records of this run do not turn up
    // in the next one's entry.
    m_store.Clear();
}

} // namespace suite::privacy
