// What the picture control reads of a GIF: the blocks' layouts and the
// global memory blocks the frames travel in. Shared by the control's
// loading (PictureExLogo.cpp) and its parser (PictureExLogoParser.cpp).
#pragma once
#include "controls/PictureExLogo.h"
#include "foundation/logs/Guard.h"

namespace gif {

// The header (6 bytes) and the logical screen descriptor (7) come first.
inline const UINT kScreenEnd = 13;
inline const BYTE kTrailer = 0x3B;

inline UINT ReadWord(const BYTE* bytes)
{
    return bytes[0] | (bytes[1] << 8);
}

// The size in bytes of a colour table of 2^(n + 1) entries.
inline UINT ColourTableSize(int n)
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

} // namespace gif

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
    UINT GetDelay() const { return gif::ReadWord(m_pBytes + 4); }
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
    CSize GetSize() const { return CSize(gif::ReadWord(m_pBytes), gif::ReadWord(m_pBytes + 2)); }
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
    CSize GetOffset() const { return CSize(gif::ReadWord(m_pBytes + 1), gif::ReadWord(m_pBytes + 3)); }
    CSize GetSize() const { return CSize(gif::ReadWord(m_pBytes + 5), gif::ReadWord(m_pBytes + 7)); }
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
