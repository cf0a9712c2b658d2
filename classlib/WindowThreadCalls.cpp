/*
 * Carries calls from other threads to the thread that built the object, through a message-only
 * window. Post queues a call and, if none is pending, posts a wake message; CarrierProc receives
 * it on the window thread and RunQueued empties the queue. The queue and m_bWakePosted change
 * together under m_lock.
 */
#include "classlib/WindowThreadCalls.h"
#include "classlib/Exception.h"

namespace {

constexpr wchar_t kCarrierClass[] = L"VeltrixWindowThreadCalls";
constexpr UINT kRunQueued = WM_APP + 0x3C1;

// Finds the module holding this code by an address inside it, be it a DLL or the program. The
// reference count stays unchanged, so nothing has to be released.
HINSTANCE ThisModule()
{
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

} // namespace

CWindowThreadCalls::CWindowThreadCalls() : m_threadId(::GetCurrentThreadId())
{
    WNDCLASSW carrierClass{};
    carrierClass.lpfnWndProc = &CarrierProc;
    carrierClass.hInstance = ThisModule();
    carrierClass.lpszClassName = kCarrierClass;
    ::RegisterClassW(&carrierClass); // fails harmlessly once registered
    m_carrier = ::CreateWindowExW(0, kCarrierClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ThisModule(), nullptr);
    if (m_carrier)
        ::SetWindowLongPtrW(m_carrier, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CWindowThreadCalls::~CWindowThreadCalls()
{
    // Revoked first, so that posts through tokens stop before the window and the queue go.
    m_token.Revoke();
    if (m_carrier) {
        ::SetWindowLongPtrW(m_carrier, GWLP_USERDATA, 0);
        ::DestroyWindow(m_carrier);
    }
}

bool CWindowThreadCalls::Post(std::function<void()> call)
{
    if (!m_carrier || !call)
        return false;
    std::lock_guard<std::mutex> hold(m_lock);
    m_calls.push_back(std::move(call));
    // If posting fails the flag stays false, and the next Post tries again.
    if (!m_bWakePosted)
        m_bWakePosted = ::PostMessageW(m_carrier, kRunQueued, 0, 0) != FALSE;
    return true;
}

bool CWindowThreadCalls::PostTo(const COwnerToken<CWindowThreadCalls>& token, std::function<void()> call)
{
    bool posted = false;
    token.Use([&](CWindowThreadCalls& calls) { posted = calls.Post(std::move(call)); });
    return posted;
}

void CWindowThreadCalls::RunQueued()
{
    std::deque<std::function<void()>> calls;
    {
        // The lock is held just for the swap, so a running call may Post without deadlock. Since
        // the flag is cleared in the same hold, that new call gets its own wake message.
        std::lock_guard<std::mutex> hold(m_lock);
        calls.swap(m_calls);
        m_bWakePosted = false;
    }
    for (std::function<void()>& call : calls) {
        // One failing call neither stops the rest of the batch nor lets its exception leave the
        // window procedure.
        try {
            call();
        } catch (...) {
            AfxReportCaughtException(L"CWindowThreadCalls::RunQueued");
        }
    }
}

LRESULT CALLBACK CWindowThreadCalls::CarrierProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kRunQueued) {
        if (auto* calls = reinterpret_cast<CWindowThreadCalls*>(::GetWindowLongPtrW(window, GWLP_USERDATA)))
            calls->RunQueued();
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}
