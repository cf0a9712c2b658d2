/*
 * Decides whether one registry path is another or lies below it, ignoring case, and applies that
 * to the schedule key. CheckedADTScheduleKey returns the accepted key in its original spelling,
 * not the lowered copy used for comparing.
 */
#include "suite/foundation/ScheduleKey.h"
#include "suite/foundation/ProductInfo.h"
#include <cwctype>

namespace suite {

namespace {

bool IsPlainKeyPath(const std::wstring& path)
{
    if (path.empty())
        return false;
    for (size_t start = 0;;) {
        const size_t end = path.find(L'\\', start);
        const std::wstring part = path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        // A leading, doubled or trailing backslash yields an empty part, so "Software\App\" is
        // refused.
        if (part.empty() || part == L"." || part == L"..")
            return false;
        if (end == std::wstring::npos)
            return true;
        start = end + 1;
    }
}

std::wstring Lowered(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

} // namespace

bool ScheduleKeyInsideProduct(const std::wstring& key, const std::wstring& productKey)
{
    if (!IsPlainKeyPath(key) || !IsPlainKeyPath(productKey))
        return false;
    const std::wstring lowered = Lowered(key), prefix = Lowered(productKey);
    // The added backslash makes the match end at a part boundary: for software\app,
    // software\app\jobs passes and software\apple does not.
    return lowered == prefix || lowered.compare(0, prefix.size() + 1, prefix + L"\\") == 0;
}

std::wstring CheckedADTScheduleKey()
{
    CProductInfo product;
    const std::wstring key = product.GetADTScheduleKey();
    return ScheduleKeyInsideProduct(key, product.GetProductRegKey()) ? key : std::wstring();
}

} // namespace suite
