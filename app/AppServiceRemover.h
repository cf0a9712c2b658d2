// The registry module's remover in Veltrix.exe without administrator rights on
// Vista and later: the application's service link, asked only while the
// service is there to answer (the service control manager says so), so a
// clean never waits out the link's time-out per entry when it is not.
#pragma once
#include "cleaner/ServiceRemover.h"

class CVantorelApp;

class CAppServiceRemover : public CLinkRemover {
public:
    explicit CAppServiceRemover(CVantorelApp& app);

private:
    // The service is running; when not, one log line.
    bool IsServiceThere() override;
};
