// The window handle map, the creation hook that attaches a window to its
// object before its first message, subclassing, and the window procedure.
#include "classlib/HandleMap.h"
#include "classlib/Wnd.h"
#include "classlib/Exception.h"
#include "classlib/ImageList.h"
#include "classlib/Menu.h"
#include "classlib/WinApp.h"
#include <map>
#include <mutex>
#include <tuple>

namespace {

// A function-local static is built on first use, so window objects constructed during static
// initialisation elsewhere find a working map.
CHandleMap<CWnd, HWND, &CWnd::m_hWnd>& Map()
{
    static CHandleMap<CWnd, HWND, &CWnd::m_hWnd> map;
    return map;
}

// Both are per thread because the hook watches a single thread; windows created at once on two
// threads cannot take each other's object.
thread_local CWnd* t_creating = nullptr;
thread_local HHOOK t_hook = nullptr;

// The message being handled on this thread (the innermost when nested).
thread_local MSG t_current{};

} // namespace

CWnd* CWnd::FromHandle(HWND hwnd) { return Map().FromHandle(hwnd); }

CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return hwnd ? Map().LookupPermanent(hwnd) : nullptr; }

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg)
{
    // With stop at the frame, a key for an edit in a dialog is offered to the edit, then the
    // dialog, and not the frame. A message without a window ends at once with FALSE.
    for (HWND hwnd = msg->hwnd; hwnd && hwnd != stop; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd && wnd->PreTranslateMessage(msg))
            return TRUE;
    }
    return FALSE;
}

void CWnd::DeleteTempMap() { Map().DeleteTemp(); }

size_t CWnd::GetTempCount() { return Map().TemporaryCount(); }

void AfxDeleteTempMaps()
{
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
    CImageList::DeleteTempMap();
}

BOOL CWnd::Attach(HWND hwnd) { return Map().Attach(this, hwnd); }

HWND CWnd::Detach() { return Map().Detach(this); }

CWnd::~CWnd()
{
    // An object can hold a handle without being its permanent object, as wndTop does; such a one
    // must not destroy anything.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        // Letting go first keeps the messages of DestroyWindow away from an object whose derived
        // parts are already gone.
        HWND hwnd = m_pfnSuper ? UnsubclassWindow() : Detach();
        ::DestroyWindow(hwnd);
    }
}

const MSG* CWnd::GetCurrentMessage() { return &t_current; }

// Passes the parameters as they arrived; changes a handler made to its own copies have no effect
// here.
LRESULT CWnd::Default() { return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam); }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);

    // Handlers nest: when OnSize sends WM_SETTEXT and then calls Default, WM_SIZE must be current
    // again.
    MSG saved = t_current;
    t_current = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
    LRESULT result = 0;
    // An exception must not unwind through the system code that called this procedure; the message
    // then answers 0.
    try {
        result = wnd->WindowProc(message, wParam, lParam);
    } catch (CException* e) {
        e->Delete();
        AfxReportCaughtException(L"AfxWndProc");
    } catch (...) {
        AfxReportCaughtException(L"AfxWndProc");
    }
    t_current = saved;

    // After its last message the window goes back to its own procedure and
    // lets go of the object.
    if (message == WM_NCDESTROY && wnd->m_hWnd == hwnd) {
        // If someone subclassed the window later, their procedure is on top and stays in place.
        if (wnd->m_pfnSuper && (WNDPROC)::GetWindowLongPtrW(hwnd, GWLP_WNDPROC) == AfxWndProc)
            ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, (LONG_PTR)wnd->m_pfnSuper);
        wnd->m_pfnSuper = nullptr;
        wnd->Detach();
        // The end of the main window is the end of the application.
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd == wnd) {
            app->m_pMainWnd = nullptr;
            ::PostQuitMessage(0);
        }
        // Comes last because the object may be deleted in it; wnd is not touched afterwards.
        wnd->PostNcDestroy();
    }
    return result;
}

LRESULT CALLBACK AfxCbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    LRESULT next = ::CallNextHookEx(t_hook, code, wParam, lParam);
    if (code != HCBT_CREATEWND || !t_creating)
        return next;
    CWnd* wnd = t_creating;
    // Unhooked before anything else runs, so a window created from PreSubclassWindow or a creation
    // handler is not attached to this object too.
    AfxUnhookWindowCreate();
    HWND hwnd = reinterpret_cast<HWND>(wParam);
    // Attached before the procedure is swapped, since AfxWndProc finds the object through the map.
    wnd->Attach(hwnd);
    wnd->PreSubclassWindow();
    auto old = (WNDPROC)::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    // Keeping AfxWndProc itself as the previous procedure would make DefWindowProc call back into
    // it without end.
    if (old != AfxWndProc)
        wnd->m_pfnSuper = old;
    return next;
}

void AfxHookWindowCreate(CWnd* wnd)
{
    if (!t_hook)
        t_hook = ::SetWindowsHookExW(WH_CBT, AfxCbtHook, nullptr, ::GetCurrentThreadId());
    t_creating = wnd;
}

void AfxUnhookWindowCreate()
{
    t_creating = nullptr;
    if (t_hook) {
        ::UnhookWindowsHookEx(t_hook);
        t_hook = nullptr;
    }
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    // A window has one object at most.
    if (!::IsWindow(hwnd) || FromHandlePermanent(hwnd) || !Attach(hwnd))
        return FALSE;
    PreSubclassWindow();
    auto old = (WNDPROC)::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    if (old != AfxWndProc)
        m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    HWND control = ::GetDlgItem(parent->m_hWnd, id);
    return control && SubclassWindow(control);
}

HWND CWnd::UnsubclassWindow()
{
    // Without a saved procedure AfxWndProc stays on the window and, finding no object, passes
    // messages to DefWindowProcW.
    if (m_pfnSuper)
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = nullptr;
    return Detach();
}

LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    static std::mutex lock;
    static std::map<std::tuple<UINT, HCURSOR, HBRUSH, HICON>, std::wstring> names;
    std::lock_guard<std::mutex> guard(lock);
    // A new entry starts empty, which marks the class as unregistered; a failed registration
    // leaves it so and the next call tries again.
    auto& name = names[{classStyle, cursor, background, icon}];
    if (name.empty()) {
        wchar_t text[96];
        // The parameters make the name: style 11 (CS_VREDRAW, CS_HREDRAW, CS_DBLCLKS) appears as
        // b. An existing class of that name is therefore accepted below.
        wsprintfW(text, L"Veltrix:%x:%p:%p:%p", classStyle, cursor, background, icon);
        WNDCLASSEXW wc{sizeof(wc)};
        wc.style = classStyle;
        wc.lpfnWndProc = ::DefWindowProcW;
        // The module windows are created with (a library has its own classes).
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.lpszClassName = text;
        if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            return nullptr;
        name = text;
    }
    // The pointer stays good after the lock is released: map entries do not move, and a filled
    // name is neither changed nor erased.
    return name.c_str();
}
