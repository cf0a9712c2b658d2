// The "htmllist" page: the internet optimizer's kind of list, options with
// check boxes, state pictures and markup texts in two columns; a line names
// the last notification.
#include "HtmlListPageIds.h"
#include "suite/controls/HTMLListCtrl.h"
#include "suite/controls/gallery/GalleryPageDialog.h"
#include "suite/controls/gallery/GalleryPages.h"

namespace {

using suite::gallery::Placement;

// Only the line for the last notification comes from the template; the list gets its rectangle
// when SetUpPage creates it.
const Placement kPlacements[] = {{IDC_HTMLLIST_LAST, CRect(24, 280, 392, 300)}};

// SetUpPage checks options and gives them pictures by their position here, so a new or moved line
// must be matched there.
const LPCWSTR kOptions[] = {
    L"<b>TCP window size</b><r><font color=#3C9D4E>Optimized</font><br>The amount of data sent before an answer.",
    L"<b>DNS cache</b><r><font color=#AA0104>Not optimized</font><br>How long names stay resolved.",
    L"<b>Maximum connections</b><r><font color=#3C9D4E>Optimized</font>",
    L"<b>Path MTU discovery</b><r>Default<br><i>Finds the largest packet a route takes.</i>",
};

class CHtmlListPage : public suite::gallery::CGalleryPageDialog {
public:
    CHtmlListPage() : CGalleryPageDialog(IDD_HTMLLIST_PAGE, L"htmllist", CSize(420, 320)) {}

protected:
    // The state pictures are made before the list is given them, and the options are inserted
    // before any is checked or given a picture, since those calls name items by index.
    void SetUpPage() override
    {
        PlaceControls(kPlacements, std::size(kPlacements));
        MakeStatePictures();
        m_list.Create(this, CRect(24, 50, 392, 270));
        m_list.SetImageList(&m_states);
        for (LPCWSTR option : kOptions)
            m_list.InsertItem(option);
        m_list.SetExtendedStyle();
        m_list.SetItemCheck(0, TRUE);
        m_list.SetItemCheck(2, TRUE);
        // Picture 1 is the grey one, the second that MakeStatePictures adds. Items 1 and 3 get it,
        // the two whose texts don't say "Optimized" in green.
        m_list.SetItemImage(1, 1);
        m_list.SetItemImage(3, 1);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // Other controls' notifications pass here too, so only the header may be read until the id
        // has matched; the item number and check state belong to this list's structure alone.
        auto* notify = reinterpret_cast<HTMLLIST_NOTIFY*>(lParam);
        if (notify->hdr.idFrom == suite::CHTMLListCtrl::kControlId) {
            CString text;
            text.Format(L"Notification %u, item %d, checked %d", notify->hdr.code, notify->nItemNo, notify->bChecked);
            SetDlgItemText(IDC_HTMLLIST_LAST, text);
            return TRUE;
        }
        return CGalleryPageDialog::OnNotify(wParam, lParam, result);
    }

private:
    // Two 16 x 16 state pictures: a green mark (optimized), a grey one.
    void MakeStatePictures()
    {
        // The 2 is the number of colours in the loop below; change them together.
        m_states.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 0);
        for (COLORREF colour : {RGB(60, 157, 78), RGB(150, 150, 150)}) {
            CClientDC screen(this);
            CDC dc;
            dc.CreateCompatibleDC(&screen);
            CBitmap picture;
            picture.CreateCompatibleBitmap(&screen, 16, 16);
            CBitmap* old = dc.SelectObject(&picture);
            // Magenta is the colour that Add turns into the mask, so what the bars leave uncovered
            // becomes transparent. A mark must not use it.
            dc.FillSolidRect(0, 0, 16, 16, RGB(255, 0, 255));
            // A rounded square: a cross of two bars.
            dc.FillSolidRect(4, 2, 8, 12, colour);
            // The first bar covers x 4 to 12 and y 2 to 14, this one x 2 to 14 and y 4 to 12:
            // together a 12 x 12 square without its 2 x 2 corners.
            dc.FillSolidRect(2, 4, 12, 8, colour);
            // An image list can't take a bitmap that is still selected into a device context, so
            // the old one goes back first.
            dc.SelectObject(old);
            m_states.Add(&picture, RGB(255, 0, 255));
        }
    }

    suite::CHTMLListCtrl m_list;
    CImageList m_states;
};

int ShowHtmlListPage()
{
    CHtmlListPage page;
    return page.DoModal() == -1 ? 1 : 0;
}

const suite::gallery::PageRegistration registration{L"htmllist", &ShowHtmlListPage};

}  // namespace
