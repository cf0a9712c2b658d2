// Firefox's visited history and what was typed in its address bar are erased
// inside places.sqlite, where the bookmarks and annotations stay row for row;
// a scan changes nothing, a database another program holds or that refuses a
// step is left as it was.
#include "privacy/servers/tests/DatabaseFixture.h"
#include "privacy/servers/tests/ServerTestSupport.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <shlobj.h>
#include <algorithm>

using namespace servertests;

namespace {

std::string Text(const std::vector<BYTE>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class FirefoxPlaces : public testing::Test {
protected:
    void SetUp() override
    {
        RemoveBrowserProfiles();
        profile = ShellFolder(CSIDL_APPDATA) + L"\\Mozilla\\Firefox\\Profiles\\vtr-places.default";
        places = profile + L"\\places.sqlite";
        ASSERT_TRUE(MakePlaces(places, &contents));
        ASSERT_TRUE(Exists(places + L"-wal")) << "the fixture keeps rows in the log";
        for (LPCWSTR name : {L"favicons.sqlite", L"logins.json", L"key4.db", L"prefs.js",
                             L"bookmarkbackups\\bookmarks-2026-12-01_12_abc.jsonlz4"})
            Plant(profile + L"\\" + name, 900);
        keptBefore = KeptRows(places);
        allBefore = AllRows(places);
        ASSERT_GT(keptBefore.size(), 20u);
    }
    void TearDown() override { RemoveBrowserProfiles(); }

    std::vector<std::wstring> Run(int options, BYTE deleteMode)
    {
        return RunBrowser(kProgIdTWFirefox, IID_ITWFirefox, options, deleteMode);
    }
    // Every file of the profile but the database's own, with its bytes.
    std::vector<std::pair<std::wstring, std::vector<BYTE>>> OtherFiles()
    {
        std::vector<std::pair<std::wstring, std::vector<BYTE>>> files;
        Snapshot(profile, files);
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [&](const auto& file) { return file.first.rfind(places, 0) == 0; }),
                    files.end());
        return files;
    }
    void PrintOnFailure(const std::vector<std::wstring>& lines)
    {
        if (HasFailure())
            for (const std::wstring& line : lines)
                printf("message: %ls\n", line.c_str());
    }

    std::wstring profile, places;
    PlacesContents contents;
    std::vector<std::string> keptBefore, allBefore;
};

TEST_F(FirefoxPlaces, VisitedHistoryIsErasedInsideAndEveryBookmarkAndAnnotationStays)
{
    const auto others = OtherFiles();
    const std::vector<BYTE> databaseBytes = Bytes(places), logBytes = Bytes(places + L"-wal");
    const std::wstring reported = L"FILENAME " + places + L" (15 visits, 6 pages)";

    // The scan reports what the clean takes and writes nothing.
    const auto scan = Run(kVisited, 0);
    EXPECT_TRUE(Contains(scan, reported));
    EXPECT_EQ(allBefore, AllRows(places));
    EXPECT_EQ(databaseBytes, Bytes(places)) << "a scan writes nothing";
    EXPECT_EQ(logBytes, Bytes(places + L"-wal")) << "nor folds the log in";

    const auto clean = Run(kVisited, 1);
    EXPECT_TRUE(Contains(clean, reported));
    EXPECT_EQ(0, Number(places, "SELECT count(*) FROM moz_historyvisits"));
    EXPECT_EQ(0, Number(places, "SELECT count(*) FROM moz_historyvisits_extra"));
    EXPECT_EQ(0, Number(places, "SELECT count(*) FROM moz_places_metadata"));
    EXPECT_EQ(0, Number(places, "SELECT count(*) FROM moz_places_metadata_search_queries"));
    EXPECT_EQ(0, Number(places, "SELECT count(*) FROM moz_places WHERE id >= 20")) << "the pages of the history alone";
    EXPECT_EQ(0, Number(places, "SELECT count(*) FROM moz_places WHERE visit_count <> 0 OR last_visit_date NOT NULL"));
    EXPECT_EQ(0, Number(places, "SELECT count(*) FROM moz_origins WHERE id > 2"));
    // What was typed stays (another option's), less what referred to pages that went.
    EXPECT_EQ((std::vector<std::string>{"1:1|1:1|", "1:2|1:0|", "1:3|1:0|", "1:4|1:1|"}),
              Rows(places, "SELECT id, typed FROM moz_places ORDER BY id"));
    EXPECT_EQ((std::vector<std::string>{"1:1|3:new|"}), Rows(places, "SELECT place_id, input FROM moz_inputhistory"));
    EXPECT_EQ(keptBefore, KeptRows(places));
    EXPECT_EQ("3:ok|", Rows(places, "PRAGMA integrity_check").at(0));
    // The history's texts are not left in the file's free pages or its log.
    for (const char* secret : {"secret-history.example", "secret search terms", "secret-in-log"}) {
        EXPECT_EQ(std::string::npos, Text(Bytes(places)).find(secret)) << secret;
        EXPECT_EQ(std::string::npos, Text(Bytes(places + L"-wal")).find(secret)) << secret;
    }
    EXPECT_EQ(others, OtherFiles());
    // Nothing is left for the next run.
    for (const std::wstring& line : Run(kVisited, 0))
        EXPECT_EQ(std::wstring::npos, line.find(L"places.sqlite")) << testing::PrintToString(line);
    PrintOnFailure(clean);
}

