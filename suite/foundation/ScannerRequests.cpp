#include "suite/foundation/ScannerRequests.h"
#include "suite/foundation/PipeRecords.h"
#include <algorithm>

namespace suite {

namespace {

struct Answers {
    int32_t request;
    int32_t progress[2];   // answers that keep the request open (0: none)
    int32_t final[2];      // answers that end it
    int32_t progressBelow = 0;  // codes 0 up to this one (not included) keep it open too
};

constexpr Answers kAnswers[] = {
    // The antivirus scan the service runs: status events below 100, threat
    // events 100-199 and status texts 408 until its end, 230.
    {kAntivirusScanRequest, {kSchedulerText, 0}, {kAntivirusScanFinished, 0}, 200},
    {kStartRegistryScan, {kRegistryEntryFound, 0}, {kRegistryScanFinished, 0}},
    {kOptimizeNetwork, {0, 0}, {kOptimizeNetworkResult, 0}},
    {kRollBackNetwork, {0, 0}, {kRollBackNetworkResult, 0}},
    {kAnalyzeHives, {0, 0}, {kAnalyzeResult, kDefragmenterFailed}},
    {kDefragmentHives, {0, 0}, {kDefragmentResult, kDefragmenterFailed}},
    {kIgnoreListEntry, {kIgnoreListEntry, 0}, {kIgnoreListComplete, 0}},
    // The scanner confirms each entry it removed, restored, ignored, took off
    // the ignore list or rewrote in the recover list, with a record of the
    // request's own code.
    {kFixRegistryEntry, {0, 0}, {kFixRegistryEntry, 0}},
    {kRecoverRegistryEntry, {0, 0}, {kRecoverRegistryEntry, 0}},
    {kIgnoreRegistryEntry, {0, 0}, {kIgnoreRegistryEntry, 0}},
    {kUnignoreRegistryEntry, {0, 0}, {kUnignoreRegistryEntry, 0}},
    {kRewriteRecoverEntry, {0, 0}, {kRewriteRecoverEntry, 0}},
};

const Answers* AnswersOf(int32_t request)
{
    for (const Answers& answers : kAnswers)
        if (answers.request == request)
            return &answers;
    return nullptr;
}

bool In(const int32_t (&codes)[2], int32_t code) { return code && (codes[0] == code || codes[1] == code); }

} // namespace

void CScannerRequests::Sent(int32_t requestCode, DWORD serverProcess)
{
    if (!AnswersOf(requestCode))
        return;  // no answer comes on the UI pipe
    std::lock_guard<std::mutex> hold(m_lock);
    m_requests.push_back({requestCode, serverProcess});
}

bool CScannerRequests::Accept(int32_t eventCode, DWORD sender)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto request = m_requests.begin(); request != m_requests.end(); ++request) {
        const Answers* answers = AnswersOf(request->code);
        const bool progress = In(answers->progress, eventCode) ||
                              (eventCode >= 0 && eventCode < answers->progressBelow);
        const bool final = In(answers->final, eventCode);
        if (!progress && !final)
            continue;
        // The answer must come from the process the request went to, where
        // Windows tells both ends; on XP x64 neither is known.
        if (request->serverProcess != sender)
            continue;
        if (final)
            m_requests.erase(request);
        return true;
    }
    return false;
}

void CScannerRequests::Clear()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_requests.clear();
}

size_t CScannerRequests::Outstanding()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_requests.size();
}

} // namespace suite
