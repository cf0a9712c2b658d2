/*
 * Computes a file's MD5 by feeding its content in buffer-sized reads through one context. The
 * order is MD5Init, any number of MD5Update calls, then MD5Final, which GetMD5Text calls before
 * writing the digits. The read buffer outlives the call, so a file that fitted into one read can
 * be handed out again without touching the disk.
 */
#include "tools/duplicates/FileMD5.h"
#include "foundation/handles/KernelHandle.h"
#include <cstdio>
#include <cstring>

namespace {

// n must lie between 1 and 31, since a shift by 32 is undefined; the shifts used run from 4 to 23.
constexpr uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

constexpr int kShifts[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// floor(abs(sin(i + 1)) * 2^32)
constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

} // namespace

void MD5Init(MD5_CONTEXT& context)
{
    context.count[0] = context.count[1] = 0;
    context.state[0] = 0x67452301;
    context.state[1] = 0xefcdab89;
    context.state[2] = 0x98badcfe;
    context.state[3] = 0x10325476;
}

void MD5Transform(uint32_t state[4], const uint8_t block[64])
{
    uint32_t words[16];
    // Copying avoids an unaligned read, as block may point anywhere into the caller's input.
    std::memcpy(words, block, sizeof words); // little-endian processor
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        // Each group of 16 steps uses all 16 words once, in its own order: step 16 takes word 81 %
        // 16 = 1, step 33 word 104 % 16 = 8, step 49 word 343 % 16 = 7.
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // The old d is saved first because it becomes the next a after the other three have moved
        // on.
        const uint32_t next = d;
        d = c;
        c = b;
        b = b + RotateLeft(a + f + kSines[i] + words[g], kShifts[i]);
        a = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void MD5Update(MD5_CONTEXT& context, const uint8_t* input, uint32_t length)
{
    // The count is in bits: after 100 bytes it is 800, and 800 >> 3 = 100, & 63 = 36 bytes waiting
    // in the buffer.
    uint32_t index = (context.count[0] >> 3) & 0x3F;
    const uint32_t bits = length << 3;
    context.count[0] += bits;
    // An unsigned sum smaller than what was added has wrapped, so one is carried into the high
    // word.
    if (context.count[0] < bits)
        ++context.count[1];
    // These are the three top bits that length << 3 pushed out.
    context.count[1] += length >> 29;

    const uint32_t partLength = 64 - index;
    uint32_t i = 0;
    if (length >= partLength) {
        std::memcpy(&context.buffer[index], input, partLength);
        MD5Transform(context.state, context.buffer);
        // The test keeps i + 63 inside the input, so only whole blocks are transformed straight
        // from it.
        for (i = partLength; i + 63 < length; i += 64)
            MD5Transform(context.state, &input[i]);
        index = 0;
    }
    // Fewer than 64 bytes are left here; they wait for the next call, behind any already buffered
    // when no block was completed.
    std::memcpy(&context.buffer[index], &input[i], length - i);
}

void MD5Final(uint8_t digest[16], MD5_CONTEXT& context)
{
    uint8_t bits[8];
    // Saved before padding, because MD5Update counts the padding too and the digest needs the
    // message's own length.
    std::memcpy(bits, context.count, sizeof bits);
    static const uint8_t padding[64] = {0x80};
    const uint32_t index = (context.count[0] >> 3) & 0x3F;
    // Pads to 56 bytes modulo 64, leaving 8 for the length. With 3 bytes waiting it adds 53; with
    // 60 it adds 60, running into another block. The result is 1 to 64, which the padding array
    // covers.
    const uint32_t padLength = index < 56 ? 56 - index : 120 - index;
    MD5Update(context, padding, padLength);
    MD5Update(context, bits, sizeof bits);
    std::memcpy(digest, context.state, 16);
    std::memset(&context, 0, sizeof context);
}

// MD5Final clears the context, so another digest needs MD5Init first.
const char* CFileMD5::GetMD5Text()
{
    uint8_t digest[16];
    MD5Final(digest, m_context);
    m_digestText[0] = 0;
    // Each call writes two digits and a terminator that the next one overwrites; the last
    // terminator lands at index 32.
    for (int i = 0; i < 16; ++i)
        std::snprintf(m_digestText + 2 * i, 3, "%02X", static_cast<unsigned>(digest[i]));
    return m_digestText;
}

const char* CFileMD5::GetFileMD5(LPCWSTR path)
{
    if (!m_readBuffer)
        m_readBuffer = std::make_unique<uint8_t[]>(kReadBufferSize);
    MD5Init(m_context);
    // Cleared before the open, so a failed call leaves no earlier content on offer.
    m_lastWhole = false;
    KernelHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        m_digestText[0] = 0;
        return m_digestText;
    }
    LARGE_INTEGER size{};
    GetFileSizeEx(file.Get(), &size);
    ULONGLONG remaining = static_cast<ULONGLONG>(size.QuadPart);
    DWORD reads = 0, lastRead = 0;
    while (remaining > 0) {
        DWORD read = 0;
        if (!ReadFile(file.Get(), m_readBuffer.get(), kReadBufferSize, &read, nullptr)) {
            m_digestText[0] = 0;
            return m_digestText;
        }
        if (read == 0)
            break;
        MD5Update(m_context, m_readBuffer.get(), read);
        ++reads;
        lastRead = read;
        // Clamped so that a read larger than the remainder cannot wrap the unsigned count.
        remaining -= read < remaining ? read : remaining;
    }
    // An empty file counts as whole with size 0, and one of exactly 1,000,000 bytes still takes
    // one read; 1,500,000 bytes take two and do not qualify.
    m_lastWhole = reads <= 1 && ULONGLONG(lastRead) == ULONGLONG(size.QuadPart);
    m_lastWholeSize = lastRead;
    return GetMD5Text();
}

bool CFileMD5::LastWholeContent(const uint8_t*& data, DWORD& size) const
{
    if (!m_lastWhole || !m_readBuffer)
        return false;
    data = m_readBuffer.get();
    size = m_lastWholeSize;
    return true;
}
