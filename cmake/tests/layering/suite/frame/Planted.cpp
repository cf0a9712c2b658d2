// The library's frame taking its control kit (allowed) and a module page.
#include "suite/controls/Planted.h"
#include "suite/modules/privacy/Planted.h"
