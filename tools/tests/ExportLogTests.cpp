// CExportLog in the test program's own process. The reports lie in the folder
// Log of the installed suite, which only this test program writes; the machine
// figures come from CCPUInfo, so the layout is checked with the host's
// changing figures (date, memory, drives) left open.
#include "testsupport/TestSupport.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "tools/ExportLog.h"
#include "tools/HijackLog.h"
#include "tools/tests/ReportTestSupport.h"
#include <gtest/gtest.h>
#include <memory>
#include <regex>

using namespace testsupport;
using namespace reporttests;

namespace {

// The closing backslash is part of the value, because the file names below are joined to it
// directly.
const CString kInstallFolder = L"C:\\Program Files\\Kel Veltrix\\";
const CString kSystemLog = kInstallFolder + L"Log\\SystemLog.txt";
const CString kRegistryInfo = kInstallFolder + L"Log\\RegistryInfo.txt";
// The line breaks on both sides of the dashes belong to the separator, so an empty line appears
// wherever the text after it begins with a line break of its own.
const std::string kSeparator = "\r\n" + std::string(76, '-') + "\r\n";
const char kDatePattern[] = R"(\[\d{1,2}/\d{1,2}/\d{4} \d\d-\d\d-\d\d\])";

// Machine values get the same conversion as the log entries, so a value that holds \n is looked
// for as \r\n.
std::string Text(const CString& text) { return AsFileText(text); }

bool BeginsWithDate(const std::string& text)
{
    return std::regex_search(text, std::regex(std::string("^") + kDatePattern + "\r\n"));
}

// Calderin.dll of the install folder laid next to the test program for one
// test, so that CCPUInfo::IsAdmin answers as for an administrator.
class AdminLibraryBeside {
public:
    AdminLibraryBeside() : m_path(ProgramFolder() + L"Calderin.dll")
    {
        // FALSE lets the copy replace a library already lying there. A failed copy is reported and
        // the test goes on, since a constructor cannot leave a test through ASSERT.
        EXPECT_TRUE(CopyFileW(kInstallFolder + L"Calderin.dll", m_path, FALSE)) << GetLastError();
    }
    ~AdminLibraryBeside() { DeleteFileW(m_path); }

private:
    CString m_path;
};

} // namespace

TEST(ExportLogSystemLog, IsWrittenAnewWithItsSectionsInOrder)
{
    WriteTextFile(kSystemLog, "an earlier report that must go\r\n");
    CExportLog().AddSystemLogEntry();
    const std::string text = ReadFileText(kSystemLog);

    // The expected values come from a second CCPUInfo, read after the report was written. A plain
    // piece therefore suits only values that stay the same between the two readings.
    CCPUInfo info;
    // Pieces with no kAnyText between them must touch in the file, so Vendor ID to Locale
    // Information is one unbroken run. The three kAnyText entries leave room for the date, the
    // memory figures and the drives. None of them comes last, so nothing may follow the disk
    // number.
    const std::vector<std::string> pieces = {
        kAnyText,
        kSeparator + "\t\tHardware Configuration : " + kSeparator,
        "\r\nVendor ID: \t" + Text(info.GetVendorID()),
        "\r\nProcessor Name: \t" + Text(info.GetProcessorName()),
        "\r\nProcessor Identifier: \t" + Text(info.GetProcessorIdentifier()),
        "\r\nNumber of Processors: \t" + Text(info.GetProcessorsCount()),
        "\r\n\r\nOperating System Version: \tWindows 7\t X64 bit",
        "\r\n\r\nOperating System Service Pack: \t" + Text(info.GetServicePack()),
        "\r\n\r\nLocale Information: \t" + Text(info.GetUserLocaleInfo()) + "\r\n",
        kSeparator + "\t\tRAM Configuration : " + kSeparator,
        kAnyText,
        "\r\n" + kSeparator + "\t\tHardDrives Configuration : " + kSeparator,
        kAnyText,
        "\r\n" + kSeparator + "\t\tFile System Information:" + kSeparator,
        "\r\nWindows Directory : \t" + Text(info.GetWindowsDir()),
        "\r\nSystem Path : \t" + Text(info.GetSystemDir()),
        "\r\nProgram Files Directory: \t" + Text(info.GetProgramFilesDir()),
        "\r\nKel Veltrix Install Path : \tC:\\Program Files\\Kel Veltrix\\\r\n",
        kSeparator + "\r\n Computer Name: \t" + Text(info.GetPCName()),
        "\r\n IP Address : \t" + Text(info.GetIPAddress()),
        "\r\n Admin Rights available : \tRights Not Available",
        "\r\n Disk No. : \t" + Text(info.GetDiskSerialNo()) + "\r\n",
    };
    EXPECT_TRUE(BeginsWithDate(text)) << text;
    EXPECT_TRUE(MatchesPieces(text, pieces)) << text;
}

TEST(ExportLogSystemLog, RightsLineFollowsTheAdministratorLibrary)
{
    struct Case {
        const char* what;
        bool libraryBeside;
        const char* line;
    } cases[] = {
        {"no Calderin.dll beside the program", false, "\r\n Admin Rights available : \tRights Not Available\r\n"},
        {"the administrator's Calderin.dll", true, "\r\n Admin Rights available : \t Rights Available\r\n"},
    };
    for (const Case& c : cases) {
        // The pointer lives to the end of the loop body, so the library is in place while the
        // report is written and is deleted before the next case. The first case needs a program
        // folder that holds no such library.
        std::unique_ptr<AdminLibraryBeside> library(c.libraryBeside ? new AdminLibraryBeside : nullptr);
        CExportLog().AddSystemLogEntry();
        const std::string text = ReadFileText(kSystemLog);
        EXPECT_EQ(1, CountOf(text, c.line)) << c.what << ":\n" << text;
    }
}

TEST(ExportLogRegistryInfo, HeaderThenTheRegistryPartOfTheLatestExportOnly)
{
    ScratchFolder folder;
    const CString program = folder / L"report marker.exe";
    WriteTextFile(program, ToUtf8(UniqueName(L"marker program ")));
    const CString name = UniqueName(L"VeltrixExportTest-");
    TemporaryValue run(HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", name, program);

    // Two exports in a row: if the second were added to the first, the header and the end block
    // would each be counted twice below.
    CExportLog().AddHijackLogEntry();
    CExportLog().AddHijackLogEntry();
    const std::string text = ReadFileText(kRegistryInfo);

    const std::string header = kSeparator + "\r\n Registry Information" + kSeparator + "\r\nProduct Version: " +
                               Text(CCPUInfo().GetProductVersion()) + "\r\n";
    EXPECT_TRUE(BeginsWithDate(text)) << text;
    // The header's last line break must be followed at once by the opening line break of the
    // registry part and its first tag. The first end block after that must also close the file,
    // because no kAnyText follows it.
    EXPECT_TRUE(MatchesPieces(text, {kAnyText, header + "\r\n | TQ", kAnyText, EndBlock()})) << text;
    EXPECT_EQ(1, CountOf(text, "Registry Information")) << text;
    EXPECT_EQ(1, CountOf(text, "End Registry Info Log")) << text;
    // The value is itself two fields, command and signature, so the line reads tag ->> name #@#
    // command #@# signature.
    std::string entry = EntryLine(L" | TQ4 | HKCU-Run :", name, program + L" #@# " + CHijackLog().GetSignature(program));
    EXPECT_EQ(1, CountOf(text, entry)) << entry << "in\n" << text;
}
