/*
 * Sends one request per entry to the scanner, asks for a fresh listing afterwards, and serves the
 * pump until the answers are in. The pump brings records back into OnScannerRecord on the same
 * thread, which files them in m_requests and m_listed, where TakeOff's wait and final count look.
 * The result holds positions in the caller's vector, so the caller needs its own rows in that
 * order.
 */
#include "IgnoreListRun.h"
#include "suite/foundation/RecordText.h"
#include <cstring>

namespace suite::regrecover {

bool CIgnoreListRun::OnScannerRecord(const BYTE* record)
{
    // The awaited listing is offered the record first; only one it does not take is judged by its
    // code.
    if (m_listed.Take(record))
        return true;
    int32_t code = 0;
    std::memcpy(&code, record, sizeof code);
    if (code != kUnignoreRegistryEntry)
        return false;
    // The result is dropped: a record of this code belongs to the run even when it matches no
    // waiting request.
    m_requests.Answer(record);
    return true;
}

IgnoreRunOutcome CIgnoreListRun::TakeOff(const std::vector<IgnoredEntry>& entries)
{
    IgnoreRunOutcome outcome;
    m_requests.Clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (m_stop.IsRequested()) {
            outcome.stopped = true;
            break;
        }
        const IgnoredEntry& entry = entries[i];
        RCPipeRecord request{};
        request.code = kUnignoreRegistryEntry;
        request.firstFlag = entry.firstFlag;
        request.secondFlag = entry.secondFlag;
        if (!WriteRecordText(request.key, entry.key) || !WriteRecordText(request.valueName, entry.value) ||
            !WriteRecordText(request.data, entry.data) ||
            !WriteRecordText(request.categoryOrBackup, entry.engineCategory))
            Note(L"Not taken off the ignore list, a text does not fit its request: " + entry.key);
        else if (m_links.send(request))
            // Without the scanner's answer, the entry missing from the ended
            // listing asked for after the requests says it is off.
            m_requests.Sent(i, request, [this, key = entry.key, value = entry.value, data = entry.data] {
                // An unfinished listing proves nothing, since the entry's record may still be on
                // its way.
                return m_listed.Complete() && !m_listed.Holds(key, value, data);
            });
        else
            Note(L"Request to take an entry off the ignore list not delivered: " + entry.key);
        m_links.pump();
    }
    if (!m_requests.Requests().empty()) {
        // The scanner takes its requests in order: the listing shows them done.
        m_listed.Begin();
        RCPipeRecord listing{};
        listing.code = kIgnoreListEntry;
        if (!m_links.send(listing))
            m_listed.End();
    }
    m_requests.WaitForAnswers(m_links.quietMs, [this] { return m_stop.IsRequested(); }, m_links.pump);
    m_listed.End();
    // A stop during the wait never passes the loop's check, so it is read again here; entries
    // already done are still reported.
    outcome.stopped = outcome.stopped || m_stop.IsRequested();
    for (const CConfirmedRequests::Request& request : m_requests.Requests())
        if (m_requests.Outcome(request) == CConfirmedRequests::State::Done)
            outcome.takenOff.push_back(request.tag);
    // Cleared only after the loop above, which reads the tags. A tag is the entry's position: of
    // entries 0, 1 and 2 with 1 refused, takenOff is 0 and 2.
    m_requests.Clear();
    CString count;
    count.Format(L"%d", static_cast<int>(outcome.takenOff.size()));
    m_progress.ShowRunText(RunLine::Count, count);
    return outcome;
}

} // namespace suite::regrecover
