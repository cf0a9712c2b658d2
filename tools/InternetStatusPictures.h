// What the internet optimizer page and its details window share: the status
// pictures (20 x 20, 24-bit, no mask: bitmaps 139, 138, 137 as images 0, 1, 2),
// the list of the nine settings made at run time inside the dialog, and the
// texts of the string table.
#pragma once
#include "classlib/Dialog.h"
#include "classlib/ImageList.h"
#include "controls/HTMLListCtrl.h"

// Creates images (growing by grow) and adds the three pictures; false when one is missing.
bool FillStatusPictures(CImageList& images, int grow);
// Removes the pictures and destroys the list of them.
void ReleaseStatusPictures(CImageList& images);

struct ListMargins {
    int left, top, right, bottom;
};
// Creates list (id 99999) in the dialog's client area less the margins, with
// the pictures and the style bits; the rectangle it was given.
CRect CreateSettingsList(CDialog& dialog, CHTMLListCtrl& list, CImageList& images, ListMargins margins, DWORD style);

// The string-table text of id (the UI language's offset added); empty when missing.
CString OptimizerText(UINT id);
