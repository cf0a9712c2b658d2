// The internet optimizer page's nine settings, in the order of its list: the
// language keys of each item's title and description, its entry in
// InternetOptimizer.ini, and its bit in the request's option bits (byte 4 of
// the record bits 0-7, then byte 5 bit 0: MTU size and host resolution
// priority lie the other way round than in the list).
#pragma once
#include <cstdint>

namespace suite {

struct InternetOption {
    const wchar_t* titleKey;
    const wchar_t* infoKey;
    const char* iniKey;
    int bit;
};

inline constexpr int kInternetOptionCount = 9;
extern const InternetOption kInternetOptions[kInternetOptionCount];

// Byte 5 bit 1 of every request.
inline constexpr uint16_t kInternetRequestMark = 1u << 9;

// The option bits of a request for the checked items (checked[i] for item i).
uint16_t InternetOptionBits(const bool (&checked)[kInternetOptionCount]);

} // namespace suite
