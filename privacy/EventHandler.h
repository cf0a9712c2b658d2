// CEventHandler: the program's sink for the cleaning coordinator's events.
// OnLog says a message is waiting: the sink fetches it from the coordinator
// and turns it into a privacy record, a log line or space recovered
// (PrivacyLogMessage.h); OnFinish needs nothing. It lives on the thread of its
// privacy run's servers (PrivacyComThread.h).
#pragma once
#include "foundation/CleaningEventSink.h"

class CPrivacyRun;

class CEventHandler : public CCleaningEventSink {
public:
    // A sink advised on coordinator's event connection point, for owner's
    // runs; the caller keeps its reference to coordinator. Returned even when
    // advising failed (it then hears nothing); null after an exception.
    static CEventHandler* ConnectToServer(IUnknown* coordinator, CPrivacyRun* owner);
    // Ends sink's connection (when it had one) and drops the program's
    // reference; nothing for null.
    static void DeleteConnector(CEventHandler* sink);

    long OnFinish() { return 0; }
    long OnLog();

protected:
    explicit CEventHandler(CPrivacyRun* owner) : m_owner(owner) {}
    long OnFinishEvent() override { return OnFinish(); }
    long OnLogEvent() override { return OnLog(); }

private:
    CPrivacyRun* m_owner;
};
