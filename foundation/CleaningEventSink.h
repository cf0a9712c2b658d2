// The sink of the privacy cleaning servers' events, as both product lines
// advise it on a server: the dispatch interface DIID_CleaningEvents with its
// two events, OnFinish and OnLog, each answered with a long. A sink answers
// the events' names (GetIDsOfNames) as well as their ids; what an event does
// is the deriving sink's.
#pragma once
#include "classlib/EventSink.h"

// The cleaning servers' event interface {32CC06D9-0A1F-410A-81A6-9AD7B2E78251}.
inline constexpr IID DIID_CleaningEvents = {0x32CC06D9, 0x0A1F, 0x410A, {0x81, 0xA6, 0x9A, 0xD7, 0xB2, 0xE7, 0x82, 0x51}};
enum CleaningEventId : DISPID { kCleaningOnFinish = 1, kCleaningOnLog = 2 };

class CCleaningEventSink : public CConnectedEventSink {
public:
    // "OnFinish" and "OnLog" (case ignored, as the first name asked for);
    // any other name is DISPID_UNKNOWN and the answer DISP_E_UNKNOWNNAME.
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;

protected:
    CCleaningEventSink() : CConnectedEventSink(DIID_CleaningEvents) {}
    // The answers the server gets.
    virtual long OnFinishEvent() = 0;
    virtual long OnLogEvent() = 0;

private:
    HRESULT OnEvent(DISPID id, DISPPARAMS* params, VARIANT* result) final;
};
