/*
 * Translates event names to dispatch ids and routes an incoming id to the deriving class's
 * handler, whose long is passed on as the event's answer.
 */
#include "foundation/CleaningEventSink.h"

STDMETHODIMP CCleaningEventSink::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    HRESULT result = S_OK;
    for (UINT i = 0; i < count; ++i) {
        // Later names are argument names, so {"OnLog", "text"} yields {2, DISPID_UNKNOWN} and
        // DISP_E_UNKNOWNNAME.
        if (i == 0 && ::lstrcmpiW(names[i], L"OnFinish") == 0)
            ids[i] = kCleaningOnFinish;
        else if (i == 0 && ::lstrcmpiW(names[i], L"OnLog") == 0)
            ids[i] = kCleaningOnLog;
        else {
            ids[i] = DISPID_UNKNOWN;
            result = DISP_E_UNKNOWNNAME;
        }
    }
    return result;
}

HRESULT CCleaningEventSink::OnEvent(DISPID id, DISPPARAMS*, VARIANT* result)
{
    long answer = 0;
    if (id == kCleaningOnFinish)
        answer = OnFinishEvent();
    else if (id == kCleaningOnLog)
        answer = OnLogEvent();
    else
        return DISP_E_MEMBERNOTFOUND;
    SetEventAnswer(result, answer);
    return S_OK;
}
