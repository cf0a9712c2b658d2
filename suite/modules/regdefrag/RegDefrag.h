// CRegDefrag: the registry cleaner's defragmenter page. Analyse asks the
// scanner how large the hives would be after a compaction; Defragment, once
// the user agreed to close the programs, asks it to compact them. The page
// shows the sizes before and after and the space freed.
//
// One request is outstanding at a time, and only its answer counts: a
// successful answer of its own code, or a failure (1006, or any answer with
// the success byte clear). An answer that comes after the page gave up
// waiting (kAnswerTimer) counts for nothing. The shell is ended once the
// scanner has taken the compaction request, and started again when the
// compaction fails, no answer comes, or the user keeps Windows running;
// Windows restarts only when the user says yes to the confirmed compaction.
#pragma once
#include "classlib/CommonControls.h"
#include "suite/controls/ColorStatic.h"
#include "suite/controls/xSkinButton.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/frame/ModulePage.h"
#include "suite/modules/regdefrag/DefragSystemSteps.h"
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace suite {

class CRegDefrag : public CModulePage {
public:
    CRegDefrag();
    ~CRegDefrag() override;

    BOOL CreatePage(CWnd* view) override;
    void RefreshStrings() override;
    void OnScannerRecord(const BYTE* record) override;

    // The steps that end and start the shell and restart Windows (the
    // system's own unless replaced).
    void SetSystemSteps(std::unique_ptr<IDefragSystemSteps> steps) { m_systemSteps = std::move(steps); }
    // How long the page waits for an answer before it gives up.
    void SetAnswerTimeout(UINT milliseconds) { m_answerTimeoutMs = milliseconds; }
    static constexpr UINT kDefaultAnswerTimeoutMs = 15 * 60 * 1000;

    // The request whose answer the page waits for (0: none).
    int32_t Outstanding() const { return m_outstanding; }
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
    // From the worker: wParam the request, lParam whether the scanner took it.
    LRESULT OnRequestSent(WPARAM request, LPARAM sent);
    DECLARE_MESSAGE_MAP()

private:
    enum class Mode { Defragment = 0, Analyse = 1 };

    // Sends the request on a worker after a short pause; the worker posts
    // whether it went.
    void StartRequest(int32_t request);
    static void StartDefragThread(CRegDefrag* page, int32_t request, HWND window);
    void BeginWaiting();
    void EndWaiting();
    // An answer to the outstanding request, once the scanner is known to have taken it.
    void TakeAnswer(const DefragmenterRecord& answer);
    void DisplayResults(const DefragmenterRecord& answer);
    // A failed or unanswered request: the failure text of the mode, the
    // shell started again when the page ended it.
    void Failed();
    void AskToRestart();
    void StartShellIfEnded();
    void SetStatus(const wchar_t* key);
    void ClearValues();
    void LoadNoteBitmaps();

    CxSkinButton m_analyzeButton, m_defragButton, m_cancelButton;
    CProgressCtrl m_progress;
    CColorStatic m_noteHeading, m_notes[4];
    CBrush m_whiteBrush, m_statusBrush;

    std::unique_ptr<IDefragSystemSteps> m_systemSteps;
    UINT m_answerTimeoutMs = kDefaultAnswerTimeoutMs;
    Mode m_mode = Mode::Analyse;
    bool m_busy = false;
    std::atomic<int32_t> m_outstanding{0};
    std::atomic<unsigned> m_recordsHandled{0};
    // The worker reported that the scanner took the outstanding request; an
    // answer that came before that report waits in m_heldAnswer.
    bool m_requestTaken = false;
    std::optional<DefragmenterRecord> m_heldAnswer;
    bool m_shellEnded = false;
    uint64_t m_sizeBeforeKb = 0, m_sizeAfterKb = 0, m_thirdValue = 0;
    std::thread m_worker;
};

} // namespace suite
