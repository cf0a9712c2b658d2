// The registry module's remover in Veltrix.exe without administrator rights on
// Vista and later: the application's service link, asked only while the
// service is there to answer (the service control manager says so), so a
// clean never waits out the link's time-out per entry when it is not.
#pragma once
#include "cleaner/ServiceRemover.h"

class CVantorelApp;

class CAppServiceRemover : public CServiceRemover {
public:
    explicit CAppServiceRemover(CVantorelApp& app) : m_app(app) {}
    // NotDone at once when the service is not running; otherwise the link's answer.
    RemovalAnswer Quarantine(const CString& key, const CString& value, const CString& data, BYTE childFlag,
                             const CString& categoryName, BYTE secondFlag, const CString& backupPath) override;

private:
    CVantorelApp& m_app;
};
