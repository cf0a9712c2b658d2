// The "buttons" page: skinned buttons of the resource library's faces (a push
// button, a disabled one, a check box and two radio buttons, checked ones
// showing the down face), the bitmap button of the close picture and two
// coloured labels.
#include "ButtonsPageIds.h"
#include "suite/controls/BitmapButtonXP.h"
#include "suite/controls/ColorStatic.h"
#include "suite/controls/SuiteBitmapIds.h"
#include "suite/controls/TGroupBox.h"
#include "suite/controls/gallery/GalleryPageDialog.h"
#include "suite/controls/gallery/GalleryPages.h"
#include "suite/controls/xSkinButton.h"
#include "suite/foundation/SuiteUiContext.h"

namespace {

using suite::gallery::Placement;

// Rows whose right and bottom are 0 carry only a top-left corner. Their plain Width() would be
// negative (0 - 44 = -44 for the OK button), so don't compute with these rectangles as if they
// were full ones.
const Placement kPlacements[] = {
    {IDC_BUTTONS_GROUP, CRect(28, 52, 400, 176)},
    {IDC_BUTTONS_OK, CRect(44, 76, 0, 0)},
    {IDC_BUTTONS_DISABLED, CRect(148, 76, 0, 0)},
    {IDC_BUTTONS_CLOSE, CRect(360, 80, 0, 0)},
    {IDC_BUTTONS_CHECK, CRect(44, 120, 0, 0)},
    {IDC_BUTTONS_RADIO_QUICK, CRect(148, 120, 0, 0)},
    {IDC_BUTTONS_RADIO_DEEP, CRect(252, 120, 0, 0)},
    {IDC_BUTTONS_LABEL_RED, CRect(44, 192, 200, 210)},
    {IDC_BUTTONS_LABEL_GREEN, CRect(220, 192, 380, 210)},
};

class CButtonsPage : public suite::gallery::CGalleryPageDialog {
public:
    CButtonsPage() : CGalleryPageDialog(IDD_BUTTONS_PAGE, L"buttons", CSize(428, 236)) {}

protected:
    // Runs from the base OnInitDialog, so the members are attached to the template's controls
    // before SetUpPage uses them.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, IDC_BUTTONS_GROUP, m_group);
        DDX_Control(dx, IDC_BUTTONS_OK, m_ok);
        DDX_Control(dx, IDC_BUTTONS_DISABLED, m_disabled);
        DDX_Control(dx, IDC_BUTTONS_CHECK, m_check);
        DDX_Control(dx, IDC_BUTTONS_RADIO_QUICK, m_quick);
        DDX_Control(dx, IDC_BUTTONS_RADIO_DEEP, m_deep);
        DDX_Control(dx, IDC_BUTTONS_CLOSE, m_close);
        DDX_Control(dx, IDC_BUTTONS_LABEL_RED, m_red);
        DDX_Control(dx, IDC_BUTTONS_LABEL_GREEN, m_green);
    }
    void SetUpPage() override
    {
        const HINSTANCE library = suite::UiContext().resourceLibrary;
        // All five buttons share one set of faces, and the down face is passed twice. The pictures
        // come from the library that the application put in the UI context before it showed the
        // page.
        for (suite::CxSkinButton* button : {&m_ok, &m_disabled, &m_check, &m_quick, &m_deep})
            button->SetSkin(library, IDB_SUITE_OK_NORMAL, IDB_SUITE_OK_DOWN, IDB_SUITE_OK_DOWN, IDB_SUITE_OK_DISABLED,
                            IDB_SUITE_OK_FOCUS, IDB_SUITE_OK_MASK);
        m_check.SetCheck(BST_CHECKED);
        // Only this radio button is set; m_deep keeps its unchecked state, so the pair shows both
        // looks.
        m_quick.SetCheck(BST_CHECKED);
        // The button takes the picture's size only if the bitmaps loaded; otherwise it keeps its
        // template size.
        if (m_close.LoadBitmaps(library, IDB_SUITE_CLOSE, IDB_SUITE_CLOSE_PRESSED, IDB_SUITE_CLOSE))
            m_close.SizeToContent();
        m_red.SetTextColor(RGB(200, 30, 30));
        m_green.SetTextColor(RGB(20, 130, 40));
        PlaceControls(kPlacements, std::size(kPlacements));
    }

private:
    suite::CTGroupBox m_group;
    suite::CxSkinButton m_ok, m_disabled, m_check, m_quick, m_deep;
    suite::CBitmapButtonXP m_close;
    suite::CColorStatic m_red, m_green;
};

// DoModal gives -1 when the dialog can't be created, which becomes exit code 1; closing it with OK
// or Cancel gives 0.
int ShowButtonsPage()
{
    CButtonsPage page;
    return page.DoModal() == -1 ? 1 : 0;
}

// Its constructor adds the page before the application looks it up. The name must equal the one
// given to the dialog's constructor, or the window title won't match the page. No other file can
// refer to this object, so from a static library the linker could leave the page out.
const suite::gallery::PageRegistration registration{L"buttons", &ShowButtonsPage};

}  // namespace
