/*
 * Runs a bitmap-skinned push button, check box or radio button on top of an owner-drawn Windows
 * button. Subclassing records the kind and makes the window owner-drawn; loading a skin fetches
 * the shared faces and, with a mask, cuts the window to its shape. Mouse and keyboard handlers
 * keep the hover, held and check flags and leave the ordinary button work to Default. DrawItem
 * picks face, edge and caption colour from those flags and the item state. Check changes go
 * through BM_SETCHECK, where a radio button tells the rest of its group to clear.
 */
#include "controls/SkinButtonBase.h"
#include "controls/SharedSkinBitmaps.h"
#include "controls/SkinIdsProperty.h"
#include <commctrl.h>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

bool PushedOn(const CButton& button) { return (button.GetState() & BST_PUSHED) != 0; }

} // namespace

IMPLEMENT_DYNAMIC(CSkinButtonBase, CButton)

BEGIN_MESSAGE_MAP(CSkinButtonBase, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KILLFOCUS()
    ON_WM_SETFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_MOUSELEAVE()
    ON_MESSAGE(WM_GETDLGCODE, &CSkinButtonBase::OnGetDialogCode)
    ON_MESSAGE(BM_SETCHECK, &CSkinButtonBase::OnBMSetCheck)
    ON_MESSAGE(BM_GETCHECK, &CSkinButtonBase::OnBMGetCheck)
END_MESSAGE_MAP()

CSkinButtonBase::CSkinButtonBase(const SkinButtonVariant& variant) : m_variant(variant) {}

CSkinButtonBase::~CSkinButtonBase()
{
    FreeFaces();
    if (m_tooltip.m_hWnd)
        m_tooltip.DestroyWindow();
}

// Only forgets the handles. The cache owns the bitmaps, and deleting one here would take the
// picture away from other buttons.
void CSkinButtonBase::FreeFaces()
{
    for (HBITMAP* face : {&m_bNormal, &m_bDown, &m_bOver, &m_bDisabled, &m_bFocus, &m_bMask})
        *face = nullptr;
}

void CSkinButtonBase::PreSubclassWindow()
{
    Guard(L"PreSubclassWindow", [&] {
        // The kind is the button's type, never a bit test: an owner-drawn push
        // button (0xB) has the bits of an automatic check box and radio button.
        const UINT type = GetButtonStyle() & BS_TYPEMASK;
        // Recorded before the style changes below: afterwards the type bits say only owner-drawn,
        // and m_nKind is what tells the three kinds apart.
        if (type == BS_AUTOCHECKBOX)
            m_nKind = kCheckBox;
        else if (type == BS_AUTORADIOBUTTON)
            m_nKind = kRadio;
        else
            m_nKind = kPush;
        // The type becomes owner-drawn; ORing the bit into the other types
        // (radio button, 3-state, group box) would make an undefined type 0xF.
        ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    });
}

void CSkinButtonBase::SetSkin(UINT normal, UINT down, UINT over, UINT disabled, UINT focus, UINT mask,
                              short drawMode, short border, short focusMargin)
{
    Guard(L"SetSkin", [&] {
        LoadSkin(nullptr, false, normal, down, over, disabled, focus, mask, drawMode, border, focusMargin);
    });
}

void CSkinButtonBase::LoadSkin(HINSTANCE module, bool stopOnFailure, UINT normal, UINT down, UINT over,
                               UINT disabled, UINT focus, UINT mask, short drawMode, short border,
                               short focusMargin)
{
    FreeFaces();
    if (m_hWnd) {
        ::SetPropW(m_hWnd, kSkinFacesProperty, PackSkinIds(normal, down, over, disabled));
        ::SetPropW(m_hWnd, kSkinFocusMaskProperty, PackSkinIds(focus, mask));
    }
    // A skin without a disabled picture shows the normal one. The window property above still
    // records the id as given, 0 in that case.
    const UINT disabledId = disabled ? disabled : normal;
    const std::pair<HBITMAP*, UINT> faces[] = {{&m_bNormal, normal}, {&m_bDown, down}, {&m_bOver, over},
                                               {&m_bFocus, focus}, {&m_bDisabled, disabledId}, {&m_bMask, mask}};
    for (const auto& [face, id] : faces) {
        if (id == 0)
            continue;
        *face = SharedSkinBitmap(module, id);
        // Leaving here keeps the faces loaded so far, leaves the later ones in the list empty, and
        // skips the draw mode, border, margin and region, which keep their former values.
        if (!*face && stopOnFailure)
            return;
    }
    m_nDrawMode = (short)std::clamp<int>(drawMode, 0, 2);
    m_nBorder = border;
    m_nFocusRectMargin = (short)std::max<int>(focusMargin, 0);
    if (!m_bMask)
        return;
    // The lambda runs only if the cache holds no region for this mask yet. SetWindowRgn hands the
    // copy to the system, so m_hClipRgn must not be deleted or changed afterwards.
    if (HRGN region = SharedSkinRegionCopy(m_bMask, [&] { return CreateRgnFromBitmap(m_bMask, RGB(255, 255, 255)); })) {
        m_hClipRgn = region;
        SetWindowRgn(region, TRUE);
    }
    // Mode 0 copies pixels without scaling, so the window takes the mask's size to make region and
    // picture line up.
    if (m_nDrawMode == 0)
        SetWindowPos(nullptr, 0, 0, GetBitmapWidth(m_bMask), GetBitmapHeight(m_bMask),
                     SWP_NOMOVE | SWP_NOZORDER);
}

void CSkinButtonBase::SizeToFace()
{
    Guard(L"SizeToFace", [&] {
        if (m_hWnd && m_bNormal)
            SetWindowPos(nullptr, 0, 0, GetBitmapWidth(m_bNormal), GetBitmapHeight(m_bNormal),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
}

// Gives 0 for a null or unreadable bitmap; FillWithBitmap relies on that to stop before its loops.
int CSkinButtonBase::GetBitmapWidth(HBITMAP bitmap)
{
    return Guard(L"GetBitmapWidth", 0, [&] {
        BITMAP info{};
        return bitmap && ::GetObjectW(bitmap, sizeof(info), &info) ? (int)info.bmWidth : 0;
    });
}

int CSkinButtonBase::GetBitmapHeight(HBITMAP bitmap)
{
    return Guard(L"GetBitmapHeight", 0, [&] {
        BITMAP info{};
        return bitmap && ::GetObjectW(bitmap, sizeof(info), &info) ? (int)info.bmHeight : 0;
    });
}

// Turns each bitmap pixel that is not the transparent colour into part of a region. It collects
// horizontal runs as one-row rectangles and builds the region in a single call, which is far
// cheaper than combining regions pixel by pixel.
HRGN CSkinButtonBase::CreateRgnFromBitmap(HBITMAP bitmap, COLORREF transparent)
{
    bool done = false;
    HRGN region = Guard(L"CreateRgnFromBitmap", (HRGN) nullptr, [&]() -> HRGN {
        if (!bitmap) {
            done = true;
            return nullptr;
        }
        const int width = GetBitmapWidth(bitmap), height = GetBitmapHeight(bitmap);
        // The pixels read at once as 32-bit colours, top row first.
        std::vector<DWORD> pixels(static_cast<size_t>(width) * std::max(height, 0));
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof(format.bmiHeader);
        format.bmiHeader.biWidth = width;
        // The negative height asks for rows from the top down, so pixel (x, y) is at y * width +
        // x. Rows of 32-bit pixels need no padding.
        format.bmiHeader.biHeight = -height;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        CDC* windowDC = GetDC();
        const int rows = pixels.empty() ? 0
                                        : ::GetDIBits(windowDC->m_hDC, bitmap, 0, height, pixels.data(), &format,
                                                      DIB_RGB_COLORS);
        ReleaseDC(windowDC);
        // A partial read is refused, since the unread rows would pass for black, opaque pixels.
        if (rows != height)
            return nullptr;
        auto isTransparent = [&](int x, int y) {
            const DWORD pixel = pixels[static_cast<size_t>(y) * width + x];
            // The DIB stores a pixel as 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so the channels
            // are taken apart and repacked: 0x00FF8000 becomes RGB(255, 128, 0), which is
            // 0x000080FF.
            return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF) == transparent;
        };

        // The runs of opaque pixels, row by row, laid out as region data.
        std::vector<RECT> runs;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (isTransparent(x, y))
                    continue;
                // The right edge is exclusive. In row 3, with pixels 1, 2 and 4 of six opaque, the
                // runs are {1, 3, 3, 4} and {4, 3, 5, 4}. The outer ++x then steps over the pixel
                // that ended the run, already known to be transparent.
                const int start = x;
                while (x < width && !isTransparent(x, y))
                    ++x;
                runs.push_back({start, y, x, y + 1});
            }
        }
        // Region data is one block: the header, then the rectangles directly behind it. With no
        // runs the header stands alone and describes an empty region.
        std::vector<BYTE> buffer(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
        auto* header = reinterpret_cast<RGNDATAHEADER*>(buffer.data());
        header->dwSize = sizeof(RGNDATAHEADER);
        header->iType = RDH_RECTANGLES;
        header->nCount = static_cast<DWORD>(runs.size());
        header->rcBound = {0, 0, width, height};
        if (!runs.empty())
            memcpy(buffer.data() + sizeof(RGNDATAHEADER), runs.data(), runs.size() * sizeof(RECT));
        HRGN result = ::ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()),
                                        reinterpret_cast<const RGNDATA*>(buffer.data()));
        done = result != nullptr;
        return result;
    });
    // A null bitmap gives null, whereas a failed read or build gives an empty region.
    return done ? region : ::CreateRectRgn(0, 0, 0, 0);
}

