/*
 * Handles one log event from start to end: it fetches the waiting text, gives the user's stop
 * request a chance to reach the coordinator, then passes on whatever the text was classified as.
 * The log line, the recovered size and the record are tested separately, so each is handled
 * whatever the others hold.
 */
#include "privacy/EventHandler.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include "foundation/state/ProgramState.h"
#include "privacy/CleaningServer.h"
#include "privacy/PrivacyLogMessage.h"
#include "privacy/PrivacyRecord.h"
#include "privacy/PrivacyRun.h"

CEventHandler* CEventHandler::ConnectToServer(IUnknown* coordinator, CPrivacyRun* owner)
{
    return Guarded({L"CEventHandler::ConnectToServer()"}, (CEventHandler*)nullptr, [&] {
        auto* sink = new CEventHandler(owner);
        sink->AdviseOn(coordinator);
        return sink;
    });
}

void CEventHandler::DeleteConnector(CEventHandler* sink)
{
    if (!sink)
        return;
    Guarded({L"CEventHandler::DeleteConnector()"}, [&] { sink->Disconnect(); });
}

long CEventHandler::OnLog()
{
    return Guarded({L"CEventHandler::OnLog()"}, 0L, [&] {
        IUnknown* coordinator = m_owner ? m_owner->Coordinator() : nullptr;
        if (!coordinator)
            return 0L;
        const CString message = server_call::GetText(coordinator, slot::kGetLogMessage);
        // Pumping can let further events in before this one is finished; message already holds
        // this event's text, so they cannot replace it.
        DoEvents();
        // After a stop, the text already fetched is still classified and stored below.
        if (m_owner->IsStopRequested()) {
            m_owner->ShowStatus(L"Privacy cleaning stoped by user!\nPlease click on show details to view details.");
            server_call::Run(coordinator, slot::kStop);
        }
        const PrivacyLogOutcome outcome = ClassifyPrivacyLogMessage(message);
        if (!outcome.logLine.IsEmpty())
            AddLogEntry(outcome.logLine);
        if (outcome.recoveredMB != 0)
            m_owner->AddRecoveredSpace(static_cast<float>(outcome.recoveredMB));
        if (outcome.addsRecord)
            AddPrivacyRecord(outcome.recordText, outcome.recordType);
        return 0L;
    });
}
