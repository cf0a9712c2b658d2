/*
 * Hands the once-per-logon check to a CSingleInstanceImpl made in the constructor, and finds the
 * process's own main window to bring it forward.
 */
#include "foundation/processes/SingleInstance.h"
#include "foundation/logs/Guard.h"
#include "foundation/processes/SingleInstanceImpl.h"
#include <new>

namespace {

// The first visible, unowned top-level window of the running process: its
// main window.
HWND MainWindowOfThisProcess()
{
    struct Search {
        DWORD processId;
        HWND found;
    } search{GetCurrentProcessId(), nullptr};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* wanted = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            // TRUE passes on to the next window. The first one that meets all three conditions is
            // kept, and FALSE ends the enumeration.
            if (owner != wanted->processId || !IsWindowVisible(window) || GetWindow(window, GW_OWNER))
                return TRUE;
            wanted->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

CSingleInstance::CSingleInstance() : m_pImpl(nullptr)
{
    // When memory runs out, m_pImpl stays null and Create answers FALSE.
    Guarded({L"CSingleInstance::CSingleInstance"}, [&] { m_pImpl = new (std::nothrow) CSingleInstanceImpl(this); });
}

CSingleInstance::~CSingleInstance()
{
    Guarded({L"CSingleInstance::~CSingleInstance"}, [&] {
        // This does not free the name: the implementation object keeps no copy of the mutex
        // handle.
        delete m_pImpl;
        m_pImpl = nullptr;
    });
}

void CSingleInstance::WakeUp()
{
    Guarded({L"CSingleInstance::WakeUp"}, [&] {
        if (HWND main = MainWindowOfThisProcess())
            SetForegroundWindow(main);
    });
}

BOOL CSingleInstance::Create(LPCWSTR name)
{
    return Guarded({L"CSingleInstance::Create"}, FALSE, [&] { return m_pImpl ? m_pImpl->Create(name) : FALSE; });
}
