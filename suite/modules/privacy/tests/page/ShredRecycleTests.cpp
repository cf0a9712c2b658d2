// The shredding of the user's recycle bin through the registered shredder
// servers (TWCustom, TWMode): what the step reports comes from what the
// shredders did, and a protected file stays.
#include "suite/modules/privacy/PrivacyOwnCleaning.h"
#include "testsupport/TestSupport.h"
#include "testsupport/windows/SuiteFrameDriving.h"
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <algorithm>
#include <sddl.h>
#include <string>
#include <vector>

using namespace suite::privacy;

namespace {

// Keeps each row as one string, kind and text joined by "|", so the test can look for an exact
// row. An empty kind gives "|text", and a spacer is a lone "|".
class ListReport : public IPrivacyCleaningReport {
public:
    void AddRow(const std::wstring& text, const wchar_t* kind, const PrivacyRowLook*) override
    {
        rows.push_back(std::wstring(kind) + L"|" + text);
    }
    void AddSpacer() override { rows.push_back(L"|"); }
    void Progress(int) override {}
    CPrivacyFoundItems& Store() override { return store; }

    std::vector<std::wstring> rows;
    CPrivacyFoundItems store;
};

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

} // namespace

TEST(ShredRecycle, TheShreddersEmptyTheUsersBinAndTheSummaryCountsWhatTheyDid)
{
    ASSERT_TRUE(suiteframe::RegisterServer(L"Tracewipe.dll"));
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    wchar_t windows[MAX_PATH] = {};
    ::GetWindowsDirectoryW(windows, MAX_PATH);
    // The first two characters of the Windows folder are its drive, so "C:\Windows" gives "C:" and
    // the path becomes the user's own bin folder on that drive, named by the SID.
    const std::wstring bin = std::wstring(windows).substr(0, 2) + L"\\$Recycle.Bin\\" + TokenUserSidText();
    ::SHCreateDirectoryExW(nullptr, (bin + L"\\$RSHREDDIR\\inner").c_str(), nullptr);
    testsupport::WriteFileBytes((bin + L"\\$RSHRED1.txt").c_str(), std::vector<BYTE>(70000, 'a'));
    testsupport::WriteFileBytes((bin + L"\\$RSHREDDIR\\inner\\b.txt").c_str(), std::vector<BYTE>(500, 'b'));
    const std::wstring locked = bin + L"\\$RSHREDRO.txt";
    testsupport::WriteFileBytes(locked.c_str(), std::vector<BYTE>(10, 'c'));
    ::SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY);
    {
        // The inner block ends the lifetime of the servers, the report and the cleaning object
        // before CoUninitialize, because COM objects must not be released after it.
        CPrivacyCleaningServers servers;
        ASSERT_TRUE(servers.Create());
        ListReport report;
        CPrivacyOwnCleaning own(report);
        // A file that stays does not change the outcome: Shredded is expected although the
        // read-only file is still there.
        EXPECT_EQ(own.ExecuteShredRecycle(servers), ShredOutcome::Shredded);
        EXPECT_FALSE(Exists(bin + L"\\$RSHRED1.txt"));
        EXPECT_FALSE(Exists(bin + L"\\$RSHREDDIR"));
        EXPECT_TRUE(Exists(locked));
        const auto has = [&](const std::wstring& row) {
            return std::find(report.rows.begin(), report.rows.end(), row) != report.rows.end();
        };
        EXPECT_TRUE(has(L"OPTION|Shred Recycle Bin Option"));
        EXPECT_TRUE(has(L"|Shredded File: " + bin + L"\\$RSHRED1.txt"));
        EXPECT_TRUE(has(L"|Shredded Folder: " + bin + L"\\$RSHREDDIR"));
        EXPECT_TRUE(has(L"|File not deleted, File may be read only or system file:  " + locked));
        // 70000 bytes are 70000 / 1048576 = 0.067 MB, shown as 0.07; the 500 bytes of b.txt would
        // not change the rounded figure. b.txt goes with its folder and is not counted as a file,
        // and the read-only file is left out too, hence 1 and 1.
        EXPECT_TRUE(has(L"OPTION|Shred Recycle bin option: Recovered 0.07 MB space of your disk drive, after deleting "
                        L"1 files and 1 folders!"))
            << testing::PrintToString(report.rows);
        EXPECT_EQ(report.store.Count(), 1u);  // the folder of the user's bin
        servers.Release();
    }
    ::SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(locked.c_str());
    ::CoUninitialize();
}
