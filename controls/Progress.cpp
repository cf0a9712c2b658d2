#include "controls/Progress.h"
#include "controls/GdiSelectors.h"
#include "foundation/logs/Guard.h"
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwchar>

namespace {

// TRUE when format holds at most one conversion and that one takes an int
// (%d, %i, %u, %x, %X, %o with flags, width and precision); %% is a percent
// sign. Any other text (%s, %n, *, ...) is shown as it stands instead.
bool IsIntegerFormat(LPCWSTR format)
{
    int conversions = 0;
    for (LPCWSTR p = format; *p; ++p) {
        if (*p != L'%')
            continue;
        ++p;
        if (*p == L'%')
            continue;
        while (*p && std::wcschr(L"-+ #0", *p))
            ++p;
        while (*p >= L'0' && *p <= L'9')
            ++p;
        if (*p == L'.')
            for (++p; *p >= L'0' && *p <= L'9'; ++p) {
            }
        if (!*p || !std::wcschr(L"diuxXo", *p) || ++conversions > 1)
            return false;
    }
    return true;
}

// A sum of positions that stops at the ends of the int range instead of
// wrapping round (a large PBM_DELTAPOS ends at a bound).
int SaturatedSum(int a, long long b)
{
    return (int)std::clamp<long long>(a + b, INT_MIN, INT_MAX);
}

CString FormatNumber(const CString& format, int value)
{
    if (!IsIntegerFormat(format))
        return format;
    CString text;
    text.Format(format, value);
    return text;
}

// The part [from, to) of the bar's length as a rectangle of the bar: from
// the left (horizontal) or the bottom (vertical), or from the other end when reversed.
CRect BarRect(const CRect& bar, int from, int to, BOOL vertical, BOOL reverse)
{
    CRect part = bar;
    if (!vertical && !reverse) {
        part.left = bar.left + from;
        part.right = bar.left + to;
    } else if (!vertical) {
        part.left = bar.left + bar.Width() - to;
        part.right = bar.left + bar.Width() - from;
    } else if (!reverse) {
        part.top = bar.top + bar.Height() - to;
        part.bottom = bar.top + bar.Height() - from;
    } else {
        part.top = bar.top + from;
        part.bottom = bar.top + to;
    }
    return part;
}

} // namespace

CProgress::CProgress()
    : m_clrBk(::GetSysColor(COLOR_BTNFACE)),
      m_clrTextOnBar(::GetSysColor(COLOR_CAPTIONTEXT)),
      m_clrTextOnBk(::GetSysColor(COLOR_BTNTEXT))
{
    Guarded({L"CProgress::CProgress"}, [&] {
        BOOL gradientCaptions = FALSE;
        ::SystemParametersInfoW(SPI_GETGRADIENTCAPTIONS, 0, &gradientCaptions, 0);
        COLORREF start = ::GetSysColor(COLOR_ACTIVECAPTION);
        SetGradientColors(start, gradientCaptions ? ::GetSysColor(COLOR_GRADIENTACTIVECAPTION) : start);
    });
}

void CProgress::SetRange(int lower, int upper)
{
    m_nLower = std::min(lower, upper);
    m_nUpper = std::max(lower, upper);
    m_nPos = std::clamp(m_nPos, m_nLower, m_nUpper);
    Redraw();
}

int CProgress::SetPos(int pos)
{
    int old = m_nPos;
    if (GetBarStyle() & PBS_SNAKE)
        MoveSnake(pos);
    else
        UpdatePos(pos);
    return old;
}

int CProgress::OffsetPos(int delta)
{
    int old = m_nPos;
    if (GetBarStyle() & PBS_SNAKE) {
        // A snake that stands at the end with its tail catching up moves on from its full length.
        if (m_nPos == m_nUpper && m_nPos - m_nTail < m_nTailSize)
            m_nPos = m_nTail + m_nTailSize;
        MoveSnake(SaturatedSum(m_nPos, std::llabs(delta)));
    } else {
        UpdatePos(SaturatedSum(m_nPos, delta));
    }
    return old;
}

int CProgress::SetStep(int step)
{
    int old = m_nStep;
    m_nStep = step;
    Redraw();
    return old;
}

void CProgress::UpdatePos(int pos)
{
    pos = std::clamp(pos, m_nLower, m_nUpper);
    if (pos == m_nPos)
        return;
    m_nPos = pos;
    Redraw();
}

// Past the end (the range plus the snake's length) the snake starts again
// from the lower bound, running the other way.
void CProgress::MoveSnake(int pos)
{
    int end = m_nUpper + m_nTailSize;
    if (pos > end) {
        pos = std::min(pos + m_nLower - end, end);
        ModifyBarStyle(PBS_REVERSE & GetBarStyle(), PBS_REVERSE & ~GetBarStyle());
    }
    m_nTail = std::max(pos - m_nTailSize, m_nLower);
    UpdatePos(pos);
}

// In floating point: a range of more than INT_MAX (PBM_SETRANGE32) overflows an int.
double CProgress::FromLower(int value) const
{
    return (double)value - m_nLower;
}

COLORREF CProgress::SetBkColor(COLORREF color)
{
    COLORREF old = m_clrBk;
    m_clrBk = color;
    return old;
}

void CProgress::SetTextColor(COLORREF onBar, COLORREF onBackground)
{
    m_clrTextOnBar = onBar;
    m_clrTextOnBk = onBackground;
    Redraw();
}

void CProgress::SetTextFormat(LPCWSTR format, DWORD styleBits)
{
    BOOL set = format && *format && styleBits;
    ModifyBarStyle(PBS_SHOW_TEXTONLY, set ? styleBits : 0);
    m_sText = set ? format : L"";
    Redraw();
}

