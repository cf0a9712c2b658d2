// The control wrappers against real controls: what each control answers
// through its wrapper.
#include "testsupport/windows/WindowTestSupport.h"
#include <gtest/gtest.h>

namespace {

// Creates real controls on a hidden-from-the-test host window and compares what their wrappers
// return with values worked out beforehand. Tests that need a window declare a ControlHost first
// and their controls after it, so the controls are destroyed before the parent they live in.
// Creation is mostly checked with ASSERT_TRUE, since the calls that follow need an existing
// window. The menu test needs no window and has no host.
struct ControlHost {
    CWnd parent;
    ControlHost()
    {
        windowtests::CreateHost(parent, CRect(0, 0, 400, 300), L"Controls");
    }
};

// The numbers are corners, not a size: 10 to 210 by 10 to 110 gives 200 by 100 pixels. Controls of
// one test may overlap here, because the tests using it ask the controls for their state and read
// no pixels.
const CRect kArea(10, 10, 210, 110);

TEST(ControlsTest, ButtonsAndStatics)
{
    ControlHost host;
    CButton check;
    ASSERT_TRUE(check.Create(L"Check", WS_VISIBLE | BS_AUTOCHECKBOX, kArea, &host.parent, 1));
    EXPECT_EQ(BST_UNCHECKED, check.GetCheck());
    // BS_AUTOCHECKBOX makes the button toggle itself, so the click alone changes the state and the
    // parent needs no handler.
    check.Click();
    EXPECT_EQ(BST_CHECKED, check.GetCheck());
    // The mask keeps only the button type, so other style bits cannot upset the comparison.
    EXPECT_EQ((UINT)BS_AUTOCHECKBOX, check.GetButtonStyle() & BS_TYPEMASK);
    EXPECT_TRUE(check.IsKindOf(RUNTIME_CLASS(CButton)));

    CStatic label;
    ASSERT_TRUE(label.Create(L"Label", WS_VISIBLE | SS_LEFT, kArea, &host.parent));
    CString text;
    label.GetWindowText(text);
    EXPECT_EQ(CString(L"Label"), text);
    // Create was given no ID here, and the default is pinned as 0xFFFF, which is 65535 and not -1.
    EXPECT_EQ(0xFFFF, label.GetDlgCtrlID());
}

TEST(ControlsTest, EditSelectionAndLimits)
{
    ControlHost host;
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_AUTOHSCROLL, kArea, &host.parent, 2));
    edit.SetWindowText(L"abcdef");
    // The end is exclusive: 1 to 4 selects "bcd" of "abcdef". ReplaceSel below then leaves "a",
    // "X" and "ef".
    edit.SetSel(1, 4);
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(1, start);
    EXPECT_EQ(4, end);
    edit.ReplaceSel(L"X");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(CString(L"aXef"), text);
    edit.SetLimitText(5);
    EXPECT_EQ(5u, edit.GetLimitText());
    EXPECT_TRUE(edit.SetReadOnly());
    // The edit control keeps its read-only state in its window style, so the change can be read
    // back there.
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
}

