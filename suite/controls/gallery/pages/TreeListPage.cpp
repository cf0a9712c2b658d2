// The "treelist" page: the scan-result tree-list in its wrapper, with columns
// wider than the list (so the sideways scroll bar shows), three categories of
// each severity, the second one left out of the clean.
#include "TreeListPageIds.h"
#include "suite/controls/RCLoomwatchTreeCtrl.h"
#include "suite/controls/gallery/GalleryPageDialog.h"
#include "suite/controls/gallery/GalleryPages.h"

namespace {

using suite::gallery::Placement;

// The frame is 412 pixels wide (440 - 28), while the columns add up to 150 + 170 + 120 + 170 =
// 610.
const Placement kPlacements[] = {{IDC_TREELIST_FRAME, CRect(28, 54, 440, 262)}};

// The array always has two entries and SetUpPage inserts both, so a category given just one would
// pass null texts for the second.
struct Category {
    LPCWSTR name;
    int level;
    struct Entry {
        LPCWSTR key, value, data;
    } entries[2];
};

const Category kCategories[] = {
    {L"Startup Entries", 0,
     {{L"HKLM\\...\\Run", L"Updater", L"C:\\gone\\update.exe"}, {L"HKCU\\...\\Run", L"Helper", L"C:\\old\\helper.exe"}}},
    {L"Shared DLLs", 1, {{L"HKLM\\...\\SharedDLLs", L"C:\\gone\\lib.dll", L"1"}, {L"HKLM\\...\\SharedDLLs", L"C:\\x\\y.dll", L"2"}}},
    {L"Empty Keys", 2, {{L"HKLM\\SOFTWARE\\Policies", L"", L""}, {L"HKLM\\SOFTWARE\\Clients", L"", L""}}},
};

class CTreeListPage : public suite::gallery::CGalleryPageDialog {
    DECLARE_MESSAGE_MAP()
public:
    CTreeListPage() : CGalleryPageDialog(IDD_TREELIST_PAGE, L"treelist", CSize(468, 290)) {}

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_TREELIST_FRAME, m_frame); }
    // Columns come before rows, and each parent before its children, which need its handle. The
    // scroll bar is reset last, when the columns and rows are in place.
    void SetUpPage() override
    {
        PlaceControls(kPlacements, std::size(kPlacements));
        m_tree.InitializeTreeCtrl();
        const struct {
            LPCWSTR heading;
            int width;
        } columns[] = {{L"Category", 150}, {L"Key", 170}, {L"Value", 120}, {L"Data", 170}};
        for (int i = 0; i < (int)std::size(columns); ++i)
            m_tree.InsertColumn(i, columns[i].heading, 0, columns[i].width);
        for (const Category& category : kCategories) {
            HTREEITEM row = m_tree.InsertParent(category.name, category.level);
            for (const Category::Entry& entry : category.entries)
                m_tree.InsertChild(row, entry.key, entry.value, entry.data, L"", L"", 0, 0, category.level);
        }
        // Finds the parent row by the same text it was inserted with, "Shared DLLs", and clears
        // the checks for it; the other two categories are not touched.
        m_tree.SetCheckAll(FALSE, m_tree.FindParentItem(kCategories[1].name));
        m_tree.ResetScrollBar();
    }
    // The scroll message arrives at the dialog, so it is handed on to the tree, which does the
    // scrolling.
    void OnHScroll(UINT code, UINT position, CScrollBar* bar) { m_tree.OnHScroll(code, position, bar); }

private:
    CStatic m_frame;
    // Takes the frame's address, so m_frame must stay declared above it: it is then built first
    // and destroyed last. The frame has no window yet at this point; DoDataExchange attaches it
    // before SetUpPage calls InitializeTreeCtrl.
    suite::CRCLoomwatchTreeCtrl m_tree{&m_frame};
};

BEGIN_MESSAGE_MAP(CTreeListPage, suite::gallery::CGalleryPageDialog)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

int ShowTreeListPage()
{
    CTreeListPage page;
    return page.DoModal() == -1 ? 1 : 0;
}

// The name must stay the one passed to the constructor of CTreeListPage, since pages are looked up
// by the first and windows titled by the second.
const suite::gallery::PageRegistration registration{L"treelist", &ShowTreeListPage};

}  // namespace
