// CHTMLListCtrl of the suite library: the kit's scrolling list of markup items
// (check box, picture, text), with the suite's look and rules: control id
// 32932, every item markup text drawn and measured by the suite's
// DrawHtmlText, the list font CKelFont face 4 at height -11, the check boxes
// from bitmap 583 of the resource library, pictures 8 pixels below an item's
// top, and one SetExtendedStyle that turns on check boxes, separators and
// pictures. Clicks, key selection and check changes reach the parent as
// WM_NOTIFY with an HTMLLIST_NOTIFY (codes of controls/HTMLListCtrl.h).
#pragma once
#include "controls/HTMLListCtrl.h"

namespace suite {

class CHTMLListCtrl : public ::CHTMLListCtrl {
public:
    static constexpr UINT kControlId = 32932;
    static constexpr UINT kCheckBoxBitmap = 583;
    static constexpr int kPictureTop = 8;

    CHTMLListCtrl();

    BOOL Create(CWnd* parent, const RECT& rect);
    // Appends a markup item; its index.
    int InsertItem(LPCWSTR text);
    // Check boxes, item separators and pictures.
    void SetExtendedStyle();

    int DrawHTML(CDC* dc, LPCWSTR text, int length, LPRECT rect, UINT format) override;
};

}  // namespace suite
