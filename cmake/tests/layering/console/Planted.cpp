// The console driver taking the engine (its layer below) and a window module.
#include "engine/scan/Planted.h"
#include "cleaner/Planted.h"
