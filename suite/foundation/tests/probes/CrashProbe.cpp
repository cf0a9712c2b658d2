// A program of the suite's kind that faults: it installs the suite's crash
// handlers and reads through a null pointer. Its log and dump land beside it.
#include "suite/foundation/CrashDump.h"

int wmain()
{
    suite::InstallCrashHandlers();
    volatile int* nowhere = nullptr;
    return *nowhere;
}
