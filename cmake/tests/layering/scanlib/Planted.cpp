// The scan library taking the engine (allowed) and the suite's control kit.
#include "engine/scan/Planted.h"
#include "suite/controls/Planted.h"
