// CPictureExLogo: the walk over a GIF's blocks that finds its frames.
#include "controls/PictureExLogoGif.h"
#include <cstring>

using namespace gif;

// The parser. Every read is checked against the data's size first: a block
// that does not fit ends the list as an unknown block does.

void CPictureExLogo::ResetDataPointer()
{
    // m_nGlobalCTSize must be set before the walk begins. With a global table of 4 colours (12
    // bytes) the first block is at 13 + 12 = 25, without one at 13.
    m_nCurrOffset = kScreenEnd + m_nGlobalCTSize;
}

// Reads one byte, or two for an extension, and leaves the offset where it is, so callers may ask
// again before they skip.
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

// The whole block's length, or 0 or less when it is unknown or cut short; callers must test for <=
// 0, not just -1.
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
            // Ten descriptor bytes and the one before the image data make 11. With a local table
            // of 4 colours (12 bytes) and sub-blocks of 7 bytes the length is 11 + 12 + 7 = 30.
            int subBlocks = GetSubBlocksLen(m_nCurrOffset + 11 + localTable);
            if (subBlocks <= 0)
                return 0;
            length = 11 + (int)localTable + subBlocks;
            break;
        }
        default: return -1;
        }
        // The control extension depends on this check: its 8 bytes are assumed, while sub-blocks
        // were already followed to a terminator inside the data.
        if (length > 0 && m_nCurrOffset + (UINT)length > m_nDataSize)
            return -1;
        return length;
    });
}

// Follows the size bytes to the zero that ends the chain and counts that zero too: 03 a b c 00
// gives 5, a lone 00 gives 1. -1 means the data ended first.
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
        // Refusing a length of 0 makes each successful skip move forward, which is what lets the
        // loops in the two methods below end.
        if (length <= 0 || m_nCurrOffset + (UINT)length > m_nDataSize)
            return FALSE;
        m_nCurrOffset += length;
        return TRUE;
    });
}

// On FALSE the offset stays at the block that stopped the walk, past any extensions already
// skipped.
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

// On success the caller owns result->m_hBlock and must see it freed. On failure no block is handed
// over, though the offset, delay and disposal may have changed.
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
                // The copy starts at the control extension, so the stand-alone GIF keeps its
                // transparency. Extensions before it are left out; those between it and the image
                // are copied along.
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
        // Without a global table, a control extension of 8 bytes and an image of 30 give 13 + 38 +
        // 1 = 52.
        DWORD length = head + body + 1;
        GlobalBlock block(length);
        LockedBlock copy(block.Get());
        // A failed allocation ends here too, since locking a null handle gives null.
        if (!copy.Data())
            return FALSE;
        // These bytes exist: the walk starts at offset head and only moves forward, so a block
        // that was found lies after them.
        memcpy(copy.Data(), m_pRawData, head);
        memcpy(copy.Data() + head, m_pRawData + start, body);
        copy.Data()[head + body] = kTrailer;
        copy.Unlock();
        result->m_hBlock = block.Release();
        result->m_nLength = length;
        return TRUE;
    });
}
