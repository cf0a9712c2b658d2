/*
 * Extends a report list with a record for each cell that holds its colours, image, check box,
 * progress bar, link and combo state. A row's records hang on the list item's lParam, and setters,
 * painting and mouse handling reach them through CellOf. Most setters change the record and call
 * UpdateSubItem, which repaints at once; OnCustomDraw then picks the way to draw the cell from its
 * record. A press on a combo button marks the cell as pressed, and painting it in that state opens
 * the drop-down, which timers 1 to 4 then run. Records have to be freed before their items are
 * removed.
 */
#include "updater/XListCtrl.h"
#include "updater/FreshlineLog.h"
#include "updater/XComboList.h"
#include <shellapi.h>

IMPLEMENT_DYNAMIC(CXListCtrl, CListCtrl)

const UINT CXListCtrl::WM_XLISTCTRL_CHECKBOX_CLICKED = ::RegisterWindowMessageW(L"WM_XLISTCTRL_CHECKBOX_CLICKED");

// Sent to the parent with the row as wParam and the column as lParam when a choice is final.
// Moving through the choices by key changes the cell's text but does not send it.
const UINT CXListCtrl::WM_XLISTCTRL_COMBO_SELECTION = ::RegisterWindowMessageW(L"WM_XLISTCTRL_COMBO_SELECTION");

// The two EX handlers return FALSE, which passes the notification on to the parent as well. Custom
// draw is reflected without EX and so ends here.
BEGIN_MESSAGE_MAP(CXListCtrl, CListCtrl)
    ON_WM_TIMER()
    ON_REGISTERED_MESSAGE(CXComboList::WM_XCOMBOLIST_VK_ESCAPE, &CXListCtrl::OnComboEscape)
    ON_REGISTERED_MESSAGE(CXComboList::WM_XCOMBOLIST_VK_RETURN, &CXListCtrl::OnComboReturn)
    ON_REGISTERED_MESSAGE(CXComboList::WM_XCOMBOLIST_KEYDOWN, &CXListCtrl::OnComboKeydown)
    ON_REGISTERED_MESSAGE(CXComboList::WM_XCOMBOLIST_LBUTTONUP, &CXListCtrl::OnComboLButtonUp)
    ON_NOTIFY_REFLECT_EX(NM_CLICK, &CXListCtrl::OnClick)
    ON_NOTIFY_REFLECT_EX(LVN_COLUMNCLICK, &CXListCtrl::OnColumnClick)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CXListCtrl::OnCustomDraw)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_PAINT()
    ON_MESSAGE(WM_SYSCOLORCHANGE, &CXListCtrl::OnSysColorChange)
END_MESSAGE_MAP()

namespace {
void LogException(LPCWSTR method) { freshline::AddLogEntry(L"Exception caught in CXListCtrl::%s", method); }
}  // namespace

// Expands the text by hand, so that just %d and %% have a meaning and anything else, such as %s or
// a single % at the end, is copied as it is. At 40 percent an empty text gives "40%" and "%d of
// 100%%" gives "40 of 100%".
CString ProgressLabel(const CString& text, int percent)
{
    CString number;
    number.Format(L"%d", percent);
    if (text.IsEmpty()) return number + L"%";
    CString label;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t next = i + 1 < text.GetLength() ? text[i + 1] : L'\0';
        if (text[i] == L'%' && next == L'd') {
            label += number;
            ++i;
        } else if (text[i] == L'%' && next == L'%') {
            label += L'%';
            ++i;
        } else {
            label += text[i];
        }
    }
    return label;
}

CXListCtrl::CXListCtrl()
{
    ReadColours();
}

CXListCtrl::~CXListCtrl()
{
    delete m_pListBox;
}

// Cells keep the colours stored in their records, so a system colour change reaches what is drawn
// straight from these members: the selection, grey text, frames and buttons.
void CXListCtrl::ReadColours()
{
    m_cr3DShadow = ::GetSysColor(COLOR_3DSHADOW);
    m_crBtnFace = ::GetSysColor(COLOR_BTNFACE);
    m_crBtnShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_crGrayText = ::GetSysColor(COLOR_GRAYTEXT);
    m_crHighLight = ::GetSysColor(COLOR_HIGHLIGHT);
    m_crHighLightText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_crWindow = ::GetSysColor(COLOR_WINDOW);
    m_crWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
}

// The lParam of each item is taken by its Row pointer. The result is null without a window, for a
// row out of range and for a row whose records have been freed, so callers test it instead of
// checking the row themselves.
CXListCtrl::Row* CXListCtrl::RowOf(int row) const
{
    if (!m_hWnd || row < 0 || row >= GetItemCount()) return nullptr;
    return reinterpret_cast<Row*>(CListCtrl::GetItemData(row));
}

XListCellRecord* CXListCtrl::CellOf(int row, int column)
{
    Row* cells = RowOf(row);
    // The number of records counts here, not the number of columns. A column added after the row
    // was inserted has no record in that row, and setters for it return FALSE.
    if (!cells || column < 0 || column >= static_cast<int>(cells->cells.size())) return nullptr;
    return &cells->cells[static_cast<size_t>(column)];
}

const XListCellRecord* CXListCtrl::Cell(int row, int column) const
{
    // CellOf only looks the record up, so const is cast away to share that one lookup.
    return const_cast<CXListCtrl*>(this)->CellOf(row, column);
}

void CXListCtrl::FreeRow(int row)
{
    delete RowOf(row);
    // With lParam cleared, RowOf returns null from now on, and a repaint that comes before the
    // item is removed cannot follow the deleted pointer.
    CListCtrl::SetItemData(row, 0);
}

void CXListCtrl::SubclassHeaderControl()
{
    // Both PreSubclassWindow and OnCreate call this, because a list that is just being created may
    // have no header yet at the first call. The flag keeps the second call from subclassing the
    // same header again.
    if (m_bHeaderIsSubclassed) return;
    HWND header = ListView_GetHeader(m_hWnd);
    if (header && m_HeaderCtrl.SubclassWindow(header)) m_bHeaderIsSubclassed = TRUE;
}

void CXListCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    try {
        SubclassHeaderControl();
    } catch (...) {
        LogException(L"PreSubclassWindow");
    }
}

int CXListCtrl::OnCreate(LPCREATESTRUCTW cs)
{
    // The default handling runs first, so that a header it creates is there to be subclassed. A
    // result of -1 is passed on and stops the creation of the window.
    if (static_cast<int>(Default()) == -1) return -1;
    SubclassHeaderControl();
    return 0;
}

void CXListCtrl::OnDestroy()
{
    CancelComboList();
    // The records are freed while the list still has its items, since the items' lParams are the
    // pointers to them.
    for (int row = 0; row < GetItemCount(); ++row) FreeRow(row);
    Default();
}

LRESULT CXListCtrl::OnSysColorChange(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = DefWindowProc(WM_SYSCOLORCHANGE, wParam, lParam);
    ReadColours();
    return result;
}

int CXListCtrl::GetColumns() const
{
    HWND header = ListView_GetHeader(m_hWnd);
    // The -1 makes range tests of the form column >= GetColumns() refuse any column when there is
    // no header.
    return header ? Header_GetItemCount(header) : -1;
}

int CXListCtrl::InsertItem(const LVITEMW* item)
{
    try {
        if (!item || item->iItem < 0) return -1;
        const int columns = GetColumns();
        Row* cells = new Row;
        // The row gets one record for each column present now, so columns belong in the list
        // before rows. Without columns there is still a record for column 0, which carries the
        // row's enabled flag and the caller's data.
        cells->cells.resize(columns > 0 ? static_cast<size_t>(columns) : 1);
        cells->cells[0].nImage = (item->mask & LVIF_IMAGE) ? item->iImage : -1;
        LVITEMW copy = *item;
        copy.mask |= LVIF_PARAM;
        // An lParam set by the caller is replaced here; the caller's own value goes into the
        // record through SetItemData.
        copy.lParam = reinterpret_cast<LPARAM>(cells);
        const int index = CListCtrl::InsertItem(&copy);
        // A refused insert leaves no item to own the records, so they are deleted here.
        if (index < 0) delete cells;
        return index;
    } catch (...) {
        LogException(L"InsertItem");
        return -1;
    }
}

int CXListCtrl::InsertItem(int row, LPCWSTR text)
{
    return InsertItem(row, text, m_crWindowText, m_crWindow);
}

int CXListCtrl::InsertItem(int row, LPCWSTR text, COLORREF textColour, COLORREF backgroundColour)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = const_cast<LPWSTR>(text ? text : L"");
    const int index = InsertItem(&item);
    // A failed insert gives -1, for which CellOf returns null; the colours are then skipped and
    // the -1 goes back to the caller.
    if (XListCellRecord* cell = CellOf(index, 0)) {
        cell->crText = textColour;
        cell->crBackground = backgroundColour;
        cell->nImage = -1;
    }
    return index;
}

// Returns -1 for a missing item or a negative row, 0 if the list refuses the change or the cell
// has no record, and 1 on success. The image number is copied into the record because DrawImage
// reads it there and not from the list.
int CXListCtrl::SetItem(const LVITEMW* item)
{
    if (!item || item->iItem < 0) return -1;
    if (!CListCtrl::SetItem(item)) return 0;
    XListCellRecord* cell = CellOf(item->iItem, item->iSubItem);
    if (!cell) return 0;
    if (item->mask & LVIF_IMAGE) cell->nImage = item->iImage;
    UpdateSubItem(item->iItem, item->iSubItem);
    return 1;
}

BOOL CXListCtrl::SetItemImage(int row, int column, int image)
{
    XListCellRecord* cell = CellOf(row, column);
    if (!cell) return FALSE;
    cell->nImage = image;
    UpdateSubItem(row, column);
    return TRUE;
}

BOOL CXListCtrl::SetItemText(int row, int column, LPCWSTR text)
{
    if (!CellOf(row, column)) return FALSE;
    const BOOL result = CListCtrl::SetItemText(row, column, text);
    UpdateSubItem(row, column);
    return result;
}

// A null text leaves the text as it is and changes the colours alone. A colour of -1 is replaced
// by the current window colour and stored as such, so it counts as a fixed colour from then on.
BOOL CXListCtrl::SetItemText(int row, int column, LPCWSTR text, COLORREF textColour, COLORREF backgroundColour)
{
    XListCellRecord* cell = CellOf(row, column);
    if (!cell) return FALSE;
    BOOL result = TRUE;
    if (text) result = CListCtrl::SetItemText(row, column, text);
    cell->crText = textColour == static_cast<COLORREF>(-1) ? m_crWindowText : textColour;
    cell->crBackground = backgroundColour == static_cast<COLORREF>(-1) ? m_crWindow : backgroundColour;
    UpdateSubItem(row, column);
    return result;
}

BOOL CXListCtrl::DeleteItem(int row)
{
    // A row in range is deleted even if it has no records; a row out of range is refused.
    if (!RowOf(row) && (row < 0 || row >= GetItemCount())) return FALSE;
    FreeRow(row);
    return CListCtrl::DeleteItem(row);
}

BOOL CXListCtrl::DeleteAllItems()
{
    for (int row = 0; row < GetItemCount(); ++row) FreeRow(row);
    return CListCtrl::DeleteAllItems();
}

// While bProgress is set, OnCustomDraw draws the bar before it considers combo, check box or text.
// Whether the label shows is settled here; UpdateProgress changes just the percentage and the
// text.
BOOL CXListCtrl::SetProgress(int row, int column, BOOL showText, LPCWSTR text)
{
    XListCellRecord* cell = CellOf(row, column);
    if (!cell) return FALSE;
    cell->bProgress = TRUE;
    cell->nProgressPercent = 0;
    cell->bShowProgressText = showText;
    cell->strProgressText = text ? text : L"";
    UpdateSubItem(row, column);
    return TRUE;
}

