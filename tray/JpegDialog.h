// CJpegDialog: a dialog whose background is a picture of the program's
// resources (a JPEG of the type "JPGTYPE"), decoded by the system's OLE
// picture object. The window takes the picture's size plus 3 pixels; any
// point of it drags it.
#pragma once
#include "classlib/Dialog.h"
#include <ocidl.h>
#include <olectl.h>

class CJpegDialog : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    CJpegDialog(UINT templateId, CWnd* parent);
    ~CJpegDialog() override;

    // Nonzero when the picture was found and decoded.
    BOOL Load(LPCWSTR resourceName, LPCWSTR resourceType);
    BOOL Load(HGLOBAL block, DWORD size);
    // Sizes the window to width + 3 by height + 3 and makes the memory bitmap.
    int PrepareDC(int width, int height);
    // Renders the picture into the memory bitmap: 1 when drawn.
    int Draw();
    void UnLoad();

    CSize PictureSize() const { return CSize(m_nWidth, m_nHeight); }

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnNcHitTest(CPoint) { return HTCAPTION; }

private:
    void ReleaseMemoryDC();

    IPicture* m_pPicture = nullptr;
    int m_nWidth = 0, m_nHeight = 0;
    DWORD m_nSize = 0;
    HDC m_memoryDC = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    COLORREF m_clrBackground = RGB(255, 255, 255);
    int m_bPrepared = 0;
    CRect m_rcPaint{0, 0, 0, 0};
};
