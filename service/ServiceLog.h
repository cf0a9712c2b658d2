// The service's own log "Log\VeltrixLogService.Log" in the folder of the
// service program (the install folder), and the one form of a refused request.
//
// Text 1 is a format only when text 2 or 3 is given (their %s arguments);
// callers pass a constant as text 1 whenever they pass more texts. Stamp 1
// writes "[MM/DD/YY HH:MM:SS]" + text + line feed, any other value the text
// alone. Three null texts close the stream. The folder Log is not created:
// without it nothing is logged.
#pragma once
#include "classlib/Types.h"

void AddServiceLogEntry(LPCWSTR text1, LPCWSTR text2 = nullptr, LPCWSTR text3 = nullptr, BYTE stamp = 1);

// Logs "Refused <kind> request: <reason>" (stamped) and gives the result 0.
// The reason names the check, never the entry's data.
BYTE RefuseRequest(LPCWSTR kind, LPCWSTR reason);
