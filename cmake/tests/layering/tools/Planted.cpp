// A module taking the main window, the program-wide state (allowed for now)
// and a stand-in's header.
#include "app/mainwin/Planted.h"
#include "app/state/ProgramState.h"
#include "standins/quorvane/Planted.h"
