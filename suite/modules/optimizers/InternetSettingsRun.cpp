/*
 * Carries one request for network settings to the scanner and turns its answer into an end state
 * and a text. Begin sends the checked settings and returns at once; the run stays open until
 * OnRecord gets the matching result code. A failed send and an answer both finish through End,
 * which tells the owner first and shows the text second. After a change, ReadStates takes the new
 * states from the ini file, not from the answer.
 */
#include "suite/modules/optimizers/InternetSettingsRun.h"
#include "foundation/files/InternetOptimizerFile.h"
#include "suite/foundation/PipeRecords.h"
#include <cstring>

namespace suite {

CInternetSettingsRun::CInternetSettingsRun(Sender send, Texts texts, std::wstring stateFile, const CStopToken& stop,
                                           IRunProgressSink& progress, Events events)
    : m_send(std::move(send)), m_texts(std::move(texts)), m_stateFile(std::move(stateFile)), m_stop(stop),
      m_progress(progress), m_events(std::move(events))
{
}

CInternetSettingsRun::Start CInternetSettingsRun::Begin(int32_t request, const bool (&checked)[kInternetOptionCount])
{
    if (m_stop.IsRequested())
        return Start::Stopped;
    bool any = false;
    for (const bool item : checked)
        any |= item;
    const bool optimise = request == kOptimizeNetwork;
    if (!any) {
        m_progress.ShowRunText(RunLine::Status, m_texts(optimise ? L"IDS_SELECT_2_OPTIMIZE_MSG_EN"
                                                                 : L"IDS_SELECT_2_ROLLBACK_MSG_EN")
                                                    .c_str());
        return Start::NothingChosen;
    }
    InternetOptimizerRecord record{};
    record.code = request;
    // Begin has already turned away an empty choice, so at least one option bit is set beside the
    // mark.
    record.optionBits = InternetOptionBits(checked);
    if (m_events.sending)
        m_events.sending();
    if (m_send(&record, sizeof(record)))
        return Start::Sent;
    // The sending event has already fired, so a failed send must still raise the ended event. The
    // default InternetRunEnd already says NotDelivered.
    End(InternetRunEnd{}, L"IDS_NET_SCANNER_NOT_REACHED_EN");
    return Start::NotDelivered;
}

bool CInternetSettingsRun::OnRecord(const BYTE* bytes)
{
    // The bytes are copied into a local record, so they need no alignment, but the caller must
    // supply at least sizeof(record) of them.
    InternetOptimizerRecord record{};
    std::memcpy(&record, bytes, sizeof(record));
    if (record.code != kOptimizeNetworkResult && record.code != kRollBackNetworkResult)
        return false;
    if (m_stop.IsRequested())
        return false;
    const bool optimise = record.code == kOptimizeNetworkResult;
    InternetRunEnd end;
    if (record.result == 1) {
        end.result = InternetRunEnd::Result::Changed;
        end.applied = ReadStates();
        End(end, optimise ? L"IDS_OPTIMIZE_SUCCESS_MSG_EN" : L"IDS_ROLLBACK_SUCCESS_MSG_EN");
    } else {
        end.result = InternetRunEnd::Result::NothingToChange;
        End(end, optimise ? L"IDS_ALREADY_OPTIMIZE_MSG_EN" : L"IDS_ALREADY_ROLLBACK_MSG_EN");
    }
    return true;
}

void CInternetSettingsRun::End(const InternetRunEnd& end, const wchar_t* textKey)
{
    // The ended event comes first because the sink may block: the page shows the text in a message
    // box, and its progress bar would otherwise run on behind it.
    if (m_events.ended)
        m_events.ended(end);
    m_progress.ShowRunText(RunLine::Status, m_texts(textKey).c_str());
}

std::array<bool, kInternetOptionCount> CInternetSettingsRun::ReadStates() const
{
    std::array<bool, kInternetOptionCount> applied{};
    // The profile functions take the path in the system's code page.
    const CInternetOptimizerFile file(ToAnsi(m_stateFile.c_str()));
    // With an empty path no entry is looked up and each setting counts as not applied.
    for (int item = 0; item < kInternetOptionCount; ++item)
        applied[item] = !file.Path().empty() && file.IsOptimized(kInternetOptions[item].iniKey);
    return applied;
}

} // namespace suite
