// What the recording cleaning server (RecordingCleaningServer.dll) exports to
// the tests that load it: the calls its objects got, the messages its
// coordinator raises while a page server executes, and a hook run at the
// start of every Execute.
#pragma once
#include <windows.h>

struct RecordedServerCall {
    int server;          // CleaningServerKind
    int position;        // method position
    ULONG_PTR argument;  // the byte given to an option, 0 for others
    int deleteMode;      // the coordinator's mode at the call
    BOOL onCreatingThread;
    wchar_t text[260];   // a BSTR argument
};

using RecorderCallsFn = int (*)(RecordedServerCall* calls, int max);
using RecorderResetFn = void (*)();
// Messages the coordinator raises (one OnLog each) while server kind executes.
using RecorderScriptFn = void (*)(int server, const wchar_t* const* messages, int count);
// Strings the Netscape server gives for its profile folders and the drive
// operations server for its drives.
using RecorderProfilesFn = void (*)(const wchar_t* const* folders, int count);
using RecorderHookFn = void (*)(void (*hook)(int server));
// Whether the coordinator's event point holds a sink now.
using RecorderAdvisedFn = BOOL (*)();
