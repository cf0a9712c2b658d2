#pragma once
#include "console/CommandArguments.h"

// "ignore add <id> <key> <value> <data>": "ADDED" (exit code 0) or "NOT ADDED"
// (1: held already, or the category's ignore file could not be read or
// written); "ignore remove <id> <key> <value> <data>": "REMOVED" (0) or
// "NOT REMOVED" (1);
// "ignore list [id ...]": "IGNORED" per stored entry (of the ids when given),
// then "IGNORE LIST UNREADABLE" per category of them whose ignore file could
// not be read (exit code 1).
int RunIgnoreCommand(const CommandArguments& args);
