// The sink of the privacy cleaning servers' events. The privacy guard page
// creates it for its main cleaning server (ConnectToServer) and removes it
// (DeleteConnector) before it makes a new one or when it closes. Each log
// event takes the server's current log line and turns it into rows of the
// page's result list; the finish event tells the user the cleaning is done.
//
// It is built over the cleaning servers' sink both lines share
// (foundation/CleaningEventSink.h): the events' ids and names, the advise.
//
// The sink's handlers run on the thread that advised it (a single-threaded
// apartment), between that thread's messages or inside its calls of the
// server; only the window thread pumps its messages in them.
#pragma once
#include "classlib/Afx.h"
#include "suite/controls/ListCtrlStyled.h"
#include "foundation/CleaningEventSink.h"
#include "suite/foundation/CleaningServerIds.h"
#include <functional>
#include <string>
#include <vector>

namespace suite {

// The main cleaning server's interface, which the privacy guard page keeps for
// the whole process once it has created the server (null before); the sinks
// read their log lines from it. The page holds the reference.
IUnknown*& CleaningLogSource();

// One row a log line adds to the result list.
struct CleaningLogRow {
    enum class Look { Default, Header, Detail };
    std::wstring text;     // column 0
    std::wstring kind;     // column 1: "OPTION", "SUBOPTION", "FILENAME", "TOTAL"
    Look look = Look::Default;
    bool emptyRowAfter = false;
};

// The rows of one log line, by its markers ("***", "**", "FILENAME"); a
// "Finished" line without them gives none.
std::vector<CleaningLogRow> RowsOfLogLine(const std::wstring& line);

class CEventHandler : public CCleaningEventSink {
public:
    // The sink for owner's rows, advised on server's event connection point;
    // takes over (releases) the caller's reference to server. Returns the sink
    // also when the advise failed (no events then); null when it could not be made.
    static CEventHandler* ConnectToServer(IUnknown* server, CListCtrlStyled* owner);
    // Unadvises sink when it was advised, then lets it go; nothing for null.
    static void DeleteConnector(CEventHandler* sink);

    // The events: 0, or 1 after a logged exception.
    long OnLogPlay();
    long OnFinishPlay();

    // Called after the rows of every log line (a page advances its progress).
    void SetAfterLogLine(std::function<void()> after) { m_afterLogLine = std::move(after); }
    // Whether the finish event shows its "Done!" box (on unless switched off).
    void SetFinishNotice(bool shown) { m_finishNotice = shown; }

protected:
    explicit CEventHandler(CListCtrlStyled* owner);
    long OnFinishEvent() override { return OnFinishPlay(); }
    long OnLogEvent() override { return OnLogPlay(); }

private:
    void AppendRow(const CleaningLogRow& row);

    CListCtrlStyled* m_owner;
    std::function<void()> m_afterLogLine;
    bool m_finishNotice = true;
};

} // namespace suite
