/*
 * Shows a picture in a static control and plays it when it is a GIF with several frames. Loading
 * yields either one IPicture or a list of frames, and PrepareDC makes the memory surface on which
 * they are drawn; OnPaint copies from that surface to the window. Draw renders the single picture
 * or starts the animation thread. The lock m_csSurface protects the surface, but not the frame
 * list, so the thread must have ended before frames are released. That is why each Load and
 * LoadWhenShown begins with UnLoad.
 */
#include "controls/PictureExLogoGif.h"
#include "classlib/File.h"
#include "foundation/logs/Guard.h"
#include <olectl.h>
#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CPictureExLogo, CStatic)

BEGIN_MESSAGE_MAP(CPictureExLogo, CStatic)
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

using namespace gif;

CPictureExLogo::CPictureExLogo() = default;

// The animation thread works on this object's members, so it must have ended before they are
// destroyed. UnLoad waits for it through Stop.
CPictureExLogo::~CPictureExLogo()
{
    Guarded({L"CPictureExLogo::~CPictureExLogo"}, [&] { UnLoad(); });
}

namespace {

// The bytes of a resource of the program's own module; null when it is missing or empty.
const BYTE* ResourceBytes(LPCWSTR resourceName, LPCWSTR resourceType, DWORD& size)
{
    HMODULE module = ::GetModuleHandleW(nullptr);
    HRSRC resource = ::FindResourceW(module, resourceName, resourceType);
    if (!resource)
        return nullptr;
    // The size is written only once the resource is found. The bytes belong to the loaded module
    // and are not freed by the caller.
    size = ::SizeofResource(module, resource);
    HGLOBAL loaded = ::LoadResource(module, resource);
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    return size ? static_cast<const BYTE*>(bytes) : nullptr;
}

// use(block, size) on a movable copy of a resource's bytes, freed afterwards;
// FALSE when the resource is missing or empty.
template <class Use>
BOOL WithResourceCopy(LPCWSTR resourceName, LPCWSTR resourceType, Use use)
{
    DWORD size = 0;
    const BYTE* bytes = ResourceBytes(resourceName, resourceType, size);
    if (!bytes)
        return FALSE;
    // The OLE stream used for decoding needs a global memory handle, which resource bytes do not
    // have. The copy is gone when this function returns, so use must not keep the handle or a
    // pointer into it.
    GlobalBlock block(size);
    LockedBlock copy(block.Get());
    if (!copy.Data())
        return FALSE;
    memcpy(copy.Data(), bytes, size);
    copy.Unlock();
    return use(block.Get(), size);
}

bool IsGif(const BYTE* bytes, DWORD size)
{
    // The length test comes first so that a block shorter than the six signature bytes is never
    // read past its end.
    return size >= 6 && memcmp(bytes, "GIF", 3) == 0 &&
           (memcmp(bytes + 3, "87a", 3) == 0 || memcmp(bytes + 3, "89a", 3) == 0);
}

} // namespace

BOOL CPictureExLogo::Load(LPCWSTR resourceName, LPCWSTR resourceType)
{
    return Guarded({L"CPictureExLogo::Load"}, FALSE, [&] {
        UnLoad();
        return WithResourceCopy(resourceName, resourceType,
                                [&](HGLOBAL block, DWORD size) { return Load(block, size); });
    });
}

// Reads just the picture's size from the GIF header, sizes the window and makes an empty surface.
// The frames are decoded by the first Draw, which saves the work for a picture that is never
// drawn. Data that is not a GIF is refused.
BOOL CPictureExLogo::LoadWhenShown(UINT resourceId, LPCWSTR resourceType)
{
    return Guarded({L"CPictureExLogo::LoadWhenShown"}, FALSE, [&] {
        UnLoad();
        DWORD size = 0;
        const BYTE* bytes = ResourceBytes(MAKEINTRESOURCEW(resourceId), resourceType, size);
        if (!bytes || !IsGif(bytes, size) || size < kScreenEnd)
            return FALSE;
        const CSize pictureSize = TGIFLSDescriptor{bytes + 6}.GetSize();
        if (!PrepareDC(pictureSize.cx, pictureSize.cy)) {
            UnLoad();
            return FALSE;
        }
        m_PictureSize = pictureSize;
        m_nPendingResource = resourceId;
        m_strPendingType = resourceType;
        return TRUE;
    });
}

