// A module page taking the library's frame (allowed) and the scheduled scanner.
#include "suite/frame/Planted.h"
#include "schedscan/Planted.h"
