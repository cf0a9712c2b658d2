#include "classlib/ModalKeyFilter.h"
#include "classlib/Exception.h"
#include "classlib/Wnd.h"

namespace {

thread_local HHOOK t_hook = nullptr;
thread_local int t_depth = 0;
// A modeless child dialog's PreTranslateMessage calls IsDialogMessage, which
// calls the hook again: that inner call passes.
thread_local bool t_offering = false;

LRESULT CALLBACK FilterModalMessage(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == MSGF_DIALOGBOX && !t_offering) {
        t_offering = true;
        BOOL taken = FALSE;
        try {
            taken = CModalKeyFilter::OfferToWindowTree(reinterpret_cast<MSG*>(lParam));
        } catch (CException* e) {
            e->Delete();
        } catch (...) {
        }
        t_offering = false;
        if (taken)
            return TRUE;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

CModalKeyFilter::CModalKeyFilter()
{
    if (t_depth++ == 0)
        t_hook = ::SetWindowsHookExW(WH_MSGFILTER, FilterModalMessage, nullptr, ::GetCurrentThreadId());
}

CModalKeyFilter::~CModalKeyFilter()
{
    if (--t_depth == 0 && t_hook) {
        ::UnhookWindowsHookEx(t_hook);
        t_hook = nullptr;
    }
}

BOOL CModalKeyFilter::OfferToWindowTree(MSG* msg)
{
    // Up to the top-level window; its owner and the owner's tree are left out.
    const HWND topLevel = msg->hwnd ? ::GetAncestor(msg->hwnd, GA_ROOT) : nullptr;
    return CWnd::WalkPreTranslateTree(topLevel ? ::GetParent(topLevel) : nullptr, msg);
}