TEST_F(FirefoxPlaces, WhatWasTypedInTheAddressBarIsErasedAndTheHistoryStays)
{
    const std::wstring reported =
        L"FILENAME " + places + L" (4 entries typed in the address bar, 4 typed addresses)";
    // As Firefox leaves it when it closes: the log folded in and gone.
    ASSERT_TRUE(Execute(places, "PRAGMA wal_checkpoint(TRUNCATE)"));
    ASSERT_FALSE(Exists(places + L"-wal"));
    std::vector<std::pair<std::wstring, std::vector<BYTE>>> filesBefore, filesAfter;
    Snapshot(profile, filesBefore);
    EXPECT_TRUE(Contains(Run(kAddressBar, 0), reported));
    Snapshot(profile, filesAfter);
    EXPECT_EQ(filesBefore, filesAfter) << "a scan writes no file and makes none";
    EXPECT_EQ(allBefore, AllRows(places));
    const std::vector<std::string> visitsBefore =
        Rows(places, "SELECT id, visit_count, last_visit_date FROM moz_places ORDER BY id");

    const auto clean = Run(kAddressBar, 1);
    EXPECT_TRUE(Contains(clean, reported));
    EXPECT_EQ(0, Number(places, "SELECT count(*) FROM moz_inputhistory"));
    EXPECT_EQ(0, Number(places, "SELECT count(*) FROM moz_places WHERE typed <> 0"));
    EXPECT_EQ(contents.visits, Number(places, "SELECT count(*) FROM moz_historyvisits"));
    EXPECT_EQ(visitsBefore, Rows(places, "SELECT id, visit_count, last_visit_date FROM moz_places ORDER BY id"));
    EXPECT_EQ(keptBefore, KeptRows(places));
    EXPECT_EQ(std::string::npos, Text(Bytes(places)).find("secret-in-log"));
    PrintOnFailure(clean);
}

