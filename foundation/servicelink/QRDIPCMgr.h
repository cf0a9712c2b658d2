// QRDIPCMgr: the service link's second object set. The record
// REGSET_SHARED_BLOCK in "Global\QRD_SM", guarded by "Global\QRD_MUTEX",
// carries three small commands that the service serves when
// "Global\QRD_INDEXFILE_EVENT" is set, answering with
// "Global\QRD_RESULT_EVENT". The main program only creates and closes the
// set; it sends nothing through it.
#pragma once
#include "classlib/Afx.h"
#include "foundation/servicelink/ServiceLinkObjects.h"
#include "foundation/servicelink/ServiceLinkSecurity.h"
#include "foundation/servicelink/ServiceSharedBlock.h"
#include <array>

class QRDIPCMgr {
public:
    QRDIPCMgr() = default;
    ~QRDIPCMgr();
    QRDIPCMgr(const QRDIPCMgr&) = delete;
    QRDIPCMgr& operator=(const QRDIPCMgr&) = delete;

    // The same test as RCIPCMgr::IsVistaOrLater.
    static bool IsVistaOrLater();

    // Creates or opens, in this order: mutex, REGSET event, mapping and its
    // view, RESULT event, INDEXFILE event. A failed object leaves its handle null.
    void Init();
    void Close();

    // The objects, for the service's worker.
    REGSET_SHARED_BLOCK* SharedBlock() const { return m_pSharedBlock; }
    HANDLE Mapping() const { return m_hMapping; }
    HANDLE Mutex() const { return m_hMutex; }
    HANDLE RegSetEvent() const { return m_hRegSetEvent; }
    HANDLE ResultEvent() const { return m_hResultEvent; }
    HANDLE IndexFileEvent() const { return m_hIndexFileEvent; }

private:
    // The set, in its order of creation.
    std::array<service_link::LinkObject, 5> Objects();

    REGSET_SHARED_BLOCK* m_pSharedBlock = nullptr;
    HANDLE m_hMapping = nullptr;
    HANDLE m_hMutex = nullptr;
    HANDLE m_hRegSetEvent = nullptr;
    HANDLE m_hResultEvent = nullptr;
    HANDLE m_hIndexFileEvent = nullptr;
    CServiceLinkSecurity m_security;
};
