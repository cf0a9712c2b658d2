/*
 * Drives the defragmenter page's controls from button clicks, timer ticks and the end of a run. A
 * click passes through BeginWaiting to StartRun, which begins the run on the page's thread and
 * completes it on a worker; RunThread posts the outcome back, and RunEnded shows the figures and
 * calls EndWaiting. Scanner records arrive separately in OnScannerRecord and reach the waiting
 * worker through the run object. The stop token is shared by page and run, so it is cleared only
 * after an earlier worker has been waited for.
 */
#include "suite/modules/regdefrag/RegDefrag.h"
#include "classlib/DataExchange.h"
#include "suite/controls/StaticPicture.h"
#include "suite/controls/YesNoMsgBoxDlg.h"
#include "suite/foundation/SuiteGuard.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/foundation/SuiteUiContext.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/FrameIds.h"
#include "suite/modules/regdefrag/DefragFigures.h"
#include "suite/modules/regdefrag/LanguageTexts.h"
#include "suite/modules/regdefrag/RegDefragIds.h"
#include <cstring>

namespace suite {

using regdefrag::ControlText;
using regdefrag::LanguageText;
using regdefrag::SetLanguageTexts;

SUITE_MODULE_PAGE(ID_PAGE_DEFRAG, CRegDefrag);

namespace {

constexpr UINT_PTR kProgressTimer = 9999;
constexpr COLORREF kNoteHeadingColour = RGB(34, 74, 155);
constexpr COLORREF kNoteColour = RGB(204, 0, 0);
constexpr COLORREF kStatusColour = RGB(255, 0, 0);
constexpr int kLabelIds[3] = {IDC_DEFRAG_LABEL_BEFORE, IDC_DEFRAG_LABEL_AFTER, IDC_DEFRAG_LABEL_FREED};
constexpr int kValueIds[3] = {IDC_DEFRAG_VALUE_BEFORE, IDC_DEFRAG_VALUE_AFTER, IDC_DEFRAG_VALUE_FREED};

constexpr ControlText kTexts[] = {
    {IDC_DEFRAG_TITLE, L"IDS_TAB_CHL_REG_DEFRAG"},
    {IDC_DEFRAG_ANALYZE, L"IDS_BTN_ANALYSE"},
    {IDC_DEFRAG_DEFRAG, L"IDS_BTN_DEFRAGE"},
    {IDC_DEFRAG_LABEL_BEFORE, L"IDS_REG_SPACE_BEFORE_DEFRAG"},
    {IDC_DEFRAG_LABEL_AFTER, L"IDS_REG_SPACE_AFTER_DEFRAG"},
    {IDC_DEFRAG_LABEL_FREED, L"IDS_REG_SPACE_RECOVERED"},
    {IDC_DEFRAG_INFO, L"IDS_REG_DEFRAG_INFO"},
    {IDC_DEFRAG_NOTE_HEADING, L"IDS_IMP_NOTE"},
    {IDC_DEFRAG_NOTE1, L"IDS_IMP_NOTE1"},
    {IDC_DEFRAG_NOTE1 + 1, L"IDS_IMP_NOTE2"},
    {IDC_DEFRAG_NOTE1 + 2, L"IDS_IMP_NOTE3"},
    {IDC_DEFRAG_NOTE1 + 3, L"IDS_IMP_NOTE4"},
};

} // namespace

BEGIN_MESSAGE_MAP(CRegDefrag, CModulePage)
    ON_BN_CLICKED(IDC_DEFRAG_ANALYZE, &CRegDefrag::OnBnClickedBtnAnalyze)
    ON_BN_CLICKED(IDC_DEFRAG_DEFRAG, &CRegDefrag::OnBnClickedBtnDefrag)
    ON_BN_CLICKED(IDCANCEL, &CRegDefrag::OnBnClickedCancel)
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CRegDefrag::CRegDefrag() { SetSystemSteps(MakeWindowsSystemSteps()); }

CRegDefrag::~CRegDefrag()
{
    // The run reads the page's members: it is stopped and waited for.
    m_stop.Request();
    // Must finish before the members go, because the worker holds a plain pointer to the page and
    // calls m_run through it. The stop request keeps the wait for an answer short.
    WaitForWorker();
}

void CRegDefrag::SetSystemSteps(std::unique_ptr<IDefragSystemSteps> steps)
{
    // The run and its steps are made anew: a run under way ends first.
    WaitForWorker();
    // The answer timeout lives in the run, so it is carried over to the new one; the constructor's
    // call finds no run yet and takes the default.
    const DWORD timeout = m_run ? m_run->AnswerTimeout() : CRegDefragRun::kDefaultAnswerTimeoutMs;
    // Stored before the run is built, since the run is given the object held here.
    m_systemSteps = std::move(steps);
    m_run = std::make_unique<CRegDefragRun>(
        m_stop, m_statusLine, *m_systemSteps,
        [](const DefragmenterRecord& record) { return TheArdentisApp().SendToScanner(&record, sizeof record); },
        [](const wchar_t* key) { return LanguageText(key); });
    m_run->SetAnswerTimeout(timeout);
}

BOOL CRegDefrag::CreatePage(CWnd* view) { return Create(IDD_REG_DEFRAG, view); }

void CRegDefrag::DoDataExchange(CDataExchange* dx)
{
    CModulePage::DoDataExchange(dx);
    DDX_Control(dx, IDC_DEFRAG_ANALYZE, m_analyzeButton);
    DDX_Control(dx, IDC_DEFRAG_DEFRAG, m_defragButton);
    DDX_Control(dx, IDCANCEL, m_cancelButton);
    DDX_Control(dx, IDC_DEFRAG_PROGRESS, m_progress);
    DDX_Control(dx, IDC_DEFRAG_NOTE_HEADING, m_noteHeading);
    // This loop and those in LoadNoteBitmaps and PlaceControls count up from a first id, so the
    // four notes and the four bullets need consecutive ids.
    for (int i = 0; i < 4; ++i)
        DDX_Control(dx, IDC_DEFRAG_NOTE1 + i, m_notes[i]);
}

BOOL CRegDefrag::OnInitDialog()
{
    CModulePage::OnInitDialog();
    SuiteGuarded({L"CDefragmentDlg::OnInitDialog"}, [&] {
        m_whiteBrush.CreateSolidBrush(RGB(255, 255, 255));
        m_statusBrush.CreateSolidBrush(RGB(255, 255, 255));
        m_noteHeading.SetTextColor(kNoteHeadingColour);
        for (CColorStatic& note : m_notes)
            note.SetTextColor(kNoteColour);
        const SuiteUiContext& context = UiContext();
        const COLORREF text = context.Colour(SuiteColour::InnerUiButtonTextAdt);
        const COLORREF over = context.Colour(SuiteColour::InnerUiButtonOverTextAdt);
        for (CxSkinButton* button : {&m_analyzeButton, &m_defragButton, &m_cancelButton}) {
            button->SetSkin(context.resourceLibrary, 542, 543, 543, 548, 547, 680);
            if (button == &m_cancelButton)
                button->SetTextColor(text);
            else
                button->SetTextColors(text, over, over);
        }
        m_cancelButton.ShowWindow(SW_HIDE);
        LoadNoteBitmaps();
    });
    return TRUE;
}

void CRegDefrag::LoadNoteBitmaps()
{
    for (int i = 0; i < 4; ++i)
        ShowStaticPicture(m_hWnd, IDC_DEFRAG_BULLET1 + i, UiContext().ownModule, IDB_DEFRAG_BULLET1 + i);
}

void CRegDefrag::RefreshStrings()
{
    SuiteGuarded({L"CDefragmentDlg::RefreshStrings"}, [&] {
        // The fonts are created on first need, and each use tests the handle again, so a control
        // keeps its font if creation gave none.
        if (!UiContext().boldDialogFont)
            TheArdentisApp().CreateFonts();
        for (const int id : {IDC_DEFRAG_TITLE, IDC_DEFRAG_ANALYZE, IDC_DEFRAG_DEFRAG, IDCANCEL})
            if (UiContext().boldDialogFont)
                SendDlgItemMessage(id, WM_SETFONT, (WPARAM)UiContext().boldDialogFont, FALSE);
        for (const int id : kLabelIds)
            if (UiContext().defaultBoldFont)
                SendDlgItemMessage(id, WM_SETFONT, (WPARAM)UiContext().defaultBoldFont, FALSE);
        SetLanguageTexts(m_hWnd, kTexts);
        ClearValues();
    });
}

void CRegDefrag::ClearValues()
{
    for (const int id : kValueIds)
        SetDlgItemText(id, L"0 KB");
}

// Puts the page into its waiting state, which EndWaiting leaves again. With 1000 steps and a 10 ms
// timer one sweep of the bar takes at least ten seconds, and StepIt then wraps to the start, so
// the bar shows activity and not measured progress.
void CRegDefrag::BeginWaiting()
{
    ClearValues();
    m_analyzeButton.EnableWindow(FALSE);
    m_defragButton.EnableWindow(FALSE);
    m_progress.SetRange32(0, 1000);
    m_progress.SetPos(0);
    m_progress.SetStep(1);
    SetTimer(kProgressTimer, 10, nullptr);
    m_busy = true;
}

// Leaves the waiting state after a success, a failure, a stop or a refused start. The bar is set
// full in each case, so a full bar does not mean success.
void CRegDefrag::EndWaiting()
{
    m_busy = false;
    KillTimer(kProgressTimer);
    m_progress.SetPos(1000);
    m_analyzeButton.EnableWindow(TRUE);
    m_defragButton.EnableWindow(TRUE);
}

void CRegDefrag::OnBnClickedBtnAnalyze()
{
    SuiteGuarded({L"CDefragmentDlg::OnBnClickedBtnAnalyze"}, [&] {
        if (m_run->Outstanding())
            return;
        BeginWaiting();
        StartRun(DefragRequest::Analyse);
    });
}

void CRegDefrag::OnBnClickedBtnDefrag()
{
    SuiteGuarded({L"CDefragmentDlg::OnBnClickedBtnDefrag"}, [&] {
        if (m_run->Outstanding())
            return;
        ClearValues();
        m_busy = true;
        CYesNoMsgBoxDlg question(this);
        question.m_strMessage = LanguageText(L"IDS_CLOSEALL_APP_MSG_EN").c_str();
        if (question.DoModal() != IDOK) {
            // BeginWaiting has not run yet, so neither the timer nor the buttons need undoing; the
            // figures stay at 0 KB.
            m_busy = false;
            return;
        }
        BeginWaiting();
        StartRun(DefragRequest::Defragment);
    });
}

// Only tells the scanner to stop. The run stays outstanding until an answer, the stop token or the
// timeout ends it.
void CRegDefrag::OnBnClickedCancel() { m_run->SendCancel(); }

void CRegDefrag::SetStopFlag(bool stop)
{
    // A false argument changes nothing: StartRun is what clears the token.
    if (stop)
        m_stop.Request();
}

void CRegDefrag::StartRun(DefragRequest request)
{
    // An earlier worker may still be returning although its run is no longer outstanding. Waiting
    // first lets the token be cleared and m_request be replaced without that worker seeing either
    // change.
    WaitForWorker();
    m_stop.Clear();
    m_request = request;
    if (!m_run->Begin(request)) {
        EndWaiting();
        return;
    }
    m_worker.Reset(AfxBeginOwnedThread(&CRegDefrag::RunThread, this));
    if (!m_worker) {
        AddLogEntry(L"The defragmenter's thread could not be started");
        // Called directly, because no worker exists to post the outcome.
        RunEnded(m_run->NotStarted(), request);
    }
}

UINT CRegDefrag::RunThread(LPVOID parameter)
{
    CRegDefrag& page = *static_cast<CRegDefrag*>(parameter);
    const DefragRequest request = page.m_request;
    const DefragRunOutcome outcome = page.m_run->Complete();
    // The page waits for this thread before it goes, so the post reaches it.
    page.m_calls.Post([&page, outcome, request] { page.RunEnded(outcome, request); });
    return 0;
}

// Blocks the calling thread without a time limit and without handling messages, so calls posted to
// the page wait as well. Emptying the handle makes a second call return at once.
void CRegDefrag::WaitForWorker()
{
    if (!m_worker)
        return;
    ::WaitForSingleObject(m_worker.Get(), INFINITE);
    m_worker.Reset();
}

void CRegDefrag::OnScannerRecord(const BYTE* record)
{
    DefragmenterRecord answer;
    // Copied rather than cast, so the buffer needs no particular alignment; it must hold at least
    // sizeof(DefragmenterRecord) bytes.
    std::memcpy(&answer, record, sizeof answer);
    m_run->TakeAnswer(answer);
    ++m_recordsHandled;
}

void CRegDefrag::RunEnded(const DefragRunOutcome& outcome, DefragRequest request)
{
    SuiteGuarded({L"CDefragmentDlg::DisplayResults"}, [&] {
        // A stop or a failure leaves the figures at the 0 KB that BeginWaiting set.
        if (outcome.end != DefragRunOutcome::End::Done) {
            EndWaiting();
            return;
        }
        m_sizeBeforeKb = outcome.sizeBeforeKb;
        m_sizeAfterKb = outcome.sizeAfterKb;
        m_thirdValue = outcome.thirdValue;
        DisplayResults(outcome);
        // Comes before the modal restart question, so the timer is stopped and the bar is full
        // while that question is open.
        EndWaiting();
        if (request == DefragRequest::Analyse)
            m_cancelButton.EnableWindow(TRUE);
        else
            AskToRestart();
    });
}

void CRegDefrag::DisplayResults(const DefragRunOutcome& outcome)
{
    const DefragFigures figures = FiguresOf(outcome.sizeBeforeKb, outcome.sizeAfterKb);
    SetDlgItemText(IDC_DEFRAG_VALUE_BEFORE, figures.before.c_str());
    SetDlgItemText(IDC_DEFRAG_VALUE_AFTER, figures.after.c_str());
    SetDlgItemText(IDC_DEFRAG_VALUE_FREED, figures.freed.c_str());
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_DEFRAG_VALUE_AFTER), SW_SHOW);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_DEFRAG_VALUE_FREED), SW_SHOW);
    m_busy = false;
    Invalidate();
}

