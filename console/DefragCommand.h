#pragma once
#include "console/CommandArguments.h"

// "analyze": the hive defragmenter's analysis. "HIVE" with the key name and
// the KB of the hive file and of its compacted copy, per copied hive, then
// "RESULT" with the KB before, after and the percent saved. Exit code 0 when
// the analysis succeeded, 1 otherwise.
int RunAnalyzeCommand(const CommandArguments& args);
// "defrag": the same, and every copied hive is replaced by its copy when
// Windows next starts; the driver restarts nothing.
int RunDefragCommand(const CommandArguments& args);
