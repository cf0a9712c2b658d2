/*
 * Puts the CProgress drawing core behind a progress control's window. The standard progress, text
 * and font messages are answered from the core's own state and not passed on to the base control,
 * whose position and range therefore do not follow. Changes mostly end in Redraw, which only
 * invalidates; the next WM_PAINT draws the bar from the state of that moment.
 */
#include "controls/ProgressCtrlX.h"
#include "controls/MemDC.h"
#include "foundation/logs/Guard.h"
#include <algorithm>
#include <cwchar>

IMPLEMENT_DYNAMIC(CProgressCtrlX, CProgressCtrl)

BEGIN_MESSAGE_MAP(CProgressCtrlX, CProgressCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(PBM_SETRANGE, &CProgressCtrlX::OnSetRange)
    ON_MESSAGE(PBM_SETRANGE32, &CProgressCtrlX::OnSetRange32)
    ON_MESSAGE(PBM_GETRANGE, &CProgressCtrlX::OnGetRange)
    ON_MESSAGE(PBM_SETPOS, &CProgressCtrlX::OnSetPos)
    ON_MESSAGE(PBM_DELTAPOS, &CProgressCtrlX::OnDeltaPos)
    ON_MESSAGE(PBM_SETSTEP, &CProgressCtrlX::OnSetStep)
    ON_MESSAGE(PBM_STEPIT, &CProgressCtrlX::OnStepIt)
    ON_MESSAGE(PBM_GETPOS, &CProgressCtrlX::OnGetPos)
    ON_MESSAGE(PBM_SETBARCOLOR, &CProgressCtrlX::OnSetBarColor)
    ON_MESSAGE(PBM_SETBKCOLOR, &CProgressCtrlX::OnSetBkColor)
    ON_MESSAGE(WM_SETTEXT, &CProgressCtrlX::OnSetText)
    ON_MESSAGE(WM_GETTEXT, &CProgressCtrlX::OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, &CProgressCtrlX::OnGetTextLength)
    ON_MESSAGE(WM_SETFONT, &CProgressCtrlX::OnSetFont)
    ON_MESSAGE(WM_GETFONT, &CProgressCtrlX::OnGetFont)
END_MESSAGE_MAP()

DWORD CProgressCtrlX::GetBarStyle() const
{
    return m_hWnd ? GetStyle() : CProgress::GetBarStyle();
}

void CProgressCtrlX::ModifyBarStyle(DWORD remove, DWORD add)
{
    // Must choose by the same test as GetBarStyle, or a bit set here, such as PBS_REVERSE when the
    // snake turns, would not be read back.
    if (m_hWnd)
        ModifyStyle(remove, add);
    else
        CProgress::ModifyBarStyle(remove, add);
}

void CProgressCtrlX::Redraw()
{
    if (m_hWnd)
        Invalidate(FALSE);
}

void CProgressCtrlX::OnPaint()
{
    Guarded({L"CProgressCtrlX::OnPaint"}, [&] {
        // Constructing this validates the update region; without it WM_PAINT would keep coming.
        CPaintDC paintDC(this);
        CRect client;
        GetClientRect(&client);
        // Only a bar without a background of its own starts from what is on screen.
        CMemDC dc(&paintDC, &client, GetBkColor() == CLR_NONE);
        Draw(&dc, client);
    });
}

BOOL CProgressCtrlX::OnEraseBkgnd(CDC*)
{
    // Claims the erasing as done: Draw fills the background itself, and a separate erase would
    // flicker.
    return TRUE;
}

LRESULT CProgressCtrlX::PackedRange() const
{
    int lower, upper;
    GetRange(lower, upper);
    // Keeps the low 16 bits of each bound: an upper bound of 70000 comes back as 4464. OnGetRange
    // gives the full values.
    return MAKELRESULT(lower, upper);
}

LRESULT CProgressCtrlX::OnSetRange(WPARAM, LPARAM lParam)
{
    LRESULT previous = PackedRange();
    // Both words are unsigned, so a negative bound needs PBM_SETRANGE32.
    SetRange(LOWORD(lParam), HIWORD(lParam));
    return previous;
}

LRESULT CProgressCtrlX::OnSetRange32(WPARAM wParam, LPARAM lParam)
{
    LRESULT previous = PackedRange();
    SetRange((int)wParam, (int)lParam);
    return previous;
}

LRESULT CProgressCtrlX::OnGetRange(WPARAM wParam, LPARAM lParam)
{
    int lower, upper;
    GetRange(lower, upper);
    if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) {
        range->iLow = lower;
        range->iHigh = upper;
    }
    return wParam ? lower : upper;
}

LRESULT CProgressCtrlX::OnSetPos(WPARAM wParam, LPARAM)
{
    return SetPos((int)wParam);
}

LRESULT CProgressCtrlX::OnDeltaPos(WPARAM wParam, LPARAM)
{
    return OffsetPos((int)wParam);
}

LRESULT CProgressCtrlX::OnSetStep(WPARAM wParam, LPARAM)
{
    return SetStep((int)wParam);
}

LRESULT CProgressCtrlX::OnStepIt(WPARAM, LPARAM)
{
    return StepIt();
}

LRESULT CProgressCtrlX::OnGetPos(WPARAM, LPARAM)
{
    return GetPos();
}

LRESULT CProgressCtrlX::OnSetBarColor(WPARAM wParam, LPARAM lParam)
{
    // A wParam of 0 means one plain colour, so black cannot be asked for as the end of a gradient
    // from another colour.
    SetGradientColors((COLORREF)lParam, wParam ? (COLORREF)wParam : (COLORREF)lParam);
    Redraw();
    return CLR_DEFAULT;
}

LRESULT CProgressCtrlX::OnSetBkColor(WPARAM, LPARAM lParam)
{
    SetBkColor((COLORREF)lParam);
    Redraw();
    return CLR_DEFAULT;
}

LRESULT CProgressCtrlX::OnSetText(WPARAM, LPARAM lParam)
{
    // With PBS_SHOW_PERCENT or PBS_SHOW_POSITION this text serves as the number's format.
    SetText(reinterpret_cast<LPCWSTR>(lParam));
    return TRUE;
}

LRESULT CProgressCtrlX::OnGetText(WPARAM wParam, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<LPWSTR>(lParam);
    if (!buffer || wParam == 0)
        return 0;
    // wParam counts the terminator: a buffer of 5 receives "Load" of "Loading" and returns 4. The
    // inner limit keeps a huge wParam from turning negative as an int.
    int count = std::min(GetText().GetLength(), (int)std::min<WPARAM>(wParam - 1, 0x7FFFFFFF));
    std::wmemcpy(buffer, GetText().GetString(), (size_t)count);
    buffer[count] = L'\0';
    return count;
}

LRESULT CProgressCtrlX::OnGetTextLength(WPARAM, LPARAM)
{
    return GetText().GetLength();
}

LRESULT CProgressCtrlX::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    SetTextFont(wParam ? CFont::FromHandle(reinterpret_cast<HFONT>(wParam)) : nullptr);
    // SetTextFont has only invalidated the bar; this paints it before the message returns.
    if (LOWORD(lParam))
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return 0;
}

LRESULT CProgressCtrlX::OnGetFont(WPARAM, LPARAM)
{
    CFont* font = GetTextFont();
    return reinterpret_cast<LRESULT>(font ? font->m_hObject : nullptr);
}