void CRegDefrag::AskToRestart()
{
    CYesNoMsgBoxDlg question(this);
    question.m_strMessage = LanguageText(L"IDS_DEFRAG_RESTART_EN").c_str();
    // The reply goes to the run either way: on a refusal AfterCompaction starts the shell that the
    // compaction ended.
    m_run->AfterCompaction(question.DoModal() == IDOK);
}

void CRegDefrag::OnTimer(UINT_PTR id)
{
    SuiteGuarded({L"CDefragmentDlg::OnTimer"}, [&] {
        // A tick already queued when EndWaiting killed the timer can still arrive; with m_busy
        // false it leaves the bar full instead of stepping it.
        if (id == kProgressTimer && m_busy)
            m_progress.StepIt();
        else
            m_progress.SetPos(1000);
    });
    Default();
}

HBRUSH CRegDefrag::OnCtlColor(CDC* dc, CWnd* control, UINT kind)
{
    const int id = control ? control->GetDlgCtrlID() : 0;
    switch (id) {
    case IDC_DEFRAG_TITLE:
    case IDC_DEFRAG_INFO:
    case IDC_DEFRAG_LABEL_FREED:
        // A null brush paints no background, so whatever lies under these texts shows through.
        dc->SetBkMode(TRANSPARENT);
        return (HBRUSH)::GetStockObject(NULL_BRUSH);
    case IDC_DEFRAG_LABEL_BEFORE:
    case IDC_DEFRAG_LABEL_AFTER:
    case IDC_DEFRAG_VALUE_BEFORE:
    case IDC_DEFRAG_VALUE_AFTER:
    case IDC_DEFRAG_VALUE_FREED:
        dc->SetBkMode(TRANSPARENT);
        return (HBRUSH)m_whiteBrush.m_hObject;
    case IDC_DEFRAG_STATUS:
        dc->SetTextColor(kStatusColour);
        dc->SetBkColor(RGB(255, 255, 255));
        return (HBRUSH)m_statusBrush.m_hObject;
    default:
        // The notes' colour statics set their text colours; the page's white stays under them.
        CModulePage::OnCtlColor(dc, control, kind);
        // Set after the base call, so that a background colour chosen there does not last.
        dc->SetBkColor(RGB(255, 255, 255));
        return (HBRUSH)m_whiteBrush.m_hObject;
    }
}

