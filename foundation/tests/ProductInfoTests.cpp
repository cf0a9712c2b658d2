// The settings file reader: setting\CurrentSettings.ini beside the running program.
#include "foundation/sysinfo/ProductInfo.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <string>

using namespace testsupport;

namespace {

// The test program's own settings file, removed with the object.
class SettingsFile {
public:
    SettingsFile() : m_folder(ProgramFolder() + L"setting") { CreateDirectoryW(m_folder, nullptr); }
    // The folder lies beside the program, where later tests would read it too, so it is removed
    // together with the file.
    ~SettingsFile() { RemoveTree(m_folder); }
    void Write(const std::string& text) const
    {
        // The bytes are written as given, so section lines and line ends are entirely the
        // caller's.
        WriteFileBytes(m_folder + L"\\CurrentSettings.ini", std::vector<BYTE>(text.begin(), text.end()));
    }

private:
    CString m_folder;
};

} // namespace

TEST(SettingsFileReader, GivesTheValueOrEmptyAndCutsALongValue)
{
    SettingsFile settings;
    // Asked before Write, while the folder is there but holds no settings.
    EXPECT_EQ(CString(), CProductInfo::GetSettingValue(L"Settings", L"PRODUCTNUM")) << "without the file";

    const std::string longValue(300, 'x');
    settings.Write("[Settings]\r\nPRODUCTNUM=63\r\nLONG=" + longValue + "\r\n[Other]\r\nKEY=other\r\n");
    EXPECT_EQ(CString(L"63"), CProductInfo::GetSettingValue(L"Settings", L"PRODUCTNUM"));
    EXPECT_EQ(CString(L"other"), CProductInfo::GetSettingValue(L"Other", L"KEY"));
    EXPECT_EQ(CString(), CProductInfo::GetSettingValue(L"Settings", L"MISSING"));
    // A key that exists in another section does not count: PRODUCTNUM is in Settings, not in
    // Missing.
    EXPECT_EQ(CString(), CProductInfo::GetSettingValue(L"Missing", L"PRODUCTNUM"));
    // Of the 300 characters the first 259 come back; the long value is shortened, not refused.
    EXPECT_EQ(CString(L'x', 259), CProductInfo::GetSettingValue(L"Settings", L"LONG"));
}
