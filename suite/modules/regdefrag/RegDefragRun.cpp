/*
 * Carries one request at a time to the scanner and waits for its answer. Begin marks the request
 * outstanding and must come before Complete, which sends it and blocks; TakeAnswer hands the
 * answer over through an event while Complete waits. m_lock guards the outstanding code and the
 * stored answer. Ended closes the run, and after a successful compaction the shell stays down
 * until AfterCompaction is called.
 */
#include "suite/modules/regdefrag/RegDefragRun.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/modules/regdefrag/DefragFigures.h"

namespace suite {

namespace {

// How often the wait looks at the stop token.
constexpr DWORD kStopCheckMs = 50;

int32_t CodeOf(DefragRequest request) { return request == DefragRequest::Analyse ? kAnalyzeHives : kDefragmentHives; }
int32_t ResultCodeOf(int32_t request) { return request == kAnalyzeHives ? kAnalyzeResult : kDefragmentResult; }

} // namespace

// The event is manual-reset, so an answer that arrives before the wait begins is still seen.
CRegDefragRun::CRegDefragRun(const CStopToken& stop, IRunProgressSink& progress, IDefragSystemSteps& steps,
                             Sender send, Texts texts)
    : m_stop(stop), m_progress(progress), m_steps(steps), m_send(std::move(send)), m_texts(std::move(texts)),
      m_answered(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
}

int32_t CRegDefragRun::Outstanding() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_outstanding;
}

bool CRegDefragRun::Begin(DefragRequest request)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_outstanding)
            return false;
        m_outstanding = CodeOf(request);
        // Clears the last run's answer and event under the lock that TakeAnswer also takes, so a
        // leftover answer cannot end the new run.
        m_answer.reset();
        ::ResetEvent(m_answered.Get());
    }
    m_request = request;
    ShowStatus(request == DefragRequest::Analyse ? L"IDS_DEFRAG_ANALYSIS_MSG_EN" : L"IDS_DEFRAG_RUNNING_MSG_EN");
    return true;
}

void CRegDefragRun::TakeAnswer(const DefragmenterRecord& answer)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_outstanding || m_answer)
        return;  // nothing is waited for, or the answer is in
    // A failure is taken for whichever request is outstanding; only a success must match the
    // request's result code.
    const bool failed = answer.code == kDefragmenterFailed || !answer.result;
    if (!failed && answer.code != ResultCodeOf(m_outstanding))
        return;  // a success of another request
    m_answer = answer;
    ::SetEvent(m_answered.Get());
}

DefragRunOutcome CRegDefragRun::Complete()
{
    const int32_t request = Outstanding();
    if (!request)
        return DefragRunOutcome{};
    if (m_stop.IsRequested())
        return Ended(DefragRunOutcome::End::Stopped);
    DefragmenterRecord record{};
    record.code = request;
    record.sizeBeforeKb = 1;
    bool sent = false;
    try {
        sent = m_send(record);
    } catch (...) {
        AddLogEntry(L"Exception caught in CDefragmentDlg::StartDefragThread");
    }
    if (!sent) {
        AddLogEntry(L"The defragmenter's request could not be sent to the scanner");
        return Ended(DefragRunOutcome::End::Failed);
    }
    // The shell ends only once the request has gone out, so a failed send leaves it running. The
    // flag lets Ended or AfterCompaction start it again.
    if (request == kDefragmentHives) {
        m_steps.EndShell();
        m_shellEnded = true;
    }
    DefragRunOutcome::End end = DefragRunOutcome::End::Failed;
    const std::optional<DefragmenterRecord> answer = WaitForAnswer(end);
    if (!answer)
        return Ended(end);
    if (answer->code == kDefragmenterFailed || !answer->result)
        return Ended(DefragRunOutcome::End::Failed);
    DefragRunOutcome outcome = Ended(DefragRunOutcome::End::Done);
    outcome.sizeBeforeKb = answer->sizeBeforeKb;
    outcome.sizeAfterKb = answer->sizeAfterKb;
    outcome.thirdValue = answer->percent;
    if (FiguresOf(outcome.sizeBeforeKb, outcome.sizeAfterKb).notRequired)
        ShowStatus(L"IDS_DEFRAG_NOT_REQUIRED_EN");
    return outcome;
}

std::optional<DefragmenterRecord> CRegDefragRun::WaitForAnswer(DefragRunOutcome::End& end)
{
    const DWORD started = ::GetTickCount();
    for (;;) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32 ms. The wait below is cut to what is left, so with 30 ms remaining it lasts 30
        // and not 50.
        const DWORD waited = ::GetTickCount() - started;
        const DWORD left = waited >= m_answerTimeoutMs ? 0 : m_answerTimeoutMs - waited;
        const bool answered =
            ::WaitForSingleObject(m_answered.Get(), left < kStopCheckMs ? left : kStopCheckMs) == WAIT_OBJECT_0;
        std::lock_guard<std::mutex> hold(m_lock);
        // Tested before the stop and the timeout, so an answer already signalled wins over both.
        // When left is 0 the event still gets one last look.
        if (answered && m_answer)
            return m_answer;
        if (m_stop.IsRequested()) {
            end = DefragRunOutcome::End::Stopped;
            break;
        }
        if (left == 0) {
            AddLogEntry(L"The scanner did not answer the defragmenter's request in time");
            end = DefragRunOutcome::End::Failed;
            break;
        }
    }
    // Given up: a later answer counts for nothing, and the scanner is told.
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_outstanding = 0;
    }
    // Sent after the lock is released, so a slow send does not hold up TakeAnswer or Outstanding.
    SendCancel();
    return std::nullopt;
}

DefragRunOutcome CRegDefragRun::Ended(DefragRunOutcome::End end)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_outstanding = 0;
    }
    if (end != DefragRunOutcome::End::Done)
        StartShellIfEnded();
    if (end == DefragRunOutcome::End::Failed)
        ShowStatus(FailureKey());
    DefragRunOutcome outcome;
    outcome.end = end;
    return outcome;
}

// An accepted restart needs no shell; if the user declines or the restart fails, the shell is
// brought back.
void CRegDefragRun::AfterCompaction(bool restart)
{
    if (restart && m_steps.RestartWindows())
        return;
    StartShellIfEnded();
}

bool CRegDefragRun::SendCancel() const
{
    DefragmenterRecord cancel{};
    cancel.code = kStopDefragmenter;
    try {
        return m_send(cancel);
    } catch (...) {
        // Reported as not sent, so an exception cannot break off WaitForAnswer before Ended has
        // started the shell again.
        return false;
    }
}

void CRegDefragRun::StartShellIfEnded()
{
    if (!m_shellEnded)
        return;
    // Cleared first, so a later call does not start the shell a second time.
    m_shellEnded = false;
    m_steps.StartShell();
}

const wchar_t* CRegDefragRun::FailureKey() const
{
    return m_request == DefragRequest::Analyse ? L"IDS_ANALYSIS_FAILED_EN" : L"IDS_DEFRAG_FAILED_EN";
}

void CRegDefragRun::ShowStatus(const wchar_t* key)
{
    m_progress.ShowRunText(RunLine::Status, (L" " + m_texts(key)).c_str());
}

} // namespace suite
