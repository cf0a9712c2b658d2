#pragma once
#include "engine/driver/CommandArguments.h"

// "ignore add <id> <key> <value> <data>": "ADDED" or "NOT ADDED";
// "ignore remove <id> <key> <value> <data>": "REMOVED" or "NOT REMOVED";
// "ignore list [id ...]": "IGNORED" per stored entry (of the ids when given).
int RunIgnoreCommand(const CommandArguments& args);