// Decodes a resource into the surfaces LoadWhenShown prepared, leaving the
// window as it is (Draw may run on another thread than the window's).
BOOL CPictureExLogo::DecodeResource(UINT resourceId, LPCWSTR resourceType)
{
    return WithResourceCopy(MAKEINTRESOURCEW(resourceId), resourceType,
                            [&](HGLOBAL block, DWORD size) { return LoadFromData(block, size); });
}

BOOL CPictureExLogo::Load(LPCWSTR fileName)
{
    return Guarded({L"CPictureExLogo::Load"}, FALSE, [&] {
        UnLoad();
        CFile file;
        if (!file.Open(fileName, CFile::modeRead | CFile::shareDenyWrite))
            return FALSE;
        ULONGLONG length = file.GetLength();
        // An empty file is refused, and so is one whose length does not fit the DWORD in which
        // sizes are passed on.
        if (!length || length > MAXDWORD)
            return FALSE;
        DWORD size = (DWORD)length;
        GlobalBlock block(size);
        LockedBlock data(block.Get());
        if (!data.Data() || file.Read(data.Data(), size) != size)
            return FALSE;
        data.Unlock();
        return Load(block.Get(), size);
    });
}

BOOL CPictureExLogo::Load(HGLOBAL block, DWORD size)
{
    return Guarded({L"CPictureExLogo::Load"}, FALSE, [&] {
        UnLoad();
        // The data is decoded first because PrepareDC needs the size found there. If either step
        // fails, UnLoad removes whatever was already loaded.
        BOOL loaded = LoadFromData(block, size) && PrepareDC(m_PictureSize.cx, m_PictureSize.cy);
        if (!loaded)
            UnLoad();
        return loaded;
    });
}

BOOL CPictureExLogo::LoadFromData(HGLOBAL block, DWORD size)
{
    LockedBlock data(block);
    if (!data.Data())
        return FALSE;
    // Never past the block, whatever the caller says its size is.
    size = (DWORD)std::min<SIZE_T>(size, ::GlobalSize(block));
    const BYTE* bytes = data.Data();
    if (!IsGif(bytes, size)) {
        // The lock on the block is given up before the same handle goes to OLE.
        data.Unlock();
        if (!LoadPicture(block, size, FALSE, &m_pPicture))
            return FALSE;
        OLE_XSIZE_HIMETRIC width = 0;
        OLE_YSIZE_HIMETRIC height = 0;
        m_pPicture->get_Width(&width);
        m_pPicture->get_Height(&height);
        CClientDC screen(nullptr);
        // OLE measures in hundredths of a millimetre, 2540 to the inch. A width of 5080 at 96 DPI
        // becomes 192 pixels.
        m_PictureSize = CSize(::MulDiv(width, screen.GetDeviceCaps(LOGPIXELSX), 2540),
                              ::MulDiv(height, screen.GetDeviceCaps(LOGPIXELSY), 2540));
        return TRUE;
    }

    m_bIsGIF = TRUE;
    if (size < kScreenEnd)
        return FALSE;
    TGIFLSDescriptor screen{bytes + 6};
    if (screen.GetPackedValue(TGIFLSDescriptor::FIELD_GLOBAL_TABLE))
        m_nGlobalCTSize = ColourTableSize(screen.GetPackedValue(TGIFLSDescriptor::FIELD_GLOBAL_TABLE_SIZE));
    m_PictureSize = screen.GetSize();
    // A global colour table that would run past the end of the data makes the load fail.
    if (kScreenEnd + m_nGlobalCTSize > size)
        return FALSE;

    // The pointer is borrowed from the locked block and is valid only while the lock lasts, so it
    // is cleared again before this function returns.
    m_pRawData = bytes;
    m_nDataSize = size;
    ResetDataPointer();
    int graphicBlocks = 0;
    // The first pass only counts the graphic blocks. The count decides whether the file is handed
    // over whole or split into frames, and a second pass then starts again from the beginning.
    while (SkipNextGraphicBlock())
        ++graphicBlocks;
    BOOL loaded = FALSE;
    if (graphicBlocks == 1) {
        m_pRawData = nullptr;
        data.Unlock();
        // A GIF with one image is decoded whole into m_pPicture and leaves the frame list empty.
        // Draw then treats it like any other still picture.
        loaded = LoadPicture(block, size, FALSE, &m_pPicture);
    } else if (graphicBlocks > 1) {
        ResetDataPointer();
        loaded = LoadFrames();
    }
    m_pRawData = nullptr;
    return loaded;
}

