// CRegDefrag: the registry cleaner's defragmenter page, a view of the
// defragmenter's run (CRegDefragRun). Analyse starts the run's analysis;
// Defragment, once the user agreed to close the programs, its compaction,
// and after a successful one asks whether to restart Windows. The run works
// on a thread of the page's own; its status texts and its end come to the
// page's thread, which shows the sizes before and after and the space freed.
#pragma once
#include "classlib/CommonControls.h"
#include "suite/controls/ColorStatic.h"
#include "suite/controls/xSkinButton.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/frame/ModulePage.h"
#include "controls/ControlTextSink.h"
#include "classlib/WindowThreadCalls.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/state/StopToken.h"
#include "suite/modules/regdefrag/DefragSystemSteps.h"
#include "suite/modules/regdefrag/RegDefragIds.h"
#include "suite/modules/regdefrag/RegDefragRun.h"
#include <atomic>
#include <memory>

namespace suite {

class CRegDefrag : public CModulePage {
public:
    CRegDefrag();
    ~CRegDefrag() override;

    BOOL CreatePage(CWnd* view) override;
    void RefreshStrings() override;
    void OnScannerRecord(const BYTE* record) override;
    // The frame's close: the run under way stops.
    void SetStopFlag(bool stop) override;

    // The steps that end and start the shell and restart Windows (the
    // system's own unless replaced).
    void SetSystemSteps(std::unique_ptr<IDefragSystemSteps> steps);
    // How long the page waits for an answer before it gives up.
    void SetAnswerTimeout(UINT milliseconds) { m_run->SetAnswerTimeout(milliseconds); }

    // The request whose answer the page waits for (0: none).
    int32_t Outstanding() const { return m_run->Outstanding(); }
    // How many scanner records the page has handled, late ones included.
    unsigned RecordsHandled() const { return m_recordsHandled; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void PlaceControls(HDWP& batch, const RECT& client) override;
    COLORREF BackgroundColour() const override { return RGB(255, 255, 255); }

    void OnBnClickedBtnAnalyze();
    void OnBnClickedBtnDefrag();
    void OnBnClickedCancel();
    void OnTimer(UINT_PTR id);
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Starts the run of the request on the page's worker.
    void StartRun(DefragRequest request);
    static UINT RunThread(LPVOID page);
    // On the page's thread, when the run has ended.
    void RunEnded(const DefragRunOutcome& outcome, DefragRequest request);
    void WaitForWorker();
    void BeginWaiting();
    void EndWaiting();
    void DisplayResults(const DefragRunOutcome& outcome);
    void AskToRestart();
    void ClearValues();
    void LoadNoteBitmaps();

    CxSkinButton m_analyzeButton, m_defragButton, m_cancelButton;
    CProgressCtrl m_progress;
    CColorStatic m_noteHeading, m_notes[4];
    CBrush m_whiteBrush, m_statusBrush;

    CWindowThreadCalls m_calls;
    CControlTextSink m_statusLine{m_calls, *this, IDC_DEFRAG_STATUS};
    CStopToken m_stop;
    std::unique_ptr<IDefragSystemSteps> m_systemSteps;
    std::unique_ptr<CRegDefragRun> m_run;
    bool m_busy = false;
    std::atomic<unsigned> m_recordsHandled{0};
    uint64_t m_sizeBeforeKb = 0, m_sizeAfterKb = 0, m_thirdValue = 0;
    DefragRequest m_request = DefragRequest::Analyse;
    KernelHandle m_worker;
};

} // namespace suite
