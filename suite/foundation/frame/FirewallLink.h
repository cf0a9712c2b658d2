// The frame's connection to the firewall component's COM object: the object
// (created in process or by a local server, never on another machine), its
// interface, and the frame's event sink advised on its event connection point.
// The sink is unadvised before it is released, so the object never keeps a
// pointer to a freed sink.
#pragma once
#include "classlib/Afx.h"

namespace suite {

// {14CA4295-0CF8-438F-84F4-EADAB207CAC7}, interface {E935D204-...}, events {C7C5AA4D-...}.
extern const CLSID CLSID_SievelineFirewall;
extern const IID IID_ISievelineFirewall;
extern const IID DIID_SievelineFirewallEvents;
// The interface's method that takes the host folder (counting QueryInterface as 0).
inline constexpr int kSetHostFolderMethod = 17;

class CMainFrame;

// The frame's firewall event sink: each event stores its value as the frame's
// last notification and sets the frame's notification event; the first event
// while the frame is not yet marked connected marks it and tells the user.
class SievelineComObjEvents : public CDispatchEventSink {
public:
    explicit SievelineComObjEvents(CMainFrame* frame);

protected:
    HRESULT OnEvent(DISPID id, DISPPARAMS* params, VARIANT* result) override;

private:
    CMainFrame* m_frame;
};

class CFirewallLink {
public:
    ~CFirewallLink() { Disconnect(); }
    // Creates the object, advises sink and hands it the host folder; 1 when
    // connected, 0 when not (the frame works without it).
    int EstablishComConnection(SievelineComObjEvents* sink, const std::wstring& hostFolder);
    // Unadvises the sink, then lets the interface go.
    void Disconnect();
    IDispatch* Interface() const { return m_interface; }
    bool Advised() const { return m_connection.Advised(); }

private:
    HRESULT CreateFirewallObject();
    void FreeInterface();

    IDispatch* m_interface = nullptr;
    CSinkConnection m_connection;
};

} // namespace suite
