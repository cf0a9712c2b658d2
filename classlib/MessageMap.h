// Message maps: each window class that handles messages has one static table
// of entries, chained to its base class's table. CWnd::OnWndMsg walks the
// chain from the most derived class and calls the first entry that matches,
// cracking wParam/lParam for the entry's fixed handler signature.
//
//   class CMyWnd : public CWnd {
//       DECLARE_MESSAGE_MAP()
//       void OnPaint();
//   };
//   BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//       ON_WM_PAINT()
//       ON_BN_CLICKED(IDC_GO, &CMyWnd::OnGo)
//   END_MESSAGE_MAP()
//
// Every macro casts the handler to the signature of its message first, so a
// handler of another signature does not compile. Messages a parent receives
// about a child (WM_COMMAND from a control, WM_NOTIFY, WM_DRAWITEM,
// WM_MEASUREITEM, WM_CTLCOLOR*) are
// first offered to the child's *_REFLECT entries; what the child handles the
// parent does not see (the _EX forms let the child pass by returning FALSE,
// a CtlColor that returns a null brush passes too). A parent with an
// ON_WM_CTLCOLOR entry of its own gets WM_CTLCOLOR* first; its base handling,
// CWnd::OnCtlColor, offers the message to the child.
#pragma once
#include "classlib/Geometry.h"

class CWnd;
class CDC;
class CScrollBar;
class CCmdUI;

#ifndef WM_CTLCOLOR
// The one message code the map uses for WM_CTLCOLORMSGBOX..WM_CTLCOLORSTATIC;
// the handler's nCtlColor (CTLCOLOR_*) tells them apart.
#define WM_CTLCOLOR 0x0019
#endif
// A message reflected to the child that sent it arrives as WM_REFLECT_BASE + message.
#define WM_REFLECT_BASE 0xBC00

// The handler signatures, one per kind of message.
enum class AfxSig : UINT {
    end,
    l_wl,        // LRESULT (WPARAM, LPARAM): ON_MESSAGE, ON_REGISTERED_MESSAGE
    v_v,         // void (): commands, notifications without data, paint, destroy...
    b_v,         // BOOL (): reflected notifications that may pass on
    u_v,         // UINT (): WM_GETDLGCODE
    b_D,         // BOOL (CDC*): WM_ERASEBKGND
    i_CS,        // int (LPCREATESTRUCT): WM_CREATE
    v_uii,       // void (UINT, int, int): WM_SIZE
    v_ii,        // void (int, int): WM_MOVE
    v_b,         // void (BOOL): WM_ENABLE
    v_bu,        // void (BOOL, UINT): WM_SHOWWINDOW
    v_up,        // void (UINT_PTR): WM_TIMER
    v_uPt,       // void (UINT, CPoint): mouse buttons and moves
    b_usPt,      // BOOL (UINT, short, CPoint): WM_MOUSEWHEEL
    l_Pt,        // LRESULT (CPoint): WM_NCHITTEST
    v_WPt,       // void (CWnd*, CPoint): WM_CONTEXTMENU
    b_Wuu,       // BOOL (CWnd*, UINT, UINT): WM_SETCURSOR
    v_uuu,       // void (UINT, UINT, UINT): keys and characters
    v_W,         // void (CWnd*): WM_SETFOCUS, WM_KILLFOCUS
    v_uuS,       // void (UINT, UINT, CScrollBar*): WM_HSCROLL, WM_VSCROLL
    hbr_DWu,     // HBRUSH (CDC*, CWnd*, UINT): WM_CTLCOLOR
    hbr_Du,      // HBRUSH (CDC*, UINT): reflected WM_CTLCOLOR
    v_iDIS,      // void (int, LPDRAWITEMSTRUCT): WM_DRAWITEM
    v_iMIS,      // void (int, LPMEASUREITEMSTRUCT): WM_MEASUREITEM
    v_DIS,       // void (LPDRAWITEMSTRUCT): reflected WM_DRAWITEM
    v_MIS,       // void (LPMEASUREITEMSTRUCT): reflected WM_MEASUREITEM
    v_NMl,       // void (NMHDR*, LRESULT*): ON_NOTIFY, ON_NOTIFY_REFLECT
    b_NMl,       // BOOL (NMHDR*, LRESULT*): ON_NOTIFY_REFLECT_EX
    v_CU,        // void (CCmdUI*): ON_UPDATE_COMMAND_UI
};

