// The updater taking the controls (allowed) and the engine.
#include "controls/Planted.h"
#include "engine/scan/Planted.h"
