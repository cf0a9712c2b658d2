/*
 * Passes each step to a temporary CEnumProcess, so nothing is kept between ending the shell and
 * starting it.
 */
#include "foundation/processes/DefragSystemSteps.h"
#include "foundation/processes/EnumProcess.h"

void CExplorerSystemSteps::EndShell() { CEnumProcess().KillExplorer(); }

void CExplorerSystemSteps::StartShell() { CEnumProcess().RestoreExplorer(); }

bool CExplorerSystemSteps::RestartWindows()
{
    CEnumProcess().RebootSystem(0);
    return true;
}
