/*
 * Writes two text reports under the install path, replacing those of the previous export. The
 * system report is composed here from what CCPUInfo answers. The registry report only gets its
 * header here; a CHijackLog then continues the same path, so the header has to be written and its
 * file closed before the log starts.
 */
#include "tools/ExportLog.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/Constants.h"
#include "foundation/logs/Guard.h"
#include "tools/HijackLog.h"

namespace {

// A line of 76 dashes with a line break on either side, built at the first use and shared
// afterwards.
const CString& Separator()
{
    static const CString separator = L"\n" + CString(L'-', 76) + L"\n";
    return separator;
}

// A report file of the install folder, emptied, shared for reading and
// writing, written as text in the run time's locale.
bool OpenReport(CStdioFile& file, const CString& path)
{
    // Failure comes back as FALSE, which the callers test. Without modeNoTruncate, modeCreate cuts
    // an existing report to length zero.
    return file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone) != FALSE;
}

} // namespace

CExportLog::CExportLog() = default;

CExportLog::~CExportLog() = default;

void CExportLog::AddSystemLogEntry()
{
    Guarded({L"CExportLog::AddSystemLogEntry "}, [&] {
        CCPUInfo info;
        CStdioFile file;
        // The two parts are joined as they are: the separator between folder and file name must
        // already be in one of them.
        if (!OpenReport(file, info.GetRCInstallPath() + CSTR_SYSTEM_LOG_FILE))
            return;
        // WriteString adds no line end. The texts bring their own, mostly in front, so a line
        // stays open until the next text begins.
        auto write = [&](const CString& text) { file.WriteString(text); };
        const CString& separator = Separator();

        write(info.GetDate());
        write(separator + L"\t\tHardware Configuration : " + separator);
        write(L"\nVendor ID: \t" + info.GetVendorID());
        write(L"\nProcessor Name: \t" + info.GetProcessorName());
        write(L"\nProcessor Identifier: \t" + info.GetProcessorIdentifier());
        write(L"\nNumber of Processors: \t" + info.GetProcessorsCount());
        // This line is left open so that the 64-bit note can follow on it; the service pack text
        // then closes it and leaves an empty line.
        write(L"\n\nOperating System Version: \t" + info.GetOSVerTag());
        if (info.isOS64bit())
            write(L"\t X64 bit");
        write(L"\n\nOperating System Service Pack: \t" + info.GetServicePack());
        write(L"\n\nLocale Information: \t" + info.GetUserLocaleInfo());
        write(L"\n");

        write(separator + L"\t\tRAM Configuration : " + separator + info.GetRAMStatus() + L"\n");
        write(separator + L"\t\tHardDrives Configuration : " + separator + info.GetHardDiskStatus() + L"\n");

        write(separator + L"\t\tFile System Information:" + separator);
        write(L"\nWindows Directory : \t" + info.GetWindowsDir());
        write(L"\nSystem Path : \t" + info.GetSystemDir());
        write(L"\nProgram Files Directory: \t" + info.GetProgramFilesDir());
        write(L"\n" + CSTR_TITLE_MAIN + L" Install Path : \t" + info.GetRCInstallPath());
        write(L"\n");

        write(separator + L"\n Computer Name: \t" + info.GetPCName());
        write(L"\n IP Address : \t" + info.GetIPAddress());
        // One literal has to become a CString first, since two plain character pointers cannot be
        // added.
        write(CString(L"\n Admin Rights available : \t") + (info.IsAdmin() ? L" Rights Available" : L"Rights Not Available"));
        write(L"\n Disk No. : \t" + info.GetDiskSerialNo());
        write(L"\n");
    });
}

void CExportLog::AddHijackLogEntry()
{
    Guarded({L" CExportLog::AddHijackLogEntry"}, [&] {
        CCPUInfo info;
        const CString path = info.GetRCInstallPath() + CSTR_REGISTRY_INFO_FILE;
        {
            CStdioFile file;
            if (OpenReport(file, path)) {
                file.WriteString(info.GetDate());
                file.WriteString(Separator());
                file.WriteString(L"\n Registry Information");
                file.WriteString(Separator());
                file.WriteString(L"\nProduct Version: " + info.GetProductVersion() + L"\n");
                // Closing writes out the buffered header, so that it is on disk before the log
                // opens the same path.
                file.Close();
            }
        }
        // Reached even when the header could not be written; GetHijackLog makes its own attempt to
        // open the path and returns if that fails.
        CHijackLog hijackLog;
        hijackLog.SetHijackFileName(path);
        hijackLog.GetHijackLog();
    });
}