void CRegDefrag::OnDestroy()
{
    KillTimer(kProgressTimer);
    Default();
}

// Takes heights mostly from the controls' current sizes, and positions from the client area. With
// a client 600 wide starting at 0, middle is 300, the labels run from 25 to 420 and the values
// from 430 to 570.
void CRegDefrag::PlaceControls(HDWP& batch, const RECT& client)
{
    const int width = client.right - client.left, middle = client.left + width / 2;
    const int left = client.left + 25, top = client.top;
    // Only differences of the screen rectangle are used, so no conversion to client coordinates is
    // needed; a missing control measures 0 by 0.
    auto sizeOf = [&](int id) {
        RECT rect{};
        if (HWND control = ::GetDlgItem(m_hWnd, id))
            ::GetWindowRect(control, &rect);
        return SIZE{rect.right - rect.left, rect.bottom - rect.top};
    };
    Place(batch, IDC_DEFRAG_INFO, left, top + 45, width - 70, 70);
    const int rows[3] = {120, 155, 190};
    const SIZE label = sizeOf(IDC_DEFRAG_LABEL_BEFORE);
    for (int i = 0; i < 3; ++i) {
        Place(batch, kLabelIds[i], left, top + rows[i], middle + 130 - left - 10, label.cy);
        Place(batch, kValueIds[i], middle + 130, top + rows[i] + 3, width - (middle + 130) - 30, label.cy);
    }
    const SIZE bar = sizeOf(IDC_DEFRAG_PROGRESS);
    Place(batch, IDC_DEFRAG_PROGRESS, left, top + 220, width - 100, bar.cy);
    const int barBottom = top + 220 + bar.cy;
    const SIZE heading = sizeOf(IDC_DEFRAG_NOTE_HEADING);
    const int h = heading.cy;
    Place(batch, IDC_DEFRAG_NOTE_HEADING, left, barBottom + 20, width - 60, h);
    for (int k = 1; k <= 4; ++k) {
        const SIZE bullet = sizeOf(IDC_DEFRAG_BULLET1 + k - 1);
        // With barBottom 240 and h 16, the heading sits at 260 and the bullets at 286, 312, 338
        // and 364, each one height plus 10 below the last.
        const int y = barBottom + k * h + 20 + 10 * k;
        Place(batch, IDC_DEFRAG_BULLET1 + k - 1, left, y, bullet.cx, bullet.cy);
        const int textLeft = left + bullet.cx + 10;
        Place(batch, IDC_DEFRAG_NOTE1 + k - 1, textLeft, y - 2, width - textLeft - 40, h);
    }
    const SIZE status = sizeOf(IDC_DEFRAG_STATUS);
    // This offset and that of the buttons assume four notes: with the same numbers the last note
    // ends at 378, the status starts at 384 and the buttons at 405.
    Place(batch, IDC_DEFRAG_STATUS, client.left + 35, barBottom + 4 * h + 80, width - 80, status.cy);
    const SIZE analyze = sizeOf(IDC_DEFRAG_ANALYZE);
    const int buttonsTop = barBottom + 5 * h + 85;
    Place(batch, IDC_DEFRAG_ANALYZE, middle - 100, buttonsTop, analyze.cx, analyze.cy);
    const SIZE defrag = sizeOf(IDC_DEFRAG_DEFRAG);
    Place(batch, IDC_DEFRAG_DEFRAG, middle - 100 + analyze.cx + 10, buttonsTop, defrag.cx, defrag.cy);
}

} // namespace suite
