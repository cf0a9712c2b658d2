/*
 * Converts up to three wide texts to the ANSI code page and hands them on as one log entry,
 * looking up the product folder at each call.
 */
#include "scanlib/LibraryLog.h"
#include "foundation/logs/TimeOfDayLog.h"
#include "suite/foundation/ProductInfo.h"
#include <string>

namespace hivecomb {

namespace {

std::string Narrow(LPCWSTR text)
{
    if (!text)
        return {};
    // The size includes the terminator: "abc" gives 4, cut to 3 below. A failed conversion leaves
    // one zero byte, hence an empty string.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(bytes > 0 ? bytes : 1, '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), bytes, nullptr, nullptr);
    narrow.resize(narrow.size() - 1);
    return narrow;
}

} // namespace

void WriteScanLog(LPCWSTR text1, LPCWSTR text2, LPCWSTR text3)
{
    if (!text1 && !text2 && !text3)
        return;
    const std::wstring file = suite::CProductInfo().GetInstallPath() + L"Log\\ScanLog.txt";
    const std::string a = Narrow(text1), b = Narrow(text2), c = Narrow(text3);
    AppendTimeOfDayEntry(file.c_str(), text1 ? a.c_str() : "", text2 ? b.c_str() : nullptr,
                         text3 ? c.c_str() : nullptr, 1);
}

} // namespace hivecomb
