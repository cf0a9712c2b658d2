/*
 * Turns a list of colours into runs of solid colour and paints them over a rectangle.
 * DrawLinearGradient asks CalcShiftedGradient for the bands; that one rotates what CalcGradient
 * delivers, and CalcGradient splits the length into segments whose bands CalcColorSteps appends.
 * All of this counts pixels along the gradient, and only ConvertBounds knows the direction. The
 * calculating methods append to the caller's list without clearing it. The palette is built from
 * the same bands on first use and dropped when the colours change.
 */
#include "controls/Gradient.h"
#include "foundation/logs/Guard.h"
#include <algorithm>
#include <cstdlib>

namespace {

// The length and the steps of the gradient a palette is built from.
constexpr int kPaletteSize = 236;
// Colours given relative to the selected palette.
constexpr COLORREF kPaletteRelative = 0x02000000;

BOOL IsPaletteDevice(CDC* dc)
{
    return (dc->GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0;
}

// Appends the parts of bands (laid end to end from pixel 0) that lie in [from, to).
void AppendRange(const GradientBandList& bands, int from, int to, GradientBandList& out)
{
    int pos = 0;
    for (const GradientBand& band : bands) {
        // The overlap of the band with the range: two bands of 10 pixels cut to [5, 15) give 5
        // pixels of each.
        int a = std::max(pos, from), b = std::min(pos + band.width, to);
        if (b > a)
            out.push_back({band.color, b - a});
        pos += band.width;
        if (pos >= to)
            break;
    }
}

} // namespace

BOOL CGradient::SetGradientColorList(int count, const COLORREF* colors)
{
    return Guarded({L"CGradient::SetGradientColorList"}, FALSE, [&] {
        m_colors.clear();
        m_stops.clear();
        if (colors && count > 0)
            m_colors.assign(colors, colors + count);
        // One stop per gap between colours: three colours give two stops of 50 percent. A single
        // colour has no stop, and CalcGradient then paints it solid.
        if (count > 1)
            m_stops.assign((size_t)count - 1, 100.0 / (count - 1));
        // CreateGradientPalette keeps a palette that exists, so without this the old colours would
        // stay in use.
        return m_palette.DeleteObject();
    });
}

BOOL CGradient::SetGradientColors(COLORREF start, COLORREF end)
{
    const COLORREF colors[] = {start, end};
    return SetGradientColorList(2, colors);
}

BOOL CGradient::CreateGradientPalette()
{
    return Guarded({L"CGradient::CreateGradientPalette"}, FALSE, [&] {
        if (!m_bCreatePalette || m_palette.m_hObject)
            return (BOOL)(m_palette.m_hObject != nullptr);
        GradientBandList bands;
        CalcGradient(bands, kPaletteSize, 0, kPaletteSize, kPaletteSize);
        if (bands.empty())
            return FALSE;
        // LOGPALETTE already contains one entry, so the buffer has room for one more than is
        // filled in.
        std::vector<BYTE> buffer(sizeof(LOGPALETTE) + bands.size() * sizeof(PALETTEENTRY));
        auto* logPalette = reinterpret_cast<LOGPALETTE*>(buffer.data());
        logPalette->palVersion = 0x300;
        // Each band is at least one pixel wide, so 236 pixels give at most 236 entries.
        logPalette->palNumEntries = (WORD)bands.size();
        for (size_t i = 0; i < bands.size(); ++i) {
            COLORREF c = bands[i].color;
            logPalette->palPalEntry[i] = {GetRValue(c), GetGValue(c), GetBValue(c), 0};
        }
        return m_palette.CreatePalette(logPalette);
    });
}

// The tests run in this order so that the palette is built only for a device that can use it; the
// first such call creates it.
BOOL CGradient::UsesPalette(CDC* dc)
{
    return m_bCreatePalette && IsPaletteDevice(dc) && CreateGradientPalette();
}

// The two reversed directions measure from the far edge, so from and to swap sides: for
// RightToLeft in a rectangle from 0 to 100, the pixels [10, 30) become left 70 and right 90. An
// unknown direction counts as LeftToRight.
CRect CGradient::ConvertBounds(const CRect& rect, int from, int to) const
{
    int width = rect.Width(), height = rect.Height();
    CRect part = rect;
    switch (m_nDirection) {
    case RightToLeft:
        part.left = rect.left + width - (to == -1 ? width : to);
        part.right = rect.left + width - from;
        break;
    case TopToBottom:
        part.top = rect.top + from;
        part.bottom = rect.top + (to == -1 ? height : to);
        break;
    case BottomToTop:
        part.top = rect.top + height - (to == -1 ? height : to);
        part.bottom = rect.top + height - from;
        break;
    default:
        part.left = rect.left + from;
        part.right = rect.left + (to == -1 ? width : to);
        break;
    }
    return part;
}

void CGradient::DrawLinearGradient(CDC* dc, const CRect& rect, int start, int end, int shift)
{
    Guarded({L"CGradient::DrawLinearGradient"}, [&] {
        if (m_colors.empty())
            return;
        BOOL paletteDevice = IsPaletteDevice(dc);
        // Too few colours for a gradient. An end of -1 may still be passed on here, because
        // ConvertBounds resolves it itself.
        if (!paletteDevice && dc->GetDeviceCaps(BITSPIXEL) * dc->GetDeviceCaps(PLANES) < 8) {
            dc->FillSolidRect(ConvertBounds(rect, start, end), m_colors[0]);
            return;
        }
        BOOL vertical = m_nDirection == TopToBottom || m_nDirection == BottomToTop;
        int length = vertical ? rect.Height() : rect.Width();
        // Taken before stretching: end stays a pixel of the rectangle while length becomes that of
        // the whole gradient. With a stretch of 2 over 100 pixels, length is 200 and the rectangle
        // shows the first half of the colours.
        if (end == -1)
            end = length;
        length = std::max(0, (int)(length * m_fStretch));
        start = std::max(0, start);

        GradientBandList bands;
        CalcShiftedGradient(bands, shift, length, start, end, paletteDevice ? kPaletteSize : kNoStepLimit);

        BOOL withPalette = UsesPalette(dc);
        CPalette* previous = nullptr;
        // The palette must be selected and realized before the first band is filled, since the
        // band colours are then given relative to it.
        if (withPalette) {
            previous = dc->SelectPalette(&m_palette, FALSE);
            dc->RealizePalette();
        }
        // The bands were cut to begin at start, so the first one is drawn there and not at 0.
        int pos = start;
        for (const GradientBand& band : bands) {
            CRect part = ConvertBounds(rect, pos, pos + band.width);
            COLORREF color = withPalette ? band.color | kPaletteRelative : band.color;
            if (paletteDevice) {
                CBrush brush(color);
                dc->FillRect(&part, &brush);
            } else {
                dc->FillSolidRect(&part, color);
            }
            pos += band.width;
        }
        if (withPalette)
            dc->SelectPalette(previous, FALSE);
    });
}

void CGradient::CalcShiftedGradient(GradientBandList& bands, int shift, int length, int start, int end, int maxSteps)
{
    Guarded({L"CGradient::CalcShiftedGradient"}, [&] {
        length = std::max(0, length);
        // A gradient of no length has nothing to rotate (and no modulus).
        shift = length > 0 ? (shift % length + length) % length : 0;
        // By now shift lies in [0, length): for a length of 100, -10 becomes 90 and 250 becomes
        // 50. A single colour looks the same however it is rotated.
        if (shift == 0 || m_colors.size() < 2) {
            CalcGradient(bands, length, start, end, maxSteps);
            return;
        }
        if (end == -1 || end > length)
            end = length;
        start = std::max(0, start);
        if (end <= start)
            return;
        // Calculated over the full length, because rotation can bring pixels from outside [start,
        // end) into it. With length 100 and shift 30, pixels 70 to 99 come first, then 0 to 69;
        // only then is the range cut out.
        GradientBandList full;
        CalcGradient(full, length, 0, length, maxSteps);
        if (full.size() == 1) {
            bands.push_back({m_colors[0], end - start});
            return;
        }
        // The last shift pixels move to the front.
        GradientBandList rotated;
        AppendRange(full, length - shift, length, rotated);
        AppendRange(full, 0, length - shift, rotated);
        AppendRange(rotated, start, end, bands);
    });
}

void CGradient::CalcGradient(GradientBandList& bands, int length, int start, int end, int maxSteps)
{
    Guarded({L"CGradient::CalcGradient"}, [&] {
        length = std::max(0, length);
        if (end == -1 || end > length)
            end = length;
        start = std::max(0, start);
        if (m_colors.empty() || end <= start)
            return;
        size_t segments = m_colors.size() - 1;
        if (segments == 0) {
            bands.push_back({m_colors[0], end - start});
            return;
        }
        // Every segment gets at least one band, however many colours share the steps.
        int segmentSteps = std::max(1, maxSteps / (int)segments);
        double share = 0;
        for (size_t i = 0; i < segments; ++i) {
            // The end of one segment is worked out like the start of the next, so they meet
            // without a gap. The last one runs to length itself, so rounding loses no pixel: three
            // colours over 101 pixels give segments of 50 and 51.
            int segmentStart = std::min(length, (int)(length * share / 100));
            share += i < m_stops.size() ? m_stops[i] : 0;
            int segmentEnd = i + 1 == segments ? length : std::min(length, (int)(length * share / 100));
            if (segmentEnd <= start)
                continue;
            // CalcColorSteps counts from the start of the segment, hence the subtraction of
            // segmentStart.
            CalcColorSteps(bands, m_colors[i], m_colors[i + 1], segmentEnd - segmentStart,
                           std::max(start, segmentStart) - segmentStart, std::min(end, segmentEnd) - segmentStart,
                           segmentSteps);
            if (segmentEnd >= end)
                break;
        }
    });
}

void CGradient::CalcColorSteps(GradientBandList& bands, COLORREF c1, COLORREF c2, int length, int start, int end,
                               int maxSteps)
{
    Guarded({L"CGradient::CalcColorSteps"}, [&] {
        start = std::max(0, start);
        end = std::min(end, length);
        if (length <= 0 || end <= start)
            return;
        int dR = GetRValue(c2) - GetRValue(c1);
        int dG = GetGValue(c2) - GetGValue(c1);
        int dB = GetBValue(c2) - GetBValue(c1);
        // More steps than the largest channel difference would only repeat colours, and more than
        // length would leave bands without pixels. Equal colours still need one step.
        int steps = std::max({std::abs(dR), std::abs(dG), std::abs(dB)});
        steps = std::max(1, std::min({steps, maxSteps, length}));
        for (int k = 0; k < steps; ++k) {
            // A length of 10 in 3 steps gives bands of 3, 3 and 4 pixels, the last one taking the
            // remainder.
            int from = (int)((double)length * k / steps);
            int to = k + 1 == steps ? length : (int)((double)length * (k + 1) / steps);
            if (to <= start)
                continue;
            int width = std::min(to, end) - std::max(from, start);
            // The first step is exactly c1, and the last stops short of c2, where the next segment
            // begins. From red 0 to 255 in 100 steps, step 50 has 127 and step 99 has 252.
            COLORREF color = RGB(GetRValue(c1) + dR * k / steps, GetGValue(c1) + dG * k / steps,
                                 GetBValue(c1) + dB * k / steps);
            if (width > 0)
                bands.push_back({color, width});
            if (to >= end)
                break;
        }
    });
}
