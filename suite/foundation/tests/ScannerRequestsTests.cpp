// Which scanner records answer an outstanding request: only answers of a
// request sent, from the process it went to.
#include "suite/foundation/PipeRecords.h"
#include "suite/foundation/ScannerRequests.h"
#include <gtest/gtest.h>

namespace {

using namespace suite;

TEST(ScannerRequests, ARecordActsOnlyAsTheAnswerOfAnOutstandingRequestFromItsProcess)
{
    CScannerRequests requests;
    const DWORD scanner = 4242, other = 77;
    // Nothing asked: the scanner's own records are dropped, reboot and exit included.
    EXPECT_FALSE(requests.Accept(kDefragmentResult, scanner));
    EXPECT_FALSE(requests.Accept(kRegistryScanFinished, scanner));
    requests.Sent(kExitRequest, scanner);   // answered on the request pipe only
    requests.Sent(kStopRegistryScan, scanner);
    EXPECT_EQ(0u, requests.Outstanding());

    requests.Sent(kStartRegistryScan, scanner);
    EXPECT_FALSE(requests.Accept(kRegistryEntryFound, other));   // another process
    EXPECT_FALSE(requests.Accept(kRegistryEntryFound, 0));       // a sender not told
    EXPECT_TRUE(requests.Accept(kRegistryEntryFound, scanner));
    EXPECT_TRUE(requests.Accept(kRegistryEntryFound, scanner));  // progress keeps it open
    EXPECT_FALSE(requests.Accept(kDefragmentResult, scanner));   // answers another request
    EXPECT_TRUE(requests.Accept(kRegistryScanFinished, scanner));
    EXPECT_FALSE(requests.Accept(kRegistryScanFinished, scanner));  // a second end
    EXPECT_FALSE(requests.Accept(kRegistryEntryFound, scanner));

    const struct {
        int32_t request;
        int32_t answer;
    } finals[] = {
        {kOptimizeNetwork, kOptimizeNetworkResult}, {kRollBackNetwork, kRollBackNetworkResult},
        {kAnalyzeHives, kAnalyzeResult},            {kAnalyzeHives, kDefragmenterFailed},
        {kDefragmentHives, kDefragmentResult},      {kIgnoreListEntry, kIgnoreListComplete},
    };
    for (const auto& f : finals) {
        requests.Sent(f.request, scanner);
        EXPECT_TRUE(requests.Accept(f.answer, scanner)) << f.request << " " << f.answer;
        EXPECT_FALSE(requests.Accept(f.answer, scanner)) << f.request << " " << f.answer;
    }
    EXPECT_FALSE(requests.Accept(kDefragmentResult, scanner));  // analysing is no defragmenting
    requests.Sent(kAnalyzeHives, scanner);
    EXPECT_FALSE(requests.Accept(kDefragmentResult, scanner));
    requests.Clear();
    EXPECT_EQ(0u, requests.Outstanding());
}

TEST(ScannerRequests, WhereWindowsTellsNoProcessTheRequestAloneDecides)
{
    CScannerRequests requests;
    requests.Sent(kAnalyzeHives, 0);
    EXPECT_FALSE(requests.Accept(kDefragmentResult, 0));
    EXPECT_TRUE(requests.Accept(kAnalyzeResult, 0));
}

// The antivirus scan asked of the service: its status and threat events keep
// it open, 230 ends it; a registry record is none of its answers.
TEST(ScannerRequests, TheAntivirusScansEventsAnswerItUntilItsEnd)
{
    CScannerRequests requests;
    const DWORD service = 515;
    EXPECT_FALSE(requests.Accept(35, service));
    requests.Sent(kAntivirusScanRequest, service);
    for (int32_t code : {0, 35, 99, 100, 136, 199, int32_t(kSchedulerText)})
        EXPECT_TRUE(requests.Accept(code, service)) << code;
    EXPECT_FALSE(requests.Accept(136, 77));
    EXPECT_FALSE(requests.Accept(kRegistryEntryFound, service));
    EXPECT_FALSE(requests.Accept(200, service));
    EXPECT_TRUE(requests.Accept(kAntivirusScanFinished, service));
    EXPECT_FALSE(requests.Accept(136, service));
    EXPECT_FALSE(requests.Accept(kAntivirusScanFinished, service));
}

} // namespace
