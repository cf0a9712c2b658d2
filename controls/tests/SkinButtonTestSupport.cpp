/*
 * Creates real button controls, hands them to the skinned buttons under test, and gives the
 * buttons' drawing a memory canvas whose pixels can be read back. Bind has to come before Draw,
 * which takes the control's id and window handle from the button. Draw fills in the owner-draw
 * record by hand and calls DrawItem directly, so the parent window has no part in it.
 */
#include "controls/tests/SkinButtonTestSupport.h"

namespace skintests {

bool Bind(CSkinButtonBase& button, CWnd& parent, DWORD style, const CRect& rect, UINT id, LPCWSTR caption)
{
    HWND control = ::CreateWindowExW(0, L"BUTTON", caption, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                     rect.Width(), rect.Height(), parent.m_hWnd, (HMENU)(UINT_PTR)id,
                                     ::GetModuleHandleW(nullptr), nullptr);
    return control && button.SubclassWindow(control);
}

Canvas::Canvas(int width, int height, COLORREF background)
{
    HDC screen = ::GetDC(nullptr);
    dc.Attach(::CreateCompatibleDC(screen));
    // Made from the screen DC on purpose: a new memory DC holds a monochrome bitmap, and one
    // compatible with it would lose the colours.
    m_bitmap.Attach(::CreateCompatibleBitmap(screen, width, height));
    ::ReleaseDC(nullptr, screen);
    m_font.CreateFont(-14, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma");
    // The old objects are kept for the destructor, which must select them back before the bitmap
    // and font members are deleted.
    m_oldBitmap = ::SelectObject(dc, m_bitmap);
    m_oldFont = ::SelectObject(dc, m_font);
    dc.FillSolidRect(0, 0, width, height, background);
}

Canvas::~Canvas()
{
    ::SelectObject(dc, m_oldFont);
    ::SelectObject(dc, m_oldBitmap);
}

int Canvas::Count(COLORREF color, const CRect& area) const
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += At(x, y) == color;
    return count;
}

CRect Canvas::Extent(COLORREF color, const CRect& area) const
{
    // Starts inside out, so the first hit sets all four sides: a pixel at (5, 7) gives (5, 7, 6,
    // 8), right and bottom exclusive.
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (At(x, y) == color)
                box = CRect(std::min<int>(box.left, x), std::min<int>(box.top, y), std::max<int>(box.right, x + 1),
                            std::max<int>(box.bottom, y + 1));
    return box.left == INT_MAX ? CRect() : box;
}

void Draw(CSkinButtonBase& button, Canvas& canvas, UINT state, const CRect& rect)
{
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_BUTTON;
    draw.CtlID = button.GetDlgCtrlID();
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = state;
    draw.hwndItem = button.m_hWnd;
    draw.hDC = canvas.dc.m_hDC;
    draw.rcItem = rect;
    button.DrawItem(&draw);
}

} // namespace skintests
