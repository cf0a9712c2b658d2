// CProgress: the drawing core of the gradient progress bar. It keeps the
// range, the position, the colours and the text, and paints the bar: the
// gradient over the done part, the background colour elsewhere, and a text
// (by default the percentage) in one colour over the background and in
// another over the done part.
#pragma once
#include "classlib/String.h"
#include "controls/Gradient.h"
#include <commctrl.h>

// Style bits of the bar, beside the class library's progress styles
// (PBS_VERTICAL: the bar grows from the bottom).
enum : DWORD {
    PBS_TEXTLEFT = 0x0010,          // opposite bits cancel: none or all centre the text
    PBS_TEXTRIGHT = 0x0020,
    PBS_TEXTTOP = 0x0040,
    PBS_TEXTBOTTOM = 0x0080,
    PBS_SHOW_PERCENT = 0x0100,      // format "%d%%" of the percentage
    PBS_SHOW_POSITION = 0x0200,     // format "%d" of the position
    PBS_SHOW_TEXTONLY = 0x0300,     // the text as set (a number in it receives 0)
    PBS_TIED_TEXT = 0x1000,         // the text follows the done part
    PBS_RUBBER_BAR = 0x2000,        // the gradient is squeezed into the done part
    PBS_REVERSE = 0x4000,           // grows from the right or from the top
    PBS_SNAKE = 0x8000,             // a stretch of tail-size length runs along the bar
};

class CProgress : public CGradient {
public:
    CProgress();

    // Paints the bar over rect (the client rectangle).
    void Draw(CDC* dc, const CRect& rect);

    void SetRange(int lower, int upper);
    void GetRange(int& lower, int& upper) const { lower = m_nLower; upper = m_nUpper; }
    // The old position.
    int SetPos(int pos);
    int GetPos() const { return m_nPos; }
    int OffsetPos(int delta);
    int SetStep(int step);
    int StepIt() { return OffsetPos(m_nStep); }

    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_clrBk; }
    // The text colour over the done part and over the background.
    void SetTextColor(COLORREF onBar, COLORREF onBackground);
    void SetTextFormat(LPCWSTR format, DWORD styleBits);
    void SetText(LPCWSTR text);
    const CString& GetText() const { return m_sText; }
    void SetTextFont(CFont* font);
    CFont* GetTextFont() const { return m_hFont ? CFont::FromHandle(m_hFont) : nullptr; }
    void SetTailSize(int size) { m_nTailSize = size; }
    int GetTail() const { return m_nTail; }

    // The text the bar shows now (empty: none).
    CString GetShownText() const;

protected:
    virtual DWORD GetBarStyle() const { return m_dwStyle; }
    virtual void ModifyBarStyle(DWORD remove, DWORD add) { m_dwStyle = (m_dwStyle & ~remove) | add; }
    // Asks for the bar to be painted again.
    virtual void Redraw() {}

private:
    void UpdatePos(int pos);
    void MoveSnake(int pos);
    // value - lower bound.
    double FromLower(int value) const;
    void DrawText(CDC* dc, const CRect& bar, const CRect& done, BOOL vertical);

    COLORREF m_clrBk;
    COLORREF m_clrTextOnBar;
    COLORREF m_clrTextOnBk;
    int m_nTail = 0;
    int m_nTailSize = 40;
    int m_nStep = 10;
    int m_nLower = 0;
    int m_nUpper = 100;
    CString m_sText;
    // Not owned; null: the DC's font. Kept as the handle: a font given by
    // handle (WM_SETFONT) has only a temporary object.
    HFONT m_hFont = nullptr;
    DWORD m_dwStyle = 0xF0;
    int m_nPos = 0;
};
