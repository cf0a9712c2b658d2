// The tree-list frame's creation and its rows.
#include "controls/LoomwatchTreeCtrl.h"
#include "classlib/WinApp.h"
#include "foundation/logs/Guard.h"
#include "resources/ControlKitIds.h"
#include <span>

// Supplies the run-time class data that DECLARE_DYNAMIC declares in the header; the two must stay
// paired or the class does not link.
IMPLEMENT_DYNAMIC(CLoomwatchTreeCtrl, CObject)

namespace {

// The category icons in the order of the categories (images 0 to 14).
const UINT kCategoryIcons[] = {
    IDI_CATEGORY_STARTUP,       IDI_CATEGORY_START_MENU,   IDI_CATEGORY_SHARED_DLL, IDI_CATEGORY_FONT,
    IDI_CATEGORY_APPLICATION_INFO, IDI_CATEGORY_SOUND,     IDI_CATEGORY_CURRENT_USER, IDI_CATEGORY_FILE_EXTENSION,
    IDI_CATEGORY_SHARED_FOLDER, IDI_CATEGORY_HELP_FILE,    IDI_CATEGORY_MRU,        IDI_CATEGORY_EMPTY_KEY,
    IDI_CATEGORY_COM,           IDI_CATEGORY_DEEP_SCAN,    IDI_CATEGORY_SHORTCUT,
};

CString Decimal(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

} // namespace

// Hands the default pictures to the other constructor. TreeListPictures holds just a pointer to
// the icon ids, which is fine here because kCategoryIcons lasts as long as the program.
CLoomwatchTreeCtrl::CLoomwatchTreeCtrl(CWnd* frame)
    : CLoomwatchTreeCtrl(frame, std::make_unique<CNewTreeListCtrl>(),
                         {IDB_TREE_CHECKBOXES, kCategoryIcons, std::size(kCategoryIcons)})
{
}

// treeList must not be null: m_treeList is a reference to the object it owns. The reference can be
// bound here because m_ownTreeList is declared before it, and members are set up in the order of
// declaration, so keep that order. An icon array passed in pictures is not copied and must still
// exist when InitializeTreeCtrl loads the images.
CLoomwatchTreeCtrl::CLoomwatchTreeCtrl(CWnd* frame, std::unique_ptr<CNewTreeListCtrl> treeList,
                                       const TreeListPictures& pictures)
    : m_frame(frame), m_pictures(pictures), m_ownTreeList(std::move(treeList)), m_treeList(*m_ownTreeList)
{
}

CLoomwatchTreeCtrl::~CLoomwatchTreeCtrl() = default;

void CLoomwatchTreeCtrl::LoadImages()
{
    // White is given as the mask colour, so the white parts of the strip let the row's background
    // show through.
    m_checkBoxes.Create(m_pictures.checkBoxes, 16, 1, RGB(255, 255, 255));
    if (!m_categoryIcons.Create(16, 16, ILC_COLOR16 | ILC_MASK, 0, 8))
        return;
    // An image list numbers its pictures in the order they are added, and the rows name their
    // picture by that number. The order of the ids is therefore part of the meaning: the fourth id
    // becomes image 3.
    for (UINT id : std::span(m_pictures.icons, m_pictures.iconCount)) {
        auto icon = (HICON)::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, 0);
        if (!icon)
            continue;
        // The image list keeps its own copy of the picture, so the loaded handle is no longer
        // needed and is destroyed at once; otherwise one icon handle would leak per id.
        m_categoryIcons.Add(icon);
        ::DestroyIcon(icon);
    }
}

