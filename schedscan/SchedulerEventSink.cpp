#include "schedscan/SchedulerEventSink.h"
#include "schedscan/SchedulerLog.h"
#include "suite/foundation/CleaningServerIds.h"

namespace schedscan {

namespace {
constexpr DISPID kOnFinish = 1, kOnLog = 2;
}

CEventHandler::CEventHandler() : CDispatchEventSink(suite::DIID_CleaningServerEvents) {}

CEventHandler* CEventHandler::ConnectToServer(IDispatch* server)
{
    CEventHandler* sink = nullptr;
    try {
        sink = new CEventHandler();
        sink->m_adviseResult = sink->m_connection.Advise(server, sink);
    } catch (...) {
        AddLogEntry(L"Exception caught in CEventHandler::ConnectToServer fuction");
        if (sink)
            sink->Release();
        sink = nullptr;
    }
    if (server)
        server->Release();
    return sink;
}

void CEventHandler::DeleteConnector(CEventHandler* sink)
{
    if (!sink)
        return;
    try {
        // The server lets its pointer go before the sink is freed.
        sink->m_connection.Unadvise();
        sink->Release();
    } catch (...) {
        AddLogEntry(L"Exception caught in CEventHandler::DeleteConnector fuction");
    }
}

HRESULT CEventHandler::OnEvent(DISPID id, DISPPARAMS*, VARIANT* result)
{
    if (id != kOnFinish && id != kOnLog)
        return DISP_E_MEMBERNOTFOUND;
    ++m_events;
    if (result) {
        ::VariantInit(result);
        result->vt = VT_I4;
        result->lVal = 1;
    }
    return S_OK;
}

} // namespace schedscan