void CXListCtrl::UpdateProgress(int row, int column, int percent, LPCWSTR text)
{
    XListCellRecord* cell = CellOf(row, column);
    if (!cell) return;
    // 130 becomes 100 and -5 becomes 0, which keeps the bar inside its trough. A null text clears
    // the label, and ProgressLabel then shows the bare percentage, so a label of one's own has to
    // be passed with each update.
    cell->nProgressPercent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    cell->strProgressText = text ? text : L"";
    UpdateSubItem(row, column);
}

void CXListCtrl::DeleteProgress(int row, int column)
{
    XListCellRecord* cell = CellOf(row, column);
    if (!cell) return;
    // Text, image and check box state were not touched by the progress bar, so the cell shows them
    // again with this repaint.
    cell->bProgress = FALSE;
    cell->nProgressPercent = 0;
    UpdateSubItem(row, column);
}

void CXListCtrl::RefreshHeaderCheck(int column)
{
    // 0 is a column without a header check box and -1 a column that cannot be read; neither is
    // changed.
    if (GetHeaderCheckedState(column) <= 0) return;
    const int rows = GetItemCount();
    // A row without a check box counts as not checked, so rows with 1, 1 and -1 give header state
    // 1. An empty list gives 1 as well.
    bool all = rows > 0;
    for (int row = 0; row < rows && all; ++row) all = GetCheckbox(row, column) == 1;
    SetHeaderCheckedState(column, all ? 2 : 1);
}

BOOL CXListCtrl::SetCheckbox(int row, int column, int state)
{
    XListCellRecord* cell = CellOf(row, column);
    if (!cell) return FALSE;
    // -1 means no check box, 0 unchecked and 1 checked; 5 is stored as 1 and -7 as -1.
    cell->nCheckedState = state < -1 ? -1 : (state > 1 ? 1 : state);
    UpdateSubItem(row, column);
    RefreshHeaderCheck(column);
    return TRUE;
}

int CXListCtrl::GetCheckbox(int row, int column) const
{
    const XListCellRecord* cell = Cell(row, column);
    return cell ? cell->nCheckedState : -1;
}

BOOL CXListCtrl::SetEnabled(int row, BOOL enabled)
{
    XListCellRecord* cell = CellOf(row, 0);
    if (!cell) return FALSE;
    // The record of column 0 holds this flag for the whole row, which is why the bounds of the
    // whole row are repainted.
    cell->bEnabled = enabled;
    CRect bounds;
    if (CListCtrl::GetItemRect(row, &bounds, LVIR_BOUNDS)) {
        InvalidateRect(&bounds, TRUE);
        UpdateWindow();
    }
    return TRUE;
}

BOOL CXListCtrl::GetEnabled(int row) const
{
    const XListCellRecord* cell = Cell(row, 0);
    return cell ? cell->bEnabled : FALSE;
}

BOOL CXListCtrl::SetBold(int row, int column, BOOL bold)
{
    XListCellRecord* cell = CellOf(row, column);
    if (!cell) return FALSE;
    cell->bBold = bold;
    UpdateSubItem(row, column);
    return TRUE;
}

BOOL CXListCtrl::GetBold(int row, int column) const
{
    const XListCellRecord* cell = Cell(row, column);
    return cell ? cell->bBold : FALSE;
}

BOOL CXListCtrl::SetHyperLink(int row, int column, BOOL link)
{
    XListCellRecord* cell = CellOf(row, column);
    if (!cell) return FALSE;
    cell->bLink = link;
    UpdateSubItem(row, column);
    return TRUE;
}

BOOL CXListCtrl::SetCurSel(int row)
{
    return SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int CXListCtrl::GetCurSel() const
{
    return GetNextItem(-1, LVNI_SELECTED);
}

// UpdateWindow paints before it returns, so the cell is drawn inside this call and callers must
// have finished changing the record. For a pressed combo cell in a selected row, that painting
// also opens the drop-down.
void CXListCtrl::UpdateSubItem(int row, int column)
{
    CRect rect;
    if (!GetSubItemRect(row, column, LVIR_BOUNDS, rect)) return;
    InvalidateRect(&rect, TRUE);
    UpdateWindow();
}

BOOL CXListCtrl::SetItemData(int row, DWORD_PTR data)
{
    XListCellRecord* cell = CellOf(row, 0);
    if (!cell) return FALSE;
    // The value lives in the record because the list's own lParam holds the Row pointer. Setting
    // it through the base class method instead would cut the row off from its records.
    cell->dwItemData = data;
    return TRUE;
}

DWORD_PTR CXListCtrl::GetItemData(int row) const
{
    const XListCellRecord* cell = Cell(row, 0);
    return cell ? cell->dwItemData : 0;
}

BOOL CXListCtrl::SetHeaderCheckedState(int column, int state)
{
    if (column < 0 || column >= GetColumns() || state < 0 || state > 2) return FALSE;
    HDITEMW item{};
    item.mask = HDI_IMAGE;
    // The state is the image number itself and is stored nowhere else; GetHeaderCheckedState reads
    // it back from the header.
    item.iImage = state;
    const BOOL set = Header_SetItem(ListView_GetHeader(m_hWnd), column, &item);
    ::InvalidateRect(ListView_GetHeader(m_hWnd), nullptr, TRUE);
    return set;
}

int CXListCtrl::GetHeaderCheckedState(int column) const
{
    if (column < 0 || column >= GetColumns()) return -1;
    HDITEMW item{};
    item.mask = HDI_IMAGE;
    if (!Header_GetItem(ListView_GetHeader(m_hWnd), column, &item)) return -1;
    return item.iImage;
}

int CXListCtrl::CountCheckedItems(int column) const
{
    if (column < 0 || column >= GetColumns()) return 0;
    int count = 0;
    // The comparison adds 1 or 0, so cells without a check box (-1) are not counted.
    for (int row = 0; row < GetItemCount(); ++row) count += GetCheckbox(row, column) == 1;
    return count;
}

BOOL CXListCtrl::SetItemToolTipText(int row, int column, LPCWSTR text)
{
    XListCellRecord* cell = CellOf(row, column);
    if (!cell) return FALSE;
    cell->strToolTip = text ? text : L"";
    return TRUE;
}

CString CXListCtrl::GetItemToolTipText(int row, int column) const
{
    const XListCellRecord* cell = Cell(row, column);
    return cell ? cell->strToolTip : CString();
}

int CXListCtrl::DeleteAllToolTips()
{
    const int rows = GetItemCount();
    for (int row = 0; row < rows; ++row)
        if (Row* cells = RowOf(row))
            for (XListCellRecord& cell : cells->cells) cell.strToolTip.Empty();
    return rows;
}

BOOL CXListCtrl::GetSubItemRect(int row, int column, int area, CRect& rect) const
{
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumns()) return FALSE;
    RECT cell{};
    // LVM_GETSUBITEMRECT takes its input in the rectangle it fills: the column in top and the
    // wanted area in left.
    cell.top = column;
    cell.left = area;
    if (!::SendMessageW(m_hWnd, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell))) return FALSE;
    // For column 0 the list reports the bounds of the whole row, so the right edge is taken from
    // where column 1 starts. With columns 120 and 80 wide, 0 to 200 is cut to 0 to 120.
    if (column == 0 && GetColumns() > 1) {
        RECT next{};
        next.top = 1;
        next.left = area;
        if (::SendMessageW(m_hWnd, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&next))) cell.right = next.left;
    }
    rect = cell;
    return TRUE;
}

