/*
 * Fixes the kit list's open choices to the suite's: the constructor sets the check-box strip and
 * picture offset, Create sets the font and then makes the window, and DrawHTML hands the text to
 * DrawHtmlText.
 */
#include "suite/controls/HTMLListCtrl.h"
#include "suite/controls/HtmlText.h"
#include "suite/controls/KelFont.h"
#include "suite/foundation/SuiteGuard.h"
#include "suite/foundation/SuiteUiContext.h"
#include <memory>

namespace suite {

CHTMLListCtrl::CHTMLListCtrl()
{
    SuiteGuarded({L"CHTMLListCtrl::CHTMLListCtrl"}, [&] {
        SetPictureTop(kPictureTop);
        // Width and height 0 without LR_DEFAULTSIZE load the bitmap at its own size.
        UseCheckBoxStrip((HBITMAP)::LoadImageW(UiContext().resourceLibrary, MAKEINTRESOURCEW(kCheckBoxBitmap),
                                               IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    });
}

BOOL CHTMLListCtrl::Create(CWnd* parent, const RECT& rect)
{
    return SuiteGuarded({L"CHTMLListCtrl::Create"}, FALSE, [&] {
        std::unique_ptr<CKelFont> font(CKelFont::NewFont(4, -11, CKelFont::kNormal, FALSE));
        // Detach takes the HFONT out of the wrapper, whose deletion at the end of this scope would
        // otherwise destroy it. Without a font the list is still created.
        if (font)
            UseListFont((HFONT)font->Detach());
        return ::CHTMLListCtrl::Create(parent, rect, kControlId);
    });
}

int CHTMLListCtrl::InsertItem(LPCWSTR text)
{
    return SuiteGuarded({L"CHTMLListCtrl::InsertItem"}, -1,
                        [&] { return ::CHTMLListCtrl::InsertItem(text, 0, HTMLLIST_KIND_HTML, 0); });
}

void CHTMLListCtrl::SetExtendedStyle()
{
    SuiteGuarded({L"CHTMLListCtrl::SetExtendedStyle"}, [&] {
        ::CHTMLListCtrl::SetExtendedStyle(HTMLLIST_STYLE_CHECKBOX | HTMLLIST_STYLE_GRIDLINES | HTMLLIST_STYLE_IMAGES);
    });
}

int CHTMLListCtrl::DrawHTML(CDC* dc, LPCWSTR text, int length, LPRECT rect, UINT format)
{
    return DrawHtmlText(dc, text, length, rect, format);
}

}  // namespace suite