// Builds the windows in the order in which they depend on each other: the header, its font, its
// final height from that font, the tree under it and last the scroll bar. A failed Create leaves
// at once with m_initialized still FALSE, and then ResetScrollBar, OnSize and OnHScroll do
// nothing. After a success, a further call returns without making anything.
void CLoomwatchTreeCtrl::InitializeTreeCtrl()
{
    GuardedVia(m_guardSink, {m_logClass, L"InitializeTreeCtrl("}, [&] {
        // The null test of m_frame has to stand before GetDialog, which calls through that
        // pointer.
        if (m_initialized || !m_frame || !m_frame->IsWindow() || !GetDialog())
            return;
        CRect frame;
        m_frame->GetWindowRect(&frame);
        CNewHeaderCtrl& header = m_treeList.m_wndHeader;
        // The height of 11 is provisional; the real one is set below, once the font can be
        // measured.
        if (!header.Create(WS_CHILD | HDS_BUTTONS, CRect(-1, -1, frame.Width(), 11), m_frame, kHeaderId))
            return;
        header.SetTreeList(&m_treeList, this);

        // The header speaks in the dialog's font (the default GUI font when the dialog has none).
        LOGFONTW description{};
        CFont* dialogFont = GetDialog() ? GetDialog()->GetFont() : nullptr;
        // GetObject gives 0 when it cannot read the font, and the stock font then fills the same
        // description. The header gets a font of its own made from it, so it does not depend on
        // how long the dialog's font lives.
        if (!dialogFont || !::GetObjectW(*dialogFont, sizeof(description), &description))
            ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(description), &description);
        m_treeList.m_headerFont.CreateFontIndirect(&description);
        header.SetFont(&m_treeList.m_headerFont, TRUE);
        int textHeight = 0;
        {
            CClientDC dc(&header);
            // The old font goes back before the device context is released, so that m_headerFont
            // does not stay selected in it. The inner block releases the context before the header
            // is resized.
            CFont* previous = dc.SelectObject(&m_treeList.m_headerFont);
            textHeight = dc.GetTextExtent(L"A").cy;
            dc.SelectObject(previous);
        }
        // Two pixels of air above and below the text: a text height of 13 gives a header 17 high.
        header.SetWindowPos(&CWnd::wndTop, 0, 0, frame.Width() + 1, textHeight + 4, SWP_SHOWWINDOW);
        header.UpdateWindow();

        CRect headerClient;
        header.GetClientRect(&headerClient);
        int scrollHeight = ::GetSystemMetrics(SM_CYHSCROLL);
        // The tree begins right under the header and ends above the strip kept for the horizontal
        // scroll bar. With a frame 300 high and a scroll bar of 17 its lower edge is at 300 - 17 -
        // 3 = 280.
        CRect treeRect(0, headerClient.Height(), headerClient.Width() - 7,
                       frame.Height() - scrollHeight - 3);
        if (!m_treeList.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_TRACKSELECT, treeRect, m_frame,
                               kTreeListId))
            return;
        LoadImages();
        m_treeList.SetImageList(&m_checkBoxes, TVSIL_STATE);
        m_treeList.SetImageList(&m_categoryIcons, TVSIL_NORMAL);
        m_treeList.SetItemHeight(m_treeList.GetItemHeight() + 2);

        // The scroll bar is a child of the dialog, while header and tree are children of the
        // frame, so its place has to be worked out in the dialog's client coordinates.
        CRect inDialog = InDialog(*m_frame);
        CRect barRect(inDialog.left + 2, inDialog.bottom - scrollHeight,
                      headerClient.Width() - ::GetSystemMetrics(SM_CXVSCROLL), inDialog.bottom);
        CScrollBar& bar = m_treeList.m_horScrollBar;
        if (!bar.Create(WS_CHILD | WS_VISIBLE | WS_DISABLED | SBS_HORZ, barRect, GetDialog(), kScrollBarId))
            return;
        CRect tree;
        m_treeList.GetWindowRect(&tree);
        // This sets just the page size; the range follows from the width of the columns, which
        // ResetScrollBar works out.
        SCROLLINFO page{sizeof(page), SIF_PAGE};
        page.nPage = (UINT)tree.Width();
        bar.SetScrollInfo(&page, TRUE);
        // Set last, because the layout methods take it as proof that header, tree and scroll bar
        // all exist.
        m_initialized = TRUE;
    });
}

int CLoomwatchTreeCtrl::InsertColumn(int column, LPCWSTR heading, int alignment, int width)
{
    return GuardedVia(m_guardSink, {m_logClass, L"InsertColumn"}, -1,
                   [&] { return m_treeList.InsertColumn(column, heading, alignment, width); });
}

// level serves twice: as the number of the row's picture, normal and selected, and as the decimal
// text in column 8. Level 3 thus shows image 3 and stores "3". With the default pictures it has to
// lie between 0 and 14.
HTREEITEM CLoomwatchTreeCtrl::InsertParent(LPCWSTR name, int level, LPCWSTR)
{
    return GuardedVia(m_guardSink, {m_logClass, L"InsertParent"}, (HTREEITEM) nullptr, [&]() -> HTREEITEM {
        HTREEITEM item = m_treeList.InsertItem(name, level, level, TVI_ROOT, TVI_LAST);
        if (!item)
            return nullptr;
        m_treeList.SetItemBold(item, TRUE);
        m_treeList.SetState(item, CNewTreeListCtrl::kChecked);
        for (int column = 1; column <= 7; ++column)
            m_treeList.SetItemText(item, column, L"");
        m_treeList.SetItemText(item, 8, Decimal(level));
        return item;
    });
}

// Column 0 stays empty and the texts start at column 1. Unlike the overload with flags, this one
// neither expands the parent nor calls ResetScrollBar, so a caller who needs the layout to follow
// the new rows does that itself.
HTREEITEM CLoomwatchTreeCtrl::InsertChild(HTREEITEM parent, LPCWSTR text1, LPCWSTR text2, LPCWSTR text3,
                                          LPCWSTR text4, LPCWSTR text5, LPCWSTR text6, int image)
{
    return GuardedVia(m_guardSink, {m_logClass, L"InsertChild("}, (HTREEITEM) nullptr, [&]() -> HTREEITEM {
        HTREEITEM item = m_treeList.InsertItem(L"", image, image, parent, TVI_LAST);
        if (!item)
            return nullptr;
        int column = 1;
        for (LPCWSTR text : {text1, text2, text3, text4, text5, text6})
            m_treeList.SetItemText(item, column++, text);
        m_treeList.SetState(item, CNewTreeListCtrl::kChecked);
        return item;
    });
}

