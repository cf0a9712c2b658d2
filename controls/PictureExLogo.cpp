#include "controls/PictureExLogo.h"
#include "classlib/File.h"
#include "foundation/Guard.h"
#include <olectl.h>
#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CPictureExLogo, CStatic)

BEGIN_MESSAGE_MAP(CPictureExLogo, CStatic)
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The header (6 bytes) and the logical screen descriptor (7) come first.
const UINT kScreenEnd = 13;
const BYTE kTrailer = 0x3B;
// How long Stop waits for the animation thread.
const DWORD kStopWaitMs = 5000;

UINT ReadWord(const BYTE* bytes)
{
    return bytes[0] | (bytes[1] << 8);
}

// The size in bytes of a colour table of 2^(n + 1) entries.
UINT ColourTableSize(int n)
{
    return 3u << (n + 1);
}

// A movable, non-discardable global block, freed with the object.
class GlobalBlock {
public:
    explicit GlobalBlock(SIZE_T size) : m_handle(::GlobalAlloc(GMEM_MOVEABLE, size)) {}
    ~GlobalBlock() { if (m_handle) ::GlobalFree(m_handle); }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    HGLOBAL Get() const { return m_handle; }
    // The block no longer belongs to the object.
    HGLOBAL Release() { HGLOBAL handle = m_handle; m_handle = nullptr; return handle; }

private:
    HGLOBAL m_handle;
};

// A global block locked for a scope (or until Unlock).
class LockedBlock {
public:
    explicit LockedBlock(HGLOBAL block) : m_block(block), m_data(static_cast<BYTE*>(::GlobalLock(block))) {}
    ~LockedBlock() { Unlock(); }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    BYTE* Data() const { return m_data; }
    void Unlock()
    {
        if (m_data)
            ::GlobalUnlock(m_block);
        m_data = nullptr;
    }

private:
    HGLOBAL m_block;
    BYTE* m_data;
};

} // namespace

// The graphic control extension: introducer, label, block size, packed byte,
// delay (2 bytes), transparent colour index, terminator.
struct CPictureExLogo::TGIFControlExt {
    enum Field { FIELD_DISPOSAL, FIELD_USER_INPUT, FIELD_TRANSPARENCY };
    const BYTE* m_pBytes;

    int GetPackedValue(int field) const
    {
        return Guarded({L"CPictureExLogo::TGIFControlExt::GetPackedValue"}, 0, [&] {
            BYTE packed = m_pBytes[3];
            switch (field) {
            case FIELD_DISPOSAL: return (packed >> 2) & 7;
            case FIELD_USER_INPUT: return (packed >> 1) & 1;
            case FIELD_TRANSPARENCY: return packed & 1;
            default: return (int)packed;
            }
        });
    }
    UINT GetDelay() const { return ReadWord(m_pBytes + 4); }
};

// The logical screen descriptor: width, height, packed byte, background
// colour index, pixel aspect ratio.
struct CPictureExLogo::TGIFLSDescriptor {
    enum Field { FIELD_GLOBAL_TABLE, FIELD_COLOUR_RESOLUTION, FIELD_SORT, FIELD_GLOBAL_TABLE_SIZE };
    const BYTE* m_pBytes;

    int GetPackedValue(int field) const
    {
        return Guarded({L"CPictureExLogo:::TGIFLSDescriptor::GetPackedValue"}, 0, [&] {
            BYTE packed = m_pBytes[4];
            switch (field) {
            case FIELD_GLOBAL_TABLE: return packed >> 7;
            case FIELD_COLOUR_RESOLUTION: return ((packed >> 4) & 7) + 1;
            case FIELD_SORT: return (packed >> 3) & 1;
            case FIELD_GLOBAL_TABLE_SIZE: return packed & 7;
            default: return (int)packed;
            }
        });
    }
    CSize GetSize() const { return CSize(ReadWord(m_pBytes), ReadWord(m_pBytes + 2)); }
};

// The image descriptor: separator, left, top, width, height, packed byte.
struct CPictureExLogo::TGIFImageDescriptor {
    enum Field { FIELD_LOCAL_TABLE, FIELD_INTERLACE, FIELD_SORT, FIELD_LOCAL_TABLE_SIZE };
    static const UINT kSize = 10;
    const BYTE* m_pBytes;

