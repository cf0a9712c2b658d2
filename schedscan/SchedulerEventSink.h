// The scheduled privacy run's sink of the cleaning coordinator's events. It
// keeps no owner: nobody is at the screen, so it answers the finish and the
// log event with 1 and does nothing else; the run waits for no event, since
// every server call has done its work when it returns.
#pragma once
#include "foundation/CleaningEventSink.h"
#include <atomic>

namespace schedscan {

class CEventHandler : public CCleaningEventSink {
public:
    // The sink advised on server's events; takes over (releases) the caller's
    // reference to server. Returns the sink also when the advise failed; null
    // when it could not be made.
    static CEventHandler* ConnectToServer(IDispatch* server);
    // Ends the advise, then lets the sink go; nothing for null.
    static void DeleteConnector(CEventHandler* sink);

    // The events answered so far.
    long EventsAnswered() const { return m_events; }

protected:
    CEventHandler() = default;
    long OnFinishEvent() override { return Answer(); }
    long OnLogEvent() override { return Answer(); }

private:
    long Answer()
    {
        ++m_events;
        return 1;
    }

    std::atomic<long> m_events{0};
};

} // namespace schedscan
