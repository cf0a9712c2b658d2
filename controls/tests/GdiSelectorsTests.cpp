// The state selectors: each puts back what the DC had before its first
// selection, when it ends or on Restore, however many selections came between.
#include "controls/GdiSelectors.h"
#include "controls/tests/PaintCanvas.h"
#include <gtest/gtest.h>

namespace {

using paintingtests::PaintCanvas;

// Selects first, then second on one selector; the DC shows second, and the
// value before both once the selector ends. Then Restore ends a chain early.
template <class Selector, class T>
void ExpectChainRestores(const char* name, T (CDC::*get)() const, T (CDC::*set)(T), T before, T first, T second)
{
    PaintCanvas canvas(4, 4);
    CDC& dc = canvas.dc;
    (dc.*set)(before);
    {
        Selector selector(&dc, first);
        EXPECT_EQ(first, (dc.*get)()) << name;
        selector.Select(second);
        EXPECT_EQ(second, (dc.*get)()) << name;
    }
    EXPECT_EQ(before, (dc.*get)()) << name << ": not the value before the first selection";

    Selector selector(&dc, first);
    selector.Restore();
    EXPECT_EQ(before, (dc.*get)()) << name;
    // After a restore the next selection saves anew.
    (dc.*set)(second);
    selector.Select(first);
    selector.Restore();
    EXPECT_EQ(second, (dc.*get)()) << name;
    selector.Restore();
    EXPECT_EQ(second, (dc.*get)()) << name << ": a second restore changed the DC";
}

TEST(GdiSelectorsTest, ValueSelectorsRestoreTheStateBeforeTheFirstSelection)
{
    ExpectChainRestores<CSelTextColor, COLORREF>("text colour", &CDC::GetTextColor, &CDC::SetTextColor,
                                                 RGB(1, 2, 3), RGB(255, 0, 0), RGB(0, 0, 255));
    ExpectChainRestores<CSelBkMode, int>("background mode", &CDC::GetBkMode, &CDC::SetBkMode, OPAQUE,
                                         TRANSPARENT, TRANSPARENT);
    ExpectChainRestores<CSelTextAlign, UINT>("text alignment", &CDC::GetTextAlign, &CDC::SetTextAlign,
                                             TA_TOP | TA_LEFT, TA_BOTTOM | TA_CENTER, TA_RIGHT | TA_BASELINE);
}

TEST(GdiSelectorsTest, FontSelectorRestoresTheFirstFontAndDeletesItsOwn)
{
    PaintCanvas canvas(4, 4);
    CDC& dc = canvas.dc;
    HGDIOBJ before = ::GetCurrentObject(dc, OBJ_FONT);
    CFont first, second;
    ASSERT_TRUE(first.CreatePointFont(90, L"Tahoma"));
    ASSERT_TRUE(second.CreatePointFont(120, L"Tahoma"));
    {
        CSelFont selector(&dc);
        EXPECT_EQ(before, ::GetCurrentObject(dc, OBJ_FONT)) << "the constructor selected something";
        selector.Select(&first);
        selector.Select(&second);
        EXPECT_EQ(second.m_hObject, ::GetCurrentObject(dc, OBJ_FONT));

        // Its own font stays while selected, and goes with the next change.
        CMyFont* own = selector.GetOwnFont();
        ASSERT_TRUE(own->CreatePointFont(100, L"Tahoma"));
        HGDIOBJ ownHandle = own->m_hObject;
        selector.Select(own);
        EXPECT_EQ(ownHandle, ::GetCurrentObject(dc, OBJ_FONT));
        EXPECT_EQ(ownHandle, own->m_hObject);
        selector.Select(&first);
        EXPECT_EQ(nullptr, own->m_hObject);
        EXPECT_EQ(0u, ::GetObjectType(ownHandle)) << "the own font was not deleted";
    }
    EXPECT_EQ(before, ::GetCurrentObject(dc, OBJ_FONT));
    // The fonts given are the caller's.
    EXPECT_EQ((DWORD)OBJ_FONT, ::GetObjectType(first.m_hObject));
    EXPECT_EQ((DWORD)OBJ_FONT, ::GetObjectType(second.m_hObject));
}

} // namespace
