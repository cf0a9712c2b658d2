#include "suite/foundation/PipeRecords.h"

namespace suite {

int CategoryMaskBit(int categoryId)
{
    if (categoryId < 0 || categoryId >= kRegistryCategoryCount)
        return -1;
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
        const int bit = position == 7 ? 8 : position == 8 ? 7 : position;
        bits |= static_cast<uint16_t>(1u << bit);
    }
    return bits;
}

} // namespace suite
