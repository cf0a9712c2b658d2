// CInternetSettingsRun: the internet optimizer's request to the scanner,
// without a window. Begin hands the scanner the request to apply (700) or
// restore (701) the chosen settings; the scanner's answer (702 or 703) ends
// the run. How it went is the sink's status line, in the language's words;
// after a change, each setting's state is read from the file the applying
// side keeps (InternetOptimizer.ini, "YES" exactly meaning applied). A stop
// keeps a request from going out, and an answer that comes after it is no
// longer acted on.
#pragma once
#include "foundation/state/RunProgressSink.h"
#include "foundation/state/StopToken.h"
#include "suite/modules/optimizers/InternetOptions.h"
#include <windows.h>
#include <array>
#include <functional>
#include <string>

namespace suite {

// How a request ended.
struct InternetRunEnd {
    enum class Result { Changed, NothingToChange, NotDelivered };
    Result result = Result::NotDelivered;
    // After a change: each setting's state (in the list's order) as the file tells.
    std::array<bool, kInternetOptionCount> applied{};
};

class CInternetSettingsRun {
public:
    enum class Start { Sent, NothingChosen, NotDelivered, Stopped };
    // Hands one request payload to the scanner; true when it was delivered.
    using Sender = std::function<bool(const void* payload, size_t size)>;
    // The language's text of a key.
    using Texts = std::function<std::wstring(const wchar_t* key)>;
    struct Events {
        // Just before a request goes out.
        std::function<void()> sending;
        // When the run ended, before its text is shown.
        std::function<void(const InternetRunEnd&)> ended;
    };

    // stateFile: the full path of InternetOptimizer.ini.
    CInternetSettingsRun(Sender send, Texts texts, std::wstring stateFile, const CStopToken& stop,
                         IRunProgressSink& progress, Events events);

    // On the caller's thread: asks for request (700 or 701) for the checked
    // settings. With none checked, the sink says so and nothing is sent.
    Start Begin(int32_t request, const bool (&checked)[kInternetOptionCount]);
    // A record of the scanner (a code of 700-899); true when it was an
    // answer acted on.
    bool OnRecord(const BYTE* record);

private:
    void End(const InternetRunEnd& end, const wchar_t* textKey);
    std::array<bool, kInternetOptionCount> ReadStates() const;

    Sender m_send;
    Texts m_texts;
    const std::wstring m_stateFile;
    const CStopToken& m_stop;
    IRunProgressSink& m_progress;
    Events m_events;
};

} // namespace suite
