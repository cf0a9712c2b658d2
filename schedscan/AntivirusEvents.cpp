/*
 * Packs a scan's options into the fixed-size request record and turns threat records into readable
 * text. FormatEntryText picks a layout by the event's code and value type, and AntivirusReportRow
 * wraps the resulting text in an escaped table row. No state is kept between calls, but
 * FormatEntryText may shorten the key inside the record it is given, so a caller that needs the
 * key as received must copy it first.
 */
#include "schedscan/AntivirusEvents.h"
#include "schedscan/RegistryJob.h"
#include "schedscan/ScanReports.h"
#include "suite/foundation/RecordText.h"
#include <cstring>

namespace schedscan {

namespace {

// The predefined HKEY_LOCAL_MACHINE handle, sign-extended to 64 bits.
constexpr int64_t kLocalMachineRoot = static_cast<int64_t>(0xFFFFFFFF80000002ull);

std::wstring DataText(const uint8_t* data, int32_t size, size_t room)
{
    if (size <= 0)
        return {};
    // The size comes from the record, so it is capped at the field's room before it is halved into
    // UTF-16 units; an odd last byte is dropped, so 7 bytes give 3 units.
    const size_t units = std::min<size_t>(size_t(size), room) / 2;
    const wchar_t* text = reinterpret_cast<const wchar_t*>(data);
    return suite::RecordTextUpToEnd(text, units);
}

uint32_t FirstDword(const uint8_t* data, int32_t size)
{
    // Starts at 0 so that short data fills just the low bytes: the two bytes 34 12 give 0x1234.
    uint32_t value = 0;
    if (size > 0)
        std::memcpy(&value, data, std::min<size_t>(size_t(size), 4));
    return value;
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

} // namespace

std::vector<uint8_t> AntivirusScanRequest(const AntivirusOptions& options, const std::wstring& eventPipe)
{
    std::vector<uint8_t> request(suite::kRequestRecordSize, 0);
    request[4] = 0x01;
    // The virus, rootkit and deep flags count in a full scan alone. Full with virus and rootkit
    // makes byte 4 0x0F; a quick scan leaves it at 0x01.
    if (options.full) {
        request[4] |= 0x02;
        if (options.virus)
            request[4] |= 0x04;
        if (options.rootkit)
            request[4] |= 0x08;
        if (options.deep)
            request[5] |= 0x20;
    }
    if (options.quarantine)
        request[6] |= 0x02;
    // 259 units are 518 bytes and end at offset 1569, so the zero fill still terminates the text
    // before the pipe field at 1575.
    const std::wstring drives = options.drives.substr(0, 259);
    std::memcpy(&request[1051], drives.c_str(), drives.size() * 2);
    const std::wstring pipe = eventPipe.substr(0, 49);
    std::memcpy(&request[1575], pipe.c_str(), pipe.size() * 2);
    return request;
}

std::wstring QuickScanDrives(const std::wstring& windowsFolder)
{
    // "C:\Windows" gives "C:,"; a path without a colon gives just ",".
    const size_t colon = windowsFolder.find(L':');
    return (colon == std::wstring::npos ? std::wstring() : windowsFolder.substr(0, colon + 1)) + L",";
}

std::wstring FormatEntryText(suite::ThreatRecord& event)
{
    const int32_t code = event.code;
    std::wstring key = suite::RecordTextUpToEnd(event.firstText, 520);
    const std::wstring value = suite::RecordTextUpToEnd(event.secondText, 260);
    // Returns before the backslash is cut, so these codes show the key text as it came.
    if (code >= 136 && code <= 141)
        return key.substr(0, 4095);
    if (code == 152 || code == 153 || code == 156 || code == 157)
        return (key + L" : " + value).substr(0, 4095);
    // Cut in the record as well as in the copy; otherwise the separator added below would double
    // the backslash.
    if (!key.empty() && key.back() == L'\\') {
        key.pop_back();
        event.firstText[key.size()] = 0;
    }
    const std::wstring root = event.registryRoot == kLocalMachineRoot ? L"HKEY_LOCAL_MACHINE" : L"HKEY_USERS";
    const std::wstring head = root + L"\\" + key;
    // 1 and 2 are the Windows numbers of REG_SZ and REG_EXPAND_SZ. For other types both data texts
    // stay empty, which the 154/155 layout shows as empty quotes.
    const bool text = event.valueType == 1 || event.valueType == 2;
    const std::wstring data = text ? DataText(event.firstData, event.firstDataSize, sizeof(event.firstData)) : L"";
    const std::wstring data2 = text ? DataText(event.secondData, event.secondDataSize, sizeof(event.secondData)) : L"";
    std::wstring out;
    if (code == 154 || code == 155) {
        out = head + L"\\" + Quoted(value) + L"\\" + Quoted(data) + L" : " + Quoted(data2);
    } else if (event.firstDataSize > 0 && text) {
        out = head + L"\\" + Quoted(value) + L"\\" + Quoted(data);
        if (code == 130 && event.secondDataSize >= 1)
            out += L" : " + Quoted(data2);
    } else if (event.firstDataSize > 0 && event.valueType == 4) {
        // Shown as a signed number: 0xFFFFFFFF reads "-1".
        out = head + L"\\" + Quoted(value) + L"\\" +
              Quoted(std::to_wstring(int32_t(FirstDword(event.firstData, event.firstDataSize))));
        if (code == 130)
            out += L" : " +
                   Quoted(std::to_wstring(event.secondDataSize >= 1
                                              ? int32_t(FirstDword(event.secondData, event.secondDataSize))
                                              : 0));
    } else if (event.firstDataSize > 0) {
        out = head + L"\\" + Quoted(value);
    } else {
        out = value.empty() ? head : head + L"\\" + Quoted(value);
    }
    return out.substr(0, 4095);
}

std::wstring AntivirusReportRow(const std::wstring& threatName, const std::wstring& entryText, int32_t action)
{
    return L"<tr class=\"row1\"><td>&nbsp;" + HtmlEscaped(threatName) + L"</td><td>&nbsp;File</td><td>&nbsp;" +
           HtmlEscaped(entryText) + L"</td><td>&nbsp;" + (action == 1 ? L"Quarantine" : L"Repair") + L"</td></tr>";
}

} // namespace schedscan
