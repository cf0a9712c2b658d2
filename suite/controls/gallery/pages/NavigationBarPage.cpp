// The "navbar" page: the registry cleaner's navigation bar with two folders
// (the second's links checked as open already), and a line naming the page
// the last link opened.
#include "NavigationBarPageIds.h"
#include "suite/controls/Outlook2Ctrl.h"
#include "suite/controls/gallery/GalleryPageDialog.h"
#include "suite/controls/gallery/GalleryPages.h"
#include "suite/foundation/SuiteUiContext.h"

namespace {

using suite::gallery::Placement;

const UINT kFirstPage = 32800;
const Placement kPlacements[] = {{IDC_NAVBAR_OPENED, CRect(232, 60, 396, 80)}};

class CNavigationBarPage : public suite::gallery::CGalleryPageDialog, public suite::CNavCommandOwner {
public:
    CNavigationBarPage() : CGalleryPageDialog(IDD_NAVBAR_PAGE, L"navbar", CSize(420, 400)) {}

    void OnUpdateNavCommand(suite::COL2CCmdUI& query) override
    {
        query.Enable(TRUE);
        query.SetCheck(query.m_nID == kFirstPage + 3);
    }

protected:
    void SetUpPage() override
    {
        PlaceControls(kPlacements, std::size(kPlacements));
        suite::UiContext().moduleType = 0;
        m_bar.Create(this);
        m_bar.AddFolder(L"Registry Cleaner");
        m_bar.AddFolderItem(L"");
        const wchar_t* pages[] = {L"Scan Registry", L"Registry Backup", L"Ignore List", L"Defragmenter"};
        for (UINT i = 0; i < std::size(pages); ++i)
            m_bar.AddSubItem(pages[i], kFirstPage + i);
        m_bar.AddFolder(L"Restore");
        m_bar.AddFolderItem(L"Points");
        m_bar.AddSubItem(L"Restore Points", kFirstPage + 10);
        // Inside the dialog's panel, as the frame keeps it left of its pages.
        m_bar.MoveWindow(16, 42, m_bar.GetWidth(), 400 - 42 - 18);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if ((HWND)lParam == m_bar.GetSafeHwnd()) {
            CString text;
            text.Format(L"Opened page %u", LOWORD(wParam));
            SetDlgItemText(IDC_NAVBAR_OPENED, text);
            return TRUE;
        }
        return CGalleryPageDialog::OnCommand(wParam, lParam);
    }

private:
    suite::COutlook2Ctrl m_bar;
};

int ShowNavigationBarPage()
{
    CNavigationBarPage page;
    return page.DoModal() == -1 ? 1 : 0;
}

const suite::gallery::PageRegistration registration{L"navbar", &ShowNavigationBarPage};

}  // namespace