// The handler member types of one class for every signature.
template <class C>
struct AfxHandlers {
    typedef LRESULT (C::*l_wl)(WPARAM, LPARAM);
    typedef void (C::*v_v)();
    typedef BOOL (C::*b_v)();
    typedef UINT (C::*u_v)();
    typedef BOOL (C::*b_D)(CDC*);
    typedef int (C::*i_CS)(LPCREATESTRUCTW);
    typedef void (C::*v_uii)(UINT, int, int);
    typedef void (C::*v_ii)(int, int);
    typedef void (C::*v_b)(BOOL);
    typedef void (C::*v_bu)(BOOL, UINT);
    typedef void (C::*v_up)(UINT_PTR);
    typedef void (C::*v_uPt)(UINT, CPoint);
    typedef BOOL (C::*b_usPt)(UINT, short, CPoint);
    typedef LRESULT (C::*l_Pt)(CPoint);
    typedef void (C::*v_WPt)(CWnd*, CPoint);
    typedef BOOL (C::*b_Wuu)(CWnd*, UINT, UINT);
    typedef void (C::*v_uuu)(UINT, UINT, UINT);
    typedef void (C::*v_W)(CWnd*);
    typedef void (C::*v_uuS)(UINT, UINT, CScrollBar*);
    typedef HBRUSH (C::*hbr_DWu)(CDC*, CWnd*, UINT);
    typedef HBRUSH (C::*hbr_Du)(CDC*, UINT);
    typedef void (C::*v_iDIS)(int, LPDRAWITEMSTRUCT);
    typedef void (C::*v_iMIS)(int, LPMEASUREITEMSTRUCT);
    typedef void (C::*v_DIS)(LPDRAWITEMSTRUCT);
    typedef void (C::*v_MIS)(LPMEASUREITEMSTRUCT);
    typedef void (C::*v_NMl)(NMHDR*, LRESULT*);
    typedef BOOL (C::*b_NMl)(NMHDR*, LRESULT*);
    typedef void (C::*v_CU)(CCmdUI*);
};

// One handler, held as a member of CWnd of its signature.
union AfxHandler {
    AfxHandlers<CWnd>::l_wl l_wl;
    AfxHandlers<CWnd>::v_v v_v;
    AfxHandlers<CWnd>::b_v b_v;
    AfxHandlers<CWnd>::u_v u_v;
    AfxHandlers<CWnd>::b_D b_D;
    AfxHandlers<CWnd>::i_CS i_CS;
    AfxHandlers<CWnd>::v_uii v_uii;
    AfxHandlers<CWnd>::v_ii v_ii;
    AfxHandlers<CWnd>::v_b v_b;
    AfxHandlers<CWnd>::v_bu v_bu;
    AfxHandlers<CWnd>::v_up v_up;
    AfxHandlers<CWnd>::v_uPt v_uPt;
    AfxHandlers<CWnd>::b_usPt b_usPt;
    AfxHandlers<CWnd>::l_Pt l_Pt;
    AfxHandlers<CWnd>::v_WPt v_WPt;
    AfxHandlers<CWnd>::b_Wuu b_Wuu;
    AfxHandlers<CWnd>::v_uuu v_uuu;
    AfxHandlers<CWnd>::v_W v_W;
    AfxHandlers<CWnd>::v_uuS v_uuS;
    AfxHandlers<CWnd>::hbr_DWu hbr_DWu;
    AfxHandlers<CWnd>::hbr_Du hbr_Du;
    AfxHandlers<CWnd>::v_iDIS v_iDIS;
    AfxHandlers<CWnd>::v_iMIS v_iMIS;
    AfxHandlers<CWnd>::v_DIS v_DIS;
    AfxHandlers<CWnd>::v_MIS v_MIS;
    AfxHandlers<CWnd>::v_NMl v_NMl;
    AfxHandlers<CWnd>::b_NMl b_NMl;
    AfxHandlers<CWnd>::v_CU v_CU;
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;              // the message (WM_REFLECT_BASE + message when reflected)
    UINT nCode;                 // control notification or WM_NOTIFY code
    UINT nID;                   // control id, first of the range
    UINT nLastID;               // last of the range
    const UINT* pnRegistered;   // ON_REGISTERED_MESSAGE: the variable holding the message
    AfxSig nSig;
    AfxHandler pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override; \
private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() \
    { \
        typedef theClass ThisClass; \
        typedef baseClass TheBaseClass; \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP() \
            {0, 0, 0, 0, nullptr, AfxSig::end, {}} \
        }; \
        static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries}; \
        return &map; \
    }

