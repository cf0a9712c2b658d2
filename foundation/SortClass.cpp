/*
 * Sorts list rows by texts gathered beforehand, so comparing needs no calls back into the list.
 * The constructor replaces each row's item data with a pointer to a CSortItem, Sort hands the
 * control Compare and a signed column type, and the destructor restores the data. Between the two,
 * other code must not take the item data for the row's own. After sorting, DrawHeaderArrow puts a
 * bitmap into the sorted column's header and turns the other columns back to text; a subclass of
 * the header deletes the bitmaps still shown when the window goes.
 */
#include "foundation/SortClass.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include <stdexcept>

namespace {

const UINT_PTR kArrowOwnerId = 0x56545253;   // "VTRS": this file's subclass of a header

// Frees the remaining arrows at WM_NCDESTROY. The columns are queried before the message is passed
// on, while the header can still answer, and the subclass is removed before the window is gone.
LRESULT CALLBACK ArrowOwnerProc(HWND header, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR)
{
    if (message == WM_NCDESTROY) {
        const int count = (int)::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            HDITEMW column = {};
            column.mask = HDI_FORMAT | HDI_BITMAP;
            if (::SendMessageW(header, HDM_GETITEMW, i, (LPARAM)&column) && (column.fmt & HDF_BITMAP) && column.hbm)
                ::DeleteObject(column.hbm);
        }
        ::RemoveWindowSubclass(header, ArrowOwnerProc, id);
    }
    return ::DefSubclassProc(header, message, wParam, lParam);
}

} // namespace

// Once per header (a second call replaces the first).
void CSortClass::FreeArrowsWithHeader(HWND header)
{
    ::SetWindowSubclass(header, ArrowOwnerProc, kArrowOwnerId, 0);
}

CSortClass::CSortItem::CSortItem(DWORD_PTR itemData, const CString& itemText)
    : data(itemData), text(itemText)
{
}

CSortClass::CSortClass(CListCtrl* list, int column) : m_list(list), m_column(column)
{
    Guarded({L"CSortClass::CSortClass"}, [&] {
        const int count = m_list->GetItemCount();
        for (int i = 0; i < count; ++i) {
            CSortItem* item = Guarded({L"CSortClass::CSortItem::CSortItem"}, (CSortItem*)nullptr, [&] {
                return new CSortItem(m_list->GetItemData(i), m_list->GetItemText(i, m_column));
            });
            if (!item)
                throw std::runtime_error("sort item");
            // From here the row's item data is a pointer owned by this object.
            m_list->SetItemData(i, (DWORD_PTR)item);
        }
    });
}

CSortClass::~CSortClass()
{
    Guarded({L"CSortClass::~CSortClass"}, [&] {
        const int count = m_list->GetItemCount();
        for (int i = 0; i < count; ++i) {
            // Sorting may have moved the rows, but item data moves with its row, so each one gets
            // its own value back whatever its index is now.
            auto* item = (CSortItem*)m_list->GetItemData(i);
            if (!item)
                continue;
            // Read from the item, so it must come before the delete.
            m_list->SetItemData(i, item->data);
            delete item;
        }
    });
}

void CSortClass::Sort(BYTE ascending, int type)
{
    Guarded({L"CSortClass::Sort"}, [&] {
        // The sign carries the direction: type 3 is passed as 3 for ascending and -3 for
        // descending, which Compare splits into sign -1 and type 3.
        const LPARAM param = ascending ? type : -type;
        // The control passes Compare the item data of two rows, which is why the constructor put
        // the sort items there.
        m_list->SendMessage(LVM_SORTITEMS, (WPARAM)param, (LPARAM)&CSortClass::Compare);
        const CString os = CCPUInfo().GetOSVerTag();
        if (os == L"Windows 98" || os == L"Windows ME")
            return;
        DrawHeaderArrow(ascending);
    });
}

