// CImageList: an HIMAGELIST, destroyed with the object unless detached.
#pragma once
#include "classlib/Gdi.h"
#include <commctrl.h>

class CDC;

class CImageList : public CObject {
    DECLARE_DYNAMIC(CImageList)
public:
    CImageList() = default;
    // Does nothing without a handle; the map clears a temporary object's handle before deleting
    // it, so the list survives.
    ~CImageList() override { DeleteImageList(); }

    // Public because the handle map takes it as a template argument. Change it through Attach and
    // Detach, which keep the map in step.
    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    static CImageList* FromHandle(HIMAGELIST list);
    static void DeleteTempMap();
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow)
    {
        // A failed creation gives null, which Attach turns into FALSE.
        return Attach(ImageList_Create(cx, cy, flags, initial, grow));
    }
    // Bitmap resource of the resource handle's module, cx wide per image.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);

    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    BOOL SetImageCount(UINT count) { return ImageList_SetImageCount(m_hImageList, count); }
    // The bitmap's width decides how many images are added: 64 pixels in a list of 16 wide images
    // adds four. Returns the first new index, or -1; bitmap is required, mask may be null.
    int Add(CBitmap* bitmap, CBitmap* mask) { return ImageList_Add(m_hImageList, *bitmap, mask ? (HBITMAP)*mask : nullptr); }
    int Add(CBitmap* bitmap, COLORREF mask) { return ImageList_AddMasked(m_hImageList, *bitmap, mask); }
    int Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }
    BOOL Replace(int index, CBitmap* bitmap, CBitmap* mask)
    {
        return ImageList_Replace(m_hImageList, index, *bitmap, mask ? (HBITMAP)*mask : nullptr);
    }
    // Index -1 appends the icon instead of replacing one.
    int Replace(int index, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, index, icon); }
    // Later images move down by one, so indexes kept elsewhere shift; -1 removes all images.
    BOOL Remove(int index) { return ImageList_Remove(m_hImageList, index); }
    BOOL RemoveAll() { return ImageList_RemoveAll(m_hImageList); }
    // The icon is a new one that the caller must free with DestroyIcon.
    HICON ExtractIcon(int index) { return ImageList_GetIcon(m_hImageList, index, ILD_NORMAL); }
    BOOL GetImageInfo(int index, IMAGEINFO* info) const { return ImageList_GetImageInfo(m_hImageList, index, info); }
    BOOL GetIconSize(int* cx, int* cy) const { return ImageList_GetIconSize(m_hImageList, cx, cy); }
    COLORREF SetBkColor(COLORREF color) { return ImageList_SetBkColor(m_hImageList, color); }
    COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
    // Overlay numbers start at 1, unlike image indexes.
    BOOL SetOverlayImage(int image, int overlay) { return ImageList_SetOverlayImage(m_hImageList, image, overlay); }
    BOOL Draw(CDC* dc, int index, POINT pt, UINT style);
    BOOL DrawEx(CDC* dc, int index, POINT pt, SIZE size, COLORREF background, COLORREF foreground, UINT style);
};