// Draws one face into rect: mode 0 copies it, mode 1 stretches it, and mode 2 tiles it without
// looking at the mask.
void CSkinButtonBase::DrawBitmap(CDC* dc, HBITMAP bitmap, CRect rect, int drawMode)
{
    Guard(L"DrawBitmap", [&] {
        if (drawMode == 2) {
            FillWithBitmap(dc, bitmap, rect);
            return;
        }
        if (!bitmap)
            return;
        const int width = rect.Width(), height = rect.Height();
        const int faceWidth = GetBitmapWidth(bitmap), faceHeight = GetBitmapHeight(bitmap);
        CDC face;
        face.CreateCompatibleDC(dc);
        // The face must be selected out again at the end, because other buttons select the same
        // shared bitmap into their own DCs.
        HGDIOBJ oldFace = ::SelectObject(face, bitmap);
        // The mask is also read through this helper with the face's width and height, so when
        // stretching, face and mask need the same size to stay aligned.
        auto blt = [&](CDC& target, int x, int y, CDC& source, DWORD rop) {
            if (drawMode == 0)
                target.BitBlt(x, y, width, height, &source, 0, 0, rop);
            else
                target.StretchBlt(x, y, width, height, &source, 0, 0, faceWidth, faceHeight, rop);
        };
        if (!m_bMask) {
            blt(*dc, rect.left, rect.top, face, SRCCOPY);
        } else {
            // Composed off screen: background ^ face, & mask, ^ face leaves the
            // background where the mask is white and the face where it is black.
            CDC mask, work;
            mask.CreateCompatibleDC(dc);
            work.CreateCompatibleDC(dc);
            CBitmap canvas;
            canvas.CreateCompatibleBitmap(dc, width, height);
            // A bitmap is selected into one DC at a time: a face that is its
            // own mask is read through the face's DC.
            const bool faceIsMask = bitmap == m_bMask;
            HGDIOBJ oldMask = faceIsMask ? nullptr : ::SelectObject(mask, m_bMask);
            CBitmap* oldWork = work.SelectObject(&canvas);
            work.BitBlt(0, 0, width, height, dc, rect.left, rect.top, SRCCOPY);
            // With background 0x5A and face 0x3C the first XOR gives 0x66. A white mask keeps 0x66
            // and the last XOR returns 0x5A, the background; a black mask gives 0 and the last XOR
            // leaves 0x3C, the face.
            blt(work, 0, 0, face, SRCINVERT);
            blt(work, 0, 0, faceIsMask ? face : mask, SRCAND);
            blt(work, 0, 0, face, SRCINVERT);
            dc->BitBlt(rect.left, rect.top, width, height, &work, 0, 0, SRCCOPY);
            // The canvas is destroyed before the work DC, being declared after it, and GDI does
            // not delete a bitmap that is still selected.
            work.SelectObject(oldWork);
            if (!faceIsMask)
                ::SelectObject(mask, oldMask);
        }
        ::SelectObject(face, oldFace);
    });
}