BOOL CPictureExLogo::LoadFrames()
{
    TGraphicBlock graphic;
    while (GetNextGraphicBlock(&graphic)) {
        TFrame frame;
        // The stream frees the frame's block when it is released.
        if (!LoadPicture(graphic.m_hBlock, graphic.m_nLength, TRUE, &frame.m_pPicture))
            continue;
        frame.m_frameSize = graphic.m_frameSize;
        frame.m_frameOffset = graphic.m_frameOffset;
        frame.m_nDelay = graphic.m_nDelay;
        frame.m_nDisposal = graphic.m_nDisposal;
        m_arrFrames.push_back(frame);
    }
    return !m_arrFrames.empty();
}

// With freeBlock set, the block passes out of the caller's hands whatever the result: it is freed
// here if no stream could be made, otherwise when the stream is released. On success the caller
// owns the picture and must release it.
BOOL CPictureExLogo::LoadPicture(HGLOBAL block, DWORD size, BOOL freeBlock, IPicture** picture)
{
    IStream* stream = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(block, freeBlock, &stream))) {
        if (freeBlock)
            ::GlobalFree(block);
        return FALSE;
    }
    HRESULT hr = ::OleLoadPicture(stream, size, FALSE, IID_IPicture, reinterpret_cast<void**>(picture));
    stream->Release();
    if (FAILED(hr) || !*picture) {
        *picture = nullptr;
        return FALSE;
    }
    return TRUE;
}

BOOL CPictureExLogo::RenderPicture(IPicture* picture, CDC* dc, int x, int y, int cx, int cy)
{
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    // IPicture renders from the bottom of its HIMETRIC extent upwards.
    return SUCCEEDED(picture->Render(*dc, x, y, cx, cy, 0, height, width, -height, nullptr));
}

BOOL CPictureExLogo::PrepareDC(int width, int height)
{
    return Guarded({L"CPictureExLogo::PrepareDC"}, FALSE, [&] {
        BOOL prepared = SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
        if (prepared) {
            CClientDC window(this);
            // The bitmap is made from the window's DC because a new memory DC holds a monochrome
            // one, and a bitmap compatible with that would lose its colours.
            prepared = m_MemDC.CreateCompatibleDC(&window) && m_Bitmap.CreateCompatibleBitmap(&window, width, height);
        }
        if (prepared) {
            // The DC's first bitmap is kept because it must be selected back before m_Bitmap can
            // be deleted.
            m_hOldBitmap = ::SelectObject(m_MemDC, m_Bitmap);
            m_clrBackground = ::GetSysColor(COLOR_BTNFACE);
            CRect all(0, 0, width, height);
            ::FillRect(m_MemDC, &all, reinterpret_cast<HBRUSH>(COLOR_MENU + 1));
            m_bIsInitialized = TRUE;
        } else {
            FreeSurfaces();
        }
        return prepared;
    });
}

