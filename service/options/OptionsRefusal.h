// The service's word on an options request it refuses: one stamped line in
// the service log "Log\VeltrixLogService.Log" of the service program's own
// folder, naming the request and the reason, never the request's texts. The
// service program may route the lines through its own log writer instead.
#pragma once
#include "classlib/Types.h"

// Writes "Refused <request>: <reason>" as one stamped line.
void LogOptionsRefusal(LPCWSTR request, LPCWSTR reason);

// Where the lines go from now on: writer(line) gets the line without stamp
// and line end. Null: the service log of the program's own folder again.
void SetOptionsLogWriter(void (*writer)(LPCWSTR line));
