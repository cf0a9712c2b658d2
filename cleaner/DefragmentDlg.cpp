/*
 * Measures or compacts the registry hives and shows the sizes. A button handler sets the buttons
 * and calls StartRun, which prepares the shared members and starts the worker; DoWork leaves the
 * outcome in members on the worker's thread, and OnWorkerDone shows it on the window's thread.
 * Those members are plain ones, so they are read for display after the worker has ended. The two
 * modes end differently: an analysis can be cancelled and gives the page back, while a successful
 * defragmentation restarts Windows and leaves the page locked.
 */
#include "cleaner/DefragmentDlg.h"
#include "classlib/DataExchange.h"
#include "controls/UIFontSet.h"
#include "engine/defrag/Defragger.h"
#include "foundation/logs/Log.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include "resources/RegistryCleanerIds.h"

IMPLEMENT_DYNAMIC(CDefragmentDlg, CCleanerWorkerPage)

BEGIN_MESSAGE_MAP(CDefragmentDlg, CCleanerWorkerPage)
    ON_BN_CLICKED(1122, &CDefragmentDlg::OnBnClickedBtnAnalyze)
    ON_BN_CLICKED(1006, &CDefragmentDlg::OnBnClickedBtnDefrag)
    ON_BN_CLICKED(2, &CDefragmentDlg::OnBnClickedCancel)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kResultColor = RGB(34, 74, 155);
constexpr COLORREF kNoteColor = RGB(204, 0, 0);
// Labels and values share an index: 0 is the size before, 1 the size after, 2 the space saved.
constexpr int kLabelIds[3] = {1144, 1145, 1146};
constexpr int kValueIds[3] = {1169, 1170, 1171};
constexpr int kNoteIds[4] = {1237, 1238, 1239, 1240};

BYTE DefragThroughOwnLink(UINT64* before, UINT64* after, UINT64* percent, BYTE mode)
{
    // The link lives for this one call, on the worker's thread that makes it.
    RCIPCMgr link;
    link.Init();
    return link.DefragUsingService(before, after, percent, mode);
}

bool ThroughService()
{
    // An administrator works in process on every Windows version; a standard user does so only
    // before Vista.
    return !CCPUInfo().IsAdmin() && RCIPCMgr::IsVistaOrLater();
}

}

namespace {
CExplorerSystemSteps g_explorerSteps;
}

IDefragSystemSteps* CDefragmentDlg::s_systemSteps = &g_explorerSteps;
CDefragmentDlg::ServiceDefrag CDefragmentDlg::s_serviceDefrag = DefragThroughOwnLink;

CDefragmentDlg::CDefragmentDlg(CWnd* parent) : CCleanerWorkerPage(IDD, parent, L"StartDefragThread") {}

// An analysis is told to stop so that closing need not wait for its full length. A defragmentation
// is left to run to its end, and the destructor blocks until then.
CDefragmentDlg::~CDefragmentDlg()
{
    // The worker reads this page: it is waited for.
    if (IsRunning() && m_mode == kAnalyse && m_pDefragger)
        m_pDefragger->SetStopFlag(1);
    // The wait belongs here and not just in the base destructor, because m_pDefragger and the
    // result members are gone by the time that one runs.
    WaitForWorker();
}

void CDefragmentDlg::DoDataExchange(CDataExchange* dx)
{
    CCleanerPage::DoDataExchange(dx);
    DDX_Control(dx, 1123, m_progress);
    DDX_Control(dx, 1126, m_information);
    DDX_Control(dx, 1122, m_analyzeButton);
    DDX_Control(dx, 1006, m_defragButton);
    DDX_Control(dx, 2, m_cancelButton);
    DDX_Control(dx, 1236, m_notesHeading);
    for (int i = 0; i < 3; ++i) {
        DDX_Control(dx, kLabelIds[i], m_labels[i]);
        DDX_Control(dx, kValueIds[i], m_values[i]);
    }
    for (int i = 0; i < 4; ++i)
        DDX_Control(dx, kNoteIds[i], m_notes[i]);
}

