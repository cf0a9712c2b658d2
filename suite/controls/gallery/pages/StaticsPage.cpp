// The "statics" page: transparent statics over the painted dialog, in each
// alignment and with an ellipsis.
#include "StaticsPageIds.h"
#include "suite/controls/TransparentStatic.h"
#include "suite/controls/gallery/GalleryPageDialog.h"
#include "suite/controls/gallery/GalleryPages.h"

namespace {

using suite::gallery::Placement;

// The order matters only in that row i belongs to m_statics[i]. Each id must exist in the dialog
// template.
const Placement kPlacements[] = {
    {IDC_STATICS_LEFT, CRect(24, 24, 296, 44)},
    {IDC_STATICS_CENTER, CRect(24, 52, 296, 72)},
    {IDC_STATICS_RIGHT, CRect(24, 80, 296, 100)},
    {IDC_STATICS_ELLIPSIS, CRect(24, 108, 140, 128)},
    {IDC_STATICS_WRAPPED, CRect(24, 136, 200, 184)},
};

class CStaticsPage : public suite::gallery::CGalleryPageDialog {
public:
    CStaticsPage() : CGalleryPageDialog(IDD_STATICS_PAGE, L"statics", CSize(320, 200)) {}

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        // Takes the ids from the placement table, so the same row both attaches a static and
        // places it.
        for (size_t i = 0; i < std::size(m_statics); ++i)
            DDX_Control(dx, kPlacements[i].id, m_statics[i]);
    }
    void SetUpPage() override { PlaceControls(kPlacements, std::size(kPlacements)); }

private:
    // Sized from the table, so a further row gets its static without a change here; the row must
    // then name a control that can be a transparent static.
    suite::CTransparentStatic m_statics[std::size(kPlacements)];
};

int ShowStaticsPage()
{
    CStaticsPage page;
    return page.DoModal() == -1 ? 1 : 0;
}

const suite::gallery::PageRegistration registration{L"statics", &ShowStaticsPage};

}  // namespace
