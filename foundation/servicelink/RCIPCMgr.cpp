// RCIPCMgr: the objects of the service link, their creation and closing.
#include "foundation/servicelink/RCIPCMgr.h"
#include "foundation/logs/Guard.h"
#include "foundation/servicelink/ServiceLinkObjects.h"

using namespace service_link;

// The rows give the order of creation, and each points at the member that takes its handle; Init
// and Close both work from this table, so an object added here is covered by both. Some rows also
// carry a log text for a failed creation.
std::array<LinkObject, 8> RCIPCMgr::Objects()
{
    return {{
        {ObjectKind::Mutex, L"Global\\VTR_MUTEX", &m_hMutex},
        {ObjectKind::Event, L"Global\\VTR_QUARANTINE_EVENT", &m_hQuarantineEvent,
         L"Enable to Create event for VTRQurantineEvent result failed"},
        {ObjectKind::Mapping, L"Global\\VTR_SM", &m_hMapping},
        {ObjectKind::Event, L"Global\\VTR_LAUNCH_VANTOREL_EVENT_PRODUCT", &m_hLaunchEvent},
        {ObjectKind::Event, L"Global\\VTR_OPTIONS_EVENT", &m_hOptionsEvent, L"Create event for VTROptionevent failed"},
        {ObjectKind::Event, L"Global\\VTR_RESULT_EVENT", &m_hResultEvent,
         L"Create event for VTROptionevent result failed"},
        {ObjectKind::Event, L"Global\\VTR_DEFRAGGER_EVENT", &m_hDefraggerEvent,
         L"Create event for VTRDefragment result failed"},
        {ObjectKind::Event, L"Global\\VTR_RECOVER_EVENT", &m_hRecoverEvent},
    }};
}

RCIPCMgr::RCIPCMgr(const ServiceLinkTimeOuts& timeOuts) : m_timeOuts(timeOuts) {}

RCIPCMgr::~RCIPCMgr()
{
    Guarded({L"RCIPCMgr::~RCIPCMgr"}, [&] { Close(); });
}

// Windows 7 reports 6.1 and passes, Windows XP reports 5.1 and does not; a failed query counts as
// false.
bool RCIPCMgr::IsVistaOrLater()
{
    return Guarded({L"RCIPCMgr::IsVistaOrLater"}, false, [&] {
        OSVERSIONINFOW version{};
        // GetVersionExW fails unless the structure's size is filled in before the call.
        version.dwOSVersionInfoSize = sizeof(version);
        return GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion >= 6;
    });
}

void RCIPCMgr::Init()
{
    Guarded({L"RCIPCMgr::Init"}, [&] {
        // A repeated Init starts from a closed set, so no earlier handle is overwritten while
        // still open.
        Close();
        CreateSet(Objects(), m_security.Attributes(), m_pSharedBlock);
    });
}

void RCIPCMgr::Close()
{
    Guarded({L"RCIPCMgr::Close"}, [&] {
        CloseSet(Objects(), m_pSharedBlock);
    });
}

// Null for a kind without an event makes Exchange refuse the request before it touches the record.
HANDLE RCIPCMgr::RequestEvent(ServiceRequestKind kind) const
{
    switch (kind) {
    case kServiceRequestQuarantine: return m_hQuarantineEvent;
    case kServiceRequestRecover: return m_hRecoverEvent;
    case kServiceRequestOptions: return m_hOptionsEvent;
    case kServiceRequestDefragment: return m_hDefraggerEvent;
    default: return nullptr;
    }
}