// Also copes with surfaces that are only partly made, as PrepareDC leaves them after a failure. It
// takes no lock, so the animation thread must not be running.
void CPictureExLogo::FreeSurfaces()
{
    FreeSavedArea();
    if (m_MemDC.m_hDC && m_hOldBitmap)
        ::SelectObject(m_MemDC, m_hOldBitmap);
    m_hOldBitmap = nullptr;
    m_MemDC.DeleteDC();
    m_Bitmap.DeleteObject();
    m_bIsInitialized = FALSE;
}

// The old bitmap goes back first, since a bitmap still selected into a DC cannot be deleted.
void CPictureExLogo::FreeSavedArea()
{
    if (m_SavedDC.m_hDC && m_hSavedOldBitmap)
        ::SelectObject(m_SavedDC, m_hSavedOldBitmap);
    m_hSavedOldBitmap = nullptr;
    m_SavedDC.DeleteDC();
    m_SavedBitmap.DeleteObject();
}

BOOL CPictureExLogo::Draw()
{
    return Guarded({L"CPictureExLogo::Draw"}, FALSE, [&] {
        if (!m_bIsInitialized)
            return FALSE;
        if (m_nPendingResource) {
            const UINT resource = m_nPendingResource;
            // Cleared before decoding, so a resource that fails is not decoded again at every
            // later Draw.
            m_nPendingResource = 0;
            if (!DecodeResource(resource, m_strPendingType))
                return FALSE;
        }
        if (m_bIsGIF && m_arrFrames.size() > 1) {
            // One animation thread at most: while it plays, Draw has nothing to do.
            if (IsThreadRunning())
                return TRUE;
            // (The handle of one that ended on its own goes.)
            m_thread.Reset(AfxBeginOwnedThread(&CPictureExLogo::_ThreadAnimation, this));
            return m_thread ? TRUE : FALSE;
        }
        if (!m_pPicture)
            return FALSE;
        BOOL rendered;
        {
            // The lock covers the rendering alone and is released before the window is told to
            // repaint.
            std::lock_guard<std::mutex> lock(m_csSurface);
            rendered = RenderPicture(m_pPicture, &m_MemDC, 0, 0, m_PictureSize.cx, m_PictureSize.cy);
        }
        if (rendered)
            Invalidate(FALSE);
        return rendered;
    });
}

BOOL CPictureExLogo::IsThreadRunning() const
{
    // A timeout of zero asks for the thread's state without waiting.
    return m_thread && ::WaitForSingleObject(m_thread.Get(), 0) == WAIT_TIMEOUT;
}

// The flag ends the animation loop and the event cuts short the delay of the current frame. The
// flag is set first so that the woken thread finds it. The animation thread must not call this
// itself, because it would wait for its own end.
void CPictureExLogo::Stop()
{
    Guarded({L"CPictureExLogo::Stop"}, [&] {
        m_bIsPlaying = FALSE;
        m_bExitThread = TRUE;
        m_evExit.SetEvent();
        if (m_thread) {
            // The frames and surfaces may be freed once Stop returns: the
            // thread must have ended, however long it takes. It waits only on
            // the exit event and the surface lock, which no caller holds here.
            ::WaitForSingleObject(m_thread.Get(), INFINITE);
            m_thread.Reset();
        }
        // Both signals are withdrawn only after the thread has ended, so the next Draw can start a
        // new one.
        m_evExit.ResetEvent();
        m_bExitThread = FALSE;
    });
}

// Stop comes first because the thread uses the frames and surfaces released below. The paint
// rectangle and background colour are reset too, so a caller's own values must be set again after
// each load.
void CPictureExLogo::UnLoad()
{
    Guarded({L"CPictureExLogo::UnLoad"}, [&] {
        Stop();
        if (m_pPicture)
            m_pPicture->Release();
        m_pPicture = nullptr;
        for (TFrame& frame : m_arrFrames)
            if (frame.m_pPicture)
                frame.m_pPicture->Release();
        m_arrFrames.clear();
        m_nPendingResource = 0;
        FreeSurfaces();
        m_PaintRect.SetRectEmpty();
        m_pRawData = nullptr;
        m_PictureSize = CSize();
        m_nCurrFrame = 0;
        m_nDataSize = 0;
        m_nCurrOffset = 0;
        m_nGlobalCTSize = 0;
        m_bIsGIF = FALSE;
        m_bIsPlaying = FALSE;
        m_bExitThread = FALSE;
        m_clrBackground = RGB(255, 255, 255);
    });
}

