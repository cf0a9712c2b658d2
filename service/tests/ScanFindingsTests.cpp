// The service's scans of a category for a clean's requests, over the user's
// own Run key.
#include "service/ScanFindings.h"
#include "engine/scan/CategoryTable.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

const CString kRun = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Run values of the user's, taken out again at the end.
class PlantedRunValues {
public:
    PlantedRunValues() { RegCreateKeyExW(HKEY_CURRENT_USER, kRun, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &m_run, nullptr); }
    ~PlantedRunValues()
    {
        for (const CString& name : m_names)
            RegDeleteValueW(m_run, name);
        RegCloseKey(m_run);
    }
    void Plant(const CString& name, const CString& data)
    {
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(m_run, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.GetString()),
                                                DWORD((data.GetLength() + 1) * sizeof(wchar_t))));
        m_names.push_back(name);
    }

private:
    HKEY m_run = nullptr;
    std::vector<CString> m_names;
};

} // namespace

// What the caller holds while it waits for nothing is given back before each
// scan, and only then: the findings of one scan serve the next requests, and
// an entry that came after it is scanned for again.
TEST(ScanFindings, EachScanOfACategoryComesAfterTheCallersGiveBack)
{
    testsupport::ScratchFolder folder;
    const CString name = testsupport::UniqueName(L"VtrFindings");
    const CString missing = folder / (name + L"-gone.exe");
    PlantedRunValues planted;
    planted.Plant(name + L"-first", missing);
    planted.Plant(name + L"-second", missing);

    int givenBack = 0;
    CScanFindings findings([&] { ++givenBack; });
    const CString sid = testsupport::ProcessUserSid();
    const CString key = L"HKEY_CURRENT_USER\\" + kRun;
    auto find = [&](const CString& value) {
        CachedFinding found;
        return findings.Find(CATEGORY_STARTUP, sid, findings.ShowAdminIgnoreDb(), key, key, value, missing, found);
    };
    EXPECT_TRUE(find(name + L"-first"));
    EXPECT_EQ(1, givenBack) << "the first request scans";
    EXPECT_TRUE(find(name + L"-second"));
    EXPECT_EQ(1, givenBack) << "the same scan serves the next request";
    planted.Plant(name + L"-later", missing);
    EXPECT_TRUE(find(name + L"-later"));
    EXPECT_EQ(2, givenBack) << "an entry after the scan is scanned for";
}