TEST(ControlsTest, ListAndComboBoxesKeepSortedItemsAndData)
{
    ControlHost host;
    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_SORT | LBS_NOTIFY, kArea, &host.parent, 3));
    EXPECT_EQ(0, list.AddString(L"pear"));
    // With LBS_SORT, AddString returns the place the item was sorted to. "apple" goes in front at
    // 0 and pushes "pear" to 1, which is why the search and the item data below use index 1.
    EXPECT_EQ(0, list.AddString(L"apple"));
    EXPECT_EQ(1, list.FindStringExact(-1, L"pear"));
    list.SetItemData(1, 77);
    EXPECT_EQ(77u, list.GetItemData(1));
    CString text;
    list.GetText(0, text);
    EXPECT_EQ(CString(L"apple"), text);
    // Only indexes 0 and 1 exist. The string still holds "apple" from the call before, so an empty
    // result proves that a failed read clears it.
    list.GetText(5, text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(LB_ERR, list.GetCurSel());
    EXPECT_EQ(1, list.SetCurSel(1));

    CComboBox combo;
    // The height of a drop-down combo box includes its opened list, hence the taller rectangle.
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 210, 200), &host.parent, 4));
    combo.AddString(L"one");
    combo.AddString(L"two");
    // The search matches a beginning, so "tw" finds "two". Without CBS_SORT the items stay in the
    // order they were added, which puts it at 1.
    EXPECT_EQ(1, combo.SelectString(-1, L"tw"));
    EXPECT_EQ(1, combo.GetCurSel());
    combo.GetLBText(1, text);
    EXPECT_EQ(CString(L"two"), text);
    EXPECT_EQ(2, combo.GetCount());
}

TEST(ControlsTest, ScrollBarProgressAndSliderReturnThePreviousPosition)
{
    ControlHost host;
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE | SBS_HORZ, CRect(10, 10, 210, 30), &host.parent, 5));
    bar.SetScrollRange(0, 50);
    EXPECT_EQ(0, bar.SetScrollPos(20));
    // 80 lies beyond the range of 0 to 50. The call still returns the old position, 20, and the
    // new one is cut to 50.
    EXPECT_EQ(20, bar.SetScrollPos(80));
    EXPECT_EQ(50, bar.GetScrollPos());

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_VISIBLE, kArea, &host.parent, 6));
    progress.SetRange32(0, 300);
    EXPECT_EQ(0, progress.SetPos(100));
    EXPECT_EQ(100, progress.SetPos(200));
    progress.SetStep(50);
    // StepIt also answers with the position before the move: 200 is returned, and 200 + 50 = 250
    // is the position afterwards.
    EXPECT_EQ(200, progress.StepIt());
    EXPECT_EQ(250, progress.GetPos());
    // Starting at -1 makes the 0 expected for low a value that GetRange must have written.
    int low = -1, high = -1;
    progress.GetRange(low, high);
    EXPECT_EQ(0, low);
    EXPECT_EQ(300, high);

    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_VISIBLE | TBS_HORZ, kArea, &host.parent, 7));
    slider.SetRange(10, 20);
    // 99 is above the range and ends up at its upper limit, 20.
    slider.SetPos(99);
    EXPECT_EQ(20, slider.GetPos());
    EXPECT_EQ(10, slider.GetRangeMin());
}

TEST(ControlsTest, ListViewColumnsItemsAndChecks)
{
    ControlHost host;
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &host.parent, 8));
    // The check boxes exist only through this extended style, so it has to be set before the
    // checks are read or changed.
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    EXPECT_EQ(0, list.InsertColumn(0, L"Name", LVCFMT_LEFT, 100));
    EXPECT_EQ(1, list.InsertColumn(1, L"Size", LVCFMT_RIGHT, 60));
    EXPECT_EQ(0, list.InsertItem(0, L"a.txt"));
    EXPECT_EQ(1, list.InsertItem(1, L"b.txt"));
    // The arguments are item, then column: row "b.txt", column "Size". The item must exist before
    // its other columns can take text.
    EXPECT_TRUE(list.SetItemText(1, 1, L"12 KB"));
    EXPECT_EQ(CString(L"12 KB"), list.GetItemText(1, 1));
    // 700 characters have to come back whole, which a single read into a short fixed buffer would
    // not manage.
    CString longText(L'x', 700);
    list.SetItemText(0, 0, longText);
    EXPECT_EQ(longText, list.GetItemText(0, 0));
    list.SetItemData(1, 0xBEEF);
    EXPECT_EQ(0xBEEFu, list.GetItemData(1));
    EXPECT_FALSE(list.GetCheck(1));
    list.SetCheck(1);
    EXPECT_TRUE(list.GetCheck(1));
    // The second flag is the mask that says which state bits may change; the first gives their new
    // value.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Starting at -1 searches from before the first item, so item 0 itself can be found.
    EXPECT_EQ(0, list.GetNextItem(-1, LVNI_SELECTED));
    EXPECT_EQ(2, list.GetHeaderCtrl()->GetItemCount());
    EXPECT_EQ(60, list.GetColumnWidth(1));
}

