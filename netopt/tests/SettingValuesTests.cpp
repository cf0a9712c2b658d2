/*
 * Table-driven checks of the two tests a saved number can be put to: its text must parse whole
 * into 32 bits, and the result must lie in the named value's range.
 */
#include "netopt/SettingValues.h"
#include <gtest/gtest.h>

// Signed and unsigned spellings share one DWORD: "-1" and "4294967295" both give 0xFFFFFFFF. The
// accepted span runs from -2147483648 to 4294967295, and one step past either end is refused.
TEST(SavedNumbers, ParseWholeDecimalTextsOnly)
{
    struct Case {
        const char* text;
        bool parsed;
        DWORD number;
    } cases[] = {
        {"0", true, 0},           {"1500", true, 1500},        {"-1", true, 0xFFFFFFFF},
        {"256960", true, 256960}, {"-2147483648", true, 0x80000000}, {"4294967295", true, 0xFFFFFFFF},
        {"", false, 0},           {"-", false, 0},             {"12abc", false, 0},
        {" 5", false, 0},         {"4294967296", false, 0},    {"-2147483649", false, 0},
        {"0x10", false, 0},       {"99999999999", false, 0},
    };
    for (const Case& c : cases) {
        // A start value that no row expects, so a parse that reports success without storing a
        // number fails the check below.
        DWORD number = 12345;
        EXPECT_EQ(ParseSavedNumber(c.text, number), c.parsed) << c.text;
        if (c.parsed) {
            EXPECT_EQ(number, c.number) << c.text;
        }
    }
}

// LocalPriority is judged as a signed number: -32768 arrives as 0xFFFF8000 and passes, while the
// smaller DWORD 32768 is refused.
TEST(SavedNumbers, RangesOfTheValuesWritten)
{
    struct Case {
        const char* name;
        DWORD number;
        bool accepted;
    } cases[] = {
        {"DefaultTTL", 1, true},          {"DefaultTTL", 255, true},         {"DefaultTTL", 0, false},
        {"DefaultTTL", 256, false},       {"MTU", 576, true},                {"MTU", 67, false},
        {"MTU", 70000, false},            {"Tcp1323Opts", 3, true},          {"Tcp1323Opts", 4, false},
        {"TcpWindowSize", 0x3FFFFFFF, true}, {"TcpWindowSize", 0x40000000, false},
        {"LocalPriority", static_cast<DWORD>(-32768), true}, {"LocalPriority", 32768, false},
        {"EnablePMTUBHDetect", 2, false}, {"MaxConnectionsPerServer", 0xFFFFFFFF, true},
        {"maxmtu", 1500, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInSettingRange(c.name, c.number), c.accepted) << c.name << " " << c.number;
}
