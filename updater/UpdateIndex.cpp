/*
 * Reads the downloaded index through the private-profile API and judges its contents before they
 * are acted on. IsCompleteIndex has to come first, because ReadUpdateIndex fills in defaults and
 * so cannot tell a missing key from a real value. CompareVersions then settles whether the
 * server's version is newer, and IsPlainFileName whether the named package may become a path in
 * the work folder. The functions share no state; the readers go back to the INI file by its path.
 */
#include "updater/UpdateIndex.h"
#include <cwctype>
#include <vector>

namespace freshline {

const wchar_t kIndexSection[] = L"ProductDetails";
const wchar_t kIndexFileName[] = L"ServerVersion.txt";

namespace {

CString ProfileText(LPCWSTR path, LPCWSTR section, LPCWSTR key, LPCWSTR fallback, DWORD size)
{
    // One more than size for the terminator, so up to size characters come back and the rest is
    // cut.
    std::vector<wchar_t> buffer(size + 1, L'\0');
    ::GetPrivateProfileStringW(section, key, fallback, buffer.data(), size + 1, path);
    return CString(buffer.data());
}

// The version's parts as numbers; false when it is malformed.
bool VersionParts(const CString& version, std::vector<long long>& parts)
{
    if (version.GetLength() > kVersionLimit) return false;
    long long value = 0;
    int digits = 0;
    // Runs one step past the end, where c stands in as a dot and closes the last part: "2.10"
    // gives 2 and 10, and "1..3" gives 1 and 3.
    for (int i = 0; i <= version.GetLength(); ++i) {
        const wchar_t c = i < version.GetLength() ? version[i] : L'.';
        if (c == L'.') {
            if (digits) parts.push_back(value);
            value = 0;
            digits = 0;
        } else if (c >= L'0' && c <= L'9') {
            if (++digits > 9) return false;
            value = value * 10 + (c - L'0');
        } else {
            return false;
        }
    }
    return !parts.empty();
}

bool IsDeviceName(CString base)
{
    base.TrimRight(L" ");
    static const wchar_t* const devices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"};
    for (LPCWSTR device : devices)
        if (base.CompareNoCase(device) == 0) return true;
    // COM0-COM9 and LPT0-LPT9, and with the superscript digits 1, 2 and 3.
    if (base.GetLength() == 4 && ((base[3] >= L'0' && base[3] <= L'9') || wcschr(L"\u00B9\u00B2\u00B3", base[3]))) {
        const CString stem = base.Left(3);
        return stem.CompareNoCase(L"COM") == 0 || stem.CompareNoCase(L"LPT") == 0;
    }
    return false;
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
    // Read at twice the limit so that an overlong version stays overlong and is found Malformed,
    // not cut to a valid one.
    index.version = ProfileText(indexPath, section, L"VersionNo", L"0", 2 * kVersionLimit);
    index.updateSize = LeadingNumber(ProfileText(indexPath, section, L"UpdateSize", L"100", 9));
    index.fileName = ProfileText(indexPath, section, L"Filename", L"", 259);
    return index;
}

bool IsCompleteIndex(LPCWSTR indexPath, LPCWSTR section)
{
    // A marker used as the fallback, so that a missing key differs from an empty value. Eight
    // characters are enough to tell the two apart.
    const wchar_t missing[] = L"\x01";
    for (LPCWSTR key : {L"VersionNo", L"UpdateSize", L"Filename"})
        if (ProfileText(indexPath, section, key, missing, 8) == missing) return false;
    return true;
}

VersionVerdict CompareVersions(const CString& installed, const CString& server)
{
    // Blanks around a version are no part of it.
    CString local = installed, offered = server;
    local.Trim();
    offered.Trim();
    if (local.GetLength() <= 4) local += L".0.000";
    std::vector<long long> mine, theirs;
    if (!VersionParts(local, mine) || !VersionParts(offered, theirs)) return VersionVerdict::Malformed;
    const size_t count = mine.size() > theirs.size() ? mine.size() : theirs.size();
    for (size_t i = 0; i < count; ++i) {
        const long long a = i < mine.size() ? mine[i] : 0;
        const long long b = i < theirs.size() ? theirs[i] : 0;
        if (a < b) return VersionVerdict::Newer;
        if (b < a) return VersionVerdict::UpToDate;
    }
    return VersionVerdict::UpToDate;
}

bool IsPlainFileName(LPCWSTR name)
{
    if (!name || !*name) return false;
    if (wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0) return false;
    for (LPCWSTR p = name; *p; ++p) {
        if (*p < 0x20 || wcschr(L"\\/:*?\"<>|", *p)) return false;
    }
    const CString text(name);
    const wchar_t last = text[text.GetLength() - 1];
    if (last == L'.' || last == L' ') return false;
    // Cut at the first dot, since Windows can take "nul.tar.gz" for the device too.
    const int dot = text.Find(L'.');
    return !IsDeviceName(dot < 0 ? text : text.Left(dot));
}

}  // namespace freshline
