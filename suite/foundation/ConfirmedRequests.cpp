/*
 * Tracks requests from Sent until each is answered, seen to have worked, or given up on.
 * WaitForAnswers drives this: its pump lets messages in, through which Answer marks requests, and
 * between pumps LookAtEffects runs the checks. Outcome then weighs both signs, and one answer to
 * any request makes answers the sole measure for all of them.
 */
#include "suite/foundation/ConfirmedRequests.h"
#include "foundation/registry/Registry.h"
#include "suite/foundation/RecordText.h"
#include "suite/foundation/SuiteLog.h"
#include <cstring>

namespace suite {

namespace {

struct Texts {
    CString key, value, data, nameOrBackup;
};

bool ReadTexts(const RCPipeRecord& record, Texts& texts)
{
    return ReadRecordText(record.key, texts.key) && ReadRecordText(record.valueName, texts.value) &&
           ReadRecordText(record.data, texts.data) && ReadRecordText(record.categoryOrBackup, texts.nameOrBackup);
}

// How often the effects are looked at while the answers are awaited.
constexpr DWORD kLookEveryMs = 100;

} // namespace

bool CConfirmedRequests::AnyAnswered() const
{
    for (const Request& request : m_requests)
        if (request.answer != State::Waiting)
            return true;
    return false;
}

CConfirmedRequests::State CConfirmedRequests::Outcome(const Request& request) const
{
    // Once any request has an answer, one without stays Waiting even if its effect was seen. With
    // one request confirmed and another merely seen, Count(Done) is 1 and Count(Waiting) is 1;
    // before that confirmation the seen one counted as Done.
    if (request.answer != State::Waiting || AnyAnswered())
        return request.answer;
    return request.seen ? State::Done : State::Waiting;
}

void CConfirmedRequests::Sent(size_t tag, const RCPipeRecord& record, EffectCheck effect)
{
    m_requests.push_back({tag, record, std::move(effect)});
}

bool CConfirmedRequests::Answer(const BYTE* bytes)
{
    RCPipeRecord answer;
    std::memcpy(&answer, bytes, sizeof answer);
    Texts answered;
    if (!ReadTexts(answer, answered)) {
        AddLogEntry(L"Refused a scanner record whose text has no end");
        return false;
    }
    for (Request& request : m_requests) {
        Texts asked;
        // Requests already answered are skipped, so two identical requests take two answers, in
        // the order they were sent.
        if (request.answer != State::Waiting || request.record.code != answer.code ||
            request.record.valueType != answer.valueType || !ReadTexts(request.record, asked) ||
            asked.key != answered.key || asked.value != answered.value || asked.data != answered.data ||
            asked.nameOrBackup != answered.nameOrBackup)
            continue;
        // Exactly 1 confirms; any other count, not just 0, refuses.
        request.answer = answer.entryCount == 1 ? State::Done : State::Refused;
        return true;
    }
    return false;
}

bool CConfirmedRequests::AnyWaiting() const
{
    // Without requests both "all" flags stay true, so nothing is waited for.
    bool anyAnswered = false, allSeen = true, allAnswered = true;
    for (const Request& request : m_requests) {
        anyAnswered = anyAnswered || request.answer != State::Waiting;
        allAnswered = allAnswered && request.answer != State::Waiting;
        allSeen = allSeen && (request.answer != State::Waiting || request.seen);
    }
    // A scanner that answers is heard out; one that has not answered yet is
    // done with once every effect shows.
    return !(allAnswered || (!anyAnswered && allSeen));
}

size_t CConfirmedRequests::Count(State state) const
{
    size_t count = 0;
    for (const Request& request : m_requests)
        count += Outcome(request) == state;
    return count;
}

bool CConfirmedRequests::LookAtEffects()
{
    bool seenNow = false;
    // The check runs last, after the null test that keeps an empty function from being called, and
    // no more once the effect was seen: seen is never taken back.
    for (Request& request : m_requests)
        if (!request.seen && request.answer == State::Waiting && request.effect && request.effect()) {
            request.seen = true;
            seenNow = true;
        }
    return seenNow;
}

void CConfirmedRequests::WaitForAnswers(DWORD quietMs, const std::function<bool()>& stop,
                                        const std::function<void()>& pump)
{
    auto answeredCount = [&] {
        size_t count = 0;
        for (const Request& request : m_requests)
            count += request.answer != State::Waiting;
        return count;
    };
    DWORD lastNews = ::GetTickCount(), lastLook = 0;
    size_t answered = answeredCount();
    LookAtEffects();
    // quietMs limits the silence, not the whole wait: with 3000, news after 2900 ms allows another
    // 3000 from then. The unsigned difference also holds when the tick count wraps: from
    // 0xFFFFFFF0 to 0x10 is 32 ms.
    while (AnyWaiting() && !stop() && ::GetTickCount() - lastNews < quietMs) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        pump();
        const size_t nowAnswered = answeredCount();
        if (::GetTickCount() - lastLook >= kLookEveryMs) {
            lastLook = ::GetTickCount();
            if (LookAtEffects())
                lastNews = lastLook;
        }
        if (nowAnswered != answered) {
            answered = nowAnswered;
            lastNews = ::GetTickCount();
        }
    }
    // An effect may have shown since the last timed look, or while stop ended the loop, so one
    // more look precedes the verdict.
    LookAtEffects();
    for (const Request& request : m_requests)
        if (Outcome(request) == State::Waiting) {
            Texts texts;
            ReadTexts(request.record, texts);
            const CString entry = texts.key + L"\\" + texts.value;
            AddLogEntry(L"Neither an answer nor its effect came in time; the entry stays: %s", entry.GetString());
        }
}

bool NamesRegistryRoot(const CString& key)
{
    CString path = key;
    HKEY root = nullptr;
    return CRegistry().FormulatePath(path, root) != FALSE;
}

bool IsRegistryEntryThere(const CString& key, const CString& value)
{
    CString path = key;
    HKEY root = nullptr;
    CRegistry registry;
    // Set before the lookups, since a 32-bit process would otherwise be redirected to the 32-bit
    // branch of keys such as HKLM\Software and miss the entry.
    registry.Set64BitView(TRUE);
    if (!registry.FormulatePath(path, root))
        return false;
    // An entry of a whole key names no value: empty, or the mark "-".
    return value.IsEmpty() || value == L"-" ? registry.KeyExists(path, root) != FALSE
                           : registry.ValueExists(path, value, root) != FALSE;
}

} // namespace suite
