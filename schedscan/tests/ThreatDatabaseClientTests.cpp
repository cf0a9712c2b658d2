// The threat database client's requests to the service, by product, and its
// answers without a server.
#include "schedscan/ThreatDatabaseClient.h"
#include "suite/foundation/KelCommunicatorServer.h"
#include "suite/foundation/SystemInfo.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

using schedscan::CKelDSrvWrapper;

namespace {

// A pipe server of the test's that keeps every record it gets.
struct Listener {
    std::mutex lock;
    std::vector<std::vector<BYTE>> records;
    HANDLE arrived = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    suite::CKelCommunicatorServer server;
    Listener(const wchar_t* pipe, size_t size)
        : server(pipe, [this, size](const BYTE* record) {
              if (!record)
                  return;
              std::lock_guard<std::mutex> hold(lock);
              records.emplace_back(record, record + size);
              SetEvent(arrived);
          }, static_cast<int>(size))
    {
    }
    ~Listener()
    {
        server.StopServer();
        CloseHandle(arrived);
    }
};

// The product number for one test; the pings of an absent server made quick.
struct Product {
    std::wstring saved = suite::CSystemInfo::m_csProductNum;
    int attempts = CKelDSrvWrapper::s_pingAttempts;
    explicit Product(const wchar_t* number)
    {
        suite::CSystemInfo::m_csProductNum = number;
        CKelDSrvWrapper::s_pingAttempts = 1;
        CKelDSrvWrapper::s_pingPauseMs = 0;
    }
    ~Product()
    {
        suite::CSystemInfo::m_csProductNum = saved;
        CKelDSrvWrapper::s_pingAttempts = attempts;
        CKelDSrvWrapper::s_pingPauseMs = 2000;
    }
};

std::wstring TextAt(const std::vector<BYTE>& record, size_t offset)
{
    return std::wstring(reinterpret_cast<const wchar_t*>(record.data() + offset));
}

bool ZeroOutside(const std::vector<BYTE>& record, std::vector<std::pair<size_t, size_t>> fields)
{
    for (size_t i = 0; i < record.size(); ++i) {
        bool inside = false;
        for (const auto& [from, to] : fields)
            inside = inside || (i >= from && i < to);
        if (!inside && record[i])
            return false;
    }
    return true;
}

} // namespace

// With the server absent the client asks the service to start it: product
// "39" in its 5357-byte form (413 at 1048, the path at 1059), any other
// product in a record (413 at 0, the path at 1051).
TEST(ThreatDatabaseClient, TheServiceIsAskedToStartTheServerInTheProductsForm)
{
    const std::wstring path = CKelDSrvWrapper::GetModuleFolder() + L"KelDBServer.exe";
    const struct {
        const wchar_t* product;
        size_t size, codeOffset, pathOffset;
    } cases[] = {{L"39", 5357, 1048, 1059}, {L"12", 3776, 0, 1051}};
    for (const auto& c : cases) {
        Product product(c.product);
        Listener service(suite::kSuiteServicePipe, c.size);
        ASSERT_TRUE(service.server.Run());
        CKelDSrvWrapper client;
        EXPECT_FALSE(client.StartServer());
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(service.arrived, 10000)) << c.size;
        std::lock_guard<std::mutex> hold(service.lock);
        ASSERT_EQ(1u, service.records.size());
        const std::vector<BYTE>& record = service.records[0];
        ASSERT_EQ(c.size, record.size());
        int32_t code = 0;
        std::memcpy(&code, record.data() + c.codeOffset, 4);
        EXPECT_EQ(413, code);
        EXPECT_EQ(path, TextAt(record, c.pathOffset));
        EXPECT_TRUE(ZeroOutside(record, {{c.codeOffset, c.codeOffset + 4}, {c.pathOffset, c.pathOffset + path.size() * 2}}));
    }
}

// Product "73" has no server: nothing is asked of any pipe; every threat is
// "Malware.Generic.512" of level '2', and nothing is excluded.
TEST(ThreatDatabaseClient, ProductSeventyThreeNamesEveryThreatByTheFallback)
{
    Product product(L"73");
    Listener database(schedscan::kThreatDatabasePipe, suite::kRequestRecordSize);
    Listener service(suite::kSuiteServicePipe, suite::kRequestRecordSize);
    ASSERT_TRUE(database.server.Run());
    ASSERT_TRUE(service.server.Run());
    CKelDSrvWrapper client;
    EXPECT_TRUE(client.StartServer());
    EXPECT_TRUE(client.InitializeDatabase());
    std::wstring name, description;
    BYTE level = 0;
    EXPECT_TRUE(client.GetThreatInfo(501, name, level, description, L"Prefix.", 158));
    EXPECT_EQ(L"Malware.Generic.512", name);
    EXPECT_EQ('2', level);
    EXPECT_FALSE(description.empty());
    EXPECT_FALSE(client.IsExcluded(501, name, L"C:\\infected\\file.exe"));
    client.DeInitializeDatabase();
    // A ping would have been answered by nobody; a request would be here.
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(database.arrived, 500));
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(service.arrived, 0));
}
