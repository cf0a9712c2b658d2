/*
 * Turns an encoded picture into a dialog's background. Load copies the resource into global
 * memory, has OLE decode it and works out its size in pixels; PrepareDC then sizes the window and
 * makes a memory bitmap of that size. Draw renders the picture into this bitmap, and OnEraseBkgnd
 * copies the bitmap to the window when the background is erased. The window must exist before
 * Load, which resizes it, and Draw must follow Load, because until then the bitmap holds only a
 * plain fill.
 */
#include "tray/JpegDialog.h"
#include "tray/TrayLog.h"

BEGIN_MESSAGE_MAP(CJpegDialog, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

namespace {
constexpr int kMargin = 3;
constexpr int kHimetricPerInch = 2540;

// Adding half the divisor rounds to the nearest pixel: 1000 units at 96 per inch give (96000 +
// 1270) / 2540 = 38. The product is formed in 64 bits so a large picture cannot overflow it.
int HimetricToPixels(long himetric, int pixelsPerInch)
{
    return int((LONGLONG(himetric) * pixelsPerInch + kHimetricPerInch / 2) / kHimetricPerInch);
}
} // namespace

CJpegDialog::CJpegDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

CJpegDialog::~CJpegDialog()
{
    TrayGuarded({L"CJpegDialog::~CJpegDialog"}, [&] { UnLoad(); });
}

BOOL CJpegDialog::Load(LPCWSTR resourceName, LPCWSTR resourceType)
{
    return TrayGuarded({L"CJpegDialog::Load"}, FALSE, [&]() -> BOOL {
        HMODULE module = ::GetModuleHandleW(nullptr);
        HRSRC found = ::FindResourceW(module, resourceName, resourceType);
        HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
        if (!loaded)
            return FALSE;
        const DWORD size = ::SizeofResource(module, found);
        // The stream needs a movable global block, which resource memory is not, so the bytes are
        // copied.
        HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
        if (!block)
            return FALSE;
        if (void* bytes = ::GlobalLock(block)) {
            memcpy(bytes, ::LockResource(loaded), size);
            ::GlobalUnlock(block);
        }
        const BOOL result = Load(block, size);
        ::GlobalFree(block);
        return result;
    });
}

BOOL CJpegDialog::Load(HGLOBAL block, DWORD size)
{
    return TrayGuarded({L"CJpegDialog::Load"}, FALSE, [&]() -> BOOL {
        m_nSize = size;
        IStream* stream = nullptr;
        // FALSE leaves the block with the caller: releasing the stream does not free it, and the
        // resource overload frees it after this returns.
        if (FAILED(::CreateStreamOnHGlobal(block, FALSE, &stream)))
            return FALSE;
        // Released before the pointer is overwritten. If decoding then fails there is no picture
        // and Draw returns 0, while an earlier memory bitmap stays.
        if (m_pPicture) {
            m_pPicture->Release();
            m_pPicture = nullptr;
        }
        const HRESULT loaded = ::OleLoadPicture(stream, LONG(size), FALSE, IID_IPicture,
                                                reinterpret_cast<void**>(&m_pPicture));
        stream->Release();
        if (FAILED(loaded) || !m_pPicture)
            return FALSE;
        OLE_XSIZE_HIMETRIC width = 0;
        OLE_YSIZE_HIMETRIC height = 0;
        m_pPicture->get_Width(&width);
        m_pPicture->get_Height(&height);
        HDC window = ::GetDC(m_hWnd);
        m_nWidth = HimetricToPixels(width, ::GetDeviceCaps(window, LOGPIXELSX));
        m_nHeight = HimetricToPixels(height, ::GetDeviceCaps(window, LOGPIXELSY));
        ::ReleaseDC(m_hWnd, window);
        return PrepareDC(m_nWidth, m_nHeight);
    });
}

int CJpegDialog::PrepareDC(int width, int height)
{
    return TrayGuarded({L"CJpegDialog::PrepareDC"}, 0, [&] {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, width + kMargin, height + kMargin, SWP_NOMOVE | SWP_NOZORDER);
        HDC window = ::GetDC(m_hWnd);
        HDC memory = ::CreateCompatibleDC(window);
        // Made compatible with the window, not with the new memory DC, whose initial bitmap is
        // monochrome and would lose the colours.
        HBITMAP bitmap = memory ? ::CreateCompatibleBitmap(window, width, height) : nullptr;
        ::ReleaseDC(m_hWnd, window);
        if (!bitmap) {
            if (memory)
                ::DeleteDC(memory);
            return 0;
        }
        // The former bitmap goes only once the new one exists, so a failure above leaves it
        // usable.
        ReleaseMemoryDC();
        m_memoryDC = memory;
        m_bitmap = bitmap;
        m_oldBitmap = ::SelectObject(memory, bitmap);
        m_clrBackground = ::GetSysColor(COLOR_BTNFACE);
        ::SetBkColor(memory, m_clrBackground);
        RECT all{0, 0, width, height};
        ::FillRect(memory, &all, ::GetSysColorBrush(COLOR_MENU));
        m_bPrepared = 1;
        return 1;
    });
}

int CJpegDialog::Draw()
{
    return TrayGuarded({L"CJpegDialog::Draw"}, 0, [&] {
        if (!m_bPrepared || !m_pPicture)
            return 0;
        OLE_XSIZE_HIMETRIC width = 0;
        OLE_YSIZE_HIMETRIC height = 0;
        m_pPicture->get_Width(&width);
        m_pPicture->get_Height(&height);
        // The picture's vertical axis points up, so the source starts at its full height and runs
        // by a negative height; otherwise the image would be upside down.
        if (FAILED(m_pPicture->Render(m_memoryDC, 0, 0, m_nWidth, m_nHeight, 0, height, width, -height, nullptr)))
            return 0;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 1;
    });
}

BOOL CJpegDialog::OnEraseBkgnd(CDC* dc)
{
    return TrayGuarded({L"CJpegDialog::OnEraseBkgnd"}, FALSE, [&] {
        Default();
        if (m_memoryDC) {
            // A width of 0 means the whole picture; otherwise just that part of the bitmap is
            // copied, to the window's upper left corner.
            if (m_rcPaint.Width() == 0)
                ::BitBlt(dc->m_hDC, 0, 0, m_nWidth, m_nHeight, m_memoryDC, 0, 0, SRCCOPY);
            else
                ::BitBlt(dc->m_hDC, 0, 0, m_rcPaint.Width(), m_rcPaint.Height(), m_memoryDC, m_rcPaint.left,
                         m_rcPaint.top, SRCCOPY);
        }
        return TRUE;
    });
}

// The original bitmap is selected back first, because a bitmap still selected into a DC cannot be
// deleted. Calling this without a DC does nothing.
void CJpegDialog::ReleaseMemoryDC()
{
    if (!m_memoryDC)
        return;
    ::SelectObject(m_memoryDC, m_oldBitmap);
    ::DeleteDC(m_memoryDC);
    ::DeleteObject(m_bitmap);
    m_memoryDC = nullptr;
    m_bitmap = nullptr;
    m_oldBitmap = nullptr;
}

// May be called repeatedly. Clearing m_bPrepared makes Draw refuse until a Load succeeds again.
void CJpegDialog::UnLoad()
{
    TrayGuarded({L"CJpegDialog::UnLoad"}, [&] {
        if (m_pPicture) {
            m_pPicture->Release();
            m_pPicture = nullptr;
        }
        ReleaseMemoryDC();
        m_bPrepared = 0;
    });
}
