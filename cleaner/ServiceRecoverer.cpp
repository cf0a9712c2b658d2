#include "cleaner/ServiceRecoverer.h"
#include "foundation/servicelink/RCIPCMgr.h"

namespace {
CServiceRecoverer* g_pServiceRecoverer = nullptr;
}

BYTE CLinkRecoverer::Recover(const CString& key, const CString& value, const CString& data, int valueType,
                             const CString& backupFile)
{
    // The service answers 1 when the entry is back; anything else is not.
    return m_link.RecoverUsingService(key, value, data, valueType, backupFile) == 1 ? 1 : 0;
}

void SetServiceRecoverer(CServiceRecoverer* recoverer)
{
    g_pServiceRecoverer = recoverer;
}

CServiceRecoverer* GetServiceRecoverer()
{
    return g_pServiceRecoverer;
}
