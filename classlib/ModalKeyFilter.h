// The message filter of modal loops. The dialog manager's own loop (DialogBox,
// MessageBox) never reaches CWinApp's pump: it hands each message to the
// thread's WH_MSGFILTER hook (MSGF_DIALOGBOX) before IsDialogMessage. While a
// CModalKeyFilter lives, that hook offers the message to the class library's
// windows from its window up to its top-level window, as the pump does for
// modeless windows: their PreTranslateMessage (tool tips, their own keys) runs
// in modal dialogs too. One hook per thread however deep the modal loops nest.
#pragma once
#include <windows.h>

class CModalKeyFilter {
public:
    CModalKeyFilter();
    ~CModalKeyFilter();
    CModalKeyFilter(const CModalKeyFilter&) = delete;
    CModalKeyFilter& operator=(const CModalKeyFilter&) = delete;

    // Offers msg to the windows of the class library from msg->hwnd up to its
    // top-level window (never its owner); TRUE when one took it.
    static BOOL OfferToWindowTree(MSG* msg);
};
