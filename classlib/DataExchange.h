// Dialog data exchange: DoDataExchange(CDataExchange*) lists a window's
// controls with DDX_* calls, and UpdateData runs it one way or the other:
// saving (m_bSaveAndValidate) reads the controls into the members, loading
// writes the members into the controls. A value that does not validate is
// reported to the user, the control gets the focus and Fail() ends the
// exchange (UpdateData then returns FALSE).
#pragma once
#include "classlib/Wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* dlgWnd, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dlgWnd) {}

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;

    // The control's window (remembered for Fail); throws when there is none.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id) { return PrepareCtrl(id); }
    // Focus (and selection, for an edit control) on the last control, then a CUserException.
    [[noreturn]] void Fail();
};

// The control id's window becomes control (subclassed) at the first exchange.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, CString& value);
// Numbers: text that is not one is reported and fails the exchange.
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, DWORD& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
// A check box: BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
void DDX_Check(CDataExchange* dx, int id, int& value);
// A group of radio buttons starting at id (the one with WS_GROUP): the index
// of the checked one, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// The selected item of a list box or combo box (-1: none), or its text.
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);

// Validation after DDX_Text when saving: too long a text, a number out of range.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
