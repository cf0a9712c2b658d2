#pragma once
#include "console/CommandArguments.h"

// "recover": puts back every entry of the recover databases, "RECOVERED" or
// "FAILED" per record, then "RESULT" with both counts; "UNREADABLE" names a
// database that could not be read, and each record in one that could not be
// (the file and the number of its first line). An entry already back (put
// back by an earlier run that ended before its rewrite) counts as recovered.
// The recovered records leave the databases, so a later run does not try
// them again. One recover at a time: a second waits for the first.
int RunRecoverCommand(const CommandArguments& args);