void CSkinButtonBase::FillWithBitmap(CDC* dc, HBITMAP bitmap, CRect rect)
{
    Guard(L"FillWithBitmap", [&] {
        const int tileWidth = GetBitmapWidth(bitmap), tileHeight = GetBitmapHeight(bitmap);
        // A zero step would keep the loops below from ever ending.
        if (tileWidth <= 0 || tileHeight <= 0)
            return;
        CDC tile;
        tile.CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(tile, bitmap);
        const int width = rect.Width(), height = rect.Height();
        // Tiles start at the rectangle's top left corner and the last column and row are cut to
        // fit: a width of 100 with tiles of 30 draws at 0, 30, 60 and 90, the last one 10 wide.
        for (int y = 0; y < height; y += tileHeight)
            for (int x = 0; x < width; x += tileWidth)
                dc->BitBlt(rect.left + x, rect.top + y, std::min(tileWidth, width - x),
                           std::min(tileHeight, height - y), &tile, 0, 0, SRCCOPY);
        ::SelectObject(tile, old);
    });
}

BOOL CSkinButtonBase::SyncPushedState(POINT screenPoint)
{
    // WindowFromPoint takes screen coordinates and respects the window region and windows lying on
    // top, so a point in a cut-away corner does not count as being over the button.
    const BOOL under = ::WindowFromPoint(screenPoint) == m_hWnd;
    // Doing nothing when the state already fits also ends the recursion: SetState repaints,
    // DrawItem calls in again, and this time the two agree.
    if (under == (BOOL)PushedOn(*this))
        return FALSE;
    SetState(under);
    return TRUE;
}

