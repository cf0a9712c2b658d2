// CFileMD5: the MD5 digest (RFC 1321) of a file's whole content as 32
// upper-case hexadecimal digits. One context and one 1,000,000-byte read
// buffer per object, allocated at the first digest and kept: not reentrant.
#pragma once
#include "classlib/Afx.h"
#include <cstdint>
#include <memory>

struct MD5_CONTEXT {
    uint32_t state[4];
    uint32_t count[2];      // bits fed so far, low word first
    uint8_t buffer[64];     // the part of the current block not yet transformed
};
static_assert(sizeof(MD5_CONTEXT) == 88);

void MD5Init(MD5_CONTEXT& context);
void MD5Update(MD5_CONTEXT& context, const uint8_t* input, uint32_t length);
// Pads, writes the 16 digest bytes and clears the whole context.
void MD5Final(uint8_t digest[16], MD5_CONTEXT& context);
void MD5Transform(uint32_t state[4], const uint8_t block[64]);

class CFileMD5 {
public:
    static constexpr DWORD kReadBufferSize = 1000000;

    // The digest text, or "" when the file cannot be opened or a read fails.
    // Points into this object and is valid until the next call.
    const char* GetFileMD5(LPCWSTR path);
    // Finishes the context and renders its digest.
    const char* GetMD5Text();
    // When the last GetFileMD5 read the whole file in one read of its buffer:
    // the file's bytes, valid until the next call.
    bool LastWholeContent(const uint8_t*& data, DWORD& size) const;

private:
    std::unique_ptr<uint8_t[]> m_readBuffer;
    DWORD m_lastWholeSize = 0;
    bool m_lastWhole = false;
    MD5_CONTEXT m_context{};
    char m_digestText[33] = {};
};
