/*
 * Ties each HIMAGELIST to its CImageList through one handle map shared by the whole class. Create
 * hands new lists to Attach, and DeleteImageList takes them back through Detach, so map and member
 * change together. Drawing passes on the stored handles.
 */
#include "classlib/ImageList.h"
#include "classlib/Dc.h"
#include "classlib/HandleMap.h"
#include "classlib/WinApp.h"

IMPLEMENT_DYNAMIC(CImageList, CObject)

namespace {

CHandleMap<CImageList, HIMAGELIST, &CImageList::m_hImageList>& Map()
{
    static CHandleMap<CImageList, HIMAGELIST, &CImageList::m_hImageList> map;
    return map;
}

} // namespace

CImageList* CImageList::FromHandle(HIMAGELIST list) { return Map().FromHandle(list); }

void CImageList::DeleteTempMap() { Map().DeleteTemp(); }

BOOL CImageList::Attach(HIMAGELIST list) { return Map().Attach(this, list); }

HIMAGELIST CImageList::Detach() { return Map().Detach(this); }

BOOL CImageList::DeleteImageList()
{
    // Detached before it is destroyed, so the map never leads to a dead handle; a second call
    // finds null and returns FALSE.
    HIMAGELIST list = Detach();
    return list ? ImageList_Destroy(list) : FALSE;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask)
{
    return Attach(ImageList_LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(bitmapId), cx, grow, mask,
                                       IMAGE_BITMAP, LR_CREATEDIBSECTION));
}

BOOL CImageList::Draw(CDC* dc, int index, POINT pt, UINT style)
{
    return ImageList_Draw(m_hImageList, index, dc->m_hDC, pt.x, pt.y, style);
}

BOOL CImageList::DrawEx(CDC* dc, int index, POINT pt, SIZE size, COLORREF background, COLORREF foreground, UINT style)
{
    // A size of zero in both directions draws the whole image.
    return ImageList_DrawEx(m_hImageList, index, dc->m_hDC, pt.x, pt.y, size.cx, size.cy, background, foreground, style);
}