// The handler fn of ThisClass as a CWnd member of signature sig.
#define AFX_HANDLER(sig, fn) \
    {.sig = static_cast<AfxHandlers<CWnd>::sig>(static_cast<AfxHandlers<ThisClass>::sig>(fn))}
#define AFX_ENTRY(message, code, id, lastId, sig, fn) \
    {(UINT)(message), (UINT)(code), (UINT)(id), (UINT)(lastId), nullptr, AfxSig::sig, AFX_HANDLER(sig, fn)},

// Any message, uncracked.
#define ON_MESSAGE(message, fn) AFX_ENTRY(message, 0, 0, 0, l_wl, fn)
// A message from RegisterWindowMessage, held in the UINT variable nMessageVariable.
#define ON_REGISTERED_MESSAGE(nMessageVariable, fn) \
    {0, 0, 0, 0, &(nMessageVariable), AfxSig::l_wl, AFX_HANDLER(l_wl, fn)},

// Commands (menus, accelerators, buttons) and control notifications by id.
#define ON_COMMAND(id, fn) AFX_ENTRY(WM_COMMAND, 0, id, id, v_v, fn)
#define ON_COMMAND_RANGE(id, lastId, fn) AFX_ENTRY(WM_COMMAND, 0, id, lastId, v_v, fn)
// Asked for the state of a command's user interface (enabled, checked) before
// it is shown: the handler sets it on the CCmdUI (classlib/FrameWnd.h).
#define CN_UPDATE_COMMAND_UI ((UINT)-1)
#define ON_UPDATE_COMMAND_UI(id, fn) AFX_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, v_CU, fn)
#define ON_CONTROL(code, id, fn) AFX_ENTRY(WM_COMMAND, code, id, id, v_v, fn)
#define ON_CONTROL_REFLECT(code, fn) AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, v_v, fn)
#define ON_CONTROL_REFLECT_EX(code, fn) AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, b_v, fn)
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_NOTIFY(code, id, fn) AFX_ENTRY(WM_NOTIFY, code, id, id, v_NMl, fn)
#define ON_NOTIFY_RANGE(code, id, lastId, fn) AFX_ENTRY(WM_NOTIFY, code, id, lastId, v_NMl, fn)
#define ON_NOTIFY_REFLECT(code, fn) AFX_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, v_NMl, fn)
#define ON_NOTIFY_REFLECT_EX(code, fn) AFX_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, b_NMl, fn)