TEST(ControlsTest, TreeViewHierarchy)
{
    ControlHost host;
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, CRect(0, 0, 300, 200), &host.parent, 9));
    HTREEITEM root = tree.InsertItem(L"Registry");
    HTREEITEM child = tree.InsertItem(L"Fonts", root);
    // Added without a position, it goes behind "Fonts", which makes it the next sibling of child.
    tree.InsertItem(L"Sounds", root);
    EXPECT_EQ(root, tree.GetRootItem());
    EXPECT_EQ(root, tree.GetParentItem(child));
    EXPECT_EQ(CString(L"Sounds"), tree.GetItemText(tree.GetNextSiblingItem(child)));
    // The count covers the whole tree, the root and its two children, and not just the top level.
    EXPECT_EQ(3u, tree.GetCount());
    tree.SetItemData(child, 5);
    EXPECT_EQ(5u, tree.GetItemData(child));
    EXPECT_TRUE(tree.SelectItem(child));
    EXPECT_EQ(child, tree.GetSelectedItem());
    EXPECT_TRUE(tree.SetItemText(child, L"Fonts (3)"));
    EXPECT_EQ(CString(L"Fonts (3)"), tree.GetItemText(child));
}

TEST(ControlsTest, TabsHeaderToolTipsAndImageLists)
{
    ControlHost host;
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_VISIBLE, CRect(0, 0, 300, 200), &host.parent, 10));
    tabs.InsertItem(0, L"General");
    tabs.InsertItem(1, L"Advanced");
    EXPECT_EQ(2, tabs.GetItemCount());
    // The first tab inserted became the selected one, so the previous selection returned is 0 and
    // not -1.
    EXPECT_EQ(0, tabs.SetCurSel(1));
    EXPECT_EQ(1, tabs.GetCurSel());

    CHeaderCtrl header;
    ASSERT_TRUE(header.Create(WS_VISIBLE | HDS_HORZ, CRect(0, 0, 300, 20), &host.parent, 11));
    HDITEMW item{};
    // The mask tells the header which fields are filled in; without HDI_WIDTH it would ignore cxy.
    item.mask = HDI_TEXT | HDI_WIDTH;
    item.cxy = 80;
    // The structure serves for reading text too and so wants a writable pointer. Inserting only
    // reads from it.
    item.pszText = const_cast<LPWSTR>(L"Column");
    EXPECT_EQ(0, header.InsertItem(0, &item));
    CRect rect;
    EXPECT_TRUE(header.GetItemRect(0, &rect));
    EXPECT_EQ(80, rect.Width());

    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&host.parent, TTS_ALWAYSTIP));
    CButton button;
    button.Create(L"B", WS_VISIBLE, CRect(0, 0, 20, 20), &host.parent, 12);
    EXPECT_TRUE(tips.AddTool(&button, L"Does the thing"));
    EXPECT_EQ(1, tips.GetToolCount());
    EXPECT_EQ(CString(L"Does the thing"), tips.GetText(&button));
    tips.UpdateTipText(L"Now another", &button);
    EXPECT_EQ(CString(L"Now another"), tips.GetText(&button));

    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 4));
    CBitmap bitmap;
    CClientDC screen(nullptr);
    // The list holds 16 by 16 images, so a bitmap 32 wide is cut into two. Add returns the index
    // of the first, 0, and the count becomes 2.
    bitmap.CreateCompatibleBitmap(&screen, 32, 16);
    EXPECT_EQ(0, images.Add(&bitmap, RGB(255, 0, 255)));
    EXPECT_EQ(2, images.GetImageCount());
    EXPECT_EQ(&images, CImageList::FromHandle(images));
    CTreeCtrl tree;
    tree.Create(WS_VISIBLE, CRect(0, 0, 100, 100), &host.parent, 13);
    // The return value is the list set before, and a new tree has none.
    EXPECT_EQ(nullptr, tree.SetImageList(&images, TVSIL_NORMAL));
    EXPECT_EQ(&images, tree.GetImageList(TVSIL_NORMAL));
    // The tree view uses the image list without owning it, so the tree goes while the list still
    // exists.
    tree.DestroyWindow();
}

