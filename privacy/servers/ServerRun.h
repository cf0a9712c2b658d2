// One run of a page server as it sees it: the mode and stop of the active
// coordinator and the messages sent to it. Without an active coordinator the
// run only reports, and nobody hears it.
#pragma once
#include <windows.h>
#include <string>

class CTracewipe;

class CServerRun {
public:
    // name: the server's name for its closing message "<name> Finished".
    explicit CServerRun(LPCWSTR name);
    ~CServerRun();
    CServerRun(const CServerRun&) = delete;
    CServerRun& operator=(const CServerRun&) = delete;

    bool DeleteMode() const;
    bool Stopped() const;
    void Post(const std::wstring& message) const;

private:
    std::wstring m_name;
    CTracewipe* m_coordinator;
};
