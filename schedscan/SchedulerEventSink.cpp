#include "schedscan/SchedulerEventSink.h"
#include "schedscan/SchedulerLog.h"
#include "suite/foundation/CleaningServerIds.h"

namespace schedscan {

CEventHandler::CEventHandler() : CConnectedEventSink(suite::DIID_CleaningServerEvents) {}

CEventHandler* CEventHandler::ConnectToServer(IDispatch* server)
{
    return ConnectNewSink(
        server, [] { return new CEventHandler(); },
        [] { AddLogEntry(L"Exception caught in CEventHandler::ConnectToServer fuction"); });
}

void CEventHandler::DeleteConnector(CEventHandler* sink)
{
    DisconnectSink(sink, [] { AddLogEntry(L"Exception caught in CEventHandler::DeleteConnector fuction"); });
}

HRESULT CEventHandler::OnEvent(DISPID id, DISPPARAMS*, VARIANT* result)
{
    if (id != suite::kCleaningOnFinish && id != suite::kCleaningOnLog)
        return DISP_E_MEMBERNOTFOUND;
    ++m_events;
    SetEventAnswer(result, 1);
    return S_OK;
}

} // namespace schedscan
