// CRegDefragRun: the registry defragmenter's run, without a window. An
// analysis asks the scanner how large the hives would be after a compaction;
// a compaction asks it to compact them, ends the Windows shell once the
// scanner has taken the request and starts it again when the compaction
// fails, is stopped, gets no answer, or the user keeps Windows running.
//
// Begin (on the caller's thread) names the request and reports what the run
// does; Complete (on the run's thread) sends it and waits for its answer,
// which comes through TakeAnswer from any thread. Only the outstanding
// request's answer counts: a successful answer of its own code, or a failure
// (1006, or any answer with the success byte clear). An answer that comes
// after the run gave up waiting, or after a stop, counts for nothing; a run
// that gave up or was stopped asks the scanner to cancel. A stop asked before
// the request went keeps it from going at all. The run's texts go to its
// sink's status line.
#pragma once
#include "foundation/handles/KernelHandle.h"
#include "foundation/state/RunProgressSink.h"
#include "foundation/state/StopToken.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/modules/regdefrag/DefragSystemSteps.h"
#include <windows.h>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace suite {

enum class DefragRequest { Analyse, Defragment };

struct DefragRunOutcome {
    enum class End { Done, Failed, Stopped };
    End end = End::Failed;
    // The sizes of the successful answer, in KB.
    uint64_t sizeBeforeKb = 0, sizeAfterKb = 0, thirdValue = 0;
};

class CRegDefragRun {
public:
    // Hands one record to the scanner; true when it was delivered.
    using Sender = std::function<bool(const DefragmenterRecord&)>;
    // The text of a key of the suite's language file.
    using Texts = std::function<std::wstring(const wchar_t* key)>;

    static constexpr DWORD kDefaultAnswerTimeoutMs = 15 * 60 * 1000;

    // None of the arguments is owned; all outlive the run.
    CRegDefragRun(const CStopToken& stop, IRunProgressSink& progress, IDefragSystemSteps& steps, Sender send,
                  Texts texts);
    CRegDefragRun(const CRegDefragRun&) = delete;
    CRegDefragRun& operator=(const CRegDefragRun&) = delete;

    // How long the run waits for the answer once the scanner took the request.
    void SetAnswerTimeout(DWORD milliseconds) { m_answerTimeoutMs = milliseconds; }
    DWORD AnswerTimeout() const { return m_answerTimeoutMs; }

    // Names the request the next Complete sends and reports it; false while a
    // run is under way (nothing changes then).
    bool Begin(DefragRequest request);
    // Sends the request, waits for its answer and ends the run.
    DefragRunOutcome Complete();
    // Ends a run that was begun and cannot be completed (no thread for it):
    // nothing is sent, and it failed.
    DefragRunOutcome NotStarted() { return Ended(DefragRunOutcome::End::Failed); }
    // From any thread: a record of the scanner in the defragmenter's codes.
    void TakeAnswer(const DefragmenterRecord& answer);

    // After a successful compaction, on the user's word: Windows restarts,
    // or (no restart, or Windows refused) the shell is started again.
    void AfterCompaction(bool restart);

    // Asks the scanner to cancel what it does for the defragmenter.
    bool SendCancel() const;

    // The request whose answer the run waits for (0: none).
    int32_t Outstanding() const;
    bool ShellEnded() const { return m_shellEnded; }

private:
    // Waits for the answer, the time-out or a stop; the answer when it came.
    std::optional<DefragmenterRecord> WaitForAnswer(DefragRunOutcome::End& end);
    DefragRunOutcome Ended(DefragRunOutcome::End end);
    void StartShellIfEnded();
    void ShowStatus(const wchar_t* key);
    const wchar_t* FailureKey() const;

    const CStopToken& m_stop;
    IRunProgressSink& m_progress;
    IDefragSystemSteps& m_steps;
    Sender m_send;
    Texts m_texts;
    DWORD m_answerTimeoutMs = kDefaultAnswerTimeoutMs;
    DefragRequest m_request = DefragRequest::Analyse;

    mutable std::mutex m_lock;  // the outstanding code and the answer
    int32_t m_outstanding = 0;
    std::optional<DefragmenterRecord> m_answer;
    KernelHandle m_answered;  // set when m_answer is filled
    std::atomic<bool> m_shellEnded{false};
};

} // namespace suite