void CSkinButtonBase::DrawItem(LPDRAWITEMSTRUCT draw)
{
    Guard(L"DrawItem", [&] {
        POINT cursor;
        if (m_bLButtonDown && ::GetCapture() == m_hWnd && ::GetCursorPos(&cursor) && SyncPushedState(cursor))
            return; // setting the state repaints
        CDC* dc = CDC::FromHandle(draw->hDC);
        CRect item(draw->rcItem);
        CRect caption(item);
        caption.left += m_nFocusRectMargin + 2;
        caption.right -= m_nFocusRectMargin + 2;
        CString text;
        GetWindowText(text);
        // Whether the caption is written on the face, for a probe that
        // measures the texts of a window.
        if (m_bDrawText && !m_bCaptionBelow)
            ::SetPropW(m_hWnd, kDrawsCaptionProperty, HANDLE(1));
        else
            ::RemovePropW(m_hWnd, kDrawsCaptionProperty);
        dc->SetBkMode(TRANSPARENT);
        auto faceOrFill = [&](HBITMAP face) {
            if (face)
                DrawBitmap(dc, face, item, m_nDrawMode);
            else
                dc->FillSolidRect(&item, ::GetSysColor(COLOR_BTNFACE));
        };
        auto edge = [&](UINT kind) {
            if (m_nBorder != 0)
                dc->DrawEdge(&item, kind, BF_RECT);
        };

        // Disabled comes first and returns, so a checked or hovered button that is disabled shows
        // neither look, and no focus rectangle.
        if (draw->itemState & ODS_DISABLED) {
            faceOrFill(m_bDisabled);
            edge(EDGE_RAISED);
            if (m_nTextFormat == DT_BOTTOM) {
                caption.top -= 2;
                caption.bottom -= 5;
            }
            if (m_bDrawText && !m_bCaptionBelow) {
                CRect place(caption);
                dc->SetTextColor(m_variant.disabled1.Get());
                dc->DrawText(text, &place, m_nTextFormat | DT_SINGLELINE | DT_CENTER);
                dc->SetTextColor(m_variant.disabled2.Get());
                dc->DrawText(text, &place, m_nTextFormat | DT_SINGLELINE | DT_CENTER);
            }
            if (m_bCaptionBelow)
                DrawCaptionBelow(dc, text, caption, m_variant.disabled2.Get());
            return;
        }

        // A checked box or radio button uses the pressed look for as long as it is checked. This
        // outranks hover, and hover outranks the focus face.
        if ((draw->itemState & ODS_SELECTED) || m_bCheck) {
            faceOrFill(m_bDown);
            if (m_bOffsetWhenPressed)
                caption.OffsetRect(1, 1);
            edge(EDGE_SUNKEN);
            dc->SetTextColor(m_downTextColor);
        } else if (!m_bNormal) {
            dc->FillSolidRect(&item, ::GetSysColor(COLOR_BTNFACE));
        } else {
            HBITMAP face = m_bNormal;
            // Without an over picture, hovering changes neither the face nor the text colour.
            if (m_bHover && m_bOver) {
                face = m_bOver;
                dc->SetTextColor(m_overTextColor);
            } else {
                dc->SetTextColor(m_textColor);
                if ((draw->itemState & ODS_FOCUS) && m_bFocus)
                    face = m_bFocus;
            }
            DrawBitmap(dc, face, item, m_nDrawMode);
            edge(EDGE_RAISED);
        }
        if ((draw->itemState & ODS_FOCUS) && !(draw->itemState & ODS_NOFOCUSRECT) && m_nFocusRectMargin > 0) {
            CRect focus(item);
            focus.DeflateRect(m_nFocusRectMargin, m_nFocusRectMargin);
            dc->DrawFocusRect(&focus);
        }
        // The caption rectangle goes in by reference, so any shift made there carries over to the
        // caption below.
        DrawCaption(dc, text, caption);
        if (m_bCaptionBelow)
            DrawCaptionBelow(dc, text, caption, dc->GetTextColor());
    });
}

