/*
 * Ties each row of the settings list to its texts, its ini entry and its request bit, and packs
 * the checked rows into the bits a request carries.
 */
#include "suite/modules/optimizers/InternetOptions.h"

namespace suite {

// A row's place is its list index and its last number the request bit, so the two may differ: row
// 7 (SetMTUSize) sends bit 8 and row 8 sends bit 7.
const InternetOption kInternetOptions[kInternetOptionCount] = {
    {L"IDS_OPTION1_TITLE_EN", L"IDS_OPTION1_INFO_EN", "SetTcpWindowSize", 0},
    {L"IDS_OPTION2_TITLE_EN", L"IDS_OPTION2_INFO_EN", "SetDefaultTTL", 1},
    {L"IDS_OPTION3_TITLE_EN", L"IDS_OPTION3_INFO_EN", "SetBlackHoleDetect", 2},
    {L"IDS_OPTION4_TITLE_EN", L"IDS_OPTION4_INFO_EN", "SetSackOpts", 3},
    {L"IDS_OPTION5_TITLE_EN", L"IDS_OPTION5_INFO_EN", "SetTcpMaxDupAck", 4},
    {L"IDS_OPTION6_TITLE_EN", L"IDS_OPTION6_INFO_EN", "SetHTTPPatch", 5},
    {L"IDS_OPTION7_TITLE_EN", L"IDS_OPTION7_INFO_EN", "SetDNSErrorCaching", 6},
    {L"IDS_OPTION8_TITLE_EN", L"IDS_OPTION8_INFO_EN", "SetMTUSize", 8},
    {L"IDS_OPTION9_TITLE_EN", L"IDS_OPTION9_INFO_EN", "SetHostResolutionPriority", 7},
};

uint16_t InternetOptionBits(const bool (&checked)[kInternetOptionCount])
{
    // The mark goes out even with no row checked. Rows 0 and 7 checked give 0x200 | 0x001 | 0x100
    // = 0x301.
    uint16_t bits = kInternetRequestMark;
    for (int item = 0; item < kInternetOptionCount; ++item)
        if (checked[item])
            bits |= static_cast<uint16_t>(1u << kInternetOptions[item].bit);
    return bits;
}

} // namespace suite