int CPictureExLogo::GetFrameCount() const
{
    return Guarded({L"CPictureExLogo::GetFrameCount"}, 0, [&] {
        // A GIF with a single image counts as 0, since it is held in m_pPicture and not in the
        // list.
        return m_bIsGIF ? (int)m_arrFrames.size() : 0;
    });
}

const CPictureExLogo::TFrame* CPictureExLogo::GetFrame(int index) const
{
    return Guarded({L"CPictureExLogo::GetFrame"}, (const TFrame*)nullptr, [&] {
        // The pointer leads into the frame list and is no longer valid once UnLoad has cleared it.
        return index >= 0 && (size_t)index < m_arrFrames.size() ? &m_arrFrames[index] : nullptr;
    });
}

// Has no effect before a surface exists, and PrepareDC chooses its own colour, so call it after
// loading. It paints over the whole surface, so a still picture must be drawn again afterwards.
void CPictureExLogo::SetBkColor(COLORREF color)
{
    Guarded({L"CPictureExLogo::SetBkColor"}, [&] {
        if (!m_bIsInitialized)
            return;
        std::lock_guard<std::mutex> lock(m_csSurface);
        m_clrBackground = color;
        m_MemDC.FillSolidRect(0, 0, m_PictureSize.cx, m_PictureSize.cy, color);
    });
}

void CPictureExLogo::SetPaintRect(const RECT* rect)
{
    Guarded({L"CPictureExLogo::SetPaintRect"}, [&] {
        // A null pointer leaves the rectangle as it is. To show the whole picture again, pass an
        // empty rectangle, which OnPaint takes to mean no restriction.
        if (rect)
            m_PaintRect = *rect;
    });
}

void CPictureExLogo::GetPaintRect(RECT* rect) const
{
    Guarded({L"CPictureExLogo::GetPaintRect"}, [&] {
        if (rect)
            *rect = m_PaintRect;
    });
}

UINT CPictureExLogo::_ThreadAnimation(LPVOID param)
{
    return Guarded({L"CPictureExLogo::_ThreadAnimation"}, 0u, [&] {
        auto* self = static_cast<CPictureExLogo*>(param);
        self->m_bIsPlaying = TRUE;
        self->ThreadAnimation();
        self->m_bIsPlaying = FALSE;
        return 0u;
    });
}

void CPictureExLogo::ThreadAnimation()
{
    Guarded({L"CPictureExLogo::ThreadAnimation"}, [&] {
        // Stop leaves the loop before the current frame is disposed of. If it came during frame 3,
        // the next run first undoes frame 3 and then shows it again.
        if (m_nCurrFrame < m_arrFrames.size()) {
            std::lock_guard<std::mutex> lock(m_csSurface);
            DisposeFrame(m_arrFrames[m_nCurrFrame]);
        }
        while (!m_bExitThread) {
            const TFrame& frame = m_arrFrames[m_nCurrFrame];
            if (frame.m_pPicture) {
                ShowFrame(frame);
                if (m_bExitThread)
                    break;
                ::WaitForSingleObject(m_evExit, ShowTimeMs(frame));
                // The wait ends either by timeout or by the exit event, and the flag tells which.
                // No lock is held meanwhile, so OnPaint can use the surface.
                if (m_bExitThread)
                    break;
                std::lock_guard<std::mutex> lock(m_csSurface);
                DisposeFrame(frame);
            }
            // Three frames play as 0, 1, 2 and then 0 again. The surface is cleared between rounds
            // so that the next one does not draw over leftovers, and no repaint is requested until
            // frame 0 is on it.
            if (++m_nCurrFrame >= m_arrFrames.size()) {
                m_nCurrFrame = 0;
                std::lock_guard<std::mutex> lock(m_csSurface);
                m_MemDC.FillSolidRect(0, 0, m_PictureSize.cx, m_PictureSize.cy, m_clrBackground);
            }
        }
    });
}