void CSkinButtonBase::DrawCaption(CDC* dc, const CString& text, CRect& caption)
{
    UINT format = m_nTextFormat | DT_SINGLELINE;
    // These are exact comparisons, not bit tests: the default DT_CENTER | DT_VCENTER matches
    // neither branch, so its caption is drawn unshifted.
    if (m_nTextFormat == DT_BOTTOM) {
        caption.top -= 2;
        caption.bottom -= 5;
        format |= DT_CENTER;
    } else if (m_nTextFormat == DT_VCENTER && m_bRaiseText) {
        caption.top -= 3;
        format |= DT_CENTER;
    }
    if (m_bDrawText && !m_bCaptionBelow)
        dc->DrawText(text, &caption, format);
}

// Wraps the text in the lower part of the button, under a picture. A caption rectangle from 0 to
// 80 leaves 43 to 75 for the text; with the bottom format it arrives as -2 to 75 and leaves 41 to
// 70.
void CSkinButtonBase::DrawCaptionBelow(CDC* dc, const CString& text, CRect caption, COLORREF color)
{
    caption.top += 43;
    caption.bottom -= 5;
    ModifyStyle(0, BS_MULTILINE);
    dc->SetTextColor(color);
    dc->DrawText(text, &caption, DT_CENTER | DT_WORDBREAK);
}

