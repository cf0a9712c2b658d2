// The control kit taking its foundation (allowed) and the library's frame.
#include "suite/foundation/Planted.h"
#include "suite/frame/Planted.h"
