// The optimizer pages' rules without windows: the RAM graph's points, the
// internet optimizer's request bits, and where the RAM schedule values go.
#include "suite/modules/optimizers/InternetOptions.h"
#include "suite/modules/optimizers/RamGraph.h"
#include "suite/modules/optimizers/RamScheduleValues.h"
#include <gtest/gtest.h>
#include <fstream>

namespace {

using suite::CRamGraph;

// A page of 700 x 400 whose memory group box ends at x 250: the graph spans
// x 265-672 and y 65-225 (160 pixels), a step of (700 - 265 - 28) / 55 = 7.
CRamGraph FittedGraph()
{
    CRamGraph graph;
    graph.Fit(RECT{0, 0, 700, 400}, RECT{12, 40, 250, 120});
    return graph;
}

TEST(RamGraph, TheRectangleAndStepFollowThePage)
{
    const CRamGraph graph = FittedGraph();
    EXPECT_EQ(265, graph.Rect().left);
    EXPECT_EQ(65, graph.Rect().top);
    EXPECT_EQ(672, graph.Rect().right);
    EXPECT_EQ(225, graph.Rect().bottom);
    EXPECT_EQ(7, graph.Step());
}

TEST(RamGraph, MoreFreeMemoryDrawsLowerUpToThreePixelsAboveTheBottom)
{
    const CRamGraph graph = FittedGraph();
    const struct {
        ULONGLONG freeBytes;
        int y;
    } cases[] = {
        {0, 75},
        {CRamGraph::kBytesPerPixel - 1, 75},
        {CRamGraph::kBytesPerPixel, 76},
        {1024ull << 20, 75 + 85},
        {2048ull << 20, 222},   // 2 GiB on a 160-pixel graph lies on the line above the bottom
        {1ull << 62, 222},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.y, graph.YOf(c.freeBytes)) << c.freeBytes;
}

TEST(RamGraph, ItHoldsFiftySixPointsTheNewestAtTheRightAndDropsTheOldest)
{
    CRamGraph graph = FittedGraph();
    EXPECT_EQ(0, graph.Points());
    graph.Add(0, 1024ull << 20);
    EXPECT_EQ(1, graph.Points());
    EXPECT_EQ(672, graph.PhysicalPoint(0).x);
    EXPECT_EQ(75, graph.PhysicalPoint(0).y);
    EXPECT_EQ(160, graph.PageFilePoint(0).y);
    // Sample k holds k 12-MiB pixels; after 60 samples the newest 56 remain.
    for (ULONGLONG k = 1; k < 60; ++k)
        graph.Add(k * CRamGraph::kBytesPerPixel, 0);
    EXPECT_EQ(CRamGraph::kCapacity + 1, graph.Points());
    for (int j = 0; j < graph.Points(); ++j) {
        EXPECT_EQ(672 - 7 * j, graph.PhysicalPoint(j).x);
        EXPECT_EQ(75 + 59 - j, graph.PhysicalPoint(j).y) << j;
    }
}

TEST(InternetOptions, TheRequestBitsOfTheCheckedItems)
{
    const struct {
        std::vector<int> checked;
        uint16_t bits;   // byte 4 low, byte 5 high
    } cases[] = {
        {{}, 0x0200},
        {{7}, 0x0300},           // MTU size: byte 5 bit 0
        {{8}, 0x0280},           // host resolution priority: byte 4 bit 7
        {{0, 6}, 0x0241},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 0x03FF},
    };
    for (const auto& c : cases) {
        bool checked[suite::kInternetOptionCount] = {};
        for (int item : c.checked)
            checked[item] = true;
        EXPECT_EQ(c.bits, suite::InternetOptionBits(checked));
    }
}

// The settings file beside the program names the product key and the schedule key.
void WriteSettings(const std::wstring& productKey, const std::wstring& scheduleKey)
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    folder.erase(folder.rfind(L'\\') + 1);
    ::CreateDirectoryW((folder + L"setting").c_str(), nullptr);
    std::wofstream((folder + L"setting\\CurrentSettings.ini").c_str())
        << L"[Settings]\nPRODUCT_REG=" << productKey << L"\nADTSCHEDULEKEY=" << scheduleKey << L"\n";
}

TEST(RamScheduleValues, TheScheduleKeyIsTakenOnlyInsideTheProductKey)
{
    const struct {
        const wchar_t* product;
        const wchar_t* schedule;
        bool taken;
    } cases[] = {
        {L"SOFTWARE\\Ardentis\\Suite", L"SOFTWARE\\Ardentis\\Suite\\Schedule", true},
        {L"SOFTWARE\\Ardentis\\Suite", L"software\\ardentis\\suite\\Schedule", true},
        {L"SOFTWARE\\Ardentis\\Suite", L"SOFTWARE\\Ardentis\\Suite", true},
        {L"SOFTWARE\\Ardentis\\Suite", L"SOFTWARE\\Ardentis\\SuiteOther\\Schedule", false},
        {L"SOFTWARE\\Ardentis\\Suite", L"SOFTWARE\\Ardentis\\Suite\\..\\..\\Microsoft\\Windows", false},
        {L"SOFTWARE\\Ardentis\\Suite", L"SOFTWARE\\Ardentis\\Suite\\.\\Schedule", false},
        {L"SOFTWARE\\Ardentis\\Suite", L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", false},
        {L"SOFTWARE\\Ardentis\\Suite", L"", false},
        {L"", L"SOFTWARE\\Ardentis\\Suite\\Schedule", false},
        {L"SOFTWARE\\..", L"SOFTWARE\\..\\Schedule", false},
    };
    for (const auto& c : cases) {
        WriteSettings(c.product, c.schedule);
        EXPECT_EQ(c.taken ? std::wstring(c.schedule) : std::wstring(), suite::CRamScheduleValues::ScheduleKey())
            << c.product << L" " << c.schedule;
    }
}

} // namespace