BOOL CDefragmentDlg::OnInitDialog()
{
    return Guarded({L"CDefragmentDlg::OnInitDialog"}, FALSE, [&] {
        // Runs first because it leads to DoDataExchange, which attaches the controls used below.
        CCleanerPage::OnInitDialog();
        SetWindowText(L"Defrag");
        const CUIFontSet& fonts = SharedUIFonts();
        StyleText(m_information, fonts.m_pSize17Font, UiString(IDS_DEFRAG_INFORMATION));
        for (int i = 0; i < 3; ++i) {
            for (CColorStatic* text : {&m_labels[i], &m_values[i]}) {
                text->SetFont(fonts.m_pSize16BoldFont);
                text->SetTextColor(kResultColor);
                text->SetWindowText(L"");
            }
        }
        SkinPushButton(m_cancelButton, IDS_CLEANER_CANCEL);
        SkinPushButton(m_analyzeButton, IDS_DEFRAG_ANALYZE);
        SkinPushButton(m_defragButton, IDS_DEFRAG_DEFRAG);
        for (CxSkinButton* button : {&m_cancelButton, &m_analyzeButton, &m_defragButton})
            button->SetFont(fonts.m_pSize13Font);
        // Cancel has something to do during an analysis only; OnBnClickedBtnAnalyze switches it
        // on.
        m_cancelButton.EnableWindow(FALSE);
        const CString tag = CCPUInfo().GetOSVerTag();
        // Here one sentence is split over the first two labels, and the third stays empty.
        if (tag == L"Windows 98" || tag == L"Windows ME") {
            m_labels[0].SetWindowText(L"Defragmentation is not supported on this");
            m_labels[1].SetWindowText(L"Operating System.");
            m_analyzeButton.EnableWindow(FALSE);
            m_defragButton.EnableWindow(FALSE);
        } else {
            m_labels[0].SetWindowText(L"Total Size Before Defragmentation :");
            m_labels[1].SetWindowText(L"Total Size After Defragmentation :");
            m_labels[2].SetWindowText(L"Total Space to be Recovered :");
        }
        StyleText(m_notesHeading, fonts.m_pSize16BoldFont, UiString(IDS_DEFRAG_NOTES_HEADING));
        // Must follow StyleText, which sets the page's ordinary text colour.
        m_notesHeading.SetTextColor(kResultColor);
        for (int i = 0; i < 4; ++i) {
            // The note texts have consecutive ids, so i = 3 loads IDS_DEFRAG_NOTE_FIRST + 3 into
            // the fourth note.
            StyleText(m_notes[i], fonts.m_pSize15Font, UiString(IDS_DEFRAG_NOTE_FIRST + i));
            m_notes[i].SetTextColor(kNoteColor);
        }
        return TRUE;
    });
}

// Clears the last run's outcome and replaces its defragger, so no worker may be under way; both
// callers check IsRunning first.
void CDefragmentDlg::StartRun(Mode mode)
{
    m_mode = mode;
    m_byResult = 0;
    m_bStopped = false;
    m_strFailure.Empty();
    m_pDefragger = std::make_unique<CDefragger>();
    m_progress.SetRange32(0, 1000);
    m_progress.SetPos(0);
    m_progress.SetStep(1);
    EnableWindowClose(FALSE);
    // Comes last, as the worker reads m_mode and m_pDefragger. The result needs no check: if the
    // thread could not start, the first tick calls OnWorkerDone with m_byResult still 0, which
    // counts as a failed run.
    StartWorker();
}

