// RCIPCMgr: the objects of the service link, their creation and closing.
#include "foundation/servicelink/RCIPCMgr.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include "foundation/servicelink/ServiceLinkObjects.h"

using namespace service_link;

namespace {

const LPCWSTR kMutexName = L"Global\\VTR_MUTEX";
const LPCWSTR kQuarantineEventName = L"Global\\VTR_QUARANTINE_EVENT";
const LPCWSTR kMappingName = L"Global\\VTR_SM";
const LPCWSTR kLaunchEventName = L"Global\\VTR_LAUNCH_VANTOREL_EVENT_PRODUCT";
const LPCWSTR kOptionsEventName = L"Global\\VTR_OPTIONS_EVENT";
const LPCWSTR kResultEventName = L"Global\\VTR_RESULT_EVENT";
const LPCWSTR kDefraggerEventName = L"Global\\VTR_DEFRAGGER_EVENT";
const LPCWSTR kRecoverEventName = L"Global\\VTR_RECOVER_EVENT";

// An auto-reset event, created non-signalled; failureText is logged when it
// cannot be created.
HANDLE CreateLinkEvent(LPSECURITY_ATTRIBUTES security, LPCWSTR name, LPCWSTR failureText = nullptr)
{
    HANDLE event = CreateEventW(security, FALSE, FALSE, name);
    if (!event && failureText)
        AddLogEntry(failureText);
    return event;
}

} // namespace

RCIPCMgr::RCIPCMgr(const ServiceLinkTimeOuts& timeOuts) : m_timeOuts(timeOuts) {}

RCIPCMgr::~RCIPCMgr()
{
    Guarded({L"RCIPCMgr::~RCIPCMgr"}, [&] { Close(); });
}

bool RCIPCMgr::IsVistaOrLater()
{
    return Guarded({L"RCIPCMgr::IsVistaOrLater"}, false, [&] {
        OSVERSIONINFOW version{};
        version.dwOSVersionInfoSize = sizeof(version);
        return GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion >= 6;
    });
}

void RCIPCMgr::Init()
{
    Guarded({L"RCIPCMgr::Init"}, [&] {
        Close();
        LPSECURITY_ATTRIBUTES security = m_security.Attributes();
        m_hMutex = CreateMutexW(security, FALSE, kMutexName);
        m_hQuarantineEvent = CreateLinkEvent(security, kQuarantineEventName,
                                             L"Enable to Create event for VTRQurantineEvent result failed");
        void* view = nullptr;
        m_hMapping = CreateOrOpenMapping(kMappingName, sizeof(SERVICE_SHARED_BLOCK), security, view);
        m_pSharedBlock = static_cast<SERVICE_SHARED_BLOCK*>(view);
        m_hLaunchEvent = CreateLinkEvent(security, kLaunchEventName);
        m_hOptionsEvent = CreateLinkEvent(security, kOptionsEventName, L"Create event for VTROptionevent failed");
        m_hResultEvent = CreateLinkEvent(security, kResultEventName, L"Create event for VTROptionevent result failed");
        m_hDefraggerEvent = CreateLinkEvent(security, kDefraggerEventName, L"Create event for VTRDefragment result failed");
        m_hRecoverEvent = CreateLinkEvent(security, kRecoverEventName);
    });
}

void RCIPCMgr::Close()
{
    Guarded({L"RCIPCMgr::Close"}, [&] {
        CloseIfSet(m_hMutex);
        UnmapIfSet(m_pSharedBlock);
        CloseIfSet(m_hMapping);
        for (HANDLE* event : {&m_hLaunchEvent, &m_hOptionsEvent, &m_hQuarantineEvent, &m_hResultEvent,
                              &m_hRecoverEvent, &m_hDefraggerEvent})
            CloseIfSet(*event);
    });
}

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
