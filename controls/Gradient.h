// CGradient: multi-colour linear gradients, computed and painted as runs of
// solid bands. The colours follow one another along the direction, each
// segment between two neighbours taking its stop's share of the length. On
// palette devices the gradient can build a 236-colour palette of its own; on
// devices of fewer than 256 colours it paints its first colour only.
#pragma once
#include "classlib/Dc.h"
#include <vector>

// One solid run of a gradient: its colour and width in pixels.
struct GradientBand {
    COLORREF color;
    int width;
};
typedef std::vector<GradientBand> GradientBandList;

class CGradient {
public:
    // Directions of the gradient.
    enum { LeftToRight = 0, RightToLeft = 1, TopToBottom = 2, BottomToTop = 3 };
    // The step limit of a device without a palette.
    static constexpr int kNoStepLimit = 0x7FFFFFFF;

    CGradient() = default;
    virtual ~CGradient() = default;

    // count colours (at least 2; fewer paint one colour or nothing), each
    // gap the same share; the palette is dropped to be built again. The
    // result is that of dropping the palette.
    BOOL SetGradientColorList(int count, const COLORREF* colors);
    BOOL SetGradientColors(COLORREF start, COLORREF end);
    int GetColorCount() const { return (int)m_colors.size(); }
    COLORREF GetColor(int index) const { return m_colors.at((size_t)index); }

    void SetDirection(int direction) { if (m_nDirection != direction) m_nDirection = direction; }
    int GetDirection() const { return m_nDirection; }
    void SetStretch(float stretch) { m_fStretch = stretch; }
    float GetStretch() const { return m_fStretch; }
    void SetCreatePalette(BOOL create) { m_bCreatePalette = (BYTE)(create ? 1 : 0); }
    CPalette* GetPalette() { return &m_palette; }

    // Builds the palette when m_bCreatePalette is set and none exists: one
    // entry per band of a 236-pixel gradient of at most 236 steps.
    BOOL CreateGradientPalette();
    // TRUE when drawing on dc goes through the gradient's palette.
    BOOL UsesPalette(CDC* dc);

    // The part of rect that the pixels [from, to) along the gradient cover
    // (to -1: the full length).
    CRect ConvertBounds(const CRect& rect, int from, int to) const;

    // Paints the pixels [start, end) of the gradient over rect (end -1: to
    // the end), rotated by shift pixels.
    virtual void DrawLinearGradient(CDC* dc, const CRect& rect, int start, int end, int shift);
    // The bands of the gradient of length, rotated right by shift, cut to
    // [start, end) (end -1: the length).
    virtual void CalcShiftedGradient(GradientBandList& bands, int shift, int length, int start, int end, int maxSteps);
    // The bands of the gradient of length cut to [start, end).
    virtual void CalcGradient(GradientBandList& bands, int length, int start, int end, int maxSteps);
    // Appends the bands of one segment from c1 to c2 of length pixels, cut to
    // [start, end), in at most maxSteps steps.
    virtual void CalcColorSteps(GradientBandList& bands, COLORREF c1, COLORREF c2, int length, int start, int end,
                                int maxSteps);

protected:
    std::vector<COLORREF> m_colors;
    BYTE m_bCreatePalette = 0;
    CPalette m_palette;
    std::vector<double> m_stops;    // percent of the length per segment
    int m_nDirection = LeftToRight;
    float m_fStretch = 1.0f;
};
