/*
 * Makes the event sink through a factory lambda and later ends it, leaving the connection work to
 * shared helpers and handing them the exception log lines.
 */
#include "schedscan/SchedulerEventSink.h"
#include "schedscan/SchedulerLog.h"

namespace schedscan {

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

} // namespace schedscan
