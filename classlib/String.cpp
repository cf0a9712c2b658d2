/*
 * Implements CString on top of a std::wstring, with conversions to and from 8-bit text. Searches
 * return an index or -1, and the extracting methods clamp their positions to the text instead of
 * failing. Editing methods change the text in place and return a count, the new length or the
 * object itself for chaining. GetBuffer and GetBufferSetLength lend out the storage for direct
 * writing, after which ReleaseBuffer sets the length to match what was written.
 */
#include "classlib/String.h"
#include <oleauto.h>
#include <algorithm>
#include <cstdarg>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

// The first call measures and the second converts. With an explicit length no terminator is
// counted, and NULs inside the text are kept.
std::wstring FromCodePage(UINT codePage, const char* text, int length)
{
    if (!text || length <= 0)
        return {};
    int wide = MultiByteToWideChar(codePage, 0, text, length, nullptr, 0);
    std::wstring result(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(codePage, 0, text, length, result.data(), wide);
    return result;
}

std::string ToCodePage(UINT codePage, LPCWSTR text)
{
    // Empty text returns early because the conversion call treats a length of 0 as an error.
    if (!text || !*text)
        return {};
    int length = static_cast<int>(wcslen(text));
    // Both default-character arguments have to be null for CP_UTF8. Example: U+00E9 has length 1
    // here and needs 2 bytes in UTF-8.
    int narrow = WideCharToMultiByte(codePage, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(narrow), '\0');
    WideCharToMultiByte(codePage, 0, text, length, result.data(), narrow, nullptr, nullptr);
    return result;
}

// wcschr also finds the terminator of chars, so a NUL must be ruled out separately or the trims
// would remove it.
bool IsIn(wchar_t ch, LPCWSTR chars) { return chars && wcschr(chars, ch) != nullptr && ch != L'\0'; }

} // namespace

std::string ToAnsi(LPCWSTR text) { return ToCodePage(CP_ACP, text); }
std::string ToUtf8(LPCWSTR text) { return ToCodePage(CP_UTF8, text); }

CString::CString(const char* text) : m_text(FromCodePage(CP_ACP, text, text ? static_cast<int>(strlen(text)) : 0)) {}
CString::CString(const char* text, int length) : m_text(FromCodePage(CP_ACP, text, length)) {}

void CString::FormatV(LPCWSTR format, va_list args)
{
    if (!format) {
        m_text.clear();
        return;
    }
    // Measuring uses up a va_list, so it works on a copy and leaves args for the real formatting.
    va_list measure;
    va_copy(measure, args);
    int length = _vscwprintf(format, measure);
    va_end(measure);
    if (length < 0) {
        m_text.clear();
        return;
    }
    // One more than the length, for the terminator: "%d" with 42 measures 2 and gets 3. The text
    // is replaced only after formatting, so an argument may point into this same string.
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    _vsnwprintf(buffer.data(), buffer.size(), format, args);
    m_text.assign(buffer.data(), static_cast<size_t>(length));
}