    int GetPackedValue(int field) const
    {
        return Guarded({L"CPictureExLogo::TGIFImageDescriptor::GetPackedValue("}, 0, [&] {
            BYTE packed = m_pBytes[9];
            switch (field) {
            case FIELD_LOCAL_TABLE: return packed >> 7;
            case FIELD_INTERLACE: return (packed >> 6) & 1;
            case FIELD_SORT: return (packed >> 5) & 1;
            case FIELD_LOCAL_TABLE_SIZE: return packed & 7;
            default: return (int)packed;
            }
        });
    }
    CSize GetOffset() const { return CSize(ReadWord(m_pBytes + 1), ReadWord(m_pBytes + 3)); }
    CSize GetSize() const { return CSize(ReadWord(m_pBytes + 5), ReadWord(m_pBytes + 7)); }
};

// What GetNextGraphicBlock makes of one graphic block. The frame's size and
// offset stay those of the frame before when the block is plain text.
struct CPictureExLogo::TGraphicBlock {
    HGLOBAL m_hBlock = nullptr;
    DWORD m_nLength = 0;
    UINT m_nDelay = 0;
    UINT m_nDisposal = 0;
    CSize m_frameSize;
    CSize m_frameOffset;
};

CPictureExLogo::CPictureExLogo() = default;

CPictureExLogo::~CPictureExLogo()
{
    Guarded({L"CPictureExLogo::~CPictureExLogo"}, [&] { UnLoad(); });
}

BOOL CPictureExLogo::Load(LPCWSTR resourceName, LPCWSTR resourceType)
{
    return Guarded({L"CPictureExLogo::Load"}, FALSE, [&] {
        UnLoad();
        HMODULE module = ::GetModuleHandleW(nullptr);
        HRSRC resource = ::FindResourceW(module, resourceName, resourceType);
        if (!resource)
            return FALSE;
        DWORD size = ::SizeofResource(module, resource);
        HGLOBAL loaded = ::LoadResource(module, resource);
        const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
        if (!bytes || !size)
            return FALSE;
        GlobalBlock block(size);
        LockedBlock copy(block.Get());
        if (!copy.Data())
            return FALSE;
        memcpy(copy.Data(), bytes, size);
        copy.Unlock();
        return Load(block.Get(), size);
    });
}

