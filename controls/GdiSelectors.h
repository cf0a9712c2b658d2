// Scope guards for one drawing state of a device context each: a selector
// changes the state and puts back, when it ends or on Restore, the value the
// DC had before its first change. A chain of selections on one selector
// therefore restores to the state before the first.
#pragma once
#include "classlib/Dc.h"

// The device context (not owned) of every selector.
class CSelect {
public:
    explicit CSelect(CDC* dc) : m_pDC(dc) {}
    virtual ~CSelect() = default;
    CSelect(const CSelect&) = delete;
    CSelect& operator=(const CSelect&) = delete;

protected:
    CDC* m_pDC;
};

// The font a CSelFont owns.
class CMyFont : public CFont {};

// Selects fonts; owns a font of its own (GetOwnFont) that it deletes whenever
// it selects or restores, so a font made there lives until the next change.
class CSelFont : public CSelect {
public:
    explicit CSelFont(CDC* dc) : CSelect(dc) {}
    ~CSelFont() override { Restore(); }

    void Select(CFont* font);
    void Restore();
    CMyFont* GetOwnFont() { return &m_font; }

private:
    void DeleteOwnFontUnless(HGDIOBJ selected);

    HGDIOBJ m_hOldFont = nullptr;   // null: nothing saved
    CMyFont m_font;
};

// One value of the DC set through a CDC setter that returns the value it
// replaced; None is the value that means nothing is saved.
template <class T, T None, T (CDC::*Set)(T)>
class CSelValue : public CSelect {
public:
    CSelValue(CDC* dc, T value) : CSelect(dc) { Select(value); }
    ~CSelValue() override { Restore(); }

    void Select(T value)
    {
        T previous = (m_pDC->*Set)(value);
        if (m_saved == None)
            m_saved = previous;
    }
    void Restore()
    {
        if (m_saved == None)
            return;
        (m_pDC->*Set)(m_saved);
        m_saved = None;
    }

private:
    T m_saved = None;
};

class CSelBkMode : public CSelValue<int, 0, &CDC::SetBkMode> {
public:
    CSelBkMode(CDC* dc, int mode) : CSelValue(dc, mode) {}
};

class CSelTextColor : public CSelValue<COLORREF, CLR_INVALID, &CDC::SetTextColor> {
public:
    CSelTextColor(CDC* dc, COLORREF color) : CSelValue(dc, color) {}
};

class CSelTextAlign : public CSelValue<UINT, GDI_ERROR, &CDC::SetTextAlign> {
public:
    CSelTextAlign(CDC* dc, UINT alignment) : CSelValue(dc, alignment) {}
};
