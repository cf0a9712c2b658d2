/*
 * Packs the four texts of an entry into one run of bytes and hashes it under a key that lasts as
 * long as the library stays loaded. DigestOfFound builds the run, LibraryKey draws the key at its
 * first call, and SipHash128 feeds the run through a SipState word by word. Digests compare only
 * within one load, so they must not be stored.
 */
#include "scanlib/FoundDigest.h"
#include <windows.h>
#include <wincrypt.h>
#include <cstring>
#include <vector>

namespace hivecomb {

namespace {

// The count must lie between 1 and 63, since 0 would shift by 64, which is undefined.
uint64_t Rotate(uint64_t x, int bits) { return (x << bits) | (x >> (64 - bits)); }

struct SipState {
    uint64_t v0, v1, v2, v3;
    void Round()
    {
        v0 += v1;
        v1 = Rotate(v1, 13);
        v1 ^= v0;
        v0 = Rotate(v0, 32);
        v2 += v3;
        v3 = Rotate(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = Rotate(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = Rotate(v1, 17);
        v1 ^= v2;
        v2 = Rotate(v2, 32);
    }
    void Compress(uint64_t word)
    {
        v3 ^= word;
        Round();
        Round();
        v0 ^= word;
    }
    // Works on the state the previous call left, so the order counts: 0xEE marks v2 for the low
    // half, then 0xDD marks v1 for the high half.
    uint64_t Finish(uint64_t mark)
    {
        (mark == 0xEE ? v2 : v1) ^= mark;
        for (int i = 0; i < 4; ++i)
            Round();
        return v0 ^ v1 ^ v2 ^ v3;
    }
};

// The library's key, drawn once.
const uint8_t* LibraryKey()
{
    // A function-local static, so threads that arrive together wait for one draw and share its
    // key.
    static const auto key = [] {
        struct Key {
            uint8_t bytes[16] = {};
        } drawn;
        HCRYPTPROV provider = 0;
        bool random = CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) &&
                      CryptGenRandom(provider, sizeof drawn.bytes, drawn.bytes);
        if (provider)
            CryptReleaseContext(provider, 0);
        if (!random) {
            // No random source: the clock and the process, which a caller
            // outside this process does not see either.
            LARGE_INTEGER counter{};
            QueryPerformanceCounter(&counter);
            const uint64_t seed[2] = {static_cast<uint64_t>(counter.QuadPart) ^ GetTickCount(),
                                      (uint64_t(GetCurrentProcessId()) << 32) ^ uint64_t(uintptr_t(&drawn))};
            std::memcpy(drawn.bytes, seed, 16);
        }
        return drawn;
    }();
    return key.bytes;
}

} // namespace

FoundDigest SipHash128(const uint8_t key[16], const void* bytes, size_t size)
{
    uint64_t k0, k1;
    std::memcpy(&k0, key, 8);
    std::memcpy(&k1, key + 8, 8);
    SipState s{k0 ^ 0x736f6d6570736575ull, k1 ^ 0x646f72616e646f6dull ^ 0xEE, k0 ^ 0x6c7967656e657261ull,
               k1 ^ 0x7465646279746573ull};
    auto in = static_cast<const uint8_t*>(bytes);
    size_t left = size;
    for (; left >= 8; left -= 8, in += 8) {
        uint64_t word;
        std::memcpy(&word, in, 8);
        s.Compress(word);
    }
    // The closing word is compressed even when no bytes are left over. For a size of 11 it holds
    // bytes 8 to 10 at the bottom and 11 in its top byte.
    uint64_t last = uint64_t(size & 0xFF) << 56;
    for (size_t i = 0; i < left; ++i)
        last |= uint64_t(in[i]) << (8 * i);
    s.Compress(last);
    FoundDigest digest;
    digest.low = s.Finish(0xEE);
    digest.high = s.Finish(0xDD);
    return digest;
}

FoundDigest DigestOfFound(const CString& key, const CString& value, const CString& data, const CString& name)
{
    std::vector<uint8_t> bytes;
    for (const CString* text : {&key, &value, &data, &name}) {
        const uint32_t units = static_cast<uint32_t>(text->GetLength());
        const auto* first = reinterpret_cast<const uint8_t*>(static_cast<LPCWSTR>(*text));
        // The length goes first, in UTF-16 units: "ab" adds 02 00 00 00 61 00 62 00, and an empty
        // text four zero bytes.
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&units), reinterpret_cast<const uint8_t*>(&units) + 4);
        bytes.insert(bytes.end(), first, first + units * sizeof(wchar_t));
    }
    return SipHash128(LibraryKey(), bytes.data(), bytes.size());
}

} // namespace hivecomb
