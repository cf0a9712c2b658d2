// The defragmenter's steps beyond the page (foundation/processes'
// IDefragSystemSteps, shared with the 2013 line): the suite's restart asks
// the programs to close and save their work rather than forcing them.
#pragma once
#include "foundation/processes/DefragSystemSteps.h"
#include <memory>

namespace suite {

using ::IDefragSystemSteps;

// Explorer ended and started again, Windows restarted without force.
std::unique_ptr<IDefragSystemSteps> MakeWindowsSystemSteps();

} // namespace suite