// Window messages, with the handler names of CWnd.
#define ON_WM_CREATE() AFX_ENTRY(WM_CREATE, 0, 0, 0, i_CS, &ThisClass::OnCreate)
#define ON_WM_DESTROY() AFX_ENTRY(WM_DESTROY, 0, 0, 0, v_v, &ThisClass::OnDestroy)
#define ON_WM_NCDESTROY() AFX_ENTRY(WM_NCDESTROY, 0, 0, 0, v_v, &ThisClass::OnNcDestroy)
#define ON_WM_CLOSE() AFX_ENTRY(WM_CLOSE, 0, 0, 0, v_v, &ThisClass::OnClose)
#define ON_WM_PAINT() AFX_ENTRY(WM_PAINT, 0, 0, 0, v_v, &ThisClass::OnPaint)
#define ON_WM_ERASEBKGND() AFX_ENTRY(WM_ERASEBKGND, 0, 0, 0, b_D, &ThisClass::OnEraseBkgnd)
#define ON_WM_SIZE() AFX_ENTRY(WM_SIZE, 0, 0, 0, v_uii, &ThisClass::OnSize)
#define ON_WM_MOVE() AFX_ENTRY(WM_MOVE, 0, 0, 0, v_ii, &ThisClass::OnMove)
#define ON_WM_ENABLE() AFX_ENTRY(WM_ENABLE, 0, 0, 0, v_b, &ThisClass::OnEnable)
#define ON_WM_SHOWWINDOW() AFX_ENTRY(WM_SHOWWINDOW, 0, 0, 0, v_bu, &ThisClass::OnShowWindow)
#define ON_WM_TIMER() AFX_ENTRY(WM_TIMER, 0, 0, 0, v_up, &ThisClass::OnTimer)
#define ON_WM_MOUSEMOVE() AFX_ENTRY(WM_MOUSEMOVE, 0, 0, 0, v_uPt, &ThisClass::OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_ENTRY(WM_LBUTTONDOWN, 0, 0, 0, v_uPt, &ThisClass::OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ENTRY(WM_LBUTTONUP, 0, 0, 0, v_uPt, &ThisClass::OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_ENTRY(WM_LBUTTONDBLCLK, 0, 0, 0, v_uPt, &ThisClass::OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_ENTRY(WM_RBUTTONDOWN, 0, 0, 0, v_uPt, &ThisClass::OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_ENTRY(WM_RBUTTONUP, 0, 0, 0, v_uPt, &ThisClass::OnRButtonUp)
#define ON_WM_MOUSEWHEEL() AFX_ENTRY(WM_MOUSEWHEEL, 0, 0, 0, b_usPt, &ThisClass::OnMouseWheel)
#define ON_WM_MOUSELEAVE() AFX_ENTRY(WM_MOUSELEAVE, 0, 0, 0, v_v, &ThisClass::OnMouseLeave)
#define ON_WM_NCHITTEST() AFX_ENTRY(WM_NCHITTEST, 0, 0, 0, l_Pt, &ThisClass::OnNcHitTest)
#define ON_WM_CONTEXTMENU() AFX_ENTRY(WM_CONTEXTMENU, 0, 0, 0, v_WPt, &ThisClass::OnContextMenu)
#define ON_WM_SETCURSOR() AFX_ENTRY(WM_SETCURSOR, 0, 0, 0, b_Wuu, &ThisClass::OnSetCursor)
#define ON_WM_KEYDOWN() AFX_ENTRY(WM_KEYDOWN, 0, 0, 0, v_uuu, &ThisClass::OnKeyDown)
#define ON_WM_KEYUP() AFX_ENTRY(WM_KEYUP, 0, 0, 0, v_uuu, &ThisClass::OnKeyUp)
#define ON_WM_CHAR() AFX_ENTRY(WM_CHAR, 0, 0, 0, v_uuu, &ThisClass::OnChar)
#define ON_WM_GETDLGCODE() AFX_ENTRY(WM_GETDLGCODE, 0, 0, 0, u_v, &ThisClass::OnGetDlgCode)
#define ON_WM_SETFOCUS() AFX_ENTRY(WM_SETFOCUS, 0, 0, 0, v_W, &ThisClass::OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_ENTRY(WM_KILLFOCUS, 0, 0, 0, v_W, &ThisClass::OnKillFocus)
#define ON_WM_HSCROLL() AFX_ENTRY(WM_HSCROLL, 0, 0, 0, v_uuS, &ThisClass::OnHScroll)
#define ON_WM_VSCROLL() AFX_ENTRY(WM_VSCROLL, 0, 0, 0, v_uuS, &ThisClass::OnVScroll)
#define ON_WM_CTLCOLOR() AFX_ENTRY(WM_CTLCOLOR, 0, 0, 0, hbr_DWu, &ThisClass::OnCtlColor)
#define ON_WM_DRAWITEM() AFX_ENTRY(WM_DRAWITEM, 0, 0, 0, v_iDIS, &ThisClass::OnDrawItem)
#define ON_WM_MEASUREITEM() AFX_ENTRY(WM_MEASUREITEM, 0, 0, 0, v_iMIS, &ThisClass::OnMeasureItem)

// Reflected to the child that sent them.
#define ON_WM_CTLCOLOR_REFLECT() AFX_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, hbr_Du, &ThisClass::CtlColor)
#define ON_WM_DRAWITEM_REFLECT() AFX_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0, v_DIS, &ThisClass::DrawItem)
#define ON_WM_MEASUREITEM_REFLECT() AFX_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0, 0, v_MIS, &ThisClass::MeasureItem)
