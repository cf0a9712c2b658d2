// The "styledlist" page: the privacy guard's kind of list, heading rows in
// bold on their own colours, option rows in theirs, a column and a cell with
// styles of their own, and one row selected.
#include "StyledListPageIds.h"
#include "suite/controls/ListCtrlStyled.h"
#include "suite/controls/gallery/GalleryPageDialog.h"
#include "suite/controls/gallery/GalleryPages.h"

namespace {

using suite::gallery::Placement;

const Placement kPlacements[] = {{IDC_STYLEDLIST_LIST, CRect(24, 50, 392, 250)}};

// One list row: name goes to column 0, state to column 1, and heading chooses between the two sets
// of colours and styles.
struct Row {
    LPCWSTR name, state;
    bool heading;
};
// SetUpPage names rows 2 (Firefox cookies) and 4 (Recent documents) by number, so a row inserted
// above them shifts the selection and the special cell.
const Row kRows[] = {
    {L"Browsers", L"", true},         {L"Internet Explorer history", L"Clean", false},
    {L"Firefox cookies", L"Clean", false}, {L"Windows", L"", true},
    {L"Recent documents", L"Keep", false}, {L"Temporary files", L"Clean", false},
};

class CStyledListPage : public suite::gallery::CGalleryPageDialog {
public:
    CStyledListPage() : CGalleryPageDialog(IDD_STYLEDLIST_PAGE, L"styledlist", CSize(420, 270)) {}

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_STYLEDLIST_LIST, m_list); }
    void SetUpPage() override
    {
        PlaceControls(kPlacements, std::size(kPlacements));
        m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        const LPCWSTR headings[] = {L"Option", L"Action"};
        // Together 360 pixels, which fits in the 368 pixels between the list's left and right
        // edges.
        const int widths[] = {240, 120};
        for (int column = 0; column < 2; ++column) {
            LVCOLUMNW lv{};
            lv.mask = LVCF_TEXT | LVCF_WIDTH;
            // LVCOLUMNW has a non-const text pointer because it also serves for reading columns
            // back; inserting only reads the text.
            lv.pszText = const_cast<LPWSTR>(headings[column]);
            lv.cx = widths[column];
            m_list.InsertColumn(column, &lv);
        }
        for (int index = 0; index < (int)std::size(kRows); ++index) {
            const Row& row = kRows[index];
            // Each index equals the current row count, so rows are appended in table order. The
            // calls below use this index and not the returned one, so the list must not sort
            // itself.
            m_list.InsertItem(LVIF_TEXT, index, row.name);
            m_list.SetItemText(index, 1, row.state);
            // The colours and style are set row by row, after the row exists, as they are
            // addressed by its index.
            if (row.heading) {
                m_list.SetItemBgColor(index, RGB(249, 214, 211));
                m_list.SetItemTextColor(index, RGB(62, 92, 188));
                m_list.SetItemStyle(index, 0xF1);
            } else {
                m_list.SetItemBgColor(index, RGB(255, 246, 221));
                m_list.SetItemTextColor(index, RGB(75, 75, 75));
                m_list.SetItemStyle(index, 0x30);
            }
        }
        // The action column in italics, and one cell of its own.
        m_list.SetColumnStyle(1, LIS_ITALIC, 0, 0);
        // Row 4, column 1 is the "Keep" of Recent documents. It gets dark red bold text, set after
        // the column's italics; the last argument, 0, comes with no flag for a background.
        m_list.SetCellStyle(4, 1, LIS_TXTCOLOR | LIS_BOLD, RGB(170, 1, 4), 0);
        // The mask holds the selected bit alone, so the row's other states, such as the focus,
        // stay as they are.
        m_list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    }

private:
    suite::CListCtrlStyled m_list;
};

int ShowStyledListPage()
{
    CStyledListPage page;
    return page.DoModal() == -1 ? 1 : 0;
}

const suite::gallery::PageRegistration registration{L"styledlist", &ShowStyledListPage};

}  // namespace