void CSkinButtonBase::RelayEvent(UINT message, WPARAM wParam, LPARAM lParam)
{
    Guard(L"RelayEvent", [&] {
        // Messages are passed on only once a tooltip window has been created.
        if (!m_tooltip.m_hWnd)
            return;
        MSG msg{m_hWnd, message, wParam, lParam, 0, {(LONG)LOWORD(lParam), (LONG)HIWORD(lParam)}};
        m_tooltip.RelayEvent(&msg);
    });
}

// Claims the background is done, since DrawItem paints the face or a fill itself and erasing first
// would flicker.
BOOL CSkinButtonBase::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CSkinButtonBase::OnLButtonDown(UINT flags, CPoint point)
{
    Guard(L"OnLButtonDown", [&] {
        RelayEvent(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
        // A press ends the hover look. The flag falls only if the tracking was really cancelled,
        // so it keeps matching whether a leave message is still due.
        if (m_bHover) {
            TRACKMOUSEEVENT track{sizeof(track), TME_CANCEL | TME_LEAVE, m_hWnd, 0};
            if (::_TrackMouseEvent(&track))
                m_bHover = FALSE;
        }
        Default();
        // Set after Default, which takes the capture and pushes the button, so a repaint during
        // Default does not yet follow the cursor.
        m_bLButtonDown = TRUE;
    });
}

void CSkinButtonBase::OnLButtonUp(UINT flags, CPoint point)
{
    Guard(L"OnLButtonUp", [&] {
        // The check changes before Default, because Default notifies the parent of the click and
        // its handler should read the new state. Releasing outside the button changes nothing, and
        // a click on a checked radio button leaves it checked.
        if (m_nKind != kPush) {
            CPoint screen(point);
            ClientToScreen(&screen);
            if (::WindowFromPoint(screen) == m_hWnd)
                SetCheck(m_nKind == kCheckBox ? !m_bCheck : 1);
        }
        RelayEvent(WM_LBUTTONUP, flags, MAKELPARAM(point.x, point.y));
        // Cleared before Default, so repaints caused by the release or by the parent's click
        // handler no longer follow the cursor.
        m_bLButtonDown = FALSE;
        Default();
    });
}

void CSkinButtonBase::OnMouseMove(UINT flags, CPoint point)
{
    Guard(L"OnMouseMove", [&] {
        RelayEvent(WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y));
        // While the button is held, moving on and off it switches the pushed look; hover tracking
        // starts only outside such a press.
        if (m_bLButtonDown && ::GetCapture() == m_hWnd) {
            CPoint screen(point);
            ClientToScreen(&screen);
            if (SyncPushedState(screen))
                Invalidate();
        } else if (!m_bHover) {
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
            // Leave tracking is one-shot and is requested once per hover. If the request fails the
            // flag stays down, as no WM_MOUSELEAVE would come to clear it.
            if (::_TrackMouseEvent(&track)) {
                m_bHover = TRUE;
                Invalidate();
            }
        }
        Default();
    });
}

void CSkinButtonBase::OnLButtonDblClk(UINT flags, CPoint point)
{
    // The second press of a quick pair arrives as a double click and is replayed as an ordinary
    // press. It has to be sent as a message: Default works on the message being handled, so a
    // direct call would still pass on the double click.
    Guard(L"OnLButtonDblClk", [&] { SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y)); });
}

void CSkinButtonBase::OnKillFocus(CWnd*)
{
    Guard(L"OnKillFocus", [&] {
        // Losing the focus in mid-press ends the press: without capture and flag, neither mouse
        // moves nor repaints go on following the cursor.
        if (::GetCapture() == m_hWnd) {
            ::ReleaseCapture();
            m_bLButtonDown = FALSE;
        }
        Default();
    });
}

