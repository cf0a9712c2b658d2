// The scheduled scanner taking what a module page shares with it (allowed)
// and the library's frame.
#include "suite/modules/privacy/Planted.h"
#include "suite/frame/Planted.h"
