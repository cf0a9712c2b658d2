/*
 * Turns a button control into a painted frame that takes no part in mouse input. Subclassing
 * changes the button type and makes a private copy of the control's font; a later WM_SETFONT
 * renews that copy, and OnPaint measures and draws the caption with it. The message map sends the
 * mouse messages and click notifications to handlers that do nothing.
 */
#include "controls/TGroupBox.h"
#include "foundation/Guard.h"
#include <initializer_list>

IMPLEMENT_DYNAMIC(CTGroupBox, CButton)

BEGIN_MESSAGE_MAP(CTGroupBox, CButton)
    ON_WM_PAINT()
    ON_MESSAGE(WM_NCHITTEST, &CTGroupBox::OnNcHitTest)
    ON_MESSAGE(WM_SETFONT, &CTGroupBox::OnSetFont)
    ON_MESSAGE(WM_LBUTTONDOWN, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_LBUTTONUP, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_LBUTTONDBLCLK, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_RBUTTONDOWN, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_RBUTTONUP, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_RBUTTONDBLCLK, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_MBUTTONDOWN, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_MBUTTONUP, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_MBUTTONDBLCLK, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_NCLBUTTONDOWN, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_NCLBUTTONUP, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_NCRBUTTONDOWN, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_NCRBUTTONUP, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_NCRBUTTONDBLCLK, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_NCMBUTTONDOWN, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_NCMBUTTONUP, &CTGroupBox::OnSwallowedMouseMessage)
    ON_MESSAGE(WM_NCMBUTTONDBLCLK, &CTGroupBox::OnSwallowedMouseMessage)
    ON_CONTROL_REFLECT(BN_CLICKED, &CTGroupBox::OnSwallowedNotification)
    ON_CONTROL_REFLECT(BN_DOUBLECLICKED, &CTGroupBox::OnSwallowedNotification)
END_MESSAGE_MAP()

namespace {

// Lines from the first point through the others, as MoveTo and LineTo draw them.
void DrawLines(CDC& dc, std::initializer_list<CPoint> points)
{
    // The list must hold at least one point, since the first is read without a test. LineTo leaves
    // out its end pixel, so the last point of a path stays unpainted.
    auto it = points.begin();
    dc.MoveTo(*it);
    for (++it; it != points.end(); ++it)
        dc.LineTo(*it);
}

} // namespace

CTGroupBox::~CTGroupBox()
{
    m_font.DeleteObject();
}

void CTGroupBox::PreSubclassWindow()
{
    GuardedVia(m_guardSink, {L"CTGroupBox::PreSubclassWindow"}, [&] {
        // The bits are added to those already set: a BS_GROUPBOX type, 7, becomes 0xF, so a later
        // test of the style for BS_GROUPBOX fails.
        ModifyStyle(0, 0x000F);
        LOGFONTW logFont{};
        if (CFont* font = GetFont())
            font->GetLogFont(&logFont);
        m_font.DeleteObject();
        m_font.CreateFontIndirect(&logFont);
        SetFont(&m_font, TRUE);
    });
    CButton::PreSubclassWindow();
}

// The style bits make the box an ordinary button to the window manager, and
// a template places each box above the controls it frames: the box lets
// the mouse through to them, as a plain group box does.
LRESULT CTGroupBox::OnNcHitTest(WPARAM, LPARAM) { return HTTRANSPARENT; }

LRESULT CTGroupBox::OnSetFont(WPARAM font, LPARAM redraw)
{
    // When the box's own font comes back here, as from a SetFont with m_font, it must not be
    // copied: DeleteObject would destroy the very font being set.
    if (font && (HFONT)font != (HFONT)m_font.m_hObject) {
        LOGFONTW logFont{};
        // The description is read before the old copy is deleted, so a handle that cannot be read
        // leaves the previous font in use.
        if (::GetObjectW((HFONT)font, sizeof(logFont), &logFont)) {
            m_font.DeleteObject();
            m_font.CreateFontIndirect(&logFont);
        }
    }
    // The window is told of the copy, not of the caller's font, so the box does not depend on how
    // long the caller keeps its own. A null font leaves an existing copy in place.
    return DefWindowProc(WM_SETFONT, m_font.m_hObject ? (WPARAM)m_font.m_hObject : font, redraw);
}