void CSkinButtonBase::OnSetFocus(CWnd*)
{
    Guard(L"OnSetFocus", [&] { Default(); });
}

// An owner-drawn button is never the dialog's default button, so the dialog
// manager would turn Enter on it into the default command: it asks for that
// key and presses itself, as Enter does on a standard push button.
LRESULT CSkinButtonBase::OnGetDialogCode(WPARAM, LPARAM lParam)
{
    return Guard(L"OnGetDialogCode", (LRESULT)0, [&] {
        LRESULT code = Default();
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        // The dialog manager also asks without a message, so lParam may be null. Check boxes and
        // radio buttons do not claim Enter.
        if (m_nKind == kPush && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
            code |= DLGC_WANTMESSAGE;
        return code;
    });
}

void CSkinButtonBase::OnKeyDown(UINT ch, UINT, UINT)
{
    Guard(L"OnKeyDown", [&] {
        // Enter notifies the parent directly, with no pushed look in between, and does not reach
        // Default.
        if (ch == VK_RETURN && m_nKind == kPush) {
            if (IsWindowEnabled())
                ::SendMessageW(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED),
                               (LPARAM)m_hWnd);
            return;
        }
        // An owner-drawn button keeps no check state of its own, so Space sets it here. The click
        // notice comes from Default when the key is released, by which time the new state is in
        // place.
        if (ch == VK_SPACE && m_nKind == kCheckBox)
            SetCheck(!m_bCheck);
        else if (ch == VK_SPACE && m_nKind == kRadio)
            SetCheck(1);
        Default();
    });
}

void CSkinButtonBase::OnMouseLeave()
{
    Guard(L"OnMouseLeave", [&] {
        // Clearing the flag also lets the next mouse move request leave tracking again.
        m_bHover = FALSE;
        Invalidate();
    });
}

// Answers the notice that another radio button of the group was checked. It clears the flag
// directly and sends nothing on, so the notice ends here.
LRESULT CSkinButtonBase::OnRadioInfo(WPARAM, LPARAM)
{
    return Guard(L"OnRadioInfo", (LRESULT)0, [&] {
        if (m_bCheck) {
            m_bCheck = FALSE;
            Invalidate();
        }
        return (LRESULT)0;
    });
}

LRESULT CSkinButtonBase::OnBMSetCheck(WPARAM wParam, LPARAM)
{
    return Guard(L"OnBMSetCheck", (LRESULT)0, [&] {
        // Any nonzero value counts as checked, the indeterminate state included, and a push button
        // is never checked.
        m_bCheck = wParam != 0 && m_nKind != kPush;
        if (m_nKind == kRadio && m_bCheck) {
            // The walk skips hidden and disabled members, so it may never come
            // back to a hidden or disabled sender: it also ends at its first member.
            HWND parent = ::GetParent(m_hWnd), first = nullptr;
            // If hidden C is checked in a group with visible A and B, the walk goes A, B, then A
            // again and stops there. The notices are posted, so the other members clear only when
            // their messages are handled, not before this call returns.
            for (HWND member = ::GetNextDlgGroupItem(parent, m_hWnd, FALSE);
                 member && member != m_hWnd && member != first;
                 member = ::GetNextDlgGroupItem(parent, member, FALSE)) {
                if (!first)
                    first = member;
                ::PostMessageW(member, m_variant.radioInfoMessage, 0, 0);
            }
        }
        Invalidate();
        return (LRESULT)0;
    });
}

// Answers from m_bCheck, as the owner-drawn window underneath has no check state to report.
LRESULT CSkinButtonBase::OnBMGetCheck(WPARAM, LPARAM)
{
    return Guard(L"OnBMGetCheck", (LRESULT)0, [&] { return (LRESULT)(m_bCheck ? 1 : 0); });
}
