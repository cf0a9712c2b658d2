// The entry of a service that runs in a process of its own. The program sets
// the service's name, starts its worker threads, registers each with
// AddServiceWorker and hands ServiceMain to StartServiceCtrlDispatcherW;
// ServiceMain reports the service running and returns.
//
// A stop is orderly: the control handler reports SERVICE_STOP_PENDING and sets
// the stop event, which every worker waits on next to its request events; a
// worker ends at its next wait, after the request it is running. When every
// registered worker has ended the service reports SERVICE_STOPPED, the
// dispatcher returns and the program ends.
#pragma once
#include "classlib/Afx.h"

// The name the control handler is registered under; set before the dispatcher starts.
void SetServiceName(LPCWSTR name);
CString GetServiceName();

// The service main function of the dispatcher table.
void WINAPI ServiceMain(DWORD argc, LPWSTR* argv);
// The control handler: SERVICE_CONTROL_STOP begins the stop; every control
// code, SERVICE_CONTROL_INTERROGATE included, reports the current status.
void WINAPI ServiceControlHandler(DWORD control);

// The process's stop event (manual reset, set once a stop is asked for).
HANDLE ServiceStopEvent();
// A worker thread that a stop waits for; the handle is duplicated.
void AddServiceWorker(HANDLE thread);
