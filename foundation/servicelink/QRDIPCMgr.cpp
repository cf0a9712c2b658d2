// QRDIPCMgr: the second set's objects, their creation and closing.
#include "foundation/servicelink/QRDIPCMgr.h"
#include "foundation/logs/Guard.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include "foundation/servicelink/ServiceLinkObjects.h"

using namespace service_link;

// Each row holds the address of a member, so creation and closing work on this object's own
// handles through one table. The "Global\" prefix puts the names in the namespace shared by all
// sessions, where a service and a user's program can meet.
std::array<LinkObject, 5> QRDIPCMgr::Objects()
{
    return {{
        {ObjectKind::Mutex, L"Global\\QRD_MUTEX", &m_hMutex},
        {ObjectKind::Event, L"Global\\QRD_REGSET_EVENT", &m_hRegSetEvent},
        {ObjectKind::Mapping, L"Global\\QRD_SM", &m_hMapping},
        {ObjectKind::Event, L"Global\\QRD_RESULT_EVENT", &m_hResultEvent},
        {ObjectKind::Event, L"Global\\QRD_INDEXFILE_EVENT", &m_hIndexFileEvent},
    }};
}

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
        // Closing first lets Init be called again without losing the handles of an earlier set.
        Close();
        CreateSet(Objects(), m_security.Attributes(), m_pSharedBlock);
    });
}

void QRDIPCMgr::Close()
{
    Guarded({L"QRDIPCMgr::Close"}, [&] {
        CloseSet(Objects(), m_pSharedBlock);
    });
}