// A running Firefox holds places.sqlite locked; a database whose erase fails
// on the way (here a trigger of its own refuses it) keeps every row. Neither
// is reported as erased.
TEST_F(FirefoxPlaces, ADatabaseHeldOrRefusingIsLeftAsItWas)
{
    {
        CHeldDatabase held(places);
        ASSERT_TRUE(held.Held());
        for (BYTE deleteMode : {0, 1}) {
            const auto lines = Run(kVisited | kAddressBar, deleteMode);
            EXPECT_EQ(2u, LinesStarting(lines, (L"Skipped, in use: " + places).c_str()).size()) << int(deleteMode);
            EXPECT_TRUE(LinesStarting(lines, (L"FILENAME " + places).c_str()).empty());
            PrintOnFailure(lines);
        }
    }
    EXPECT_EQ(allBefore, AllRows(places));

    ASSERT_TRUE(Execute(places, "CREATE TRIGGER vtr_refuses AFTER DELETE ON moz_places "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    const std::vector<std::string> withTrigger = AllRows(places);
    const auto clean = Run(kVisited, 1);
    EXPECT_TRUE(Contains(clean, L"Skipped, not removable: " + places + L" (15 visits, 6 pages)"));
    EXPECT_EQ(withTrigger, AllRows(places)) << "not one step of the erase stays";
    EXPECT_EQ(contents.visits, Number(places, "SELECT count(*) FROM moz_historyvisits"));
    PrintOnFailure(clean);
}

// Killed in the middle of its erase (a trigger of the database's own makes
// the erase slow enough to be killed during it), a clean leaves every row as
// it was; the next clean erases the history.
TEST_F(FirefoxPlaces, ACleanKilledOnTheWayLeavesEveryRowAsItWas)
{
    ASSERT_TRUE(Execute(places, "CREATE TRIGGER vtr_slow AFTER DELETE ON moz_places BEGIN SELECT count(*) FROM "
                                "(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 50000000) "
                                "SELECT x FROM c); END;"));
    const std::vector<std::string> withTrigger = AllRows(places);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    SetEnvironmentVariableW(L"VTR_PLACES_CHILD", L"1");
    testsupport::RunningProgram child((L"\"" + std::wstring(self) + L"\" --gtest_filter=FirefoxPlacesChild.*").c_str());
    SetEnvironmentVariableW(L"VTR_PLACES_CHILD", nullptr);
    ASSERT_TRUE(child.Started());
    bool writing = false;
    for (int wait = 0; wait < 600 && !writing && child.IsRunning(); ++wait) {
        Sleep(50);
        writing = BeingWritten(places);
    }
    ASSERT_TRUE(writing) << "the child's erase began";
    Sleep(300);
    TerminateProcess(child.Handle(), 9);
    child.WaitForExit(10000);

    EXPECT_EQ(withTrigger, AllRows(places));
    EXPECT_EQ("3:ok|", Rows(places, "PRAGMA integrity_check").at(0));
    ASSERT_TRUE(Execute(places, "DROP TRIGGER vtr_slow"));
    const auto clean = Run(kVisited, 1);
    EXPECT_TRUE(Contains(clean, L"FILENAME " + places + L" (15 visits, 6 pages)"));
    EXPECT_EQ(0, Number(places, "SELECT count(*) FROM moz_historyvisits"));
    EXPECT_EQ(keptBefore, KeptRows(places));
    PrintOnFailure(clean);
}

// A Firefox profile named by profiles.ini on a drive of the test's own
// (VTR_WIPE_DRIVE, a small tmpfs the test script mounts), filled to the last
// byte: the erase cannot write, and every row stays as it was; with room
// again, the next clean erases the history.
TEST_F(FirefoxPlaces, ACleanOnAFullDriveLeavesEveryRowAsItWas)
{
    wchar_t drive[8] = {};
    if (!GetEnvironmentVariableW(L"VTR_WIPE_DRIVE", drive, 8))
        GTEST_SKIP() << "no drive of the test's own (VTR_WIPE_DRIVE)";
    const std::wstring folder = std::wstring(drive) + L"\\vtr-full-profile";
    const std::wstring full = folder + L"\\places.sqlite";
    ASSERT_TRUE(MakePlaces(full));
    const std::string ini = "[Profile0]\r\nName=full\r\nIsRelative=0\r\nPath=" +
                            std::string(folder.begin(), folder.end()) + "\r\n";
    testsupport::WriteFileBytes((ShellFolder(CSIDL_APPDATA) + L"\\Mozilla\\Firefox\\profiles.ini").c_str(),
                                std::vector<BYTE>(ini.begin(), ini.end()));
    const std::vector<std::string> before = AllRows(full);
    const std::wstring filler = std::wstring(drive) + L"\\vtr-filler.bin";
    HANDLE fill = CreateFileW(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, fill);
    std::vector<BYTE> chunk(65536, 0x5A);
    for (DWORD size : {65536u, 4096u, 512u, 1u}) {
        DWORD written = 0;
        while (WriteFile(fill, chunk.data(), size, &written, nullptr) && written == size)
            ;
    }
    const auto clean = Run(kVisited, 1);
    CloseHandle(fill);
    DeleteFileW(filler.c_str());

    EXPECT_TRUE(Contains(clean, L"Skipped, not removable: " + full + L" (15 visits, 6 pages)"));
    EXPECT_EQ(before, AllRows(full));
    const auto again = Run(kVisited, 1);
    EXPECT_TRUE(Contains(again, L"FILENAME " + full + L" (15 visits, 6 pages)"));
    EXPECT_EQ(0, Number(full, "SELECT count(*) FROM moz_historyvisits"));
    EXPECT_EQ(keptBefore, KeptRows(full));
    testsupport::RemoveTree(folder.c_str());
    PrintOnFailure(clean);
}

// The clean that the test above kills: it runs only as that test's child.
TEST(FirefoxPlacesChild, CleansTheVisitedHistory)
{
    if (!GetEnvironmentVariableW(L"VTR_PLACES_CHILD", nullptr, 0))
        return;
    RunBrowser(kProgIdTWFirefox, IID_ITWFirefox, kVisited, 1);
}

} // namespace
