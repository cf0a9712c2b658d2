/*
 * Builds the parts that the settings windows have in common: the image list of status pictures,
 * the list control inside a dialog, and texts for the UI language. The pictures have to be filled
 * before CreateSettingsList attaches them to the list.
 */
#include "tools/InternetStatusPictures.h"
#include "foundation/state/ProgramState.h"
#include "classlib/Gdi.h"
#include "classlib/WinApp.h"
#include "resources/OptimizerIds.h"

bool FillStatusPictures(CImageList& images, int grow)
{
    if (!images.Create(20, 20, ILC_COLOR24, 0, grow))
        return false;
    bool all = true;
    // The order gives the image indexes, which have to match the values of StatusPicture.
    for (UINT id : {IDB_IO_NOT_SCANNED, IDB_IO_OPTIMIZED, IDB_IO_NOT_OPTIMIZED}) {
        CBitmap picture;
        if (!picture.LoadBitmap(id) || images.Add(&picture, static_cast<CBitmap*>(nullptr)) < 0)
            all = false;
    }
    return all;
}

void ReleaseStatusPictures(CImageList& images)
{
    if (!images.m_hImageList)
        return;
    images.RemoveAll();
    images.DeleteImageList();
}

CRect CreateSettingsList(CDialog& dialog, CHTMLListCtrl& list, CImageList& images, ListMargins margins, DWORD style)
{
    CRect place;
    dialog.GetClientRect(&place);
    // The margins shrink the client area: a width of 600 with left 10 and right 20 leaves 10 to
    // 580.
    place.left += margins.left;
    place.top += margins.top;
    place.right -= margins.right;
    place.bottom -= margins.bottom;
    list.Create(&dialog, place, IDC_IO_LIST, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP);
    list.SetImageList(&images);
    list.SetExtendedStyle(style);
    return place;
}

CString OptimizerText(UINT id)
{
    wchar_t text[1025] = {};
    // Room for 1024 characters and the terminator; LoadStringW cuts a longer text.
    int length = ::LoadStringW(AfxGetResourceHandle(), static_cast<UINT>(g_nLanguageBase) + id, text, 1025);
    return length > 0 ? CString(text, length) : CString();
}
