// The tree-list's columns, rows and records.
#include "controls/NewTreeListCtrl.h"
#include "foundation/logs/Guard.h"
#include "resources/ControlKitIds.h"

IMPLEMENT_DYNAMIC(CNewTreeListCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CNewTreeListCtrl, CTreeCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CNewTreeListCtrl::OnCustomDraw)
END_MESSAGE_MAP()

namespace {

// Makes the keys of m_parentIndex. Storing, finding and removing an entry must all go through it,
// or the keys would not match.
CString LowerCase(LPCWSTR text)
{
    CString lower(text);
    lower.MakeLower();
    return lower;
}

} // namespace

CNewTreeListCtrl::CNewTreeListCtrl() : m_badgeIds{IDB_BADGE_HIGH, IDB_BADGE_MEDIUM, IDB_BADGE_LOW, IDB_BADGE_LOW} {}

// The parameter refers to an array of exactly four ids, so a shorter one does not compile; the ids
// are copied one by one because an array cannot be initialised from another.
CNewTreeListCtrl::CNewTreeListCtrl(const BadgeIds& badgeIds)
    : m_badgeIds{badgeIds[0], badgeIds[1], badgeIds[2], badgeIds[3]}
{
}

// A window that outlives the object no longer reaches OnDestroy here: its records go now.
CNewTreeListCtrl::~CNewTreeListCtrl()
{
    GuardedVia(m_guardSink, {m_logClass, L"~CNewTreeListCtrl"}, [&] {
        if (IsWindow())
            FreeAllRecords();
    });
}

int CNewTreeListCtrl::OnCreate(LPCREATESTRUCTW cs)
{
    return GuardedVia(m_guardSink, {m_logSpace, m_logClass, L"OnCreate"}, -1, [&] {
        // The tree view must be set up first; -1 makes the creation of the window fail. Trouble
        // with the badges does not: the window is then created without them.
        if (Default() == -1)
            return -1;
        // The severity badges, each as large as the first one (of the 2013 kit:
        // 0 high, 1 medium, 2 and 3 low).
        CBitmap first;
        BITMAP size{};
        if (first.LoadBitmap(m_badgeIds[0]) && ::GetObjectW(first, sizeof(size), &size)
            && m_badgeImages.Create(size.bmWidth, size.bmHeight, ILC_COLOR24, 4, 0)) {
            for (UINT id : m_badgeIds) {
                CBitmap badge;
                // The image list copies the pixels, so the bitmap may go at the end of each pass.
                if (badge.LoadBitmap(id))
                    m_badgeImages.Add(&badge, (CBitmap*)nullptr);
            }
        }
        return 0;
    });
}

void CNewTreeListCtrl::OnDestroy()
{
    GuardedVia(m_guardSink, {m_logClass, L"OnDestroy"}, [&] {
        // The records can be reached only through the rows, so they are freed before the default
        // handling takes the rows away. FreeAllRecords leaves the root rows' index entries behind,
        // hence the RemoveAll after it.
        FreeAllRecords();
        m_parentIndex.RemoveAll();
        Default();
    });
}

// The tree view's own item data holds the record pointer, so the base class is called by name:
// this class's GetItemData returns the caller's number from inside the record. Null for no row and
// for a row whose record has been freed.
CTLItem* CNewTreeListCtrl::GetRecord(HTREEITEM item) const
{
    return item ? reinterpret_cast<CTLItem*>(CTreeCtrl::GetItemData(item)) : nullptr;
}

int CNewTreeListCtrl::InsertColumn(int column, LPCWSTR heading, int alignment, int width)
{
    return GuardedVia(m_guardSink, {m_logSpace, m_logClass, L"InsertColumn"}, -1, [&] {
        if (!m_wndHeader.IsWindow())
            return -1;
        HDITEMW item{};
        // With width -1 the width flag is left out and the header ignores cxy.
        item.mask = HDI_TEXT | HDI_FORMAT | (width != -1 ? HDI_WIDTH : 0);
        item.fmt = HDF_STRING | (alignment == 1 ? HDF_RIGHT : alignment == 2 ? HDF_CENTER : HDF_LEFT);
        item.pszText = const_cast<LPWSTR>(heading);
        item.cxy = width;
        ++m_nColumns;
        int index = m_wndHeader.InsertItem(column, &item);
        // The column was counted before the insertion, so a failure has to take it back.
        if (index < 0) {
            --m_nColumns;
            return -1;
        }
        // Only the first column inserted is owner-drawn, and with it comes the width check that
        // the header makes in DrawItem.
        if (m_nColumns == 1)
            m_wndHeader.SetOwnerDrawColumn(index);
        RecalcColumnsWidth();
        UpdateWindow();
        return index;
    });
}

int CNewTreeListCtrl::GetColumnWidth(int column) const
{
    return GuardedVia(m_guardSink, {m_logSpace, m_logClass, L"GetColumnWidth"}, 0, [&] {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        return m_wndHeader.IsWindow() && m_wndHeader.GetItem(column, &item) ? item.cxy : 0;
    });
}

