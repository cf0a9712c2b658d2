// Sorting the tree-list's rows: the root rows, or the children of every root row.
#include "controls/NewTreeListCtrl.h"
#include "foundation/logs/Guard.h"

namespace {

const wchar_t kDigits[] = L"0123456789";

int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

// Two runs of decimal digits by value, however long (an empty run is 0).
int CompareNumbers(CString a, CString b)
{
    // Without leading zeros the longer run is the larger number, and equal lengths compare
    // correctly as text: "007" becomes "7", which is shorter than "12". Nothing is converted to an
    // integer, so no run can overflow.
    a.TrimLeft(L'0');
    b.TrimLeft(L'0');
    if (a.GetLength() != b.GetLength())
        return a.GetLength() < b.GetLength() ? -1 : 1;
    return Sign(a.Compare(b));
}

// Texts that begin alike and end in numbers are ordered by those numbers;
// everything else case-insensitively.
int CompareTexts(const CString& a, const CString& b)
{
    int digitA = a.FindOneOf(kDigits);
    int digitB = b.FindOneOf(kDigits);
    // Only the first run of digits counts: "AB12 v3" splits into the prefix "AB" and the number
    // 12.
    CString numberA = digitA >= 0 ? a.Mid(digitA).SpanIncluding(kDigits) : CString();
    CString numberB = digitB >= 0 ? b.Mid(digitB).SpanIncluding(kDigits) : CString();
    if (numberA.IsEmpty() && numberB.IsEmpty())
        return a.CompareNoCase(b);
    CString prefixA = digitA >= 0 ? a.Left(digitA) : a;
    CString prefixB = digitB >= 0 ? b.Left(digitB) : b;
    // Prefixes must match exactly, case included. "ab9" and "AB10" therefore compare as whole
    // texts, which puts "AB10" first.
    if (prefixA != prefixB)
        return a.CompareNoCase(b);
    int byValue = CompareNumbers(numberA, numberB);
    // Equal values such as "AB7" and "AB07" are told apart by their text.
    return byValue ? byValue : a.CompareNoCase(b);
}

int FirstDigit(const CString& text)
{
    // Empty text gives a value below that of any digit, so such rows sort before "0" when
    // ascending.
    return (text.IsEmpty() ? 0 : text[0]) - L'0';
}

} // namespace

BOOL CNewTreeListCtrl::SortItems(int column, BOOL ascending)
{
    return GuardedVia(m_guardSink, {m_logClass, L"SortItems"}, FALSE, [&] {
        // Column and direction are stored before sorting because CompareFunc receives just this
        // list and reads both from it.
        m_sortColumn = column;
        m_sortAscending = ascending;
        TVSORTCB sort{};
        sort.lpfnCompare = &CNewTreeListCtrl::CompareFunc;
        sort.lParam = (LPARAM)this;
        if (column < 1) {
            sort.hParent = TVI_ROOT;
            return SortChildrenCB(&sort);
        }
        BOOL result = FALSE;
        for (HTREEITEM root = GetRootItem(); root; root = GetNextSiblingItem(root)) {
            if (!ItemHasChildren(root))
                continue;
            sort.hParent = root;
            result = SortChildrenCB(&sort);
        }
        // This is the answer for the last root row that has children, or FALSE when no root row
        // has any.
        return result;
    });
}

int CALLBACK CNewTreeListCtrl::CompareFunc(LPARAM first, LPARAM second, LPARAM sortParam)
{
    return Guarded({L"CNewTreeListCtrl::CompareFunc"}, -1, [&] {
        auto* a = reinterpret_cast<const CTLItem*>(first);
        auto* b = reinterpret_cast<const CTLItem*>(second);
        auto* list = reinterpret_cast<const CNewTreeListCtrl*>(sortParam);
        if (!a || !b || !list)
            return 0;
        return list->Compare(*a, *b);
    });
}

int CNewTreeListCtrl::Compare(const CTLItem& a, const CTLItem& b) const
{
    int result;
    if (m_sortColumn < 1) {
        // Root rows are ordered by the leading digit of text 5, not by the text in their first
        // column.
        int levelA = FirstDigit(a.GetSubstring(5));
        int levelB = FirstDigit(b.GetSubstring(5));
        result = levelA < levelB ? -1 : levelA > levelB ? 1 : 0;
    } else {
        // Rows with children come first whatever the direction.
        if (m_childrenFirst && a.m_hasChildren != b.m_hasChildren)
            return a.m_hasChildren ? -1 : 1;
        result = CompareTexts(a.GetSubstring(m_sortColumn), b.GetSubstring(m_sortColumn));
    }
    return m_sortAscending ? result : -result;
}
