// TextFitHook.dll: loaded into Veltrix.exe by MouseProbe's "fits" command (a
// message hook of the window's thread), it measures there, in each control's
// own font, the text of every visible static text and button of the window
// that gets the registered message "VeltrixTextFitCheck", and writes one line
// per text that needs more room than the part of its control's client area
// its parents leave visible (its width; its height but for the font's
// internal leading) into the file
// C:\textfit.txt ("CUT" TAB id TAB text TAB needed w x h TAB client w x h),
// then "END".
#include "controls/SkinIdsProperty.h"
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The part of the control's client area its parents leave visible, from its
// top-left corner: a text that runs past a parent's edge is cut as well.
SIZE VisibleRoom(HWND control)
{
    RECT client{};
    GetClientRect(control, &client);
    MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&client), 2);
    RECT visible = client;
    for (HWND parent = GetParent(control); parent && (GetWindowLongW(control, GWL_STYLE) & WS_CHILD);
         control = parent, parent = GetParent(parent)) {
        RECT area{};
        GetClientRect(parent, &area);
        MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&area), 2);
        IntersectRect(&visible, &visible, &area);
    }
    if (IsRectEmpty(&visible))
        return {0, 0};
    return {visible.right - client.left, visible.bottom - client.top};
}

// The room the text needs as the control lays it out: a static that wraps
// breaks its lines at its width; anything else keeps one line (a button
// breaks lines only with BS_MULTILINE).
bool TextFits(HWND control, SIZE& needed, SIZE& room)
{
    wchar_t text[1024] = {}, name[32] = {};
    GetWindowTextW(control, text, 1024);
    GetClassNameW(control, name, 32);
    RECT client{};
    GetClientRect(control, &client);
    room = VisibleRoom(control);
    needed = {0, 0};
    if (client.right <= 0 || client.bottom <= 0)
        return true;   // a control of no size shows nothing
    if (!text[0])
        return true;
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const bool isStatic = lstrcmpiW(name, L"Static") == 0;
    const UINT type = style & SS_TYPEMASK;
    if (!isStatic && (style & BS_TYPEMASK) == BS_OWNERDRAW && !GetPropW(control, kDrawsCaptionProperty))
        return true;   // a picture button that writes no caption
    if (isStatic && type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP &&
        type != SS_SIMPLE)
        return true;   // pictures, frames and owner-drawn statics
    const bool wraps = isStatic ? (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT)
                                : (style & BS_MULTILINE) != 0;
    HDC dc = GetDC(control);
    HFONT font = (HFONT)SendMessageW(control, WM_GETFONT, 0, 0);
    HGDIOBJ old = SelectObject(dc, font ? (HGDIOBJ)font : GetStockObject(SYSTEM_FONT));
    RECT need = {0, 0, wraps ? client.right : 0, 0};
    UINT format = DT_CALCRECT | DT_EXPANDTABS | (wraps ? DT_WORDBREAK : DT_SINGLELINE);
    if (isStatic && (style & SS_NOPREFIX))
        format |= DT_NOPREFIX;
    DrawTextW(dc, text, -1, &need, format);
    // The space a font keeps above its capitals for accents is inked by
    // accented letters only: a text of one line may lose that much of its
    // cell. Of several lines the last loses it at its bottom, where the
    // descenders are: it must show whole.
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    needed = {need.right, need.bottom};
    const bool oneLine = need.bottom <= metrics.tmHeight;
    return needed.cx <= room.cx && needed.cy - (oneLine ? metrics.tmInternalLeading : 0) <= room.cy;
}

void CheckWindow(HWND window)
{
    std::vector<HWND> controls;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM param) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
            return TRUE;
        },
        (LPARAM)&controls);
    FILE* out = _wfopen(L"C:\\textfit.txt", L"w, ccs=UTF-8");
    if (!out)
        return;
    for (HWND control : controls) {
        wchar_t name[32] = {};
        GetClassNameW(control, name, 32);
        if (!IsWindowVisible(control) || (lstrcmpiW(name, L"Static") != 0 && lstrcmpiW(name, L"Button") != 0))
            continue;
        SIZE needed{}, room{};
        if (TextFits(control, needed, room))
            continue;
        wchar_t text[1024] = {};
        GetWindowTextW(control, text, 1024);
        for (wchar_t& c : text)
            if (c == L'\n' || c == L'\r' || c == L'\t')
                c = L'|';
        fwprintf(out, L"CUT\t%d\t%ls\t%ldx%ld\t%ldx%ld\n", GetDlgCtrlID(control), text, needed.cx, needed.cy,
                 room.cx, room.cy);
    }
    fwprintf(out, L"END\n");
    fclose(out);
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK TextFitHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    static const UINT check = RegisterWindowMessageW(L"VeltrixTextFitCheck");
    MSG* msg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg && msg->message == check)
        CheckWindow(msg->hwnd);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
