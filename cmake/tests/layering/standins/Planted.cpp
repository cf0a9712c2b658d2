// A stand-in taking the suite's pipe records (an interface: allowed) and a
// window module.
#include "suite/foundation/PipeRecords.h"
#include "privacy/Planted.h"
