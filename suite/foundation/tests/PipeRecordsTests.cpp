/*
 * Checks how choices made in memory become the fixed bytes of pipe records. Category ids go to a
 * three-byte mask and back, option positions become a 16-bit word, a request is copied into a
 * larger zeroed envelope, and texts are read out of fixed wchar_t fields. The mask and option
 * checks walk tables, so a new case is one more row. No pipe is opened; the tests work on local
 * buffers.
 */
#include "suite/foundation/PipeRecords.h"
#include "suite/foundation/RecordText.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

// Ids 0 to 13 use the bit of their own number, 14 to 16 use bits 15 to 17, and 17 to 19 use bits
// 19 to 21. Bits 14 and 18 belong to no id, which is why all twenty ids give 0xBF and 0x3B in the
// last two bytes.
struct MaskCase {
    std::vector<int> ids;
    uint8_t mask[3];
};

// Each id's place in the mask, and a few selections as request 900 carries them.
const MaskCase kMaskCases[] = {
    {{}, {0x00, 0x00, 0x00}},
    {{0}, {0x01, 0x00, 0x00}},
    {{7}, {0x80, 0x00, 0x00}},
    {{8}, {0x00, 0x01, 0x00}},
    {{13}, {0x00, 0x20, 0x00}},
    {{14}, {0x00, 0x80, 0x00}},
    {{15}, {0x00, 0x00, 0x01}},
    {{16}, {0x00, 0x00, 0x02}},
    {{17}, {0x00, 0x00, 0x08}},
    {{18}, {0x00, 0x00, 0x10}},
    {{19}, {0x00, 0x00, 0x20}},
    {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, {0xFF, 0xBF, 0x3B}},
    {{11, 17}, {0x00, 0x08, 0x08}},
};

TEST(CategoryMask, EncodesAndDecodesEveryCase)
{
    for (const MaskCase& c : kMaskCases) {
        // The 0xEE filling proves that the encoder writes all three bytes, zeros included, and
        // does not merely add bits to what it finds.
        uint8_t mask[3] = {0xEE, 0xEE, 0xEE};
        suite::EncodeCategoryMask(c.ids, mask);
        EXPECT_EQ(0, std::memcmp(mask, c.mask, 3))
            << "ids " << testing::PrintToString(c.ids) << " gave " << int(mask[0]) << "," << int(mask[1]) << ","
            << int(mask[2]);
        EXPECT_EQ(c.ids, suite::DecodeCategoryMask(c.mask));
    }
}

TEST(CategoryMask, DecodePassesOverTheRetiredBitsAndIgnoresIdsOutOfRange)
{
    const uint8_t retired[3] = {0x00, 0x40, 0x04};  // byte 5 bit 6, byte 6 bit 2
    EXPECT_TRUE(suite::DecodeCategoryMask(retired).empty());
    const uint8_t everything[3] = {0xFF, 0xFF, 0xFF};
    // Of the 24 set bits, 14 and 18 are retired and 22 and 23 lie above id 19, which leaves 20
    // ids.
    EXPECT_EQ(20u, suite::DecodeCategoryMask(everything).size());
    uint8_t mask[3];
    suite::EncodeCategoryMask({-1, 20, 99}, mask);
    EXPECT_EQ(0, mask[0] | mask[1] | mask[2]);
    EXPECT_EQ(-1, suite::CategoryMaskBit(20));
}

TEST(NetworkOptionBits, CarriesTheModeBitAndSwapsTheLastTwoOptions)
{
    struct {
        std::vector<int> positions;
        // 0x0200 is present even with no option chosen, so position 0 gives 0x0201.
        uint16_t bits;
    } cases[] = {
        {{}, 0x0200},
        {{0}, 0x0201},
        {{6}, 0x0240},
        {{7}, 0x0300},  // SetMTUSize is bit 8
        {{8}, 0x0280},  // SetHostResolutionPriority is bit 7
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 0x03FF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bits, suite::NetworkOptionBits(c.positions)) << testing::PrintToString(c.positions);
}

TEST(PipeRecords, AStartRequestWithNothingChosenHasAZeroMaskInAZeroEnvelope)
{
    suite::RCPipeRecord request{};
    request.code = suite::kStartRegistryScan;
    suite::EncodeCategoryMask({}, request.categoryMask);
    suite::ScannerRequestRecord envelope{};
    std::memcpy(&envelope, &request, sizeof(request));
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&envelope);
    // 900 is 0x0384, stored with its low byte first.
    EXPECT_EQ(0x84, bytes[0]);
    EXPECT_EQ(0x03, bytes[1]);
    for (size_t i = 4; i < sizeof(envelope); ++i)
        ASSERT_EQ(0, bytes[i]) << "byte " << i;
}

} // namespace

TEST(RecordText, AFieldWithoutItsTerminatorIsReadWholeOrRefused)
{
    wchar_t field[4] = {L'a', L'b', L'c', L'd'};
    EXPECT_EQ(L"abcd", suite::RecordTextUpToEnd(field, 4));
    std::wstring strict = L"old";
    // The strict reader leaves its output untouched when it refuses, hence the old text is still
    // expected afterwards.
    EXPECT_FALSE(suite::ReadRecordText(field, strict));
    EXPECT_EQ(L"old", strict);
    field[2] = L'\0';
    EXPECT_EQ(L"ab", suite::RecordTextUpToEnd(field, 4));
    EXPECT_TRUE(suite::ReadRecordText(field, strict));
    EXPECT_EQ(L"ab", strict);
}