// Gives back the numbers InsertColumn takes: 1 right, 2 centre, 0 left, and also 0 when there is
// no such column.
int CNewTreeListCtrl::GetColumnAlign(int column) const
{
    return GuardedVia(m_guardSink, {m_logSpace, m_logClass, L"GetColumnAlign"}, 0, [&] {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        if (!m_wndHeader.IsWindow() || !m_wndHeader.GetItem(column, &item))
            return 0;
        return (item.fmt & HDF_RIGHT) ? 1 : (item.fmt & HDF_CENTER) ? 2 : 0;
    });
}

// Refreshes the cached sum that GetColumnsWidth returns. It does not follow the header by itself,
// so each change of a column's width needs a call.
void CNewTreeListCtrl::RecalcColumnsWidth()
{
    GuardedVia(m_guardSink, {m_logSpace, m_logClass, L"RecalcColumnsWidth"}, [&] {
        int total = 0;
        int count = m_wndHeader.IsWindow() ? m_wndHeader.GetItemCount() : 0;
        for (int column = 0; column < count; ++column)
            total += GetColumnWidth(column);
        m_nColumnsWidth = total;
    });
}

// The record is made first because its pointer goes into the row as lParam. From a successful
// insertion on it belongs to the row and is freed by the delete functions or with the window.
HTREEITEM CNewTreeListCtrl::InsertItem(LPCWSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    return GuardedVia(m_guardSink, {m_logSpace, m_logClass, L"SetSubstring"}, (HTREEITEM) nullptr, [&]() -> HTREEITEM {
        auto* record = new CTLItem;
        record->AddSubstring(text ? text : L"");
        TVINSERTSTRUCTW insert{};
        insert.hParent = parent;
        insert.hInsertAfter = after;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        insert.item.pszText = const_cast<LPWSTR>(L"");
        insert.item.iImage = image;
        insert.item.iSelectedImage = selectedImage;
        insert.item.lParam = (LPARAM)record;
        HTREEITEM item = CTreeCtrl::InsertItem(&insert);
        if (!item) {
            // No row took the record over, so it has to be freed here.
            delete record;
            return nullptr;
        }
        ++m_nItems;
        // TVI_ROOT is a marker and not a row, so it must not be asked for a record.
        if (CTLItem* parentRecord = parent != TVI_ROOT ? GetRecord(parent) : nullptr)
            parentRecord->m_hasChildren = TRUE;
        SetScrollPos(SB_VERT, 0, TRUE);
        // Rows of every level are indexed, and a later row takes over the key: after "Tools" and
        // "TOOLS" the key "tools" leads to the second. Rows with empty text are left out.
        if (text && *text)
            m_parentIndex.SetAt(LowerCase(text), item);
        SetState(item, kChecked);
        return item;
    });
}

// Calls must come in column order, starting with column 1, since InsertItem has already stored
// column 0. Null text is passed on as an empty one.
BOOL CNewTreeListCtrl::SetItemText(HTREEITEM item, int column, LPCWSTR text)
{
    return ChangeRecord(L"SetItemText", item,
                        [&](CTLItem& record) { record.AddSubstring(text ? text : L""); });
}

CString CNewTreeListCtrl::GetItemText(HTREEITEM item, int column) const
{
    return GuardedVia(m_guardSink, {m_logSpace, m_logClass, L"GetItemText"}, CString(), [&] {
        CTLItem* record = GetRecord(item);
        return record ? record->GetSubstring(column) : CString();
    });
}

CString CNewTreeListCtrl::GetItemText(int index, int column) const
{
    return GuardedVia(m_guardSink, {m_logSpace, m_logClass, L"GetItemText"}, CString(), [&] {
        return GetItemText(GetTreeItem(index), column);
    });
}

BOOL CNewTreeListCtrl::SetItemBold(HTREEITEM item, BOOL bold)
{
    return ChangeRecord(L"SetItemBold", item, [&](CTLItem& record) { record.m_bold = bold; });
}

// Stored in the record, because the tree view's item data is taken by the record pointer; calling
// the base class's SetItemData instead would lose the record.
BOOL CNewTreeListCtrl::SetItemData(HTREEITEM item, DWORD data)
{
    return ChangeRecord(L"SetItemData", item, [&](CTLItem& record) { record.m_itemData = data; });
}

DWORD CNewTreeListCtrl::GetItemData(HTREEITEM item) const
{
    return GuardedVia(m_guardSink, {m_logSpace, m_logClass, L"GetItemData"}, (DWORD)0, [&] {
        CTLItem* record = GetRecord(item);
        return record ? record->m_itemData : (DWORD)0;
    });
}

BOOL CNewTreeListCtrl::Expand(HTREEITEM item, UINT code)
{
    return GuardedVia(m_guardSink, {m_logClass, L"Expand"}, FALSE, [&] { return CTreeCtrl::Expand(item, code); });
}

