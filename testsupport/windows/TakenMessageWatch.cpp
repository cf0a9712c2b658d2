/*
 * Tells a test when a window's thread has taken a given message from its queue and finished
 * handling it. A watch creates a named event and hooks the window's thread; the hook procedure
 * rebuilds the same name from the message it sees and sets the event, which works across processes
 * because only the name is shared. The watch must exist before the message is posted, or the
 * message can pass unseen.
 */
#include "testsupport/windows/TakenMessageWatch.h"
#include <cstdio>
#include <string>

namespace windowtests {

namespace {

// The event a watch waits on, named by the watched thread and the message,
// so that the hook procedure finds it in whichever process it runs.
std::wstring TakenEventName(DWORD thread, UINT message, WPARAM wParam)
{
    if (message == WM_SYSKEYDOWN)
        message = WM_KEYDOWN;
    else if (message == WM_SYSKEYUP)
        message = WM_KEYUP;
    wchar_t name[96] = {};
    // For thread 0x1a4, WM_KEYDOWN (0x100) and the Enter key (0xd) the name ends in "1a4.100.d".
    swprintf(name, 96, L"VeltrixTests.Taken.%lx.%x.%llx", thread, message, static_cast<unsigned long long>(wParam));
    return name;
}

// The marker posted behind a window's queue by WaitUntilServed.
constexpr WPARAM kServedMarker = 0x5E77ED;

} // namespace

LRESULT CALLBACK SignalTakenMessage(int code, WPARAM removal, LPARAM lParam)
{
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    // A message merely peeked at stays in the queue and will be seen again, so only its removal
    // counts.
    if (code == HC_ACTION && removal == PM_REMOVE) {
        const std::wstring name = TakenEventName(::GetCurrentThreadId(), message->message, message->wParam);
        if (HANDLE taken = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, name.c_str())) {
            ::SetEvent(taken);
            ::CloseHandle(taken);
        }
    }
    return ::CallNextHookEx(nullptr, code, removal, lParam);
}

TakenMessageWatch::TakenMessageWatch(HWND window, UINT message, WPARAM wParam, HMODULE hookModule)
    : m_window(window), m_taken(nullptr), m_thread(nullptr), m_hook(nullptr)
{
    const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
    HOOKPROC procedure = &SignalTakenMessage;
    if (hookModule)
        procedure = reinterpret_cast<HOOKPROC>(
            reinterpret_cast<void*>(::GetProcAddress(hookModule, "TakenMessageHookProc")));
    if (!thread || !procedure)
        return;
    // A manual-reset event stays set, so a message taken before Wait is called is still noticed.
    // It is created before the hook that looks for it.
    m_taken = ::CreateEventW(nullptr, TRUE, FALSE, TakenEventName(thread, message, wParam).c_str());
    m_thread = ::OpenThread(SYNCHRONIZE, FALSE, thread);
    if (m_taken)
        m_hook = ::SetWindowsHookExW(WH_GETMESSAGE, procedure, hookModule, thread);
}

TakenMessageWatch::~TakenMessageWatch()
{
    if (m_hook)
        ::UnhookWindowsHookEx(m_hook);
    if (m_thread)
        ::CloseHandle(m_thread);
    if (m_taken)
        ::CloseHandle(m_taken);
}

bool TakenMessageWatch::Wait(DWORD timeoutMs)
{
    if (!m_hook)
        return false;
    // The thread's handle is signalled when the thread ends; nothing can be handled after that, so
    // this counts as done. The time limit applies to this wait and to the sent message separately,
    // so the two together can last twice timeoutMs.
    const HANDLE waits[2] = {m_taken, m_thread};
    const DWORD waited = ::WaitForMultipleObjects(m_thread ? 2 : 1, waits, FALSE, timeoutMs);
    if (waited == WAIT_OBJECT_0 + 1)
        return true;
    if (waited != WAIT_OBJECT_0)
        return false;
    // Once taken, the message is handled before the thread serves a message
    // sent to it. A window its handling destroyed was handled too.
    DWORD_PTR answer = 0;
    return ::SendMessageTimeoutW(m_window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &answer) != 0 ||
           !::IsWindow(m_window);
}

bool WaitUntilServed(HWND window, DWORD timeoutMs, HMODULE hookModule)
{
    TakenMessageWatch marker(window, WM_NULL, kServedMarker, hookModule);
    // Posted messages are taken in order, so once the marker is taken, those posted to the window
    // earlier have been taken too.
    return ::PostMessageW(window, WM_NULL, kServedMarker, 0) && marker.Wait(timeoutMs);
}

HMODULE TakenMessageHookBeside()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A length equal to the buffer size means the path was cut off.
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    std::wstring dll = path;
    dll = dll.substr(0, dll.find_last_of(L'\\') + 1) + L"TakenMessageHook.dll";
    return ::LoadLibraryW(dll.c_str());
}

} // namespace windowtests
