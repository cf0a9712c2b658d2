/*
 * Ties a server's run to the active coordinator, holding one reference from construction to
 * destruction. With no coordinator, nothing is deleted through DeleteMode, stopped or posted.
 */
#include "privacy/servers/ServerRun.h"
#include "privacy/servers/Coordinator.h"

CServerRun::CServerRun(LPCWSTR name) : m_name(name), m_coordinator(CTracewipe::AcquireActive()) {}

CServerRun::~CServerRun()
{
    if (!m_coordinator)
        return;
    // Release comes last, since the calls before it still use the pointer.
    m_coordinator->Post(m_name + L" Finished");
    m_coordinator->Finish();
    m_coordinator->Release();
}

bool CServerRun::DeleteMode() const { return m_coordinator && m_coordinator->DeleteMode(); }

bool CServerRun::Stopped() const { return m_coordinator && m_coordinator->Stopped(); }

void CServerRun::Post(const std::wstring& message) const
{
    if (m_coordinator)
        m_coordinator->Post(message);
}