BOOL CPictureExLogo::Load(LPCWSTR fileName)
{
    return Guarded({L"CPictureExLogo::Load"}, FALSE, [&] {
        UnLoad();
        CFile file;
        if (!file.Open(fileName, CFile::modeRead | CFile::shareDenyWrite))
            return FALSE;
        ULONGLONG length = file.GetLength();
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
    bool gif = size >= 6 && memcmp(bytes, "GIF", 3) == 0 &&
               (memcmp(bytes + 3, "87a", 3) == 0 || memcmp(bytes + 3, "89a", 3) == 0);
    if (!gif) {
        data.Unlock();
        if (!LoadPicture(block, size, FALSE, &m_pPicture))
            return FALSE;
        OLE_XSIZE_HIMETRIC width = 0;
        OLE_YSIZE_HIMETRIC height = 0;
        m_pPicture->get_Width(&width);
        m_pPicture->get_Height(&height);
        CClientDC screen(nullptr);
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
    if (kScreenEnd + m_nGlobalCTSize > size)
        return FALSE;

    m_pRawData = bytes;
    m_nDataSize = size;
    ResetDataPointer();
    int graphicBlocks = 0;
    while (SkipNextGraphicBlock())
        ++graphicBlocks;
    BOOL loaded = FALSE;
    if (graphicBlocks == 1) {
        m_pRawData = nullptr;
        data.Unlock();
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
            prepared = m_MemDC.CreateCompatibleDC(&window) && m_Bitmap.CreateCompatibleBitmap(&window, width, height);
        }
        if (prepared) {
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

void CPictureExLogo::FreeSavedArea()
{
    if (m_SavedDC.m_hDC && m_hSavedOldBitmap)
        ::SelectObject(m_SavedDC, m_hSavedOldBitmap);
    m_hSavedOldBitmap = nullptr;
    m_SavedDC.DeleteDC();
    m_SavedBitmap.DeleteObject();
}

// The parser. Every read is checked against the data's size first: a block
// that does not fit ends the list as an unknown block does.

void CPictureExLogo::ResetDataPointer()
{
    m_nCurrOffset = kScreenEnd + m_nGlobalCTSize;
}

CPictureExLogo::GIFBlockTypes CPictureExLogo::GetNextBlock() const
{
    return Guarded({L"CPictureExLogo::GIFBlockTypes CPictureExLogo::GetNextBlock"}, BLOCK_UNKNOWN, [&] {
        if (!m_pRawData || m_nCurrOffset >= m_nDataSize)
            return BLOCK_UNKNOWN;
        switch (m_pRawData[m_nCurrOffset]) {
        case 0x2C: return BLOCK_IMAGE;
        case kTrailer: return BLOCK_TRAILER;
        case 0x21: break;
        default: return BLOCK_UNKNOWN;
        }
        if (m_nCurrOffset + 1 >= m_nDataSize)
            return BLOCK_UNKNOWN;
        switch (m_pRawData[m_nCurrOffset + 1]) {
        case 0x01: return BLOCK_PLAINTEXT;
        case 0xF9: return BLOCK_CONTROLEXT;
        case 0xFE: return BLOCK_COMMEXT;
        case 0xFF: return BLOCK_APPEXT;
        default: return BLOCK_UNKNOWN;
        }
    });
}

int CPictureExLogo::GetNextBlockLen() const
{
    return Guarded({L"CPictureExLogo::GetNextBlockLen"}, -1, [&] {
        // A fixed head, then data sub-blocks that start where it ends.
        auto withSubBlocks = [&](UINT head) {
            int subBlocks = GetSubBlocksLen(m_nCurrOffset + head);
            return subBlocks < 0 ? -1 : (int)head + subBlocks;
        };
        int length = -1;
        switch (GetNextBlock()) {
        case BLOCK_APPEXT: length = withSubBlocks(14); break;
        case BLOCK_COMMEXT: length = withSubBlocks(2); break;
        case BLOCK_CONTROLEXT: length = 8; break;
        case BLOCK_PLAINTEXT: length = withSubBlocks(15); break;
        case BLOCK_TRAILER: length = 1; break;
        case BLOCK_IMAGE: {
            if (m_nCurrOffset + TGIFImageDescriptor::kSize > m_nDataSize)
                return -1;
            TGIFImageDescriptor image{m_pRawData + m_nCurrOffset};
            UINT localTable = 0;
            if (image.GetPackedValue(TGIFImageDescriptor::FIELD_LOCAL_TABLE))
                localTable = ColourTableSize(image.GetPackedValue(TGIFImageDescriptor::FIELD_LOCAL_TABLE_SIZE));
            int subBlocks = GetSubBlocksLen(m_nCurrOffset + 11 + localTable);
            if (subBlocks <= 0)
                return 0;
            length = 11 + (int)localTable + subBlocks;
            break;
        }
        default: return -1;
        }
        if (length > 0 && m_nCurrOffset + (UINT)length > m_nDataSize)
            return -1;
        return length;
    });
}

int CPictureExLogo::GetSubBlocksLen(UINT offset) const
{
    return Guarded({L"CPictureExLogo::GetSubBlocksLen"}, -1, [&] {
        UINT at = offset;
        for (;;) {
            if (at >= m_nDataSize)
                return -1;
            BYTE size = m_pRawData[at];
            at += size + 1;
            if (!size)
                return (int)(at - offset);
        }
    });
}

BOOL CPictureExLogo::SkipNextBlock()
{
    return Guarded({L"CPictureExLogo::SkipNextBlock"}, FALSE, [&] {
        if (!m_pRawData)
            return FALSE;
        int length = GetNextBlockLen();
        if (length <= 0 || m_nCurrOffset + (UINT)length > m_nDataSize)
            return FALSE;
        m_nCurrOffset += length;
        return TRUE;
    });
}

BOOL CPictureExLogo::SkipNextGraphicBlock()
{
    return Guarded({L"CPictureExLogo::SkipNextGraphicBlock"}, FALSE, [&] {
        if (!m_pRawData)
            return FALSE;
        // Extensions (a control extension among them) up to the image or
        // plain text that ends the step.
        for (;;) {
            switch (GetNextBlock()) {
            case BLOCK_IMAGE:
            case BLOCK_PLAINTEXT:
                return SkipNextBlock();
            case BLOCK_APPEXT:
            case BLOCK_COMMEXT:
            case BLOCK_CONTROLEXT:
                if (!SkipNextBlock())
                    return FALSE;
                break;
            default:
                return FALSE;
            }
        }
    });
}

BOOL CPictureExLogo::GetNextGraphicBlock(TGraphicBlock* result)
{
    return Guarded({L"CPictureExLogo::GetNextGraphicBlock"}, FALSE, [&] {
        if (!m_pRawData)
            return FALSE;
        // Without a graphic control extension a frame has no delay and no disposal.
        result->m_nDelay = 0;
        result->m_nDisposal = 0;
        bool controlled = false;
        UINT start = 0;
        for (;;) {
            GIFBlockTypes type = GetNextBlock();
            if (type == BLOCK_CONTROLEXT && !controlled) {
                if (GetNextBlockLen() <= 0)
                    return FALSE;
                TGIFControlExt control{m_pRawData + m_nCurrOffset};
                result->m_nDelay = control.GetDelay();
                result->m_nDisposal = control.GetPackedValue(TGIFControlExt::FIELD_DISPOSAL);
                start = m_nCurrOffset;
                controlled = true;
                if (!SkipNextBlock())
                    return FALSE;
                continue;
            }
            if (type == BLOCK_APPEXT || type == BLOCK_COMMEXT || type == BLOCK_CONTROLEXT) {
                if (!SkipNextBlock())
                    return FALSE;
                continue;
            }
            if (type != BLOCK_IMAGE && type != BLOCK_PLAINTEXT)
                return FALSE;
            if (GetNextBlockLen() <= 0)
                return FALSE;
            if (type == BLOCK_IMAGE) {
                TGIFImageDescriptor image{m_pRawData + m_nCurrOffset};
                result->m_frameOffset = image.GetOffset();
                result->m_frameSize = image.GetSize();
            }
            if (!controlled)
                start = m_nCurrOffset;
            if (!SkipNextBlock())
                return FALSE;
            break;
        }

        // Header, screen and global colour table; the graphic block; the trailer.
        UINT head = kScreenEnd + m_nGlobalCTSize;
        UINT body = m_nCurrOffset - start;
        DWORD length = head + body + 1;
        GlobalBlock block(length);
        LockedBlock copy(block.Get());
        if (!copy.Data())
            return FALSE;
        memcpy(copy.Data(), m_pRawData, head);
        memcpy(copy.Data() + head, m_pRawData + start, body);
        copy.Data()[head + body] = kTrailer;
        copy.Unlock();
        result->m_hBlock = block.Release();
        result->m_nLength = length;
        return TRUE;
    });
}

BOOL CPictureExLogo::Draw()
{
    return Guarded({L"CPictureExLogo::Draw"}, FALSE, [&] {
        if (!m_bIsInitialized)
            return FALSE;
        if (m_bIsGIF && m_arrFrames.size() > 1) {
            // One animation thread at most: while it plays, Draw has nothing to do.
            if (IsThreadRunning())
                return TRUE;
            delete m_pThread;   // one that ended on its own
            m_pThread = AfxBeginThread(&CPictureExLogo::_ThreadAnimation, this, THREAD_PRIORITY_NORMAL, 0,
                                       CREATE_SUSPENDED);
            if (!m_pThread)
                return FALSE;
            m_pThread->m_bAutoDelete = FALSE;
            m_pThread->ResumeThread();
            return TRUE;
        }
        if (!m_pPicture)
            return FALSE;
        BOOL rendered;
        {
            CSingleLock lock(&m_csSurface, TRUE);
            rendered = RenderPicture(m_pPicture, &m_MemDC, 0, 0, m_PictureSize.cx, m_PictureSize.cy);
        }
        if (rendered)
            Invalidate(FALSE);
        return rendered;
    });
}

BOOL CPictureExLogo::IsThreadRunning() const
{
    return m_pThread && ::WaitForSingleObject(m_pThread->m_hThread, 0) == WAIT_TIMEOUT;
}

void CPictureExLogo::Stop()
{
    Guarded({L"CPictureExLogo::Stop"}, [&] {
        m_bIsPlaying = FALSE;
        m_bExitThread = TRUE;
        m_evExit.SetEvent();
        if (m_pThread) {
            // A thread still running past the wait keeps its object.
            if (::WaitForSingleObject(m_pThread->m_hThread, kStopWaitMs) == WAIT_OBJECT_0)
                delete m_pThread;
            m_pThread = nullptr;
        }
        m_evExit.ResetEvent();
        m_bExitThread = FALSE;
    });
}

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
        return m_bIsGIF ? (int)m_arrFrames.size() : 0;
    });
}

const CPictureExLogo::TFrame* CPictureExLogo::GetFrame(int index) const
{
    return Guarded({L"CPictureExLogo::GetFrame"}, (const TFrame*)nullptr, [&] {
        return index >= 0 && (size_t)index < m_arrFrames.size() ? &m_arrFrames[index] : nullptr;
    });
}

void CPictureExLogo::SetBkColor(COLORREF color)
{
    Guarded({L"CPictureExLogo::SetBkColor"}, [&] {
        if (!m_bIsInitialized)
            return;
        CSingleLock lock(&m_csSurface, TRUE);
        m_clrBackground = color;
        m_MemDC.FillSolidRect(0, 0, m_PictureSize.cx, m_PictureSize.cy, color);
    });
}

void CPictureExLogo::SetPaintRect(const RECT* rect)
{
    Guarded({L"CPictureExLogo::SetPaintRect"}, [&] {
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
        if (m_nCurrFrame < m_arrFrames.size()) {
            CSingleLock lock(&m_csSurface, TRUE);
            DisposeFrame(m_arrFrames[m_nCurrFrame]);
        }
        while (!m_bExitThread) {
            const TFrame& frame = m_arrFrames[m_nCurrFrame];
            if (frame.m_pPicture) {
                ShowFrame(frame);
                if (m_bExitThread)
                    break;
                // Delays of 0 to 4 hundredths (and none) show for 100 ms.
                DWORD wait = frame.m_nDelay > 4 ? frame.m_nDelay * 10u : 100u;
                ::WaitForSingleObject(m_evExit, wait);
                if (m_bExitThread)
                    break;
                CSingleLock lock(&m_csSurface, TRUE);
                DisposeFrame(frame);
            }
            if (++m_nCurrFrame >= m_arrFrames.size()) {
                m_nCurrFrame = 0;
                CSingleLock lock(&m_csSurface, TRUE);
                m_MemDC.FillSolidRect(0, 0, m_PictureSize.cx, m_PictureSize.cy, m_clrBackground);
            }
        }
    });
}

void CPictureExLogo::ShowFrame(const TFrame& frame)
{
    BOOL rendered;
    {
        CSingleLock lock(&m_csSurface, TRUE);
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
        FreeSavedArea();
        return;
    }
    m_hSavedOldBitmap = ::SelectObject(m_SavedDC, m_SavedBitmap);
    m_SavedDC.BitBlt(0, 0, size.cx, size.cy, &m_MemDC, frame.m_frameOffset.cx, frame.m_frameOffset.cy, SRCCOPY);
}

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
    if (!m_bIsInitialized) {
        Default();
        return;
    }
    CPaintDC dc(this);
    Guarded({L"CPictureExLogo::OnPaint"}, [&] {
        CSingleLock lock(&m_csSurface, TRUE);
        if (m_PaintRect.Width() < 1)
            dc.BitBlt(0, 0, m_PictureSize.cx, m_PictureSize.cy, &m_MemDC, 0, 0, SRCCOPY);
        else
            dc.BitBlt(0, 0, m_PaintRect.Width(), m_PaintRect.Height(), &m_MemDC, m_PaintRect.left,
                      m_PaintRect.top, SRCCOPY);
    });
}

void CPictureExLogo::OnDestroy()
{
    Guarded({L"CPictureExLogo::OnDestroy"}, [&] { Stop(); });
    CStatic::OnDestroy();
}
