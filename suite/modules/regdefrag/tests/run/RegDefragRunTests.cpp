// The defragmenter's run without a window: a scanner of the test's own takes
// its requests (and answers them, late, or not at all), the steps that end and
// start the shell and restart Windows are recorded, and its status texts are
// the language keys themselves. The run completes on a thread of its own, as
// on the page.
#include "suite/modules/regdefrag/RegDefragRun.h"
#include <gtest/gtest.h>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using suite::CRegDefragRun;
using suite::DefragmenterRecord;
using suite::DefragRequest;
using suite::DefragRunOutcome;
using End = DefragRunOutcome::End;

namespace {

DefragmenterRecord Answer(int32_t code, uint64_t before, uint64_t after, uint8_t result)
{
    DefragmenterRecord answer{};
    answer.code = code;
    answer.sizeBeforeKb = before;
    answer.sizeAfterKb = after;
    answer.percent = 11;
    answer.result = result;
    return answer;
}

// Everything the run did, in order, as one text: what it sent ("sent 1001;"),
// the system steps ("end shell;"), its status lines ("status IDS_...;").
class Journal {
public:
    void Add(const std::string& entry)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_text += entry + ";";
        m_changed.notify_all();
    }
    void Clear()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_text.clear();
    }
    std::string Text()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_text;
    }
    // Waits until the journal holds entry (ten times what a run takes).
    bool WaitFor(const std::string& entry)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_changed.wait_for(hold, std::chrono::seconds(20),
                                  [&] { return m_text.find(entry + ";") != std::string::npos; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::string m_text;
};

class JournalSteps : public suite::IDefragSystemSteps {
public:
    explicit JournalSteps(Journal& journal) : m_journal(journal) {}
    void EndShell() override { m_journal.Add("end shell"); }
    void StartShell() override { m_journal.Add("start shell"); }
    bool RestartWindows() override
    {
        m_journal.Add("restart");
        return m_restartAccepted;
    }
    bool m_restartAccepted = true;

private:
    Journal& m_journal;
};

class JournalSink : public IRunProgressSink {
public:
    explicit JournalSink(Journal& journal) : m_journal(journal) {}
    void ShowRunText(RunLine line, const CString& text) override
    {
        const std::wstring shown = text.GetString();
        m_journal.Add((line == RunLine::Status ? "status" : "count") + std::string(shown.begin(), shown.end()));
    }

private:
    Journal& m_journal;
};

class DefragRun : public ::testing::Test {
protected:
    // What the test's scanner does with each record the run hands it, after
    // it wrote it to the journal; true: delivered.
    std::function<bool(const DefragmenterRecord&)> m_scanner = [](const DefragmenterRecord&) { return true; };

    Journal m_journal;
    JournalSteps m_steps{m_journal};
    JournalSink m_sink{m_journal};
    CStopToken m_stop;
    std::vector<DefragmenterRecord> m_sent;
    std::mutex m_sentLock;
    CRegDefragRun m_run{m_stop, m_sink, m_steps,
                        [this](const DefragmenterRecord& record) {
                            {
                                std::lock_guard<std::mutex> hold(m_sentLock);
                                m_sent.push_back(record);
                            }
                            m_journal.Add("sent " + std::to_string(record.code));
                            return m_scanner(record);
                        },
                        [](const wchar_t* key) { return std::wstring(key); }};

    // Begins the request and completes it on a thread of its own.
    std::future<DefragRunOutcome> Start(DefragRequest request)
    {
        EXPECT_TRUE(m_run.Begin(request));
        return std::async(std::launch::async, [this] { return m_run.Complete(); });
    }
    DefragRunOutcome Run(DefragRequest request) { return Start(request).get(); }
};

// The analysis: its status, its request (the code and 1 in the first size),
// the sizes of its answer; nothing of the system is touched. Sizes that free
// nothing add the text that no defragmentation is needed.
TEST_F(DefragRun, AnalysisSendsItsRequestAndReturnsTheSizesOfItsAnswer)
{
    struct Case {
        uint64_t before, after;
        const char* journal;
    } cases[] = {
        {960, 840, "status IDS_DEFRAG_ANALYSIS_MSG_EN;sent 1000;"},
        {840, 840, "status IDS_DEFRAG_ANALYSIS_MSG_EN;sent 1000;status IDS_DEFRAG_NOT_REQUIRED_EN;"},
        {840, 960, "status IDS_DEFRAG_ANALYSIS_MSG_EN;sent 1000;status IDS_DEFRAG_NOT_REQUIRED_EN;"},
    };
    for (const Case& c : cases) {
        m_journal.Clear();
        m_sent.clear();
        // The answer comes from the scanner's thread while the run waits.
        std::thread answering;
        m_scanner = [&](const DefragmenterRecord& record) {
            answering = std::thread([this, c, code = record.code] {
                if (code == suite::kAnalyzeHives)
                    m_run.TakeAnswer(Answer(suite::kAnalyzeResult, c.before, c.after, 1));
            });
            return true;
        };
        const DefragRunOutcome outcome = Run(DefragRequest::Analyse);
        answering.join();
        EXPECT_EQ(End::Done, outcome.end) << c.before << " " << c.after;
        EXPECT_EQ(c.before, outcome.sizeBeforeKb);
        EXPECT_EQ(c.after, outcome.sizeAfterKb);
        EXPECT_EQ(11u, outcome.thirdValue);
        EXPECT_EQ(c.journal, m_journal.Text());
        ASSERT_EQ(1u, m_sent.size());
        EXPECT_EQ(1u, m_sent[0].sizeBeforeKb);
        EXPECT_EQ(0u, m_sent[0].sizeAfterKb + m_sent[0].percent + m_sent[0].result);
        EXPECT_EQ(0, m_run.Outstanding());
    }
}

// A compaction ends the shell once the scanner took the request; after its
// success the user's word decides: a restart, or the shell back (also when
// Windows refuses to restart).
TEST_F(DefragRun, CompactionEndsTheShellAndRestartsOnlyOnTheUsersWord)
{
    // The answer is in before the send returns: it still counts.
    m_scanner = [&](const DefragmenterRecord& record) {
        if (record.code == suite::kDefragmentHives)
            m_run.TakeAnswer(Answer(suite::kDefragmentResult, 900, 800, 1));
        return true;
    };
    struct Case {
        bool restart, accepted;
        const char* after;
    } cases[] = {{true, true, "restart;"}, {false, true, "start shell;"}, {true, false, "restart;start shell;"}};
    for (const Case& c : cases) {
        m_journal.Clear();
        m_steps.m_restartAccepted = c.accepted;
        const DefragRunOutcome outcome = Run(DefragRequest::Defragment);
        EXPECT_EQ(End::Done, outcome.end);
        EXPECT_EQ(900u, outcome.sizeBeforeKb);
        EXPECT_TRUE(m_run.ShellEnded());
        m_run.AfterCompaction(c.restart);
        EXPECT_EQ(std::string("status IDS_DEFRAG_RUNNING_MSG_EN;sent 1001;end shell;") + c.after, m_journal.Text());
    }
}

// Failures: the failure answer, a failed answer of the other request's code
// (the text follows the request), an undelivered request, and no answer in
// time (the scanner is told to cancel, and the late answer counts for nothing).
TEST_F(DefragRun, FailuresAreReportedAsFailuresAndGiveTheShellBack)
{
    struct Case {
        DefragRequest request;
        std::function<bool(const DefragmenterRecord&)> scanner;
        const char* journal;
    } cases[] = {
        {DefragRequest::Analyse,
         [&](const DefragmenterRecord&) {
             m_run.TakeAnswer(Answer(suite::kDefragmenterFailed, 0, 0, 1));
             return true;
         },
         "status IDS_DEFRAG_ANALYSIS_MSG_EN;sent 1000;status IDS_ANALYSIS_FAILED_EN;"},
        {DefragRequest::Defragment,
         [&](const DefragmenterRecord&) {
             m_run.TakeAnswer(Answer(suite::kAnalyzeResult, 900, 800, 0));
             return true;
         },
         "status IDS_DEFRAG_RUNNING_MSG_EN;sent 1001;end shell;start shell;status IDS_DEFRAG_FAILED_EN;"},
        {DefragRequest::Defragment, [](const DefragmenterRecord&) { return false; },
         "status IDS_DEFRAG_RUNNING_MSG_EN;sent 1001;status IDS_DEFRAG_FAILED_EN;"},
        // Another request's success is not the answer: the wait ends in the time-out.
        {DefragRequest::Defragment,
         [&](const DefragmenterRecord& record) {
             if (record.code == suite::kDefragmentHives)
                 m_run.TakeAnswer(Answer(suite::kAnalyzeResult, 900, 800, 1));
             return true;
         },
         "status IDS_DEFRAG_RUNNING_MSG_EN;sent 1001;end shell;sent 1002;start shell;status IDS_DEFRAG_FAILED_EN;"},
    };
    m_run.SetAnswerTimeout(300);
    for (const Case& c : cases) {
        m_journal.Clear();
        m_scanner = c.scanner;
        EXPECT_EQ(End::Failed, Run(c.request).end) << c.journal;
        EXPECT_EQ(c.journal, m_journal.Text());
        EXPECT_FALSE(m_run.ShellEnded());
        EXPECT_EQ(0, m_run.Outstanding());
    }
    // The answer after the time-out finds nothing waiting.
    m_run.TakeAnswer(Answer(suite::kDefragmentResult, 900, 800, 1));
    EXPECT_EQ(0, m_run.Outstanding());
    EXPECT_TRUE(m_run.Begin(DefragRequest::Analyse)) << "the next run begins";
    EXPECT_EQ(End::Failed, m_run.NotStarted().end);
}

// A stop while the run waits for the answer ends the wait: the scanner is
// told to cancel, the shell comes back, and an answer after it counts for
// nothing. A stop asked before the request went keeps it from going.
TEST_F(DefragRun, AStopEndsTheWaitAndAStopBeforeTheSendSendsNothing)
{
    std::future<DefragRunOutcome> run = Start(DefragRequest::Defragment);
    ASSERT_TRUE(m_journal.WaitFor("end shell"));
    EXPECT_FALSE(m_run.Begin(DefragRequest::Analyse)) << "one run at a time";
    m_stop.Request();
    EXPECT_EQ(End::Stopped, run.get().end);
    EXPECT_EQ("status IDS_DEFRAG_RUNNING_MSG_EN;sent 1001;end shell;sent 1002;start shell;", m_journal.Text());
    m_run.TakeAnswer(Answer(suite::kDefragmentResult, 900, 800, 1));
    EXPECT_EQ(0, m_run.Outstanding());

    m_journal.Clear();
    m_stop.Clear();
    ASSERT_TRUE(m_run.Begin(DefragRequest::Defragment));
    m_stop.Request();
    EXPECT_EQ(End::Stopped, m_run.Complete().end);
    EXPECT_EQ("status IDS_DEFRAG_RUNNING_MSG_EN;", m_journal.Text());
    EXPECT_EQ(0, m_run.Outstanding());
}

} // namespace
