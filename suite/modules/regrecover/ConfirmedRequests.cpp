/*
 * Keeps the requests sent to the scanner, each with its tree row and tag, and settles them as
 * answers come in. A request starts as waiting, and an answer that repeats its code, value type
 * and four texts makes it done or refused. The wait pumps window messages, so answers can be
 * handled on the waiting thread meanwhile.
 */
#include "ConfirmedRequests.h"
#include "suite/foundation/RecordText.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/frame/ArdentisApp.h"
#include <cstring>

namespace suite::regrecover {

namespace {

struct Texts {
    CString key, value, data, nameOrBackup;
};

bool ReadTexts(const RCPipeRecord& record, Texts& texts)
{
    return ReadRecordText(record.key, texts.key) && ReadRecordText(record.valueName, texts.value) &&
           ReadRecordText(record.data, texts.data) && ReadRecordText(record.categoryOrBackup, texts.nameOrBackup);
}

} // namespace

void CConfirmedRequests::Sent(HTREEITEM row, size_t tag, const RCPipeRecord& record)
{
    m_requests.push_back({row, tag, record, State::Waiting});
}

bool CConfirmedRequests::Answer(const BYTE* bytes)
{
    RCPipeRecord answer;
    std::memcpy(&answer, bytes, sizeof answer);
    Texts answered;
    // One unreadable text refuses the whole record, before any request is compared.
    if (!ReadTexts(answer, answered)) {
        AddLogEntry(L"Refused a scanner record whose text has no end");
        return false;
    }
    for (Request& request : m_requests) {
        Texts asked;
        // Settled requests are passed over, so two equal requests need two answers and are settled
        // in the order sent.
        if (request.state != State::Waiting || request.record.code != answer.code ||
            request.record.valueType != answer.valueType || !ReadTexts(request.record, asked) ||
            asked.key != answered.key || asked.value != answered.value || asked.data != answered.data ||
            asked.nameOrBackup != answered.nameOrBackup)
            continue;
        request.state = answer.entryCount == 1 ? State::Done : State::Refused;
        return true;
    }
    return false;
}

bool CConfirmedRequests::AnyWaiting() const
{
    return Count(State::Waiting) > 0;
}

size_t CConfirmedRequests::Count(State state) const
{
    size_t count = 0;
    for (const Request& request : m_requests)
        count += request.state == state;
    return count;
}

void CConfirmedRequests::WaitForAnswers(DWORD timeoutMs, const std::function<bool()>& stop)
{
    const DWORD start = ::GetTickCount();
    // The wait wakes at least every 50 ms to check stop and the time. The unsigned difference
    // survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    while (AnyWaiting() && !stop() && ::GetTickCount() - start < timeoutMs) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        PumpWaitingMessages();
    }
    if (AnyWaiting())
        AddLogEntry(L"The scanner did not answer every request in time; their entries stay");
}

} // namespace suite::regrecover
