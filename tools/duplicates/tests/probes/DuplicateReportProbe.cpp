// Shows the duplicate report window for a report file, as the scan history
// opens it:  DuplicateReportProbe <report path> [--dump]
// With --dump a second thread waits for the window, prints "SHOWN", one
// "ROW" per list row (its four texts, tab-separated) and "COLUMNS", then
// closes it; exit code 0 once the window was shown and closed.
// "DuplicateReportProbe --sample" first writes a report of three cleaned
// files beside the probe (for pictures of the window) and shows it.
#include "foundation/sysinfo/CPUInfo.h"
#include "tools/duplicates/DublicateReport.h"
#include "tools/duplicates/DuplicateReportFile.h"
#include <commctrl.h>
#include <cstdio>
#include <thread>

namespace {

CString ItemText(HWND list, int row, int column)
{
    wchar_t text[600] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 600;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

void DumpAndClose(bool& shown)
{
    HWND window = nullptr;
    for (int i = 0; i < 200 && !window; ++i) {
        Sleep(50);
        window = FindWindowW(nullptr, L"Duplicate Report");
    }
    if (!window)
        return;
    Sleep(300);
    shown = IsWindowVisible(window) != FALSE;
    std::printf("SHOWN\n");
    HWND list = GetDlgItem(window, 1328);
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
        CString line;
        line.Format(L"ROW\t%s\t%s\t%s\t%s", ItemText(list, row, 1).GetString(), ItemText(list, row, 2).GetString(),
                    ItemText(list, row, 3).GetString(), ItemText(list, row, 4).GetString());
        std::printf("%ls\n", line.GetString());
    }
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    std::printf("COLUMNS\t%d\n", static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)));
    std::fflush(stdout);
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    AfxInitCommonControls();
    CDublicateReport report;
    CString path = argv[1];
    if (path == L"--sample") {
        CCPUInfo info;
        path = CDuplicateReportFile::CreateDuplicateReportName(info.GetInstallPath(),
                                                               CDuplicateReportFile::kReportFolderName,
                                                               CTime(2026, 12, 27, 7, 5, 9));
        for (LPCWSTR name : {L"holiday-beach-2012.jpg", L"annual report (1).pdf", L"meeting notes.txt"})
            CDuplicateReportFile::AppendDuplicateReportRecord(
                {name, CString(L"C:\\users\\Public\\Documents\\Copies\\") + name, L"Sunday, December 27, 2026",
                 L"70000 bytes", L""});
    }
    const int slash = path.ReverseFind(L'\\');
    report.m_strCaption = L"Date:" + path.Mid(slash + 1, 10) + L" Time:" + path.Mid(slash + 12, 8);
    report.m_strReportPath = path;
    report.m_strTime = path.Mid(slash + 12, 8);
    bool shown = false;
    std::thread dumper;
    if (argc > 2 && CString(argv[2]) == L"--dump")
        dumper = std::thread(DumpAndClose, std::ref(shown));
    report.DoModal();
    if (dumper.joinable()) {
        dumper.join();
        return shown ? 0 : 1;
    }
    return 0;
}
