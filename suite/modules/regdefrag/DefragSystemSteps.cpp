/*
 * Builds the steps object whose one override, RestartWindows, returns CEnumProcess's result; the
 * other steps are inherited from CExplorerSystemSteps.
 */
#include "suite/modules/regdefrag/DefragSystemSteps.h"
#include "suite/foundation/SuiteProcess.h"

namespace suite {

namespace {

class CWindowsSystemSteps : public CExplorerSystemSteps {
public:
    bool RestartWindows() override { return CEnumProcess().RestartWindows(false); }
};

} // namespace

std::unique_ptr<IDefragSystemSteps> MakeWindowsSystemSteps() { return std::make_unique<CWindowsSystemSteps>(); }

} // namespace suite
