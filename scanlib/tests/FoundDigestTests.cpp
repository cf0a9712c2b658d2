// The digest the scanner keeps of each finding: SipHash-2-4 with 128-bit
// output (the reference vectors under the key 00..0f for messages 00..n-1),
// and entries apart whenever one of their four texts differs, also where the
// texts would join alike.
#include "scanlib/FoundDigest.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <string>

namespace {

std::string Hex(const hivecomb::FoundDigest& digest)
{
    std::string text;
    for (uint64_t word : {digest.low, digest.high})
        for (int i = 0; i < 8; ++i) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02x", unsigned(word >> (8 * i)) & 0xFF);
            text += pair;
        }
    return text;
}

TEST(FoundDigest, IsSipHash128OfTheReferenceVectors)
{
    uint8_t key[16], message[64];
    for (int i = 0; i < 16; ++i)
        key[i] = static_cast<uint8_t>(i);
    for (int i = 0; i < 64; ++i)
        message[i] = static_cast<uint8_t>(i);
    EXPECT_EQ("a3817f04ba25a8e66df67214c7550293", Hex(hivecomb::SipHash128(key, message, 0)));
    EXPECT_EQ("5493e99933b0a8117e08ec0f97cfc3d9", Hex(hivecomb::SipHash128(key, message, 15)));
    EXPECT_EQ("5150d1772f50834a503e069a973fbd7c", Hex(hivecomb::SipHash128(key, message, 63)));
}

TEST(FoundDigest, EntriesDifferingInAnyTextOrWhereTheirTextsSplitStayApart)
{
    using hivecomb::DigestOfFound;
    const auto base = DigestOfFound(L"HKEY_LOCAL_MACHINE\\Run", L"Tool", L"C:\\tool.exe", L"Startup Program");
    EXPECT_EQ(base, DigestOfFound(L"HKEY_LOCAL_MACHINE\\Run", L"Tool", L"C:\\tool.exe", L"Startup Program"));
    EXPECT_FALSE(base == DigestOfFound(L"HKEY_LOCAL_MACHINE\\RuN", L"Tool", L"C:\\tool.exe", L"Startup Program"));
    EXPECT_FALSE(base == DigestOfFound(L"HKEY_LOCAL_MACHINE\\Run", L"Tool ", L"C:\\tool.exe", L"Startup Program"));
    EXPECT_FALSE(base == DigestOfFound(L"HKEY_LOCAL_MACHINE\\Run", L"Tool", L"C:\\tool.ex", L"Startup Program"));
    EXPECT_FALSE(base == DigestOfFound(L"HKEY_LOCAL_MACHINE\\Run", L"Tool", L"C:\\tool.exe", L"Font"));
    EXPECT_FALSE(DigestOfFound(L"a\n", L"b", L"", L"") == DigestOfFound(L"a", L"\nb", L"", L""));
    EXPECT_FALSE(DigestOfFound(L"ab", L"", L"", L"") == DigestOfFound(L"a", L"b", L"", L""));
}

} // namespace
