// QRDIPCMgr: the second set's objects, their creation and closing.
#include "foundation/servicelink/QRDIPCMgr.h"
#include "foundation/logs/Guard.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include "foundation/servicelink/ServiceLinkObjects.h"

using namespace service_link;

QRDIPCMgr::~QRDIPCMgr()
{
    Guarded({L"QRDIPCMgr::~QRDIPCMgr"}, [&] { Close(); });
}

bool QRDIPCMgr::IsVistaOrLater()
{
    return RCIPCMgr::IsVistaOrLater();
}

void QRDIPCMgr::Init()
{
    Guarded({L"QRDIPCMgr::Init"}, [&] {
        Close();
        LPSECURITY_ATTRIBUTES security = m_security.Attributes();
        m_hMutex = CreateMutexW(security, FALSE, L"Global\\QRD_MUTEX");
        m_hRegSetEvent = CreateEventW(security, FALSE, FALSE, L"Global\\QRD_REGSET_EVENT");
        void* view = nullptr;
        m_hMapping = CreateOrOpenMapping(L"Global\\QRD_SM", sizeof(REGSET_SHARED_BLOCK), security, view);
        m_pSharedBlock = static_cast<REGSET_SHARED_BLOCK*>(view);
        m_hResultEvent = CreateEventW(security, FALSE, FALSE, L"Global\\QRD_RESULT_EVENT");
        m_hIndexFileEvent = CreateEventW(security, FALSE, FALSE, L"Global\\QRD_INDEXFILE_EVENT");
    });
}

void QRDIPCMgr::Close()
{
    Guarded({L"QRDIPCMgr::Close"}, [&] {
        CloseIfSet(m_hMutex);
        UnmapIfSet(m_pSharedBlock);
        CloseIfSet(m_hMapping);
        for (HANDLE* event : {&m_hRegSetEvent, &m_hResultEvent, &m_hIndexFileEvent})
            CloseIfSet(*event);
    });
}
