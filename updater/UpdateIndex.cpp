#include "updater/UpdateIndex.h"
#include <cwctype>
#include <vector>

namespace freshline {

const wchar_t kIndexSection[] = L"ProductDetails";
const wchar_t kIndexFileName[] = L"ServerVersion.txt";

namespace {

CString ProfileText(LPCWSTR path, LPCWSTR section, LPCWSTR key, LPCWSTR fallback, DWORD size)
{
    std::vector<wchar_t> buffer(size + 1, L'\0');
    ::GetPrivateProfileStringW(section, key, fallback, buffer.data(), size + 1, path);
    return CString(buffer.data());
}

std::vector<long long> VersionParts(const CString& version)
{
    std::vector<long long> parts;
    int start = 0;
    while (start >= 0) {
        CString part = version.Tokenize(L".", start);
        if (start < 0) break;
        if (!part.IsEmpty()) parts.push_back(LeadingNumber(part));
    }
    return parts;
}

}  // namespace

int LeadingNumber(LPCWSTR text)
{
    if (!text) return 0;
    while (*text == L' ' || *text == L'\t') ++text;
    bool negative = false;
    if (*text == L'-' || *text == L'+') negative = *text++ == L'-';
    long long value = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        value = value * 10 + (*text - L'0');
        if (value > 0x7FFFFFFFLL) value = 0x7FFFFFFFLL;  // saturates, never wraps
    }
    return static_cast<int>(negative ? -value : value);
}

UpdateIndex ReadUpdateIndex(LPCWSTR indexPath, LPCWSTR section)
{
    UpdateIndex index;
    index.version = ProfileText(indexPath, section, L"VersionNo", L"0", 9);
    index.updateSize = LeadingNumber(ProfileText(indexPath, section, L"UpdateSize", L"100", 9));
    index.fileName = ProfileText(indexPath, section, L"Filename", L"", 259);
    return index;
}

bool IsUpToDate(const CString& installed, const CString& server)
{
    CString local = installed;
    if (local.GetLength() <= 4) local += L".0.000";
    const std::vector<long long> mine = VersionParts(local);
    const std::vector<long long> theirs = VersionParts(server);
    const size_t count = mine.size() > theirs.size() ? mine.size() : theirs.size();
    for (size_t i = 0; i < count; ++i) {
        const long long a = i < mine.size() ? mine[i] : 0;
        const long long b = i < theirs.size() ? theirs[i] : 0;
        if (a < b) return false;
        if (b < a) return true;
    }
    return true;
}

bool IsPlainFileName(LPCWSTR name)
{
    if (!name || !*name) return false;
    if (wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0) return false;
    for (LPCWSTR p = name; *p; ++p) {
        if (*p == L'\\' || *p == L'/' || *p == L':' || *p < 0x20) return false;
    }
    return true;
}

}  // namespace freshline