// Both colours come in as the cell's own and are replaced only where the selection shows: in
// column 0, or in each column with full-row selection. Without the focus the selection turns to
// the button colour if the list has LVS_SHOWSELALWAYS; otherwise the cell looks unselected.
void CXListCtrl::GetDrawColors(int row, int column, COLORREF& text, COLORREF& background) const
{
    const bool selected = (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    const bool fullRow = (ListView_GetExtendedListViewStyle(m_hWnd) & LVS_EX_FULLROWSELECT) != 0;
    if (!selected || !(fullRow || column == 0)) return;
    if (::GetFocus() == m_hWnd) {
        text = m_crHighLightText;
        background = m_crHighLight;
    } else if (GetStyle() & LVS_SHOWSELALWAYS) {
        text = m_crWindowText;
        background = m_crBtnFace;
    }
}

void CXListCtrl::DrawText(CDC* dc, int row, int column, CRect rect, const XListCellRecord* cell, COLORREF text,
                          COLORREF background)
{
    // The fill comes before the test for an empty label, because OnCustomDraw suppresses the
    // list's own drawing and nothing else would paint the background.
    dc->FillSolidRect(&rect, background);
    const CString label = GetItemText(row, column);
    if (label.IsEmpty()) return;
    HDITEMW header{};
    header.mask = HDI_FORMAT;
    Header_GetItem(ListView_GetHeader(m_hWnd), column, &header);
    UINT format = DT_VCENTER | DT_SINGLELINE;
    // The alignment follows the column's header format; anything but centre and right stays at the
    // left.
    if ((header.fmt & HDF_JUSTIFYMASK) == HDF_CENTER) format |= DT_CENTER;
    else if ((header.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT) format |= DT_RIGHT;
    HFONT font = nullptr;
    HGDIOBJ old = nullptr;
    if (cell && (cell->bBold || cell->bLink)) {
        LOGFONTW logFont{};
        ::GetObjectW(::GetCurrentObject(*dc, OBJ_FONT), sizeof logFont, &logFont);
        if (cell->bBold) logFont.lfWeight = FW_BOLD;
        if (cell->bLink) logFont.lfUnderline = TRUE;
        font = ::CreateFontIndirectW(&logFont);
        old = ::SelectObject(*dc, font);
        if (cell->bLink) {
            if (!m_hHandCursor) m_hHandCursor = ::LoadCursorW(nullptr, IDC_HAND);
            ::SetCursor(m_hHandCursor);
        }
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text);
    ::DrawTextW(*dc, label, -1, &rect, format);
    // The font is null for plain text, so only a font made here is swapped out and deleted. It
    // must be deselected before it is deleted.
    if (font) {
        ::SelectObject(*dc, old);
        ::DeleteObject(font);
    }
}

int CXListCtrl::DrawImage(CDC* dc, int, int, CRect rect, const XListCellRecord* cell, COLORREF background)
{
    dc->FillSolidRect(&rect, background);
    HIMAGELIST images = ListView_GetImageList(m_hWnd, LVSIL_SMALL);
    // Here -1 means no image and 0 is the first image of the list, whereas in the header 0 means
    // none.
    if (!images || !cell || cell->nImage == -1) return 0;
    const int spacing = m_HeaderCtrl.GetSpacing();
    rect.left += spacing;
    if (rect.Width() <= 0) return 0;
    int width = 0, height = 0;
    ImageList_GetIconSize(images, &width, &height);
    const COLORREF old = ImageList_SetBkColor(images, background);
    ImageList_DrawEx(images, cell->nImage, *dc, rect.left, rect.top + (rect.Height() - height) / 2,
                     width < rect.Width() ? width : rect.Width(), height, CLR_DEFAULT, CLR_DEFAULT, ILD_NORMAL);
    ImageList_SetBkColor(images, old);
    // OnCustomDraw moves the text to the right by this amount: 22 pixels for a spacing of 6 and an
    // icon 16 wide.
    return spacing + width;
}

void CXListCtrl::DrawProgress(CDC* dc, CRect cellRect, const XListCellRecord* cell, COLORREF text,
                              COLORREF background)
{
    CRect r = cellRect;
    r.left += 1;
    r.right -= 2;
    r.bottom -= 1;
    HPEN frame = ::CreatePen(PS_SOLID, 1, m_crBtnShadow);
    HGDIOBJ oldPen = ::SelectObject(*dc, frame);
    dc->MoveTo(r.left, r.bottom);
    // LineTo leaves out its end point; the extra pixel fills the bottom right corner, which the
    // right-hand line does not reach.
    dc->LineTo(r.right + 1, r.bottom);
    dc->MoveTo(r.left, r.top);
    dc->LineTo(r.right, r.top);
    dc->MoveTo(r.left, r.top);
    dc->LineTo(r.left, r.bottom);
    dc->MoveTo(r.right, r.top);
    dc->LineTo(r.right, r.bottom);
    CRect trough(r.left + 1, r.top + 1, r.right, r.bottom);
    dc->FillSolidRect(&trough, RGB(244, 240, 231));
    HPEN black = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    ::SelectObject(*dc, black);
    dc->MoveTo(r.left + 1, r.top + 1);
    dc->LineTo(r.right, r.top + 1);
    dc->MoveTo(r.left + 1, r.top + 1);
    dc->LineTo(r.left + 1, r.bottom);
    ::SelectObject(*dc, oldPen);
    ::DeleteObject(frame);
    ::DeleteObject(black);
    if (cell->nProgressPercent <= 0) return;
    CRect bar(r.left + 2, r.top + 2, r.right, r.bottom);
    // The product comes before the division, as percent / 100 alone would be 0 in whole numbers
    // below 100. In a cell from 0 to 100 the bar can run from 3 to 98, which is 95 pixels; 50
    // percent gives 47 and ends it at 50.
    bar.right = bar.left + bar.Width() * cell->nProgressPercent / 100;
    dc->FillSolidRect(&bar, RGB(82, 218, 85));
    CRect rest(bar.right + 1, bar.top, r.right, r.bottom);
    if (!cell->bShowProgressText) return;
    CString label;
    label = ProgressLabel(cell->strProgressText, cell->nProgressPercent);
    CRect textRect = r;
    textRect.DeflateRect(1, 1);
    textRect.top += 1;
    dc->SetBkMode(TRANSPARENT);
    // The label is drawn twice in the same place, clipped to the bar in the background colour and
    // then to the rest in the text colour, so it changes colour where the bar ends. Each clip has
    // to be undone by RestoreDC, or the second would be intersected with the first and leave
    // nothing to draw on.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&bar);
    dc->SetTextColor(background);
    ::DrawTextW(*dc, label, -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->RestoreDC(saved);
    const int savedRest = dc->SaveDC();
    dc->IntersectClipRect(&rest);
    dc->SetTextColor(text);
    ::DrawTextW(*dc, label, -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->RestoreDC(savedRest);
}

void CXListCtrl::DrawCheckbox(CDC* dc, int row, CRect rect, const XListCellRecord* cell, const CString& label,
                              COLORREF text, COLORREF background)
{
    dc->FillSolidRect(&rect, background);
    const int size = rect.Height() - 1;
    CRect box;
    // A box without a label is centred in the cell, one with a label sits 9 pixels from the left.
    // A cell 60 wide and 15 high has a box of 14 that starts at 22.
    box.left = label.IsEmpty() ? rect.left + rect.Width() / 2 - size / 2 - 1 : rect.left + 9;
    box.top = rect.top;
    box.right = box.left + size;
    box.bottom = box.top + size;
    dc->FillSolidRect(&box, m_crWindow);
    CRect edge = box;
    edge.left += 1;
    dc->DrawEdge(&edge, EDGE_SUNKEN, BF_RECT);
    if (cell->nCheckedState == 1) {
        HPEN pen = ::CreatePen(PS_SOLID, 1, GetEnabled(row) ? RGB(0, 0, 0) : m_crGrayText);
        HGDIOBJ old = ::SelectObject(*dc, pen);
        int x = box.left + 9, y = box.top + 3;
        // LineTo stops before its end point, so each upright stroke of the tick is three pixels
        // tall.
        for (int i = 0; i < 4; ++i, --x, ++y) { dc->MoveTo(x, y); dc->LineTo(x, y + 3); }
        for (int i = 0; i < 3; ++i) { --x; --y; dc->MoveTo(x, y); dc->LineTo(x, y + 3); }
        ::SelectObject(*dc, old);
        ::DeleteObject(pen);
    }
    if (label.IsEmpty()) return;
    CRect textRect = rect;
    textRect.left = box.right + 4;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text);
    ::DrawTextW(*dc, label, -1, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void CXListCtrl::OnCustomDraw(NMHDR* header, LRESULT* result)
{
    try {
        NMLVCUSTOMDRAW* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
        const DWORD stage = draw->nmcd.dwDrawStage;
        // This answer asks for a call for each item at the first stage and for each cell at the
        // second; the flags for items and subitems have the same value.
        if (stage == CDDS_PREPAINT || stage == CDDS_ITEMPREPAINT) {
            *result = CDRF_NOTIFYSUBITEMDRAW;
            return;
        }
        if (stage != (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
            *result = CDRF_DODEFAULT;
            return;
        }
        const int row = static_cast<int>(draw->nmcd.dwItemSpec);
        const int column = draw->iSubItem;
        const XListCellRecord* cell = Cell(row, column);
        COLORREF text = cell ? cell->crText : m_crWindowText;
        COLORREF background = cell ? cell->crBackground : m_crWindow;
        // Grey is set before GetDrawColors runs, so on a selected row the selection's text colour
        // replaces it.
        if (!GetEnabled(row)) text = m_crGrayText;
        draw->clrText = text;
        draw->clrTextBk = background;
        CRect rect;
        GetSubItemRect(row, column, LVIR_BOUNDS, rect);
        rect.top += 2;
        rect.bottom -= 2;
        CDC* dc = CDC::FromHandle(draw->nmcd.hdc);
        GetDrawColors(row, column, text, background);
        const bool selected = (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
        // The first kind that matches wins: progress, combo, check box, then image with text. A
        // combo cell in an unselected row shows no button and goes on to the later kinds.
        if (cell && cell->bProgress) {
            DrawProgress(dc, rect, cell, text, background);
        } else if (cell && cell->bCombo && selected) {
            DrawComboBox(dc, row, column, rect, CellOf(row, column));
        } else if (cell && cell->nCheckedState != -1) {
            DrawCheckbox(dc, row, rect, cell, GetItemText(row, column), text, background);
        } else {
            const int used = DrawImage(dc, row, column, rect, cell, background);
            rect.left += used;
            DrawText(dc, row, column, rect, cell, text, background);
        }
        *result = CDRF_SKIPDEFAULT;
    } catch (...) {
        LogException(L"OnCustomDraw");
        *result = CDRF_DODEFAULT;
    }
}

void CXListCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    try {
        LVHITTESTINFO hit{};
        hit.pt = point;
        const int row = static_cast<int>(::SendMessageW(m_hWnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        // A press beside the rows or below them closes an open drop-down and is otherwise left to
        // the list.
        if (row < 0 || hit.iItem < 0) {
            CancelComboList();
            Default();
            return;
        }
        if (!RowOf(hit.iItem) || !GetEnabled(hit.iItem)) return;  // a disabled row keeps its selection
        XListCellRecord* cell = CellOf(hit.iItem, hit.iSubItem);
        if (cell && cell->bCombo) {
            // An old drop-down has to go first, since DrawComboBox opens a new one only while
            // m_pListBox is null.
            CancelComboList();
            CRect rect;
            GetSubItemRect(hit.iItem, hit.iSubItem, LVIR_BOUNDS, rect);
            // The button is the square at the right end of the cell: in a cell 18 high that ends
            // at 200, x from 182 to 200. A press elsewhere in the cell opens nothing.
            if (point.x >= rect.right - rect.Height() && point.x <= rect.right) {
                // These members are set before the row is selected and repainted, because the
                // painting reads bComboPressed and opens the drop-down from it.
                cell->bComboPressed = TRUE;
                m_bComboIsClicked = TRUE;
                m_nComboItem = hit.iItem;
                m_nComboSubItem = hit.iSubItem;
                // The row is selected and the cell drawn pressed now, which
                // opens the drop-down: the list's own press handling waits
                // for the release, whose click releases the button again.
                SetCurSel(hit.iItem);
                UpdateSubItem(hit.iItem, hit.iSubItem);
                // Timer 1 repeats until the drop-down is gone: it first watches whether the cursor
                // leaves the button, then keeps the focus in the pop-up.
                SetTimer(1, 100);
            }
        } else if (m_pListBox) {
            CancelComboList();
        }
        if (cell && cell->nCheckedState != -1) {
            cell->nCheckedState = cell->nCheckedState == 0 ? 1 : 0;
            UpdateSubItem(hit.iItem, hit.iSubItem);
            HWND target = ::GetParent(m_hWnd) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
            // The record already holds the new state, so the parent can read it with GetCheckbox.
            // The cell pointer is not used after this call, during which the parent may change or
            // delete rows.
            if (target) ::SendMessageW(target, WM_XLISTCTRL_CHECKBOX_CLICKED, hit.iItem, hit.iSubItem);
            RefreshHeaderCheck(hit.iSubItem);
        }
        Default();
    } catch (...) {
        LogException(L"OnLButtonDown");
    }
}

BOOL CXListCtrl::OnClick(NMHDR* header, LRESULT* result)
{
    try {
        const NMITEMACTIVATE* click = reinterpret_cast<NMITEMACTIVATE*>(header);
        const XListCellRecord* cell = Cell(click->iItem, click->iSubItem);
        // One address serves all link cells of the list; while it is empty, a click on a link
        // opens nothing.
        if (cell && cell->bLink && !m_strLinkAddress.IsEmpty())
            ::ShellExecuteW(m_hWnd, nullptr, m_strLinkAddress, nullptr, nullptr, SW_SHOWNORMAL);
        // The click notification comes with the release of the mouse button, so the combo button
        // goes up here. The drop-down stays open.
        UnpressComboButton();
    } catch (...) {
        LogException(L"OnClick");
    }
    *result = 0;
    return FALSE;  // the parent hears of the click too
}

BOOL CXListCtrl::OnColumnClick(NMHDR* header, LRESULT* result)
{
    try {
        const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
        const int state = GetHeaderCheckedState(column);
        if (state > 0) {
            // An unchecked header (1) becomes 2 and checks the boxes; a checked one goes back to 1
            // and clears them. The records are written directly, as SetCheckbox would work out the
            // header again for each row. Disabled rows change too, and no check box message is
            // sent for any of them.
            const bool checked = state == 1;
            SetHeaderCheckedState(column, checked ? 2 : 1);
            ::UpdateWindow(ListView_GetHeader(m_hWnd));
            for (int row = 0; row < GetItemCount(); ++row) {
                XListCellRecord* cell = CellOf(row, column);
                if (!cell || cell->nCheckedState == -1) continue;
                cell->nCheckedState = checked ? 1 : 0;
                UpdateSubItem(row, column);
            }
        }
    } catch (...) {
        LogException(L"OnColumnClick");
    }
    *result = 0;
    return FALSE;
}

void CXListCtrl::OnPaint()
{
    // The list paints first, which also validates the update region; the notice then goes on top
    // through a separate client device context.
    Default();
    try {
        if (GetItemCount() > 0) return;
        CRect rect;
        GetWindowRect(&rect);
        ScreenToClient(&rect);
        HWND header = ListView_GetHeader(m_hWnd);
        RECT headerItem{};
        // The text starts 10 pixels below the header: at 34 under a header 24 high in a list
        // without a border. Without a column there is no header rectangle, and just the 10 remain.
        if (header && Header_GetItemRect(header, 0, &headerItem)) rect.top += headerItem.bottom;
        rect.top += 10;
        CClientDC dc(this);
        dc.FillSolidRect(&rect, m_crWindow);
        dc.SetTextColor(m_crWindowText);
        dc.SetBkColor(m_crWindow);
        HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(ANSI_VAR_FONT));
        ::DrawTextW(dc, L"There are no items to show in this view.", -1, &rect,
                    DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP);
        ::SelectObject(dc, old);
    } catch (...) {
        LogException(L"OnPaint");
    }
}

// The record keeps the pointer to the choices and not a copy, so the array must live as long as
// the cell is a combo cell. It may not be null even when the combo is being turned off.
BOOL CXListCtrl::SetComboBox(int row, int column, BOOL combo, CStringArray* choices, int listRows, int initialChoice)
{
    XListCellRecord* cell = CellOf(row, column);
    if (!cell || !choices) return FALSE;
    if (initialChoice < 0 || initialChoice >= choices->GetSize()) initialChoice = 0;
    cell->bCombo = combo;
    if (combo) {
        cell->pChoices = choices;
        cell->nListRows = listRows;
        cell->nInitialChoice = initialChoice;
        // An index out of range has become 0 by now, which is still out of range for an empty
        // array; the cell's text is then left alone.
        if (initialChoice < choices->GetSize()) CListCtrl::SetItemText(row, column, choices->GetAt(initialChoice));
    }
    UpdateSubItem(row, column);
    return TRUE;
}

CString CXListCtrl::GetComboText(int row, int column)
{
    return CellOf(row, column) ? GetItemText(row, column) : CString();
}

void CXListCtrl::UnpressComboButton()
{
    // UpdateSubItem paints inside this method, and the flag keeps a call that arrives meanwhile
    // from starting over.
    if (m_bUnpressing) return;
    m_bUnpressing = TRUE;
    if (m_bComboIsClicked) {
        if (XListCellRecord* cell = CellOf(m_nComboItem, m_nComboSubItem)) {
            cell->bComboPressed = FALSE;
            UpdateSubItem(m_nComboItem, m_nComboSubItem);
        }
    }
    // With this flag cleared, timer 1 stops watching the button and turns to the pop-up.
    m_bComboIsClicked = FALSE;
    m_bUnpressing = FALSE;
}

void CXListCtrl::CancelComboList()
{
    if (!m_pListBox) return;
    // The window is destroyed before its object is deleted. The null pointer set afterwards tells
    // OnTimer and DrawComboBox that no drop-down is open.
    if (m_pListBox->m_hWnd) m_pListBox->DestroyWindow();
    delete m_pListBox;
    m_pListBox = nullptr;
}

// Painting has side effects here: it can fill in the cell's text, it records where the pressed
// button is and it opens the drop-down.
void CXListCtrl::DrawComboBox(CDC* dc, int row, int column, CRect rect, XListCellRecord* cell)
{
    freshline::Guarded(L"CXListCtrl::DrawComboBox", [&] {
        CRect r = rect;
        r.left += 1;
        r.right -= 2;
        r.bottom += 1;
        HPEN frame = ::CreatePen(PS_SOLID, 1, m_crBtnShadow);
        HGDIOBJ oldPen = ::SelectObject(*dc, frame);
        dc->MoveTo(r.left, r.bottom - 2);
        dc->LineTo(r.right, r.bottom - 2);
        dc->MoveTo(r.left, r.top);
        dc->LineTo(r.right, r.top);
        dc->MoveTo(r.left, r.top);
        dc->LineTo(r.left, r.bottom - 2);
        dc->MoveTo(r.right, r.top);
        dc->LineTo(r.right, r.bottom - 1);
        ::SelectObject(*dc, oldPen);
        ::DeleteObject(frame);
        CRect inside = r;
        inside.DeflateRect(2, 2);
        dc->FillSolidRect(&inside, RGB(255, 255, 255));
        // The button is as wide as it is high. With r ending at 97 and 20 high it spans 78 to 98
        // and, after the margin of 2, 80 to 96.
        CRect button(r.right + 1 - r.Height(), r.top, r.right + 1, r.bottom);
        button.DeflateRect(2, 2);
        CString text = GetItemText(row, column);
        if (text.IsEmpty() && cell->pChoices && cell->nInitialChoice < cell->pChoices->GetSize()) {
            text = cell->pChoices->GetAt(cell->nInitialChoice);
            // Writing the default choice to the list makes GetComboText agree with what is shown.
            // The base method is used because the class's own SetItemText would repaint the cell
            // in the middle of painting it.
            CListCtrl::SetItemText(row, column, text);
        }
        if (!text.IsEmpty()) {
            CRect textRect(r.left + 2, r.top - 1, button.left - 1, r.bottom);
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextColor(GetEnabled(row) ? m_crWindowText : m_crGrayText);
            ::DrawTextW(*dc, text, -1, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
        const auto arrow = [&](int x, int y) {
            // The arrow is made of rows 5, 3 and 1 pixels wide, each starting one pixel further
            // right and down.
            for (int width = 5; width > 0; width -= 2, ++x, ++y) {
                dc->MoveTo(x, y);
                dc->LineTo(x + width, y);
            }
        };
        HPEN black = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        if (!cell->bComboPressed) {
            dc->DrawEdge(&button, EDGE_RAISED, BF_RECT);
            CRect face = button;
            face.DeflateRect(2, 2);
            dc->FillSolidRect(&face, m_crBtnFace);
            HGDIOBJ old = ::SelectObject(*dc, black);
            arrow(button.left + 1 + (button.Width() - 7) / 2, button.top + 2 + (button.Height() - 5) / 2);
            ::SelectObject(*dc, old);
        } else {
            // OnTimer tests the cursor against this rectangle, so it is stored whenever the button
            // is painted pressed.
            m_rectComboButton = button;
            HBRUSH shadow = ::CreateSolidBrush(m_cr3DShadow);
            ::FrameRect(*dc, &button, shadow);
            ::DeleteObject(shadow);
            CRect face = button;
            face.DeflateRect(1, 1);
            dc->FillSolidRect(&face, m_crBtnFace);
            HGDIOBJ old = ::SelectObject(*dc, black);
            // The pressed arrow sits one pixel further right and down than the raised one: in a
            // button 16 by 16 it starts at 6, 8 instead of 5, 7.
            arrow(button.left + 3 + (button.Width() - 9) / 2, button.top + 4 + (button.Height() - 7) / 2);
            ::SelectObject(*dc, old);
            // The test keeps repaints of the pressed cell from opening a second pop-up. It also
            // means that a cell still marked as pressed opens a new one if it is painted after the
            // old one has closed.
            if (!m_pListBox) OpenComboList(dc, row, column, r, cell);
        }
        ::DeleteObject(black);
    });
}

void CXListCtrl::OpenComboList(CDC* dc, int row, int column, const CRect& cell, XListCellRecord* record)
{
    m_pListBox = new CXComboList(this);
    m_nComboItem = row;
    m_nComboSubItem = column;
    m_rectComboList = cell;
    m_rectComboList.right -= 1;
    // The height is that of nListRows lines, or of 10 if none is given: a cell rectangle 16 high
    // with 5 rows gives 14 * 5 = 70.
    const int height = (cell.Height() - 2) * (record->nListRows > 0 ? record->nListRows : 10);
    m_rectComboList.top = cell.top + cell.Height() - 1;
    m_rectComboList.bottom = m_rectComboList.top + height;
    // A pop-up window is placed in screen coordinates, while the cell rectangle is in client ones.
    ClientToScreen(&m_rectComboList);
    // Being static, the window class is registered once, when a drop-down is first opened.
    static const LPCWSTR className =
        AfxRegisterWndClass(CS_SAVEBITS | CS_CLASSDC, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    if (!m_pListBox->CreateEx(0, className, L"", WS_POPUP | WS_VISIBLE | WS_BORDER, m_rectComboList, this, 0)) {
        // The pointer must not stay set without a window, or no later press could open a
        // drop-down.
        CancelComboList();
        return;
    }
    m_strInitialComboString.Empty();
    // The font is copied from the first cell that opens a drop-down and is kept for all later
    // ones.
    if (!m_bFontIsCreated) {
        LOGFONTW font{};
        ::GetObjectW(::GetCurrentObject(*dc, OBJ_FONT), sizeof font, &font);
        m_ListboxFont.CreateFontIndirect(&font);
        m_bFontIsCreated = TRUE;
    }
    m_pListBox->m_ListBox.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_ListboxFont)), FALSE);
    // Empty choices are left out, so an index in the list box can differ from the one in pChoices.
    // The selection below is therefore found by text and not by nInitialChoice.
    if (record->pChoices)
        for (int i = 0; i < record->pChoices->GetSize(); ++i)
            if (!record->pChoices->GetAt(i).IsEmpty()) m_pListBox->m_ListBox.AddString(record->pChoices->GetAt(i));
    CString text = GetItemText(row, column);
    int selection = 0;
    if (text.IsEmpty()) {
        if (m_pListBox->m_ListBox.GetCount() > 0) {
            m_pListBox->m_ListBox.GetText(0, text);
            CListCtrl::SetItemText(row, column, text);
        }
    } else {
        // The search covers the whole list box; a text that is not among the choices selects the
        // first entry.
        const int found = m_pListBox->m_ListBox.FindStringExact(-1, text);
        selection = found == LB_ERR ? 0 : found;
    }
    m_pListBox->m_ListBox.SetCurSel(selection);
    // OnComboEscape writes this text back to the cell.
    m_pListBox->m_ListBox.GetText(selection, m_strInitialComboString);
    m_pListBox->SetActive(11);
}

void CXListCtrl::OnTimer(UINT_PTR id)
{
    freshline::Guarded(L"CXListCtrl::OnTimer", [&] {
        // Timer 1 goes on until neither a pressed button nor a pop-up is left. Timers 2, 3 and 4
        // kill themselves first and so act once for each time they are set.
        switch (id) {
        case 1: {
            if (m_bComboIsClicked) {
                POINT cursor{};
                ::GetCursorPos(&cursor);
                ScreenToClient(&cursor);
                // Moving off the button releases it without a click; the drop-down stays open, and
                // from the next tick on this timer gives it the focus.
                if (!m_rectComboButton.PtInRect(cursor)) UnpressComboButton();
            } else if (m_pListBox) {
                m_pListBox->SetActive(11);
            } else {
                KillTimer(1);
            }
            break;
        }
        case 2:
            KillTimer(2);
            CancelComboList();
            break;
        case 3:
        case 4: {
            KillTimer(id);
            // The pop-up may have closed since the timer was set, for example when timer 4 is
            // still waiting as timer 3 closes it. The row can be gone as well, which the test of
            // CellOf covers.
            if (m_pListBox && m_pListBox->m_ListBox.m_hWnd) {
                const int selection = m_pListBox->m_ListBox.GetCurSel();
                if (selection != LB_ERR && CellOf(m_nComboItem, m_nComboSubItem)) {
                    CString text;
                    m_pListBox->m_ListBox.GetText(selection, text);
                    CListCtrl::SetItemText(m_nComboItem, m_nComboSubItem, text);
                    UpdateSubItem(m_nComboItem, m_nComboSubItem);
                    // Timer 3 comes from Enter or a click and ends the choice: the parent is told
                    // while the pop-up still exists, and then it closes. Timer 4 comes from a key
                    // and only brings the cell's text up to date.
                    if (id == 3) {
                        HWND target = ::GetParent(m_hWnd) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
                        if (target) ::SendMessageW(target, WM_XLISTCTRL_COMBO_SELECTION, m_nComboItem, m_nComboSubItem);
                    }
                }
            }
            if (id == 3) CancelComboList();
            break;
        }
        default:
            Default();
        }
    });
}

LRESULT CXListCtrl::OnComboEscape(WPARAM, LPARAM)
{
    // Timer 1 would put the focus back into the pop-up during the 50 ms before timer 2 closes it.
    // The old text is restored at once, without waiting for that.
    KillTimer(1);
    SetTimer(2, 50);
    if (CellOf(m_nComboItem, m_nComboSubItem)) {
        CListCtrl::SetItemText(m_nComboItem, m_nComboSubItem, m_strInitialComboString);
        UpdateSubItem(m_nComboItem, m_nComboSubItem);
    }
    return 0;
}

LRESULT CXListCtrl::OnComboReturn(WPARAM, LPARAM)
{
    KillTimer(1);
    // The selection is read when timer 3 fires and not here, so the cell takes what is selected at
    // that moment.
    SetTimer(3, 50);
    return 0;
}

LRESULT CXListCtrl::OnComboKeydown(WPARAM, LPARAM)
{
    // Setting a running timer again restarts it, so a quick run of keys updates the cell once, 50
    // ms after the last one. Timer 1 keeps running because the pop-up stays open.
    SetTimer(4, 50);
    return 0;
}

LRESULT CXListCtrl::OnComboLButtonUp(WPARAM, LPARAM)
{
    KillTimer(1);
    // A click on a choice ends in the same timer as Enter, so both store the text, tell the parent
    // and close the pop-up.
    SetTimer(3, 50);
    return 0;
}
