// Archive bytes built by hand, a hex dump for messages, and the shared
// fixtures the archive tests use (use the namespace archivetest).
#pragma once
#include "classlib/Afx.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace archivetest {

using testsupport::CauseOf;
using testsupport::ReadFileBytes;
using testsupport::ScratchFolder;
using testsupport::WriteFileBytes;

inline std::string Hex(const std::vector<BYTE>& bytes)
{
    std::string text;
    char pair[4];
    for (BYTE b : bytes) {
        snprintf(pair, sizeof(pair), "%02X ", b);
        text += pair;
    }
    return text;
}

// Little-endian bytes, built by hand.
class Bytes {
public:
    Bytes& Byte(BYTE b)
    {
        m_data.push_back(b);
        return *this;
    }
    Bytes& Word(WORD w) { return Byte(LOBYTE(w)).Byte(HIBYTE(w)); }
    Bytes& Dword(DWORD d) { return Word(LOWORD(d)).Word(HIWORD(d)); }
    Bytes& Chars(const char* text, size_t count)
    {
        m_data.insert(m_data.end(), text, text + count);
        return *this;
    }
    Bytes& Chars(const char* text) { return Chars(text, strlen(text)); }
    Bytes& Append(const Bytes& more)
    {
        m_data.insert(m_data.end(), more.m_data.begin(), more.m_data.end());
        return *this;
    }
    Bytes& Utf16(const CString& text)
    {
        for (int i = 0; i < text.GetLength(); ++i)
            Word(text[i]);
        return *this;
    }
    // A wide string of fewer than 255 characters: FF FE FF, length byte, UTF-16.
    Bytes& Text(const CString& text)
    {
        EXPECT_LT(text.GetLength(), 255) << "use the long form by hand";
        return Byte(0xFF).Word(0xFFFE).Byte(static_cast<BYTE>(text.GetLength())).Utf16(text);
    }
    const std::vector<BYTE>& Data() const { return m_data; }
    size_t Size() const { return m_data.size(); }

private:
    std::vector<BYTE> m_data;
};

} // namespace archivetest
