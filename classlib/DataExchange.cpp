/*
 * Copies values between a dialog's controls and variables, in the direction m_bSaveAndValidate
 * gives, and checks them when saving. The exchange functions find their control through
 * PrepareCtrl, which also records it in m_hWndLastControl. A check that rejects a value shows a
 * message and calls Fail, which moves the focus to that recorded control. A DDV call must
 * therefore come right after the DDX call for the same control. Fail leaves by exception, so later
 * exchanges do not run, while variables already saved keep their new values.
 */
#include "classlib/DataExchange.h"
#include "classlib/Exception.h"
#include "classlib/WinApp.h"
#include <cwchar>
#include <cerrno>
#include <climits>

// A missing control throws before the assignment, so m_hWndLastControl still names the previous
// control.
HWND CDataExchange::PrepareCtrl(int id)
{
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    if (!control)
        AfxThrowNotSupportedException();
    m_hWndLastControl = control;
    return control;
}

void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        wchar_t className[16];
        // Only edit controls understand EM_SETSEL; the range 0 to -1 selects the whole text, so
        // typing replaces it.
        if (::GetClassNameW(m_hWndLastControl, className, 16) && !lstrcmpiW(className, L"Edit"))
            ::SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // From the second exchange on the window is already set, so PrepareCtrl is skipped and
    // m_hWndLastControl does not change.
    if (!control.m_hWnd)
        control.SubclassWindow(dx->PrepareCtrl(id));
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate)
        CWnd::FromHandle(control)->GetWindowText(value);
    else
        ::SetWindowTextW(control, value);
}

namespace {

// Reads the control's text as a number with parse(text, end); a text that is
// not one (surrounding blanks allowed) is reported and fails the exchange.
template <class T, class Parse>
void ExchangeNumber(CDataExchange* dx, int id, T& value, Parse parse, LPCWSTR format, LPCWSTR complaint)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        CString text;
        text.Format(format, value);
        ::SetWindowTextW(control, text);
        return;
    }
    CString text;
    CWnd::FromHandle(control)->GetWindowText(text);
    // parse stops at a trailing blank, which would otherwise count as leftover text below.
    text.Trim();
    wchar_t* end = nullptr;
    // The conversion functions set errno on a range error but do not clear it on success.
    errno = 0;
    auto parsed = parse(text.GetString(), &end);
    // The empty test is needed because parsing "" leaves end on the terminator, as a complete
    // number does. For "12abc" end stops at the a, and the text is refused.
    if (text.IsEmpty() || *end != L'\0' || errno == ERANGE) {
        AfxMessageBox(complaint, MB_ICONEXCLAMATION);
        // Fail does not return, so value keeps its old contents when the text is refused.
        dx->Fail();
    }
    value = static_cast<T>(parsed);
}

// Parsing in long long lets a number too big for the target be seen: 3000000000 parses, exceeds
// INT_MAX and becomes ERANGE, the signal ExchangeNumber tests.
long long ParseSigned(LPCWSTR text, wchar_t** end, long long low, long long high)
{
    long long parsed = wcstoll(text, end, 10);
    if (parsed < low || parsed > high)
        errno = ERANGE;
    return parsed;
}

unsigned long long ParseUnsigned(LPCWSTR text, wchar_t** end, unsigned long long high)
{
    if (*text == L'-') {
        errno = ERANGE;
        return 0;
    }
    unsigned long long parsed = wcstoull(text, end, 10);
    // With UINT_MAX as high, 4294967295 passes and 4294967296 is a range error.
    if (parsed > high)
        errno = ERANGE;
    return parsed;
}

const wchar_t kWholeNumber[] = L"Enter a whole number.";
const wchar_t kPositiveNumber[] = L"Enter a whole number of zero or more.";

} // namespace

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    ExchangeNumber(dx, id, value, [](LPCWSTR t, wchar_t** e) { return ParseSigned(t, e, INT_MIN, INT_MAX); },
                   L"%d", kWholeNumber);
}

