// Putting back a removed entry through the privileged service, for a user
// without administrator rights on Vista and later. The program names its
// recoverer once (Veltrix.exe: the application's service link); without one
// nothing is put back that way.
#pragma once
#include "classlib/String.h"

class RCIPCMgr;

class CServiceRecoverer {
public:
    virtual ~CServiceRecoverer() = default;
    // key in the service's form (HKEY_USERS\<SID> for the current user): 1
    // when the service put the entry back.
    virtual BYTE Recover(const CString& key, const CString& value, const CString& data, int valueType,
                         const CString& backupFile) = 0;
};

// Through the service link's recover request.
class CLinkRecoverer : public CServiceRecoverer {
public:
    explicit CLinkRecoverer(RCIPCMgr& link) : m_link(link) {}
    BYTE Recover(const CString& key, const CString& value, const CString& data, int valueType,
                 const CString& backupFile) override;

private:
    RCIPCMgr& m_link;
};

// The program's recoverer (not owned; null: none).
void SetServiceRecoverer(CServiceRecoverer* recoverer);
CServiceRecoverer* GetServiceRecoverer();
