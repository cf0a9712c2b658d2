// The "markup" page: texts of the markup renderer on white panels: styles,
// colours, sub- and superscript, the two columns, breaks and a wrapped text.
#include "MarkupPageIds.h"
#include "suite/controls/HtmlText.h"
#include "suite/controls/gallery/GalleryPageDialog.h"
#include "suite/controls/gallery/GalleryPages.h"

namespace {

const LPCWSTR kSamples[] = {
    L"<b>Bold</b>, <i>italic</i>, <u>underlined words</u> and <strong><em>both</em></strong>",
    L"<font color=#AA0104>Red</font>, <font color='#1D4F9A'>blue <b>bold</b></font> and black again",
    L"H<sub>2</sub>O and x<sup>2</sup> <div>drawn as it is</div>",
    L"<b>Option</b><r>Current value<br><l>Second row<r><font color=#3C9D4E>Optimized</font>",
    L"<p>A paragraph that is long enough to wrap onto a second line in its panel.<br><space>After a line and a gap.",
};

// Has no child controls to place: the samples are part of the background and are drawn anew at
// each erase.
class CMarkupPage : public suite::gallery::CGalleryPageDialog {
public:
    CMarkupPage() : CGalleryPageDialog(IDD_MARKUP_PAGE, L"markup", CSize(420, 340)) {}

protected:
    void PaintBackground(CDC* dc) override
    {
        // The skin goes first, as it would otherwise cover the panels.
        CGalleryPageDialog::PaintBackground(dc);
        CFont* oldFont = dc->SelectObject(GetFont());
        int top = 50;
        for (LPCWSTR sample : kSamples) {
            // 360 is the width the text gets below: the panel runs from 24 to 392, less 4 on each
            // side. A different width here could wrap the text differently and give the panel a
            // wrong height.
            CRect measured(0, 0, 360, 0);
            suite::DrawHtmlText(dc, sample, -1, &measured, DT_WORDBREAK | DT_CALCRECT);
            // The 12 leaves 6 pixels above and 6 below the text. With a measured height of 16, the
            // first panel runs from 50 to 78 and the next starts at 86.
            CRect panel(24, top, 392, top + measured.Height() + 12);
            dc->FillSolidRect(&panel, RGB(250, 250, 250));
            CBrush frame(RGB(200, 200, 200));
            dc->FrameRect(&panel, &frame);
            CRect text(panel.left + 4, panel.top + 6, panel.right - 4, panel.bottom);
            dc->SetTextColor(RGB(0, 0, 0));
            dc->SetBkMode(TRANSPARENT);
            suite::DrawHtmlText(dc, sample, -1, &text, DT_WORDBREAK);
            top = panel.bottom + 8;
        }
        // The device context belongs to the caller, so it gets its own font back.
        dc->SelectObject(oldFont);
    }
};

int ShowMarkupPage()
{
    CMarkupPage page;
    return page.DoModal() == -1 ? 1 : 0;
}

const suite::gallery::PageRegistration registration{L"markup", &ShowMarkupPage};

}  // namespace