void CProgress::SetText(LPCWSTR text)
{
    m_sText = text ? text : L"";
    Redraw();
}

void CProgress::SetTextFont(CFont* font)
{
    m_hFont = font ? (HFONT)font->m_hObject : nullptr;
    Redraw();
}

CString CProgress::GetShownText() const
{
    return Guarded({L"CProgress::GetShownText"}, CString(), [&] {
        DWORD show = GetBarStyle() & PBS_SHOW_TEXTONLY;
        if (!show)
            return CString();
        // An empty range has nothing done.
        double percent = m_nUpper > m_nLower ? FromLower(m_nPos) * 100.0 / FromLower(m_nUpper) : 0;
        double value = show == PBS_SHOW_PERCENT ? percent : show == PBS_SHOW_POSITION ? m_nPos : 0;
        CString format = m_sText;
        if (format.IsEmpty() && show != PBS_SHOW_TEXTONLY)
            format = show == PBS_SHOW_PERCENT ? L"%d%%" : L"%d";
        return FormatNumber(format, (int)value);
    });
}

void CProgress::Draw(CDC* dc, const CRect& rect)
{
    Guarded({L"CProgress::Draw"}, [&] {
        BOOL withPalette = UsesPalette(dc);
        CPalette* previous = nullptr;
        if (withPalette) {
            previous = dc->SelectPalette(GetPalette(), FALSE);
            dc->RealizePalette();
        }
        if (m_clrBk != CLR_NONE)
            dc->FillSolidRect(&rect, m_clrBk);

        DWORD style = GetBarStyle();
        BOOL vertical = (style & PBS_VERTICAL) != 0, reverse = (style & PBS_REVERSE) != 0;
        CRect done(0, 0, 0, 0);
        if (m_nPos >= m_nLower && m_nPos <= m_nUpper && m_nUpper > m_nLower) {
            int length = vertical ? rect.Height() : rect.Width();
            double range = FromLower(m_nUpper);
            int doneEnd = (int)(FromLower(m_nPos) * length / range);
            int doneStart = style & PBS_SNAKE ? (int)(FromLower(m_nTail) * length / range) : 0;
            SetDirection(vertical ? (reverse ? TopToBottom : BottomToTop) : (reverse ? RightToLeft : LeftToRight));
            int spanStart = style & PBS_RUBBER_BAR ? doneStart : 0;
            int spanEnd = style & PBS_RUBBER_BAR ? doneEnd : length;
            CRect span = BarRect(rect, spanStart, spanEnd, vertical, reverse);
            done = BarRect(rect, doneStart, doneEnd, vertical, reverse);
            DrawLinearGradient(dc, span, doneStart - spanStart, doneEnd - spanStart, 0);
        }
        DrawText(dc, rect, done, vertical);
        if (withPalette)
            dc->SelectPalette(previous, FALSE);
    });
}

void CProgress::DrawText(CDC* dc, const CRect& bar, const CRect& done, BOOL vertical)
{
    CString text = GetShownText();
    if (text.IsEmpty())
        return;
    DWORD style = GetBarStyle();
    CSelFont font(dc);
    if (m_hFont)
        font.Select(CFont::FromHandle(m_hFont));
    CSelBkMode bkMode(dc, TRANSPARENT);
    CSelTextAlign align(dc, TA_BOTTOM | TA_CENTER);
    CSelTextColor color(dc, m_clrTextOnBar);

    // The text's box and anchor by the font's angle (0, 90, 180, 270 degrees).
    LOGFONTW logFont{};
    dc->GetCurrentFont()->GetLogFont(&logFont);
    int angle = ((logFont.lfEscapement / 900) % 4 + 4) % 4;
    CSize extent = dc->GetTextExtent(text);
    CSize box = angle % 2 ? CSize(extent.cy, extent.cx) : extent;
    static const int anchorX[] = {0, 1, 0, -1}, anchorY[] = {1, 0, -1, 0};
    CPoint offset(anchorX[angle] * extent.cy, anchorY[angle] * extent.cy);

    BOOL tied = (style & PBS_TIED_TEXT) != 0;
    CRect area = tied ? done : bar;
    if (style & PBS_TEXTLEFT)
        offset.x += box.cx - area.Width();
    if (style & PBS_TEXTRIGHT)
        offset.x += area.Width() - box.cx;
    if (style & PBS_TEXTTOP)
        offset.y += box.cy - area.Height();
    if (style & PBS_TEXTBOTTOM)
        offset.y += area.Height() - box.cy;

    // The text is drawn at the new origin; the clip rectangles move with it.
    CPoint origin((area.Width() + offset.x) / 2 + area.left, (area.Height() + offset.y) / 2 + area.top);
    CPoint oldOrigin = dc->OffsetViewportOrg(origin.x, origin.y);
    CRect barClip = bar, doneClip = done;
    barClip.OffsetRect(-origin.x, -origin.y);
    doneClip.OffsetRect(-origin.x, -origin.y);
    if (!tied) {
        color.Select(m_clrTextOnBk);
        dc->ExtTextOut(0, 0, ETO_CLIPPED, &barClip, text);
        if (m_clrTextOnBk != m_clrTextOnBar) {
            color.Select(m_clrTextOnBar);
            dc->ExtTextOut(0, 0, ETO_CLIPPED, &doneClip, text);
        }
    } else if ((vertical ? done.Height() >= box.cy : done.Width() >= box.cx)) {
        dc->ExtTextOut(0, 0, ETO_CLIPPED, &doneClip, text);
    }
    dc->SetViewportOrg(oldOrigin);
}