void CString::Format(LPCWSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(LPCWSTR format, ...)
{
    // Formatted apart first, so arguments that point into this string stay valid until the append.
    CString more;
    va_list args;
    va_start(args, format);
    more.FormatV(format, args);
    va_end(args);
    m_text += more.m_text;
}

int CString::Find(wchar_t ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    size_t at = m_text.find(ch, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCWSTR sub, int start) const
{
    // Unlike the search for a character, start may equal the length here: an empty sub is found at
    // that position.
    if (!sub || start < 0 || start > GetLength())
        return -1;
    size_t at = m_text.find(sub, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const
{
    size_t at = m_text.rfind(ch);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCWSTR chars) const
{
    if (!chars || !*chars)
        return -1;
    size_t at = m_text.find_first_of(chars);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(0, static_cast<size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const
{
    first = std::clamp(first, 0, GetLength());
    // Relies on first being clamped already, so the upper bound cannot be negative. Example:
    // Mid(3, 10) of "hello" takes 2 characters, "lo".
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_text.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(m_text.size() - static_cast<size_t>(count)));
}

CString CString::SpanIncluding(LPCWSTR chars) const
{
    return Left(chars ? static_cast<int>(wcsspn(m_text.c_str(), chars)) : 0);
}

CString CString::SpanExcluding(LPCWSTR chars) const
{
    // With null chars nothing is excluded, so the whole text comes back; SpanIncluding gives an
    // empty one.
    return chars ? Left(static_cast<int>(wcscspn(m_text.c_str(), chars))) : *this;
}

int CString::Replace(wchar_t oldCh, wchar_t newCh)
{
    int count = 0;
    for (wchar_t& ch : m_text) {
        if (ch == oldCh) {
            ch = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Replace(LPCWSTR oldText, LPCWSTR newText)
{
    // An empty search text would match everywhere, so it replaces nothing.
    if (!oldText || !*oldText)
        return 0;
    // Copies, since either argument may point into the text that the loop changes.
    const std::wstring from(oldText), to(newText ? newText : L"");
    int count = 0;
    // The search resumes after the inserted text, so replacements are not searched again: "a" to
    // "aa" turns "aa" into "aaaa" with a count of 2 and ends.
    for (size_t at = m_text.find(from); at != std::wstring::npos; at = m_text.find(from, at + to.size())) {
        m_text.replace(at, from.size(), to);
        ++count;
    }
    return count;
}

int CString::Remove(wchar_t ch)
{
    size_t before = m_text.size();
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, wchar_t ch)
{
    // A NUL character makes an empty text here, so nothing is inserted.
    wchar_t text[2] = {ch, L'\0'};
    return Insert(index, text);
}

int CString::Insert(int index, LPCWSTR text)
{
    index = std::clamp(index, 0, GetLength());
    if (text)
        m_text.insert(static_cast<size_t>(index), text);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // A negative index becomes 0 and count stays as given; a count past the end deletes up to the
    // end.
    if (index < 0)
        index = 0;
    if (count > 0 && index < GetLength())
        m_text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(wchar_t ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(LPCWSTR chars) { return TrimRight(chars).TrimLeft(chars); }

CString& CString::TrimLeft()
{
    size_t first = 0;
    while (first < m_text.size() && iswspace(m_text[first]))
        ++first;
    m_text.erase(0, first);
    return *this;
}

CString& CString::TrimLeft(wchar_t ch)
{
    size_t first = m_text.find_first_not_of(ch);
    // When every character is ch there is no first other one, and the whole text goes.
    m_text.erase(0, first == std::wstring::npos ? m_text.size() : first);
    return *this;
}

CString& CString::TrimLeft(LPCWSTR chars)
{
    size_t first = 0;
    // Null chars match nothing, so the text stays as it is.
    while (first < m_text.size() && IsIn(m_text[first], chars))
        ++first;
    m_text.erase(0, first);
    return *this;
}

CString& CString::TrimRight()
{
    size_t end = m_text.size();
    while (end > 0 && iswspace(m_text[end - 1]))
        --end;
    m_text.erase(end);
    return *this;
}

CString& CString::TrimRight(wchar_t ch)
{
    size_t last = m_text.find_last_not_of(ch);
    m_text.erase(last == std::wstring::npos ? 0 : last + 1);
    return *this;
}

CString& CString::TrimRight(LPCWSTR chars)
{
    size_t end = m_text.size();
    while (end > 0 && IsIn(m_text[end - 1], chars))
        --end;
    m_text.erase(end);
    return *this;
}

CString& CString::MakeUpper()
{
    // Maps one character to one character, so the length never changes.
    for (wchar_t& ch : m_text)
        ch = towupper(ch);
    return *this;
}

CString& CString::MakeLower()
{
    for (wchar_t& ch : m_text)
        ch = towlower(ch);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

int CString::Compare(LPCWSTR other) const { return wcscmp(m_text.c_str(), other ? other : L""); }
int CString::CompareNoCase(LPCWSTR other) const { return _wcsicmp(m_text.c_str(), other ? other : L""); }

// start carries the position between calls, and -1 marks the end. Example: "a,,b" with "," from 0
// gives "a" and start 2, then "b" and start 4, then an empty text and start -1. Runs of delimiters
// are skipped, so no empty tokens come out.
CString CString::Tokenize(LPCWSTR delimiters, int& start) const
{
    if (start < 0 || start >= GetLength() || !delimiters) {
        start = -1;
        return CString();
    }
    size_t first = m_text.find_first_not_of(delimiters, static_cast<size_t>(start));
    if (first == std::wstring::npos) {
        start = -1;
        return CString();
    }
    size_t end = m_text.find_first_of(delimiters, first);
    if (end == std::wstring::npos)
        end = m_text.size();
    // Steps over the one delimiter that ended the token; at the end of the text there is none to
    // step over.
    start = static_cast<int>(end) + (end < m_text.size() ? 1 : 0);
    return CString(m_text.substr(first, end - first));
}

LPWSTR CString::GetBuffer(int minLength)
{
    // Grows but never shrinks; the added characters are NULs. The pointer holds only until the
    // string is next changed or destroyed.
    if (minLength > GetLength())
        m_text.resize(static_cast<size_t>(minLength));
    return m_text.data();
}

LPWSTR CString::GetBufferSetLength(int length)
{
    m_text.resize(static_cast<size_t>(std::max(length, 0)));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative length means up to the first NUL: after GetBuffer(260) on a shorter string and
    // writing "abc", the length becomes 3. The search stops at the stored size if there is no NUL.
    if (newLength < 0)
        newLength = static_cast<int>(wcsnlen(m_text.c_str(), m_text.size()));
    // Can only shorten the text, so a larger newLength leaves the length alone.
    m_text.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

BSTR CString::AllocSysString() const
{
    // Copies by length, so NULs inside the text survive. The caller owns the result and frees it
    // with SysFreeString.
    return SysAllocStringLen(m_text.c_str(), static_cast<UINT>(m_text.size()));
}
