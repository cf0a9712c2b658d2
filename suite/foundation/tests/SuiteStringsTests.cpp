/*
 * Checks that the registry category names and the network setter names stand at the positions
 * other code finds them by, since both are looked up by number.
 */
#include "suite/foundation/SuiteStrings.h"
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(SuiteStrings, CategoryNamesFollowTheRecordsIdsAndTheSharedTable)
{
    EXPECT_STREQ(L"Empty Registry Key", suite::RegistryCategoryName(11));
    EXPECT_STREQ(L"Cookie", suite::RegistryCategoryName(14));
    EXPECT_STREQ(L"Temporary Internet File", suite::RegistryCategoryName(19));
    // 19 is the last id with a name; ids beyond either end give null, which callers have to
    // expect.
    EXPECT_EQ(nullptr, suite::RegistryCategoryName(20));
    EXPECT_EQ(nullptr, suite::RegistryCategoryName(-1));
    // Each category 0-13 follows its ignore database "IgnoreData\RC<n>.DB".
    for (int id = 0; id <= 13; ++id) {
        // Category 0 takes entries 3 and 4, category 13 takes 29 and 30. An entry inserted before
        // them would shift every pair.
        EXPECT_EQ(L"IgnoreData\\RC" + std::to_wstring(id) + L".DB", suite::kSharedStrings[3 + 2 * id]);
        EXPECT_STREQ(suite::kRegistryCategoryNames[id], suite::kSharedStrings[4 + 2 * id]);
    }
    EXPECT_STREQ(L"SetTcpWindowSize", suite::kNetworkSetterNames[0]);
    EXPECT_STREQ(L"SetMTUSize", suite::kNetworkSetterNames[7]);
    EXPECT_STREQ(L"SetHostResolutionPriority", suite::kNetworkSetterNames[8]);
    EXPECT_STREQ(L"Freshline - Kel Registry Cleaner", suite::kSharedStrings[51]);
}

} // namespace