void CPictureExLogo::ShowFrame(const TFrame& frame)
{
    BOOL rendered;
    {
        std::lock_guard<std::mutex> lock(m_csSurface);
        // Disposal 3 means that what lay under the frame comes back afterwards, so that area must
        // be saved before the frame covers it.
        if (frame.m_nDisposal == 3)
            SaveArea(frame);
        rendered = RenderPicture(frame.m_pPicture, &m_MemDC, frame.m_frameOffset.cx, frame.m_frameOffset.cy,
                                 frame.m_frameSize.cx, frame.m_frameSize.cy);
    }
    if (rendered)
        Invalidate(FALSE);
}

void CPictureExLogo::SaveArea(const TFrame& frame)
{
    FreeSavedArea();
    const CSize& size = frame.m_frameSize;
    if (!m_SavedDC.CreateCompatibleDC(&m_MemDC) || !m_SavedBitmap.CreateCompatibleBitmap(&m_MemDC, size.cx, size.cy)) {
        // If the copy cannot be made, the saved DC stays empty, and DisposeFrame then leaves the
        // frame where it is.
        FreeSavedArea();
        return;
    }
    m_hSavedOldBitmap = ::SelectObject(m_SavedDC, m_SavedBitmap);
    m_SavedDC.BitBlt(0, 0, size.cx, size.cy, &m_MemDC, frame.m_frameOffset.cx, frame.m_frameOffset.cy, SRCCOPY);
}

// The caller must hold m_csSurface. Disposal 2 fills the frame's area with the background, 3
// restores the saved area once and frees it, and other values leave the frame for the next one to
// draw over.
void CPictureExLogo::DisposeFrame(const TFrame& frame)
{
    const CSize& offset = frame.m_frameOffset;
    const CSize& size = frame.m_frameSize;
    if (frame.m_nDisposal == 2) {
        m_MemDC.FillSolidRect(offset.cx, offset.cy, size.cx, size.cy, m_clrBackground);
    } else if (frame.m_nDisposal == 3 && m_SavedDC.m_hDC) {
        m_MemDC.BitBlt(offset.cx, offset.cy, size.cx, size.cy, &m_SavedDC, 0, 0, SRCCOPY);
        FreeSavedArea();
    }
}

void CPictureExLogo::OnPaint()
{
    // This test stands before CPaintDC because beginning a paint marks the window as painted, and
    // the static control's own painting would find nothing left to do.
    if (!m_bIsInitialized) {
        Default();
        return;
    }
    CPaintDC dc(this);
    Guarded({L"CPictureExLogo::OnPaint"}, [&] {
        std::lock_guard<std::mutex> lock(m_csSurface);
        // A rectangle from (10, 20) to (60, 50) copies 50 by 30 pixels, starting at (10, 20) on
        // the surface, to the window's top left corner.
        if (m_PaintRect.Width() < 1)
            dc.BitBlt(0, 0, m_PictureSize.cx, m_PictureSize.cy, &m_MemDC, 0, 0, SRCCOPY);
        else
            dc.BitBlt(0, 0, m_PaintRect.Width(), m_PaintRect.Height(), &m_MemDC, m_PaintRect.left,
                      m_PaintRect.top, SRCCOPY);
    });
}

void CPictureExLogo::OnDestroy()
{
    // The thread asks this window to repaint, so it is ended while the window still exists. Frames
    // and surfaces stay until UnLoad.
    Guarded({L"CPictureExLogo::OnDestroy"}, [&] { Stop(); });
    CStatic::OnDestroy();
}