// Called by the list control, so no exception may leave it; the guard turns one into 0, meaning
// equal.
int CALLBACK CSortClass::Compare(LPARAM data1, LPARAM data2, LPARAM sortParam)
{
    return Guarded({L"CSortClass::Compare"}, 0, [&] {
        const int sign = sortParam < 0 ? -1 : 1;
        const int type = (int)sortParam * sign;
        const CString& t1 = ((const CSortItem*)data1)->text;
        const CString& t2 = ((const CSortItem*)data2)->text;
        switch (type) {
        case SortInteger:
            // By value 9 comes before 10, where a text comparison would put 10 first. A text that
            // does not start with a number counts as 0.
            return (_wtoi(t1) - _wtoi(t2)) * sign;
        case SortText:
            return t1.CompareNoCase(t2) * sign;
        case SortDateTime: {
            COleDateTime d1, d2;
            if (!d1.ParseDateTime(t1, 0, LANG_USER_DEFAULT) || !d2.ParseDateTime(t2, 0, LANG_USER_DEFAULT))
                return 0;
            return (d1 < d2 ? -1 : 1) * sign;
        }
        case SortFloat:
            return (_wtof(t1) < _wtof(t2) ? -1 : 1) * sign;
        default:
            return 0;
        }
    });
}

void CSortClass::DrawHeaderArrow(BYTE ascending)
{
    // In report view the header is a child of the list; the class check stops the drawing when
    // there is no child or the first one is something else.
    HWND header = ::GetWindow(m_list->GetSafeHwnd(), GW_CHILD);
    wchar_t className[64] = L"";
    if (!header || !::GetClassNameW(header, className, 64) || lstrcmpiW(className, L"SysHeader32") != 0)
        return;

    wchar_t text[513] = L"";
    HDITEMW column = {};
    column.mask = HDI_WIDTH | HDI_TEXT | HDI_BITMAP | HDI_FORMAT;
    column.pszText = text;
    column.cchTextMax = 512;
    if (!::SendMessageW(header, HDM_GETITEMW, m_column, (LPARAM)&column))
        return;
    const int w = column.cxy;
    RECT client = {};
    ::GetClientRect(header, &client);
    const int h = client.bottom;
    HBITMAP previous = (column.fmt & HDF_BITMAP) ? column.hbm : nullptr;

    HDC screen = ::GetDC(header);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made from the header's DC, because a new memory DC holds a monochrome bitmap and would yield
    // another.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, w, h);
    ::ReleaseDC(header, screen);
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    RECT all = {0, 0, w, h};
    ::FillRect(dc, &all, ::GetSysColorBrush(COLOR_BTNFACE));
    // The right 32 pixels are kept for the arrow. A column 100 wide has its text in 0 to 68 and
    // the arrow in 72 to 80; one of 32 or less shows no text.
    if (w > 32) {
        RECT area = {0, 0, w - 32, h};
        ::SetBkMode(dc, TRANSPARENT);
        ::DrawTextW(dc, text, -1, &area, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(WHITE_PEN));
    // Ascending points up, descending down. White and black edges give the triangle a relief.
    if (ascending) {
        ::MoveToEx(dc, w - 24, 4, nullptr);
        ::LineTo(dc, w - 28, 12);
        ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
        ::LineTo(dc, w - 20, 12);
        ::LineTo(dc, w - 24, 4);
    } else {
        ::MoveToEx(dc, w - 20, 4, nullptr);
        ::LineTo(dc, w - 28, 4);
        ::LineTo(dc, w - 24, 12);
        ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
        ::LineTo(dc, w - 20, 4);
    }
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
    ::DeleteDC(dc);

    HDITEMW sorted = {};
    // The format loses its text flag, so the text drawn into the bitmap stands in for it. The
    // header's own text is not in the mask and stays stored, for the next sort to read and for the
    // column to show again later.
    sorted.mask = HDI_BITMAP | HDI_FORMAT;
    sorted.fmt = HDF_BITMAP;
    sorted.hbm = bitmap;
    ::SendMessageW(header, HDM_SETITEMW, m_column, (LPARAM)&sorted);
    // The header never frees the bitmaps it shows: the one it showed before
    // goes here, the last one when the header is destroyed.
    if (previous && previous != bitmap)
        ::DeleteObject(previous);
    FreeArrowsWithHeader(header);

    const int count = (int)::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        if (i == m_column)
            continue;
        HDITEMW other = {};
        other.mask = HDI_FORMAT | HDI_BITMAP;
        ::SendMessageW(header, HDM_GETITEMW, i, (LPARAM)&other);
        HBITMAP arrow = (other.fmt & HDF_BITMAP) ? other.hbm : nullptr;
        other.mask = HDI_FORMAT;
        other.fmt = HDF_STRING;
        ::SendMessageW(header, HDM_SETITEMW, i, (LPARAM)&other);
        // Deleted only after the column has stopped showing it. With HDF_BITMAP cleared,
        // ArrowOwnerProc will not delete it again.
        if (arrow)
            ::DeleteObject(arrow);
    }
}
