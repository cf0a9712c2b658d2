#include "suite/modules/regdefrag/DefragSystemSteps.h"
#include "foundation/processes/EnumProcess.h"
#include "suite/foundation/SuiteProcess.h"

namespace suite {

namespace {

class CWindowsSystemSteps : public IDefragSystemSteps {
public:
    void EndShell() override { CEnumProcess().KillExplorer(); }
    void StartShell() override { ::CEnumProcess().RestoreExplorer(); }
    bool RestartWindows() override { return CEnumProcess().RestartWindows(false); }
};

} // namespace

std::unique_ptr<IDefragSystemSteps> MakeWindowsSystemSteps() { return std::make_unique<CWindowsSystemSteps>(); }

} // namespace suite
