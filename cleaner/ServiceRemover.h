// Removing a found entry through the privileged service, and what its answer
// means for the clean: only a service that ran the removal and answered that
// the entry cannot be removed makes the clean put the entry on its ignore
// list; a link that is not open, no answer in time or an answer that is no
// result leave the entry to be found again.
#pragma once
#include "classlib/String.h"

class RCIPCMgr;

enum class RemovalAnswer {
    Removed,            // the remover took the entry away
    CannotBeRemoved,    // the remover ran and could not remove it
    NotDone,            // the remover gave no word on the entry (an answer that is no result)
    NoService,          // no service answered: it is not running, the link is not open or it did not answer in time
};

class CServiceRemover {
public:
    virtual ~CServiceRemover() = default;
    // key in the service's form (HKEY_USERS\<SID> for the current user).
    virtual RemovalAnswer Quarantine(const CString& key, const CString& value, const CString& data, BYTE childFlag,
                                     const CString& categoryName, BYTE secondFlag, const CString& backupPath) = 0;
};

// Through the service link's quarantine request (the one place that sends it).
class CLinkRemover : public CServiceRemover {
public:
    explicit CLinkRemover(RCIPCMgr& link) : m_link(link) {}
    // A child entry goes with its key: removed without a request. NoService
    // without a request when IsServiceThere says no.
    RemovalAnswer Quarantine(const CString& key, const CString& value, const CString& data, BYTE childFlag,
                             const CString& categoryName, BYTE secondFlag, const CString& backupPath) final;

protected:
    // Whether a service is there to answer; by default the link's answer tells.
    virtual bool IsServiceThere() { return true; }

private:
    RCIPCMgr& m_link;
};