TEST(ControlsTest, MenusReportTheirPreviousStates)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 100, L"&Scan");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | MF_GRAYED, 101, L"&Clean");
    EXPECT_EQ(3u, menu.GetMenuItemCount());
    // The separator takes up a position as well, which puts "Clean" at 2.
    EXPECT_EQ(101u, menu.GetMenuItemID(2));
    CString text;
    menu.GetMenuString(100, text, MF_BYCOMMAND);
    EXPECT_EQ(CString(L"&Scan"), text);
    EXPECT_EQ((UINT)MF_UNCHECKED, menu.CheckMenuItem(100, MF_CHECKED));
    // Each call returns the state before it, so this one also confirms that the check mark above
    // was set.
    EXPECT_EQ((UINT)MF_CHECKED, menu.CheckMenuItem(100, MF_UNCHECKED));
    EXPECT_EQ((UINT)MF_GRAYED, menu.EnableMenuItem(101, MF_ENABLED));
    EXPECT_EQ(&menu, CMenu::FromHandle(menu));

    CMenu bar;
    bar.CreateMenu();
    // A menu destroys its submenus along with itself. Detach hands the popup over to the bar;
    // otherwise both wrappers would own the same handle.
    bar.AppendMenu(MF_POPUP, (UINT_PTR)menu.Detach(), L"&File");
    EXPECT_NE(nullptr, bar.GetSubMenu(0));
    EXPECT_EQ(101u, bar.GetSubMenu(0)->GetMenuItemID(2));
}

TEST(ControlsTest, BitmapButtonDrawsTheBitmapOfItsState)
{
    ControlHost host;
    CBitmapButton button;
    ASSERT_TRUE(button.Create(L"", WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 60, 60), &host.parent, 14));
    CClientDC screen(nullptr);
    auto fill = [&](CBitmap& bitmap, COLORREF color) {
        // The bitmap is made to match the screen. A new memory DC holds a monochrome bitmap, and
        // one made to match that would lose the colours.
        bitmap.CreateCompatibleBitmap(&screen, 24, 16);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 24, 16, color);
        // A bitmap can be selected into only one DC at a time, so it must be released here before
        // the button can draw with it.
        dc.SelectObject(old);
    };
    fill(button.m_bitmap, RGB(0, 0, 255));
    fill(button.m_bitmapDisabled, RGB(255, 0, 0));
    button.SizeToContent();
    CRect rect;
    button.GetWindowRect(&rect);
    // The button was created 50 by 50, so 24 by 16 can only come from the bitmap.
    EXPECT_TRUE(rect.Size() == CSize(24, 16)) << rect.Width() << "x" << rect.Height();

    struct { BOOL enabled; COLORREF color; } states[] = {{TRUE, RGB(0, 0, 255)}, {FALSE, RGB(255, 0, 0)}};
    for (const auto& s : states) {
        button.EnableWindow(s.enabled);
        // The new state has to be painted before the pixel is read. Point (5, 5) lies well inside
        // the 24 by 16 picture.
        button.RedrawWindow();
        CWindowDC dc(&button);
        EXPECT_EQ(s.color, dc.GetPixel(5, 5)) << "enabled " << s.enabled;
    }
}

} // namespace