void DDX_Text(CDataExchange* dx, int id, long& value)
{
    ExchangeNumber(dx, id, value, [](LPCWSTR t, wchar_t** e) { return ParseSigned(t, e, LONG_MIN, LONG_MAX); },
                   L"%ld", kWholeNumber);
}

void DDX_Text(CDataExchange* dx, int id, UINT& value)
{
    ExchangeNumber(dx, id, value, [](LPCWSTR t, wchar_t** e) { return ParseUnsigned(t, e, UINT_MAX); },
                   L"%u", kPositiveNumber);
}

void DDX_Text(CDataExchange* dx, int id, DWORD& value)
{
    ExchangeNumber(dx, id, value, [](LPCWSTR t, wchar_t** e) { return ParseUnsigned(t, e, ULONG_MAX); },
                   L"%lu", kPositiveNumber);
}

void DDX_Text(CDataExchange* dx, int id, double& value)
{
    // Fifteen significant digits show 0.1 as 0.1, but a value needing more digits is rounded by a
    // load and save.
    ExchangeNumber(dx, id, value, [](LPCWSTR t, wchar_t** e) { return wcstod(t, e); }, L"%.15g",
                   L"Enter a number.");
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = (int)::SendMessageW(control, BM_GETCHECK, 0, 0);
    else
        ::SendMessageW(control, BM_SETCHECK, (WPARAM)value, 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = -1;
    // The group runs from the first button to the next control with WS_GROUP.
    int index = 0;
    for (HWND button = control; button; button = ::GetWindow(button, GW_HWNDNEXT)) {
        // The first button normally has WS_GROUP itself, so it must not end the loop.
        if (button != control && (::GetWindowLongPtrW(button, GWL_STYLE) & WS_GROUP))
            break;
        // Other controls in the group take no index: with button, label, button, the second button
        // has index 1.
        if (!(::SendMessageW(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (dx->m_bSaveAndValidate) {
            if (::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = index;
        } else {
            ::SendMessageW(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

namespace {

// The list and combo box messages use -1 for no selection both ways, so index needs no
// translation.
void ExchangeIndex(CDataExchange* dx, int id, int& index, UINT getMessage, UINT setMessage)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        index = (int)::SendMessageW(control, getMessage, 0, 0);
    else
        ::SendMessageW(control, setMessage, (WPARAM)index, 0);
}

} // namespace

void DDX_LBIndex(CDataExchange* dx, int id, int& index) { ExchangeIndex(dx, id, index, LB_GETCURSEL, LB_SETCURSEL); }

void DDX_CBIndex(CDataExchange* dx, int id, int& index) { ExchangeIndex(dx, id, index, CB_GETCURSEL, CB_SETCURSEL); }

// Saving reads the edit text (or the selected item of a drop-down list);
// loading selects the first item that starts with the text, or sets the text.
void DDX_CBString(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        CWnd::FromHandle(control)->GetWindowText(value);
        return;
    }
    // The search starts at the top because of the -1, and ignores case.
    if (::SendMessageW(control, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)value.GetString()) == CB_ERR)
        ::SetWindowTextW(control, value);
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars)
{
    if (!dx->m_bSaveAndValidate) {
        // The limit restrains typing only, not text set by the program, so the length is still
        // checked when saving.
        if (dx->m_hWndLastControl)
            ::SendMessageW(dx->m_hWndLastControl, EM_LIMITTEXT, maxChars, 0);
        return;
    }
    if (value.GetLength() > maxChars) {
        CString text;
        text.Format(L"Enter no more than %d characters.", maxChars);
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        dx->Fail();
    }
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue)
{
    // Both bounds are allowed: for 1 to 10, 1 and 10 pass and 11 fails.
    if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue))
        return;
    CString text;
    text.Format(L"Enter a whole number from %d to %d.", minValue, maxValue);
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    dx->Fail();
}