// The exact search walks the root rows and respects case; the index search ignores case and can
// also return a child row.
HTREEITEM CNewTreeListCtrl::FindParentItem(LPCWSTR text) const
{
    return GuardedVia(m_guardSink, {m_logSpace, m_logClass, L"FindParentItem"}, (HTREEITEM) nullptr, [&]() -> HTREEITEM {
        if (m_bFirstExactParent) {
            for (HTREEITEM root = GetRootItem(); root; root = GetNextSiblingItem(root))
                if (CTLItem* record = GetRecord(root); record && record->GetSubstring(0) == text)
                    return root;
            return nullptr;
        }
        void* item = nullptr;
        if (m_parentIndex.IsEmpty() || !m_parentIndex.Lookup(LowerCase(text), item))
            return nullptr;
        return (HTREEITEM)item;
    });
}

// With root A holding a1 and a2, followed by root B, the indexes are A 0, a1 1, a2 2 and B 3.
// Collapsed children count too, deeper rows do not. An index out of range gives null. Each call
// walks from the first row.
HTREEITEM CNewTreeListCtrl::GetTreeItem(int index) const
{
    return GuardedVia(m_guardSink, {m_logSpace, m_logClass, L"GetTreeItem"}, (HTREEITEM) nullptr, [&]() -> HTREEITEM {
        int count = 0;
        for (HTREEITEM root = GetRootItem(); root; root = GetNextSiblingItem(root)) {
            if (count++ == index)
                return root;
            if (!ItemHasChildren(root))
                continue;
            for (HTREEITEM child = GetChildItem(root); child; child = GetNextSiblingItem(child))
                if (count++ == index)
                    return child;
        }
        return nullptr;
    });
}

// The key comes from the record's text, so this must run before the record is deleted. The entry
// is removed only if it leads to this very row, as a later row with the same text may own it.
void CNewTreeListCtrl::ForgetIndexEntry(HTREEITEM item, CTLItem* record)
{
    CString key = LowerCase(record->GetSubstring(0));
    void* indexed = nullptr;
    if (!key.IsEmpty() && m_parentIndex.Lookup(key, indexed) && (HTREEITEM)indexed == item)
        m_parentIndex.RemoveKey(key);
}

int CNewTreeListCtrl::FreeChildRecords(HTREEITEM item)
{
    int count = 0;
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) {
        // Counts the child and all below it, whether or not they have records. The row passed in
        // is not counted: two children, one with a child of its own, give 3.
        count += 1 + FreeChildRecords(child);
        if (CTLItem* record = GetRecord(child)) {
            ForgetIndexEntry(child, record);
            delete record;
            // The row stays in the tree for now; a zero here makes GetRecord return null instead
            // of a freed pointer.
            CTreeCtrl::SetItemData(child, 0);
        }
    }
    return count;
}

// Leaves the rows in place and the index entries of the root rows untouched: a caller that goes on
// using the control has to empty m_parentIndex itself.
void CNewTreeListCtrl::FreeAllRecords()
{
    for (HTREEITEM root = GetRootItem(); root; root = GetNextSiblingItem(root)) {
        FreeChildRecords(root);
        delete GetRecord(root);
        CTreeCtrl::SetItemData(root, 0);
    }
}

BOOL CNewTreeListCtrl::DeleteItem(HTREEITEM item)
{
    return GuardedVia(m_guardSink, {m_logSpace, m_logClass, L"DeleteItem"}, FALSE, [&] {
        CTLItem* record = GetRecord(item);
        if (!record)
            return FALSE;
        // Read now, because the row's handle is no longer valid after the deletion.
        HTREEITEM parent = GetParentItem(item);
        // The rows beneath go with the row: their records too.
        int removed = 1 + FreeChildRecords(item);
        ForgetIndexEntry(item, record);
        delete record;
        CTreeCtrl::SetItemData(item, 0);
        BOOL deleted = CTreeCtrl::DeleteItem(item);
        if (deleted && parent)
            if (CTLItem* parentRecord = GetRecord(parent))
                parentRecord->m_hasChildren = GetChildItem(parent) != nullptr;
        if (deleted)
            m_nItems -= removed;
        return deleted;
    });
}

BOOL CNewTreeListCtrl::DeleteAllItems()
{
    return GuardedVia(m_guardSink, {m_logClass, L"DeleteAllItems"}, FALSE, [&] {
        // Emptied in one go, so the freeing below finds no entries to remove one by one.
        m_parentIndex.RemoveAll();
        m_nItems = 0;
        // Keeps the rows from being painted while their records are gone; the Invalidate at the
        // end makes up for the skipped painting.
        SetRedraw(FALSE);
        HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        FreeAllRecords();
        BOOL result = CTreeCtrl::DeleteAllItems();
        ::SetCursor(previous);
        SetRedraw(TRUE);
        Invalidate(TRUE);
        return result;
    });
}
