// The main window's pieces that need no window: the defaults table, the
// health level, the duplicate sort's comparison, a boost run's module choice.
#include "app/mainwin/BoostRequest.h"
#include "app/mainwin/DefaultSettings.h"
#include "app/mainwin/DuplicateCompare.h"
#include "app/mainwin/HealthLevel.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Gives 0xDEADBEEF when the value is missing, has another type or is not four bytes long. None of
// the values expected in these tests equals that mark, so a bad read shows up as a plain mismatch.
DWORD ReadDword(const ScratchRegKey& key, LPCWSTR sub, LPCWSTR name)
{
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!key.Read(sub, name, type, data) || type != REG_DWORD || data.size() != 4)
        return 0xDEADBEEF;
    return *reinterpret_cast<DWORD*>(data.data());
}

// Gives a marker text when the value is missing or is not REG_SZ, which keeps such a failure apart
// from a stored empty string.
std::wstring ReadString(const ScratchRegKey& key, LPCWSTR sub, LPCWSTR name)
{
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!key.Read(sub, name, type, data) || type != REG_SZ)
        return L"<not a string>";
    // The first string takes all the stored characters, the terminator included. Going through
    // c_str() builds the result again up to the first NUL, so it compares equal to a literal.
    return std::wstring(reinterpret_cast<const wchar_t*>(data.data()), data.size() / 2).c_str();
}

} // namespace

TEST(DefaultSettings, WrittenOnAnEmptyProductKey)
{
    ScratchRegKey product(HKEY_LOCAL_MACHINE);
    WriteDefaultSettings(product.Path());
    const struct {
        LPCWSTR sub;
        LPCWSTR name;
        DWORD value;
    } dwords[] = {
        {L"Settings", L"RCSettings", 1},
        {L"Settings", L"PCSettings", 1},
        {L"Settings", L"ROSettings", 1},
        {L"Privacy_Settings", L"Win_Settings", 0xFFFFFFFF},
        {L"Privacy_Settings", L"Start_Menu_Settings", 0xFFFFFF80},
        {L"Privacy_Settings", L"IE_AOL_Settings", 0xFFFFFF80},
        {L"Privacy_Settings", L"Netscape_Settings", 0xFFFFFFB4},
        {L"Privacy_Settings", L"Opera_Settings", 0xFFFFFFFF},
        {L"Privacy_Settings", L"Messenger_Settings", 0xFFFFFFFF},
    };
    for (const auto& d : dwords)
        EXPECT_EQ(d.value, ReadDword(product, d.sub, d.name)) << testing::PrintToString(std::wstring(d.name));
    EXPECT_FALSE(product.ValueExists(L"Settings", L"IOSettings")) << "the internet module gets no default";
    // The number 13 is absent from the list, and the trailing comma is part of the stored text.
    EXPECT_EQ(L"0,1,2,3,4,5,6,7,8,9,10,11,12,14,", ReadString(product, L"RC_Scan_Settings", L"ScanOptions"));
}

// A value survives only if it can be read with the type the table expects. Each line of the setup
// seeds one way to pass or fail that check, and values not seeded here are covered by the test
// above.
TEST(DefaultSettings, ReadableValuesAreKeptTheOthersReplaced)
{
    ScratchRegKey product(HKEY_LOCAL_MACHINE);
    product.SetDword(L"Settings", L"RCSettings", 0);
    // This value has no default, so writing the defaults must leave one that is already there
    // untouched.
    product.SetDword(L"Settings", L"IOSettings", 1);
    product.SetString(L"Settings", L"PCSettings", L"1");                 // of another type
    product.SetRaw(L"Settings", L"ROSettings", REG_DWORD, nullptr, 0);    // no data
    product.SetString(L"Privacy_Settings", L"Win_Settings", L"abc");
    product.SetDword(L"Privacy_Settings", L"Opera_Settings", 7);
    product.SetString(L"RC_Scan_Settings", L"ScanOptions", L"");         // just its terminator: kept
    WriteDefaultSettings(product.Path());
    EXPECT_EQ(0u, ReadDword(product, L"Settings", L"RCSettings"));
    EXPECT_EQ(1u, ReadDword(product, L"Settings", L"IOSettings"));
    // Were the old string still there, ReadDword would give 0xDEADBEEF, so this also shows that
    // the type was changed to REG_DWORD.
    EXPECT_EQ(1u, ReadDword(product, L"Settings", L"PCSettings"));
    EXPECT_EQ(1u, ReadDword(product, L"Settings", L"ROSettings"));
    EXPECT_EQ(0xFFFFFFFFu, ReadDword(product, L"Privacy_Settings", L"Win_Settings"));
    EXPECT_EQ(7u, ReadDword(product, L"Privacy_Settings", L"Opera_Settings"));
    EXPECT_EQ(L"", ReadString(product, L"RC_Scan_Settings", L"ScanOptions"));
}

