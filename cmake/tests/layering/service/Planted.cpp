// The service taking a header of a window module, and one of tools (allowed).
#include "privacy/Planted.h"
#include "tools/startup/Planted.h"
