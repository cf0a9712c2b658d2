/*
 * Translates between the values the programs work with and the bits and bytes of the pipe records:
 * category ids to mask bits and back, list positions to option bits, and the reply pipe's name in
 * and out of an envelope.
 */
#include "suite/foundation/PipeRecords.h"
#include <cstring>

namespace suite {

int CategoryMaskBit(int categoryId)
{
    if (categoryId < 0 || categoryId >= kRegistryCategoryCount)
        return -1;
    // Ids 13, 14, 16 and 17 give bits 13, 15, 17 and 19.
    if (categoryId <= 13)
        return categoryId;
    if (categoryId <= 16)
        return categoryId + 1;  // past the shortcut bit 14
    return categoryId + 2;      // past the clipboard bit 18 too
}

void EncodeCategoryMask(const std::vector<int>& categoryIds, uint8_t mask[3])
{
    mask[0] = mask[1] = mask[2] = 0;
    for (int id : categoryIds) {
        const int bit = CategoryMaskBit(id);
        if (bit >= 0)
            mask[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
    }
}

std::vector<int> DecodeCategoryMask(const uint8_t mask[3])
{
    std::vector<int> ids;
    for (int id = 0; id < kRegistryCategoryCount; ++id) {
        const int bit = CategoryMaskBit(id);
        if (mask[bit / 8] & (1u << (bit % 8)))
            ids.push_back(id);
    }
    return ids;
}

uint16_t NetworkOptionBits(const std::vector<int>& listPositions)
{
    uint16_t bits = 1u << 9;
    for (int position : listPositions) {
        if (position < 0 || position > 8)
            continue;
        // Position 7 sets bit 8 and position 8 sets bit 7; the others keep their number.
        const int bit = position == 7 ? 8 : position == 8 ? 7 : position;
        bits |= static_cast<uint16_t>(1u << bit);
    }
    return bits;
}

void SetReplyPipe(uint8_t* envelope, const std::wstring& name)
{
    uint8_t* field = envelope + kReplyPipeOffset;
    std::memset(field, 0, kReplyPipeUnits * 2);
    // The field has 55 units, so 54 are the most that leave room for the NUL; a longer name leaves
    // the field zeroed, which reads back as no name.
    if (name.size() < kReplyPipeUnits)
        std::memcpy(field, name.c_str(), name.size() * 2);
}

std::wstring ReplyPipeOf(const uint8_t* envelope)
{
    std::wstring name;
    for (size_t i = 0; i < kReplyPipeUnits; ++i) {
        wchar_t unit = 0;
        // The field starts at the odd offset 3665, so each unit is copied out rather than read
        // through a wchar_t pointer.
        std::memcpy(&unit, envelope + kReplyPipeOffset + 2 * i, 2);
        // The prefix is 9 units long, so the size test refuses a name with nothing after it.
        if (!unit)
            return name.rfind(L"\\\\.\\pipe\\", 0) == 0 && name.size() > 9 ? name : std::wstring();
        name += unit;
    }
    return {};
}

} // namespace suite
