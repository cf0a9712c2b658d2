// The "skin" page: the dialog skin painter's background, bands, border and
// inner panel; group boxes etched, flat and centred, right-aligned and
// disabled; transparent statics over the panel; a button inside a group box
// (a click on it reaches it through the box).
#include "SkinPageIds.h"
#include "suite/controls/TGroupBox.h"
#include "suite/controls/TransparentStatic.h"
#include "suite/controls/gallery/GalleryPageDialog.h"
#include "suite/controls/gallery/GalleryPages.h"

namespace {

using suite::gallery::Placement;

const Placement kGroupBoxes[] = {
    {IDC_SKIN_ETCHED, CRect(28, 52, 208, 132)},
    {IDC_SKIN_FLAT, CRect(220, 52, 400, 132)},
    {IDC_SKIN_RIGHT, CRect(28, 144, 208, 224)},
    {IDC_SKIN_DISABLED, CRect(220, 144, 400, 224)},
};
const Placement kStatics[] = {
    {IDC_SKIN_LEFT, CRect(40, 72, 200, 90)},
    {IDC_SKIN_CENTER, CRect(232, 72, 392, 90)},
    {IDC_SKIN_ELLIPSIS, CRect(232, 100, 330, 118)},
    {IDC_SKIN_WRAPPED, CRect(40, 164, 200, 200)},
};
const Placement kButton[] = {{IDC_SKIN_BUTTON, CRect(260, 170, 360, 196)}};

class CSkinPage : public suite::gallery::CGalleryPageDialog {
public:
    CSkinPage() : CGalleryPageDialog(IDD_SKIN_PAGE, L"skin", CSize(428, 250)) {}

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        for (size_t i = 0; i < std::size(kGroupBoxes); ++i)
            DDX_Control(dx, kGroupBoxes[i].id, m_groupBoxes[i]);
        for (size_t i = 0; i < std::size(kStatics); ++i)
            DDX_Control(dx, kStatics[i].id, m_statics[i]);
    }
    void SetUpPage() override
    {
        PlaceControls(kGroupBoxes, std::size(kGroupBoxes));
        PlaceControls(kStatics, std::size(kStatics));
        PlaceControls(kButton, std::size(kButton));
    }

private:
    suite::CTGroupBox m_groupBoxes[std::size(kGroupBoxes)];
    suite::CTransparentStatic m_statics[std::size(kStatics)];
};

int ShowSkinPage()
{
    CSkinPage page;
    return page.DoModal() == -1 ? 1 : 0;
}

const suite::gallery::PageRegistration registration{L"skin", &ShowSkinPage};

}  // namespace
