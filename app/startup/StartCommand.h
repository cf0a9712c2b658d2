// The words a start of Veltrix.exe is given: the tray program starts it with
// "-SCHEDULAR"; "AUTOSCAN" and "ORLIDENDB" come from elsewhere. Only the
// arguments after the program path count (an install folder named
// "C:\Kel-Tools\..." gives no word), each with one leading '-' taken off and
// compared without regard to case.
#pragma once
#include "classlib/Types.h"

struct StartCommand {
    // The only argument is "SCHEDULAR": run the scheduled modules now.
    bool bScheduled = false;
    // An argument is "AUTOSCAN": the logon start that waits before anything else.
    bool bAutoScan = false;
    // An argument is "ORLIDENDB".
    bool bOrlidenDb = false;
};

// The words of a whole command line as GetCommandLineW gives it, the program
// path first.
StartCommand ParseStartCommand(LPCWSTR commandLine);
