// Where the startup manager page has its exports, deletes and inserts done:
// in process through the startup entry store for the caller's own user, or
// through the service's options requests (codes 3, 2 and 1), which the
// service runs for the logged-on user.
#pragma once
#include "classlib/String.h"

class RCIPCMgr;

class CStartupEntryActions {
public:
    virtual ~CStartupEntryActions() = default;
    // Each TRUE when it was done.
    virtual BOOL Export(const CString& reportPath) = 0;
    // entryText: a registry label followed by the value name, or a file's full path.
    virtual BOOL Delete(const CString& entryText) = 0;
    // entryText: label "^" value name "^" data.
    virtual BOOL Insert(const CString& entryText) = 0;
};

// The store (CStartUpList) with an empty SID: this process's user.
class CInProcessStartupActions : public CStartupEntryActions {
public:
    BOOL Export(const CString& reportPath) override;
    BOOL Delete(const CString& entryText) override;
    BOOL Insert(const CString& entryText) override;
};

// The service link's options requests; the link adds the user's SID. A text
// longer than the link's field is not sent (FALSE).
class CLinkStartupActions : public CStartupEntryActions {
public:
    explicit CLinkStartupActions(RCIPCMgr& link) : m_link(link) {}
    BOOL Export(const CString& reportPath) override;
    BOOL Delete(const CString& entryText) override;
    BOOL Insert(const CString& entryText) override;

private:
    RCIPCMgr& m_link;
};

// Whether the work is done in process: with administrator rights, or on
// Windows older than Vista.
bool StartupWorkInProcess();
