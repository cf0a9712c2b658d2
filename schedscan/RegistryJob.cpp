/*
 * Parses the registry job's category option and turns the scanner's records and progress codes
 * into report, log and status text. A progress code is used twice: ProgressLogText gives its log
 * line, and CategoryAfterProgress reduces it to the category that RegistryStatusLine later takes.
 * The functions hold no state, so the caller keeps the current category and the entry count
 * between calls. The three text tables are indexed by code, so their order and lengths must match
 * the range checks in the functions.
 */
#include "schedscan/RegistryJob.h"
#include "schedscan/ScanReports.h"
#include "suite/foundation/RecordText.h"
#include <algorithm>
#include <cwctype>

namespace schedscan {

namespace {

std::wstring Trimmed(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return {};
    // For "  3 " the first and last kept positions are both 2, so the length is 2 - 2 + 1 = 1.
    return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

// A whole decimal number with an optional sign; false for anything else.
bool WholeNumber(const std::wstring& piece, int& value)
{
    size_t at = 0;
    bool negative = false;
    if (at < piece.size() && (piece[at] == L'+' || piece[at] == L'-'))
        negative = piece[at++] == L'-';
    // Catches an empty piece as well as a lone sign.
    if (at == piece.size())
        return false;
    long long number = 0;
    for (; at < piece.size(); ++at) {
        if (piece[at] < L'0' || piece[at] > L'9')
            return false;
        // Capped at every digit, so a long run of digits cannot overflow; the capped 1000000 is
        // still far outside the category range and gets rejected by the caller.
        number = std::min<long long>(number * 10 + (piece[at] - L'0'), 1000000);
    }
    value = static_cast<int>(negative ? -number : number);
    return true;
}

// Indexed directly by progress codes 0-19.
const wchar_t* const kStarting[20] = {
    L"Starting Startup scan", L"Starting Start Menu scan", L"Starting Shared DLL scan", L"Starting Font scan",
    L"Starting Application Info scan", L"Starting Sound App Event scan", L"Starting Current user scan",
    L"Starting File Extension scan", L"Starting Shared Folder scan", L"Starting Help File scan",
    L"Starting MRU scan", L"Empty Registry Key scan", L"Starting COM ActiveX scan", L"Starting Deep scan",
    L"Starting Cookie scan", L"Starting URL History scan", L"Starting Recycle Bin scan",
    L"Starting Windows Application Log scan", L"Starting Temp file scan", L"Starting Internet Temp file scan",
};

// Indexed by code - 20, so code 20 ends the scan that code 0 started. Categories 18 and 19 have no
// entry, as their endings arrive as codes 38 and 39.
const wchar_t* const kFinished[18] = {
    L"Finished Startup scan", L"Finished Start Menu scan", L"Finished Shared DLL scan", L"Finished Font scan",
    L"Finished Application Info scan", L"Finished Sound App Event scan", L"Finished Current user scan",
    L"Finished File Extension scan", L"Finished Shared Folder scan", L"Finished Help scan", L"Finished MRU scan",
    L"Finished Empty Registry Key scan", L"Finished COM ActiveX scan", L"Finished Deep scan",
    L"Finished Cookie scan", L"Finished URL History scan", L"Finished Recyle bin scan",
    L"Finished Windows Application Log scan",
};

// Covers categories 0-17; for 18 and 19 the status line shows the total alone.
const wchar_t* const kCurrentScan[18] = {
    L"Windows Startup", L"Start Menu", L"Shared DLL's", L"Fonts", L"Application information",
    L"Sound and Application event", L"Current User MRU", L"File Extension", L"Shared folder", L"Help File",
    L"Most Recent Used (MRU)", L"Empty Registry Key (Scanning throughout the registry)", L"COM and ActiveX",
    L"DeepScan (Scanning throughout the registry)", L"Cookie Scan", L"URL History", L"Recycle Bin",
    L"Windows Application Log",
};

} // namespace

std::vector<int> ChosenCategories(const std::wstring& option)
{
    std::vector<int> ids;
    const std::wstring text = Trimmed(option);
    // The bound is inclusive, so the end of the text can be a piece of its own: "0,3," ends with
    // an empty piece, which WholeNumber rejects. Empty text likewise makes one empty piece and no
    // ids.
    for (size_t start = 0; start <= text.size();) {
        size_t comma = text.find(L',', start);
        if (comma == std::wstring::npos)
            comma = text.size();
        int id = -1;
        // "5, x, 5, 20, +2" gives 5 and 2: x is no number, the second 5 is a duplicate and 20 is
        // out of range.
        if (WholeNumber(Trimmed(text.substr(start, comma - start)), id) && id >= 0 &&
            id < suite::kRegistryCategoryCount && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
        start = comma + 1;
    }
    return ids;
}

std::wstring RegistryReportRow(const suite::RCPipeRecord& entry, const std::wstring& label)
{
    // The limits 520, 260 and 520 bound how far each record field is read.
    return L"<tr class=\"row1\"><td>&nbsp;File " + std::to_wstring(entry.categoryId) + L"</td><td>&nbsp;" +
           HtmlEscaped(suite::RecordTextUpToEnd(entry.key, 520)) + L"</td><td>&nbsp;" + HtmlEscaped(suite::RecordTextUpToEnd(entry.valueName, 260)) +
           L"</td><td>&nbsp;" + HtmlEscaped(suite::RecordTextUpToEnd(entry.data, 520)) + L"</td><td>&nbsp;" + HtmlEscaped(label) +
           L"</td></tr>";
}

std::wstring ProgressLogText(int code)
{
    if (code >= 0 && code < 20)
        return kStarting[code];
    if (code >= 20 && code < 38)
        return kFinished[code - 20];
    if (code == 38)
        return L"Finished Temporary file cleanup";
    if (code == 39)
        return L"Finished Temporary Internet file cleanup";
    return {};
}

int CategoryAfterProgress(int code)
{
    // Codes 20-37 end a scan and give -1, which removes "Current Scan" from the status line. 38
    // and 39 are kept because RegistryStatusLine has a text of its own for them, shown without the
    // count.
    return (code >= 0 && code < 20) || code == 38 || code == 39 ? code : -1;
}

std::wstring RegistryStatusLine(int currentCategory, int entryCount)
{
    const std::wstring total = L"Total invalid entries: " + std::to_wstring(entryCount);
    if (currentCategory >= 0 && currentCategory < 18)
        return total + L", Current Scan: " + kCurrentScan[currentCategory];
    if (currentCategory == 38)
        return L"Finished Temporary file cleanup";
    if (currentCategory == 39)
        return L"Finished Temporary Internet file cleanup";
    return total;
}

} // namespace schedscan