// Runs on the worker's thread and leaves its outcome in members without touching a control.
void CDefragmentDlg::DoWork()
{
    Guarded({m_mode == kAnalyse ? L"CDefragmentDlg::Analyze" : L"CDefragmentDlg::Defrag"}, [&] {
        CDefragger& defragger = *m_pDefragger;
        UINT64 before = 0, after = 0, percent = 0;
        if (ThroughService()) {
            before = 1;
            // The service's mode byte is the reverse of the enum: kDefragment is 0 here but goes
            // out as 1.
            m_byResult = s_serviceDefrag(&before, &after, &percent, m_mode == kDefragment ? 1 : 0);
            if (!m_byResult)
                m_strFailure = L"the service could not do it (its log says why)";
        } else {
            m_byResult = m_mode == kAnalyse ? defragger.Analyze() : defragger.Defrag();
            defragger.GetAnalysisResult(&before, &after, &percent);
            m_strFailure = defragger.FailureReason();
            // Fills in a reason for a defragmentation that failed without giving one and was not
            // stopped. An analysis that fails without a reason keeps the empty text, and
            // WithReason then shows the message alone.
            if (!m_byResult && m_strFailure.IsEmpty() && m_mode == kDefragment && !defragger.GetStopFlag())
                m_strFailure = L"the replacement of the hives at the next start could not be registered";
        }
        // Read in the service case too: the flag is not passed to the service's call, but it still
        // makes OnWorkerDone drop the result of a cancelled analysis.
        m_bStopped = defragger.GetStopFlag() != 0;
        m_nBeforeKB = before;
        m_nAfterKB = after;
        if (!m_byResult && !m_bStopped)
            AddLogEntry(L"%s: %s", m_mode == kAnalyse ? L"CDefragmentDlg::Analyze" : L"CDefragmentDlg::Defrag",
                        m_strFailure.IsEmpty() ? L"failed" : m_strFailure.GetString());
    });
}

void CDefragmentDlg::OnWorkerTick()
{
    // The bar shows that work goes on, not how much of it is done. At 999 it falls back to 0 and
    // then steps to 1.
    if (m_progress.GetPos() >= 999)
        m_progress.SetPos(0);
    m_progress.StepIt();
}

void CDefragmentDlg::OnWorkerDone()
{
    m_progress.SetPos(1000);
    // After a stop or a failure, the values of the last good run stay on the page.
    if (!m_bStopped && m_byResult) {
        CString texts[3];
        FormatResults(m_nBeforeKB, m_nAfterKB, texts[0], texts[1], texts[2]);
        for (int i = 0; i < 3; ++i)
            m_values[i].SetWindowText(texts[i]);
    }
    if (m_mode == kDefragment) {
        // Success returns early, so the buttons and the window's close button stay disabled while
        // Windows restarts.
        if (m_byResult) {
            ::Sleep(1000);
            s_systemSteps->RestartWindows();
            return;
        }
        // Nothing will replace the hives: Windows stays up and the user gets
        // Explorer and the page back.
        s_systemSteps->StartShell();
        // Explorer is started before this modal box, which would otherwise hold it back until the
        // user answers.
        ShowMessage(WithReason(L"\n\n\nRegistry defragmentation could not be completed. Windows will not be restarted.",
                               m_strFailure));
    } else if (!m_bStopped && !m_byResult) {
        // A cancelled analysis ends without a message.
        ShowMessage(WithReason(L"\n\n\nThe registry could not be analysed.", m_strFailure));
    }
    SetIdleButtons();
    EnableWindowClose(TRUE);
}

void CDefragmentDlg::FormatResults(UINT64 before, UINT64 after, CString& beforeText, CString& afterText,
                                   CString& savedText)
{
    // A rewrite that would grow the hives is shown as no gain: 900 before and 1000 after become
    // 1000, 1000 and 0 KB saved.
    if (after > before)
        before = after;
    beforeText.Format(L"%d KB", (int)before);
    afterText.Format(L"%d KB", (int)after);
    const int saved = (int)before - (int)after;
    savedText.Format(L"%d KB ", saved);
    // Keeps the division from meeting a zero; the percentage is then left off. With 2000 before
    // and 1500 after, saved is 500 and 50000 / 2000 gives 25. Fractions are cut off, so 333 saved
    // of 1000 shows 33.
    if ((int)before > 0) {
        CString percent;
        percent.Format(L" ( %d %%)", (int)(saved * 100.0) / (int)before);
        savedText += percent;
    }
}

