// The frame's connection to the firewall component's COM object: the object
// (created in process or by a local server, never on another machine), its
// interface, and the frame's event sink advised on its event connection point.
// The sink is unadvised before it is released, so the object never keeps a
// pointer to a freed sink.
#pragma once
#include "classlib/ComPtr.h"
#include "classlib/Afx.h"

namespace suite {

// {14CA4295-0CF8-438F-84F4-EADAB207CAC7}, interface {E935D204-...}, events {C7C5AA4D-...}.
extern const CLSID CLSID_SievelineFirewall;
extern const IID IID_ISievelineFirewall;
extern const IID DIID_SievelineFirewallEvents;
// The interface's method that takes the host folder, and the one that applies
// the saved rules (no arguments), counting QueryInterface as 0.
inline constexpr int kSetHostFolderMethod = 17;
inline constexpr int kApplyRulesMethod = 33;
// The dispatch id of the firewall's one event, RespondtoReqest (sender,
// result, kind), and the kind that carries the firewall's status block.
inline constexpr DISPID kRespondToRequestEvent = 1;
inline constexpr LONG kStatusAnswerKind = 6;

class CMainFrame;

// The frame's firewall event sink: each answer of the firewall (RespondtoReqest)
// stores its result, converted to a number, as the frame's result and sets the
// frame's result event; the first answer after an apply request that is not a
// status answer tells the user whether the rules were applied.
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
    IDispatch* Interface() const { return m_interface.Get(); }
    // Asks the object to apply the saved rules; its answer comes as an event.
    HRESULT ApplyRules();
    bool Advised() const { return m_connection.Advised(); }

private:
    HRESULT CreateFirewallObject();
    void FreeInterface();

    CComPtr<IDispatch> m_interface;
    CSinkConnection m_connection;
};

} // namespace suite