HTREEITEM CLoomwatchTreeCtrl::InsertChild(HTREEITEM parent, LPCWSTR text1, LPCWSTR text2, LPCWSTR text3,
                                          LPCWSTR text4, LPCWSTR text5, BYTE flag1, BYTE flag2, int image)
{
    return GuardedVia(m_guardSink, {m_logClass, L"InsertChild"}, (HTREEITEM) nullptr, [&]() -> HTREEITEM {
        HTREEITEM item = m_treeList.InsertItem(L"", image, image, parent, TVI_LAST);
        if (!item)
            return nullptr;
        int column = 1;
        for (LPCWSTR text : {text1, text2, text3, text4, text5})
            m_treeList.SetItemText(item, column++, text);
        // The flags are kept as text, so a reader gets them back through GetItemText as decimal
        // digits: a flag of 1 is "1".
        m_treeList.SetItemText(item, 6, Decimal(flag1));
        m_treeList.SetItemText(item, 7, Decimal(flag2));
        m_treeList.SetState(item, CNewTreeListCtrl::kChecked);
        // Expanding comes after the insertion, since a tree item without children cannot be
        // expanded. The newly visible row may bring up the vertical scroll bar and narrow the
        // space for the columns, hence the layout pass that follows.
        m_treeList.Expand(parent, TVE_EXPAND);
        ResetScrollBar();
        return item;
    });
}

// From here on the methods pass their call straight to the tree-list. The value before the lambda
// is the guard's fallback result: null, empty text, FALSE or 0.
HTREEITEM CLoomwatchTreeCtrl::FindParentItem(LPCWSTR text)
{
    return GuardedVia(m_guardSink, {m_logClass, L"FindParentItem"}, (HTREEITEM) nullptr,
                   [&] { return m_treeList.FindParentItem(text); });
}

CString CLoomwatchTreeCtrl::GetItemText(HTREEITEM item, int column)
{
    return GuardedVia(m_guardSink, {m_logClass, L"GetItemText"}, CString(),
                   [&] { return m_treeList.GetItemText(item, column); });
}

CString CLoomwatchTreeCtrl::GetItemTextAt(int index, int column)
{
    return GuardedVia(m_guardSink, {m_logClass, L"GetItemTextAt"}, CString(),
                   [&] { return m_treeList.GetItemText(index, column); });
}

BOOL CLoomwatchTreeCtrl::GetCheck(HTREEITEM item)
{
    return GuardedVia(m_guardSink, {m_logClass, L"GetCheck"}, FALSE, [&] { return m_treeList.GetCheck(item); });
}

BOOL CLoomwatchTreeCtrl::SetCheckAll(BOOL check, HTREEITEM item)
{
    return GuardedVia(m_guardSink, {m_logClass, L"SetCheckAll"}, FALSE, [&] { return m_treeList.SetCheckAll(check, item); });
}

BOOL CLoomwatchTreeCtrl::DeleteItem(HTREEITEM item)
{
    return GuardedVia(m_guardSink, {m_logClass, L"DeleteItem"}, FALSE, [&] { return m_treeList.DeleteItem(item); });
}

BOOL CLoomwatchTreeCtrl::DeleteAllItems()
{
    return GuardedVia(m_guardSink, {m_logClass, L"DeleteAllItems("}, FALSE, [&] { return m_treeList.DeleteAllItems(); });
}

HTREEITEM CLoomwatchTreeCtrl::GetRootItem()
{
    return GuardedVia(m_guardSink, {m_logClass, L"GetRootItem"}, (HTREEITEM) nullptr, [&] { return m_treeList.GetRootItem(); });
}

HTREEITEM CLoomwatchTreeCtrl::GetChildItem(HTREEITEM item)
{
    return GuardedVia(m_guardSink, {m_logClass, L"GetChildItem"}, (HTREEITEM) nullptr,
                   [&] { return m_treeList.GetChildItem(item); });
}

HTREEITEM CLoomwatchTreeCtrl::GetNextItem(HTREEITEM item, UINT code)
{
    return GuardedVia(m_guardSink, {m_logClass, L"GetNextItem"}, (HTREEITEM) nullptr,
                   [&] { return m_treeList.GetNextItem(item, code); });
}

BOOL CLoomwatchTreeCtrl::ItemHasChildren(HTREEITEM item)
{
    return GuardedVia(m_guardSink, {m_logClass, L"ItemHasChildren"}, FALSE, [&] { return m_treeList.ItemHasChildren(item); });
}

int CLoomwatchTreeCtrl::GetItemCount()
{
    return GuardedVia(m_guardSink, {m_logClass, L"GetItemCount"}, 0, [&] { return m_treeList.GetItemCount(); });
}

void CLoomwatchTreeCtrl::SetHeaderRedrawParent(BOOL redraw)
{
    GuardedVia(m_guardSink, {m_logClass, L"SetHeaderRedrawParent"}, [&] { m_treeList.m_wndHeader.SetRedrawParent(redraw); });
}