// Reads the text back from the control itself. The index is not checked and must be 0, 1 or 2.
CString CDefragmentDlg::ResultText(int index) const
{
    CString text;
    m_values[index].GetWindowText(text);
    return text;
}

void CDefragmentDlg::SetIdleButtons()
{
    m_analyzeButton.EnableWindow(TRUE);
    m_defragButton.EnableWindow(TRUE);
    m_cancelButton.EnableWindow(FALSE);
}

void CDefragmentDlg::OnBnClickedBtnAnalyze()
{
    Guarded({L"CDefragmentDlg::OnBnClickedBtnAnalyze"}, [&] {
        if (IsRunning())
            return;
        m_cancelButton.SetFocus();
        m_defragButton.EnableWindow(FALSE);
        m_analyzeButton.EnableWindow(FALSE);
        m_cancelButton.EnableWindow(TRUE);
        StartRun(kAnalyse);
    });
}

void CDefragmentDlg::OnBnClickedBtnDefrag()
{
    Guarded({L"CDefragmentDlg::OnBnClickedBtnDefrag"}, [&] {
        if (IsRunning())
            return;
        // Asked before anything is changed, so declining leaves Explorer and the page as they
        // were.
        if (ShowMessage(L"\n\nPlease note that Kel Veltrix would close all the running applications before "
                        L"defragmentation and re-boot the system after it.\nDo you want to start defragmentation "
                        L"now?",
                        true) == IDCANCEL)
            return;
        // Has its counterpart in OnWorkerDone, which calls StartShell if the defragmentation
        // fails.
        s_systemSteps->EndShell();
        m_analyzeButton.EnableWindow(FALSE);
        m_cancelButton.EnableWindow(FALSE);
        m_defragButton.EnableWindow(FALSE);
        StartRun(kDefragment);
    });
}

void CDefragmentDlg::OnBnClickedCancel()
{
    Guarded({L"CDefragmentDlg::OnBnClickedCancel"}, [&] {
        // Raises a flag and returns at once. The buttons come back later, when the worker has
        // ended and a tick calls OnWorkerDone.
        if (IsRunning() && m_mode == kAnalyse && m_pDefragger)
            m_pDefragger->SetStopFlag(1);
    });
}

BOOL CDefragmentDlg::PreTranslateMessage(MSG* msg)
{
    return Guarded({L"CDefragmentDlg::PreTranslateMessage"}, FALSE,
                   [&] { return TranslatePageKeys(msg, {2, 1006, 1122}); });
}

HBRUSH CDefragmentDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return Guarded({L"CDefragmentDlg::OnCtlColor"}, (HBRUSH) nullptr, [&] {
        // The final 0 is the box id: this page has no select-all box.
        return PageCtlColor(dc, wnd, ctlColor,
                            {1126, 1144, 1145, 1146, 1169, 1170, 1171, 1236, 1237, 1238, 1239, 1240}, 0);
    });
}

void CDefragmentDlg::OnPaint()
{
    Guarded({L"CDefragmentDlg::OnPaint"}, [&] {
        CPaintDC dc(this);
        PaintPage(dc);
        // The buttons in a row from the bottom right corner.
        CRect r, button;
        GetClientRect(&r);
        m_cancelButton.GetWindowRect(&button);
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        const int top = r.bottom - 10 - button.Height();
        // All three buttons are spaced by the width of Cancel, which is rightmost. With a client
        // width of 700 and buttons 100 wide, the left edges are 591, 481 and 371.
        int left = r.right - 9 - button.Width();
        CDeferWindowPos batch(3);
        for (CxSkinButton* each : {&m_cancelButton, &m_defragButton, &m_analyzeButton}) {
            batch.Move(each, nullptr, left, top, 0, 0, keep);
            left -= button.Width() + 10;
        }
    });
}