// The cases sit on both sides of each limit: up to 50 is level 0, up to 100 level 1, up to 500
// level 2, up to 2000 level 3, and above that level 4. Only the leading number counts, so "77
// left" is 77 and gives 1. Text without a number and negative numbers give 0, and a number too
// large for an integer must end at 4 instead of wrapping round.
TEST(HealthLevel, FollowsTheRemainingEntries)
{
    const struct {
        LPCWSTR text;
        int level;
    } cases[] = {{L"", 0},     {L"abc", 0},  {L"0", 0},    {L"50", 0},     {L"51", 1},   {L"100", 1},
                 {L"101", 2},  {L"500", 2},  {L"501", 3},  {L"2000", 3},   {L"2001", 4}, {L"77 left", 1},
                 {L"-60", 0},  {L"99999999999999999999999", 4}};
    for (const auto& c : cases)
        EXPECT_EQ(c.level, HealthLevelOf(c.text)) << testing::PrintToString(std::wstring(c.text));
}

// The key's size picks the column and its sign the direction. Column 1 compares as numbers: "10"
// against "9" gives 1, where a text comparison would give -1, and key -1 turns it round. Column 2
// ignores case. In column 3 two texts that are not dates are equal, but an empty one comes before
// a filled one. An unknown column such as 7 gives 0. Equal values must give 0 in both directions,
// or a sort would have no consistent order.
TEST(CompareDuplicateItems, EqualValuesGiveZeroAndTheDirectionTurnsTheRest)
{
    const struct {
        LPCWSTR a;
        LPCWSTR b;
        int key;
        int expected;
    } cases[] = {
        {L"10", L"9", 1, 1},        {L"9", L"10", 1, -1},       {L"12", L"12", 1, 0},     {L"10", L"9", -1, -1},
        {L"abc", L"ABC", 2, 0},     {L"abc", L"abd", 2, -1},    {L"abd", L"abc", -2, -1},
        {L"1.5", L"1.5", 4, 0},     {L"1.5", L"1.5", -4, 0},    {L"1.5", L"2", 4, -1},    {L"2", L"1.5", -4, -1},
        {L"x", L"y", 3, 0},         {L"", L"", 3, 0},           {L"x", L"", 3, 1},        {L"", L"x", -3, 1},
        {L"a", L"b", 7, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CompareDuplicateItems(c.a, c.b, c.key))
            << testing::PrintToString(std::wstring(c.a)) << " " << testing::PrintToString(std::wstring(c.b)) << " "
            << c.key;
}

TEST(CompareDuplicateItems, DatesOfTheUsersLocale)
{
    // The third field is the weekday, so both are 5 March 2026, at 14:03:22 and 14:03:23. One
    // second apart, they compare equal if the time or its seconds are dropped.
    SYSTEMTIME earlier = {2026, 3, 0, 5, 14, 3, 22, 0}, later = {2026, 3, 0, 5, 14, 3, 23, 0};
    // Formats the date and time with the user's own locale, so the test assumes no fixed order of
    // day and month.
    auto text = [](const SYSTEMTIME& t) {
        wchar_t date[64] = {}, time[64] = {};
        GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, date, 64);
        GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, time, 64);
        return CString(date) + L" " + time;
    };
    EXPECT_EQ(-1, CompareDuplicateItems(text(earlier), text(later), 3));
    EXPECT_EQ(1, CompareDuplicateItems(text(earlier), text(later), -3));
    EXPECT_EQ(0, CompareDuplicateItems(text(later), text(later), 3));
}

TEST(BoostRequest, TheOriginDecidesWhereTheModuleChoiceComesFrom)
{
    ScratchRegKey product(HKEY_LOCAL_MACHINE);
    // Writes the module flags as a row of '1' and '0' in array order, so that one comparison
    // covers them all. The first mark belongs to RC and the last two to RO and IO.
    auto chosen = [&](BoostRunOrigin origin) {
        const BoostRunRequest request = ReadBoostRequest(product.Path(), origin);
        EXPECT_EQ(origin, request.origin);
        std::string marks;
        for (bool module : request.modules)
            marks += module ? '1' : '0';
        return marks;
    };
    // These two checks must come before any value is written, as they rely on both keys being
    // absent.
    EXPECT_EQ("1111", chosen(BoostRunOrigin::Manual)) << "no Settings key: every module";
    EXPECT_EQ("0000", chosen(BoostRunOrigin::Scheduled)) << "no schedule: none";
    product.SetDword(L"Settings", L"RCSettings", 1);
    product.SetString(L"Settings", L"PCSettings", L"1");   // not a DWORD: not chosen
    product.SetDword(L"Settings", L"ROSettings", 0);
    product.SetDword(L"Schedule_Info", L"IO", 1);
    product.SetDword(L"Schedule_Info", L"RO", 2);
    // IOSettings is missing here and counts as not chosen: a missing value means "every module"
    // only while the whole Settings key is absent.
    EXPECT_EQ("1000", chosen(BoostRunOrigin::Manual)) << "a manual run never takes the schedule's choice";
    // The value 2 stored for RO counts as chosen, just as 1 does.
    EXPECT_EQ("0011", chosen(BoostRunOrigin::Scheduled));
}
