// The "pickers" page: the drive picker with the prefix's drives (the first
// ticked), a button with the coloured tool tip, and labels in fonts of the
// suite's font factory.
#include "PickersPageIds.h"
#include "suite/controls/DrivePickerListCtrl.h"
#include "suite/controls/KelFont.h"
#include "suite/controls/ToolTipCtrlEx.h"
#include "suite/controls/gallery/GalleryPageDialog.h"
#include "suite/controls/gallery/GalleryPages.h"
#include <memory>

namespace {

using suite::CKelFont;
using suite::gallery::Placement;

const Placement kPlacements[] = {
    {IDC_PICKERS_DRIVES, CRect(24, 50, 216, 210)},
    {IDC_PICKERS_TIPPED, CRect(232, 50, 392, 78)},
    {IDC_PICKERS_FONT_BOLD, CRect(232, 98, 392, 120)},
    {IDC_PICKERS_FONT_EMPHASIS, CRect(232, 128, 392, 174)},
    {IDC_PICKERS_FONT_LIST, CRect(232, 182, 392, 210)},
};

// Ties a label to the arguments of its font; face, height and kind go to CKelFont::NewFont
// unchanged.
struct LabelFont {
    UINT id;
    int face, height, kind;
};
const LabelFont kLabelFonts[] = {
    {IDC_PICKERS_FONT_BOLD, 2, 16, CKelFont::kBold},
    {IDC_PICKERS_FONT_EMPHASIS, 3, 18, CKelFont::kBoldItalicUnderlined},
    {IDC_PICKERS_FONT_LIST, 4, -11, CKelFont::kNormal},
};

class CPickersPage : public suite::gallery::CGalleryPageDialog {
public:
    CPickersPage() : CGalleryPageDialog(IDD_PICKERS_PAGE, L"pickers", CSize(420, 232)) {}

protected:
    // Only the drive list needs a member of its own class; the labels and the tipped button are
    // reached through GetDlgItem.
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_PICKERS_DRIVES, m_drives); }
    void SetUpPage() override
    {
        PlaceControls(kPlacements, std::size(kPlacements));
        m_drives.InitList(false);
        // With no drives in the list there is no row 0 to tick.
        if (m_drives.GetItemCount() > 0)
            m_drives.SetCheck(0, TRUE);
        for (size_t i = 0; i < std::size(kLabelFonts); ++i) {
            const LabelFont& label = kLabelFonts[i];
            // The page owns the new font. If none comes back, the label keeps the font it had.
            m_fonts[i].reset(CKelFont::NewFont(label.face, label.height, label.kind, FALSE));
            if (m_fonts[i])
                GetDlgItem(label.id)->SetFont(m_fonts[i].get());
        }
        // TTS_ALWAYSTIP lets the tip show even while the dialog is not the active window.
        m_tip.Create(this, TTS_ALWAYSTIP);
        m_tip.AddTool(GetDlgItem(IDC_PICKERS_TIPPED), L"The suite's tool tip\r\nin two lines");
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // The tip sees the mouse only through the messages relayed here, before they are
        // dispatched. Until SetUpPage has created it there is no window to relay to, hence the
        // test.
        if (m_tip.GetSafeHwnd())
            m_tip.RelayEvent(msg);
        return CGalleryPageDialog::PreTranslateMessage(msg);
    }

private:
    suite::CDrivePickerListCtrl m_drives;
    suite::CToolTipCtrlEx m_tip;
    // A control doesn't copy the font it is given, so the fonts must live as long as the labels.
    // They go with the page object, after DoModal has returned and the windows are gone. The array
    // takes its size from the table, so index i means the same label in both.
    std::unique_ptr<CKelFont> m_fonts[std::size(kLabelFonts)];
};

int ShowPickersPage()
{
    CPickersPage page;
    return page.DoModal() == -1 ? 1 : 0;
}

const suite::gallery::PageRegistration registration{L"pickers", &ShowPickersPage};

}  // namespace