void CTGroupBox::OnPaint()
{
    // Opened outside the guarded block, so the update region is validated even when the drawing
    // fails.
    CPaintDC dc(this);
    GuardedVia(m_guardSink, {L"CTGroupBox::OnPaint"}, [&] {
        const int saved = dc.SaveDC();
        dc.SelectObject(&m_font);

        CRect r;
        GetWindowRect(&r);
        ScreenToClient(&r);
        CString text;
        GetWindowText(text);
        CString caption;
        // The spaces keep the frame line off the text. They also count for an empty text, which
        // still leaves a gap two spaces wide.
        caption.Format(L" %s ", (LPCWSTR)text);
        const CSize extent = dc.GetTextExtent(caption);

        // The top line runs through the middle of the caption: with r.top 0 and a caption 16 high,
        // y is 8.
        const int y = r.top + extent.cy / 2;
        const DWORD style = GetStyle();
        int xs, xe;
        // BS_CENTER (0x300) is BS_LEFT and BS_RIGHT together, so both bits are compared. For a box
        // 200 wide and a caption of 60, right gives 130 to 190, centre 70 to 130 and left 10 to
        // 70.
        if ((style & 0x300) == BS_RIGHT) {
            xe = r.right - 10;
            xs = xe - extent.cx;
        } else if ((style & 0x300) == BS_CENTER) {
            xs = (r.Width() - extent.cx) / 2;
            xe = xs + extent.cx;
        } else {
            xs = r.left + 10;
            xe = xs + extent.cx;
        }

        // The pens outlive their selection: the saved state is restored first.
        CPen hilight(PS_SOLID, 1, ::GetSysColor(COLOR_3DHILIGHT));
        CPen outer(PS_SOLID, 1, (style & BS_FLAT) ? RGB(0, 0, 0) : ::GetSysColor(COLOR_3DSHADOW));
        dc.SelectObject(&outer);
        // Each full path starts at one end of the caption, goes round the box and stops at the
        // other end, which leaves xs to xe open for the text.
        if (style & BS_FLAT) {
            DrawLines(dc, {{xs, y}, {r.left, y}, {r.left, r.bottom}, {r.right, r.bottom}, {r.right, y}, {xe, y}});
            dc.SelectObject(&hilight);
            DrawLines(dc, {{xs, y + 1}, {r.left + 1, y + 1}, {r.left + 1, r.bottom - 1}, {r.right - 1, r.bottom - 1},
                          {r.right - 1, y + 1}, {xe, y + 1}});
        } else {
            DrawLines(dc, {{xs, y}, {r.left, y}, {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1},
                          {r.right - 1, y}, {xe, y}});
            dc.SelectObject(&hilight);
            DrawLines(dc, {{xs, y + 1}, {r.left + 1, y + 1}, {r.left + 1, r.bottom - 1}});
            DrawLines(dc, {{r.left, r.bottom}, {r.right, r.bottom}, {r.right, y - 1}});
            DrawLines(dc, {{r.right - 2, y + 1}, {xe, y + 1}});
        }

        if (!text.IsEmpty()) {
            if (IsWindowEnabled()) {
                dc.SetBkMode(TRANSPARENT);
                // Reaches one caption height above and below y, so DT_VCENTER puts the text's
                // middle on the line.
                CRect band(xs, y - extent.cy, xe, y + extent.cy);
                dc.DrawText(caption, band, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
            } else {
                ::DrawStateW(dc, nullptr, nullptr, (LPARAM)(LPCWSTR)caption, caption.GetLength(), xs, r.top, 0, 0,
                             m_disabledCaptionKind | DSS_DISABLED);
            }
        }
        dc.RestoreDC(saved);
    });
}

LRESULT CTGroupBox::OnSwallowedMouseMessage(WPARAM, LPARAM)
{
    return 0;
}
