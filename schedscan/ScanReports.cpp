/*
 * Builds the HTML reports by copying a start template, appending rows and copying the end
 * template. A report has to be started first, since the two appending methods open an existing
 * file and fail without one. Each write opens and closes the file anew, and m_writing is held for
 * the whole operation, so a row cannot land inside a template that is being copied. The mutex
 * belongs to the object, so jobs that write to the same report must share one CScanReports.
 */
#include "schedscan/ScanReports.h"
#include "schedscan/SchedulerLog.h"
#include "foundation/handles/KernelHandle.h"
#include <windows.h>
#include <shellapi.h>
#include <cstring>
#include <ctime>
#include <vector>

namespace schedscan {

namespace {

const wchar_t* FileName(ReportKind kind)
{
    switch (kind) {
    case ReportKind::Antivirus: return L"av_log.htm";
    case ReportKind::Registry: return L"rc_log.htm";
    default: return L"pg_log.htm";
    }
}

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    // The first call measures and the second converts. The length is passed explicitly, so the
    // result holds no terminating NUL that would end up in the file.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                            nullptr);
    return bytes;
}

// Writes all of size bytes, or says it could not.
bool WriteAll(const KernelHandle& file, const void* bytes, size_t size)
{
    DWORD written = 0;
    // Nothing to write counts as success, which matters when the date marker is at the very start
    // or end of a block.
    return !size || (WriteFile(file.Get(), bytes, static_cast<DWORD>(size), &written, nullptr) && written == size);
}

HANDLE OpenTemplate(const std::wstring& path)
{
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

HANDLE OpenReport(const std::wstring& path, DWORD disposition)
{
    // Shared for reading, writing and deleting, so that others can open the report while it is
    // being written.
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

// To be applied once per text: "a<b" becomes "a&lt;b", and a second pass would turn that into
// "a&amp;lt;b".
std::wstring HtmlEscaped(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t unit : text) {
        switch (unit) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'"': out += L"&quot;"; break;
        case L'\'': out += L"&#39;"; break;
        default: out += unit;
        }
    }
    return out;
}

std::string ReportDateText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    char text[260] = {};
    std::strftime(text, sizeof(text), "%d %b %Y, %I:%M:%S", &local);
    return text;
}

std::wstring CScanReports::ReportPath(ReportKind kind) const
{
    // Relies on the install folder's trailing backslash; without it "reports" would merge into the
    // folder's name.
    return m_installFolder + L"reports\\" + FileName(kind);
}

std::wstring CScanReports::TemplatePath(ReportKind kind) const
{
    return m_installFolder + L"template\\" + FileName(kind);
}

bool CScanReports::WriteHTMLPageStartPart(ReportKind kind)
{
    return SchedulerGuarded(L"Eception In CKelSchScannerDlg::WriteHTMLPageStartPart", false, [&] {
        const std::lock_guard<std::mutex> hold(m_writing);
        const KernelHandle source(OpenTemplate(TemplatePath(kind)));
        if (!source)
            return false;
        // CREATE_ALWAYS empties the report at once, which is why the template is opened before it.
        const KernelHandle report(OpenReport(ReportPath(kind), CREATE_ALWAYS));
        if (!report)
            return false;
        const std::string date = ReportDateText();
        static const char kMarker[] = "#DATE#";
        char block[2048];
        DWORD got = 0;
        while (ReadFile(source.Get(), block, sizeof(block), &got, nullptr) && got) {
            // The marker is looked for up to the block's first NUL byte.
            const size_t searched = strnlen(block, got);
            const std::string_view view(block, searched);
            const size_t at = view.find(kMarker);
            bool written = false;
            if (at == std::string_view::npos)
                written = WriteAll(report, block, got);
            else
                written = WriteAll(report, block, at) && WriteAll(report, date.data(), date.size()) &&
                          WriteAll(report, block + at + 6, got - at - 6);
            if (!written)
                return false;
        }
        return true;
    });
}

bool CScanReports::WriteHTMLPageRecord(ReportKind kind, const std::wstring& row)
{
    return SchedulerGuarded(L"Exception In CKelSchScannerDlg::WriteHTMLPageRecord", false, [&] {
        const std::lock_guard<std::mutex> hold(m_writing);
        // An empty row is refused before the file is touched.
        if (row.empty())
            return false;
        const KernelHandle report(OpenReport(ReportPath(kind), OPEN_EXISTING));
        if (!report)
            return false;
        // The file is opened afresh for each row and starts at position 0, so without this seek
        // the row would overwrite the page's head.
        SetFilePointer(report.Get(), 0, nullptr, FILE_END);
        const std::string bytes = Utf8(row);
        return WriteAll(report, bytes.data(), bytes.size());
    });
}

bool CScanReports::WriteHTMLPageEndPart(ReportKind kind)
{
    return SchedulerGuarded(L"Exception In CKelSchScannerDlg::WriteHTMLPageEndPart", false, [&] {
        const std::lock_guard<std::mutex> hold(m_writing);
        const KernelHandle source(OpenTemplate(EndTemplatePath()));
        if (!source)
            return false;
        const KernelHandle report(OpenReport(ReportPath(kind), OPEN_EXISTING));
        if (!report)
            return false;
        SetFilePointer(report.Get(), 0, nullptr, FILE_END);
        char block[1024];
        DWORD got = 0;
        // A successful read of 0 bytes marks the template's end.
        while (ReadFile(source.Get(), block, sizeof(block), &got, nullptr) && got)
            if (!WriteAll(report, block, got))
                return false;
        return true;
    });
}

void CScanReports::Open(ReportKind kind) const
{
    SchedulerGuarded(L"Exception In CKelSchScannerDlg::OnBnClickedBtnViewRCLog", [&] {
        // The viewers' path: the install folder and "\reports\...", the
        // doubled separator taken by the file system.
        const std::wstring path = m_installFolder + L"\\reports\\" + FileName(kind);
        ShellExecuteW(nullptr, L"Open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    });
}

} // namespace schedscan
