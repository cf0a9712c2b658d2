// RCIPCMgr: the service link. The main program, running as the logged-on
// user, asks the service (LocalSystem) for privileged work through one shared
// record in "Global\VTR_SM", guarded by "Global\VTR_MUTEX": it writes a
// request's fields, sets the kind's request event and waits for
// "Global\VTR_RESULT_EVENT", then reads the result byte the service wrote.
// The service runs the same class to create or open the same objects and
// waits on the request events itself.
//
// One request at a time: a caller starts one only when no other request of
// the process is outstanding. Every request is tagged: the client writes a
// fresh sequence number to wRequestTag, and an answer counts only when the
// service has copied that number to wAnswerTag, so the late answer of a
// request that timed out never passes for the next one's. Before writing a
// request the client clears every field of the record but the launch command
// line, so the service never sees an earlier request's text.
//
// The service side of the protocol: a worker woken by its request event takes
// the mutex and acts only when byRequestKind is its kind and wRequestTag
// differs from wAnswerTag; it writes byResult and the outputs, copies
// wRequestTag to wAnswerTag, releases the mutex and sets the result event.
//
// Every operation returns the service's result byte, or 0 when the exchange
// did not complete (an object missing, a text too long for its field, a wait
// that failed or timed out; each is logged).
#pragma once
#include "classlib/Afx.h"
#include "foundation/servicelink/ServiceLinkObjects.h"
#include "foundation/servicelink/ServiceLinkSecurity.h"
#include "foundation/servicelink/ServiceSharedBlock.h"
#include "foundation/processes/UserContext.h"
#include <array>
#include <functional>

// How long the client waits for the mutex and for the answer. Backups,
// restore points and hive defragmentation take minutes; the rest seconds.
struct ServiceLinkTimeOuts {
    DWORD dwShortMs = 60 * 1000;
    DWORD dwLongMs = 30 * 60 * 1000;
};

class RCIPCMgr {
public:
    // Tests shorten the time-outs; the product uses the defaults.
    explicit RCIPCMgr(const ServiceLinkTimeOuts& timeOuts = ServiceLinkTimeOuts());
    ~RCIPCMgr();
    RCIPCMgr(const RCIPCMgr&) = delete;
    RCIPCMgr& operator=(const RCIPCMgr&) = delete;

    // Windows NT 6.0 or later, by GetVersionExW.
    static bool IsVistaOrLater();

    // Creates or opens the objects in this order: mutex, quarantine event,
    // mapping and its view, launch event, options event, result event,
    // defragger event, recover event. A failed object leaves its handle null.
    void Init();
    // Closes what Init opened; each handle goes back to null.
    void Close();

    // Whether the last request got the service's answer: false when it was
    // never sent (an object missing, a text too long) or no answer came in
    // time, so a 0 it returned is no word of the service.
    bool LastRequestAnswered() const { return m_bLastRequestAnswered; }

    // The main window whose handle a quarantine request carries (null: none).
    void SetMainWindow(HWND window) { m_hMainWnd = window; }

    // Quarantine of one found entry: texts of at most 500 characters, the
    // category name at most 259, the backup index path at most 255.
    BYTE ProcessUsingService(LPCWSTR key, LPCWSTR valueName, LPCWSTR data, LPCWSTR categoryName, BYTE flag,
                             LPCWSTR backupIndexPath);
    // An options request with one text: 1, 2 startup entry (with the user's
    // SID), 3 export file (with the SID), 9, 10, 11 backup folder. Any other
    // code is logged and sent without a field.
    BYTE ProcessUsingService(LPCWSTR text, int code);
    // An options request without a text (8: room for a registry backup).
    BYTE CommandUsingService(int code);
    // Mode nonzero defragments, 0 analyses; the outputs are written only
    // when the result is nonzero.
    BYTE DefragUsingService(UINT64* sizeBefore, UINT64* sizeAfter, UINT64* percentSaved, BYTE mode);
    BYTE RecoverUsingService(LPCWSTR key, LPCWSTR valueName, LPCWSTR data, int valueType, LPCWSTR backupFile);
    // Options code 6; sequence and result are handed back whenever the
    // service answered, whatever the result byte.
    BYTE RestorePointUsingService(LPCWSTR description, CString& sequence, int& result);

    // The objects, for the service's workers.
    SERVICE_SHARED_BLOCK* SharedBlock() const { return m_pSharedBlock; }
    HANDLE Mapping() const { return m_hMapping; }
    HANDLE Mutex() const { return m_hMutex; }
    HANDLE LaunchEvent() const { return m_hLaunchEvent; }
    HANDLE ResultEvent() const { return m_hResultEvent; }
    HANDLE RequestEvent(ServiceRequestKind kind) const;

private:
    struct Request {
        LPCWSTR operation;
        ServiceRequestKind kind;
        bool longWork;
        std::function<void(SERVICE_SHARED_BLOCK&)> write;
        std::function<void(const SERVICE_SHARED_BLOCK&)> read;
    };
    // The client exchange (RCIPCMgrExchange.cpp).
    BYTE Exchange(const Request& request);
    bool WaitOnLink(HANDLE object, DWORD timeoutMs, LPCWSTR what, LPCWSTR operation);
    // The set, in its order of creation.
    std::array<service_link::LinkObject, 8> Objects();

    SERVICE_SHARED_BLOCK* m_pSharedBlock = nullptr;
    HANDLE m_hMapping = nullptr;
    HANDLE m_hMutex = nullptr;
    HANDLE m_hLaunchEvent = nullptr;
    HANDLE m_hOptionsEvent = nullptr;
    HANDLE m_hQuarantineEvent = nullptr;
    HANDLE m_hResultEvent = nullptr;
    HANDLE m_hRecoverEvent = nullptr;
    HANDLE m_hDefraggerEvent = nullptr;
    CServiceLinkSecurity m_security;
    CUserContext m_objUserContext;
    ServiceLinkTimeOuts m_timeOuts;
    HWND m_hMainWnd = nullptr;
    bool m_bLastRequestAnswered = false;
};
