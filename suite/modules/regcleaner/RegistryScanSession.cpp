/*
 * Starts a registry scan from a worker thread and turns the scanner's records into a found count,
 * a current category, log lines and a status text. BeginScan resets the state and starts SendScan,
 * which checks for a stop and sends under m_order; RequestStop takes the same lock, so it sees
 * either no request or one fully handed over. TakeRecord passes progress codes to OnProgress, and
 * both refresh the line through ShowStatus.
 */
#include "suite/modules/regcleaner/RegistryScanSession.h"
#include "classlib/Thread.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/modules/regcleaner/RegistryCategories.h"
#include <cstring>
#include <cwchar>

namespace suite::regcleaner {

bool CRegistryScanSession::BeginScan(const uint8_t mask[3], StartListener started)
{
    Join();
    // Cleared only after Join; otherwise a start still under way could lose its stop and send
    // after all.
    m_stop.Clear();
    {
        std::lock_guard<std::mutex> hold(m_order);
        m_scanSent = false;
    }
    m_found = 0;
    m_currentCategory = -1;
    m_request = RCPipeRecord{};
    m_request.code = kStartRegistryScan;
    // The mask must point to at least 3 bytes.
    std::memcpy(m_request.categoryMask, mask, 3);
    m_started = std::move(started);
    m_thread.Reset(AfxBeginOwnedThread(&CRegistryScanSession::SendScan, this));
    return static_cast<bool>(m_thread);
}

UINT CRegistryScanSession::SendScan(LPVOID parameter)
{
    auto* session = static_cast<CRegistryScanSession*>(parameter);
    Start outcome;
    {
        std::lock_guard<std::mutex> hold(session->m_order);
        if (session->m_stop.IsRequested()) {
            outcome = Start::StoppedFirst;
        } else {
            session->m_scanSent = session->m_send(session->m_request);
            outcome = session->m_scanSent ? Start::Sent : Start::NotDelivered;
        }
    }
    // Called with m_order released, so the listener may call RequestStop. It must not call Join or
    // BeginScan, which would wait for this very thread.
    if (session->m_started)
        session->m_started(outcome);
    return 0;
}

CRegistryScanSession::Stop CRegistryScanSession::RequestStop()
{
    std::lock_guard<std::mutex> hold(m_order);
    m_stop.Request();
    if (!m_scanSent)
        return Stop::NothingSent;
    RCPipeRecord stop{};
    stop.code = kStopRegistryScan;
    return m_send(stop) ? Stop::Sent : Stop::NotDelivered;
}

CRegistryScanSession::Record CRegistryScanSession::TakeRecord(const RCPipeRecord& record, const EntryTexts& texts)
{
    if (record.code == kRegistryScanFinished)
        return Record::Finished;
    if (record.code != kRegistryEntryFound)
        return Record::NotTheScans;
    // With category -1 the record carries no entry, and its entryKind holds the progress code.
    if (record.categoryId == -1) {
        OnProgress(record.entryKind);
        return Record::Progress;
    }
    if (record.categoryId == 18 || record.categoryId == 19)
        return Record::Skipped;
    ++m_found;
    const std::wstring found = texts.key + L"\\" + texts.value + L"\\" + texts.data;
    AddLogEntry(L"Invalid Entry Found: %s", found.c_str(), nullptr, 2, 1);
    ShowStatus();
    return Record::Found;
}

// Codes 0 to 19 start a category and 20 to 39 end the one 20 lower: 5 starts category 5 and 25
// ends it. Other codes only reset the current category.
void CRegistryScanSession::OnProgress(int code)
{
    m_currentCategory = -1;
    if (code >= 0 && code <= 19) {
        AddLogEntry(CategoryOf(code)->startText, nullptr, nullptr, 2, 1);
        m_currentCategory = code;
    } else if (code >= 20 && code <= 37) {
        AddLogEntry(CategoryOf(code - 20)->endText, nullptr, nullptr, 2, 1);
    } else if (code == 38 || code == 39) {
        AddLogEntry(CategoryOf(code - 20)->endText, nullptr, nullptr, 2, 1);
        m_currentCategory = code;
    }
    ShowStatus();
}

void CRegistryScanSession::ShowStatus()
{
    if (!m_progress)
        return;
    wchar_t count[96];
    std::swprintf(count, std::size(count), L"Total invalid entries: %d", m_found);
    std::wstring text = count;
    if (m_currentCategory >= 0 && m_currentCategory < kListedCategoryCount)
        text += std::wstring(L", Current Scan: ") + CategoryOf(m_currentCategory)->statusText;
    else if (m_currentCategory == 38 || m_currentCategory == 39)
        text = CategoryOf(m_currentCategory - 20)->endText;
    m_progress->ShowRunText(RunLine::Status, text.c_str());
}

void CRegistryScanSession::Join()
{
    if (!m_thread)
        return;
    ::WaitForSingleObject(m_thread.Get(), INFINITE);
    // Closing the handle lets a further Join return at once.
    m_thread.Close();
}

} // namespace suite::regcleaner
