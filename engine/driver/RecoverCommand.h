#pragma once
#include "engine/driver/CommandArguments.h"

// "recover": puts back every entry of the recover databases, "RECOVERED" or
// "FAILED" per record, then "RESULT" with both counts. The recovered records
// leave the databases, so a later run does not try them again.
int RunRecoverCommand(const CommandArguments& args);
