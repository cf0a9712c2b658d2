// A module taking the main window, the program-wide state (a foundation
// header: no breach) and a stand-in's header.
#include "app/mainwin/Planted.h"
#include "foundation/state/ProgramState.h"
#include "standins/quorvane/Planted.h"
