// The item record of the HTML-like list control: one per item, owned by the
// list. A new record holds the values below; the list's insert fills in the
// number, height, kind, text, fixed-height flag and image.
#pragma once
#include "classlib/Geometry.h"
#include "classlib/String.h"

// Kinds of item text.
enum : int {
    HTMLLIST_KIND_HTML = 1,
    HTMLLIST_KIND_TEXT = 2,
    HTMLLIST_KIND_PATH = 3,
};

struct HTMLLIST_ITEM {
    int nItemNo = -1;                     // the item's number, its position (0 first)
    int nHeight = 0;                      // height in pixels
    int nKind = HTMLLIST_KIND_TEXT;       // 1 HTML text, 2 plain text, 3 file path
    CString sItemText;                    // the item's text
    DWORD_PTR lItemData = 0;              // carried in notifications
    CRect rcItem = CRect(0, 0, 0, 0);     // where the item was drawn last (hit tests)
    int nChecked = 0;                     // check state, 0 or 1
    int bFixedHeight = 0;                 // 1: height given by the caller, never measured
    int nImage = 0;                       // index in the picture list, set by the insert
};
