// The main program may take every layer below it.
#include "cleaner/Planted.h"
#include "controls/Planted.h"
