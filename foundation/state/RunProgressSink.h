// IRunProgressSink: what a module's run object (a scan, a clean, an
// optimisation) tells the user while it works, without knowing of windows.
// The run calls it on its own thread, in the order its texts follow each
// other; a window's sink hands them to the window's thread
// (controls/ControlTextSink.h), a test's or a console driver's keeps or
// prints them.
#pragma once
#include "classlib/String.h"

// The lines a run writes: its status (what it does now, then how it ended)
// and, for a scan, the count of what it found.
enum class RunLine { Status, Count };

class IRunProgressSink {
public:
    virtual ~IRunProgressSink() = default;
    virtual void ShowRunText(RunLine line, const CString& text) = 0;
};
