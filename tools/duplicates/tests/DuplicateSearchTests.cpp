// The duplicate search and the clean on small planted trees: which files are
// copies, which folders are never entered, the ticks, the stop flag, and what
// a clean removes and reports.
#include "tools/duplicates/tests/DuplicateSearchFixtures.h"
#include "tools/duplicates/DuplicateCleaner.h"
#include "tools/duplicates/DuplicateReportFile.h"
#include <gtest/gtest.h>
#include <map>

using namespace testsupport;
using namespace duplicatetests;

TEST_F(DuplicateSearch, FindsByteIdenticalFilesOfTheListedExtensions)
{
    Plant(tree, L"one\\a.txt", "alpha");
    Plant(tree, L"one\\b.TXT", "alpha");
    Plant(tree, L"two\\c.Txt", "alpha");
    Plant(tree, L"two\\pic.JPG", "image");
    Plant(tree, L"two\\pic2.jpg", "image");
    Plant(tree, L"tool.exe", "binary");           // not listed
    Plant(tree, L"tool2.exe", "binary");
    Plant(tree, L"archive.tar.gz", "packed");     // judged by .gz
    Plant(tree, L"archive2.tar.gz", "packed");
    Plant(tree, L"same-size1.txt", "aaaaa");      // same size, other bytes
    Plant(tree, L"same-size2.txt", "bbbbb");
    Plant(tree, L"empty1.txt", "");
    Plant(tree, L"empty2.txt", "");
    Plant(tree, L"noext", "alpha");

    CDuplicateFinder finder(program.Path());
    finder.PrepareSearch({});
    ASSERT_EQ(finder.FindDublicateFiles(FolderRequest(tree)), DuplicateSearchOutcome::Searched);
    EXPECT_EQ(Groups(finder, tree), (std::vector<std::vector<CString>>{
                                        {L"empty1.txt", L"empty2.txt"},
                                        {L"one\\a.txt", L"one\\b.TXT", L"two\\c.Txt"},
                                        {L"two\\pic.JPG", L"two\\pic2.jpg"}}));
    EXPECT_EQ(finder.FileCount(), 14);
    EXPECT_EQ(finder.DuplicateCount(), 7);
    EXPECT_EQ(finder.FolderCount(), 3);
    EXPECT_EQ(finder.ProgressTarget(), 100);

    // Sorted by digest; the first row of each group stays unticked.
    std::map<int, int> unticked;
    for (size_t i = 0; i < finder.Rows().size(); ++i) {
        const auto& row = finder.Rows()[i];
        if (i > 0) {
            EXPECT_LE(finder.Rows()[i - 1].record.md5.CompareNoCase(row.record.md5), 0);
        }
        EXPECT_EQ(row.record.md5.GetLength(), 32);
        unticked[row.group] += row.ticked ? 0 : 1;
    }
    for (const auto& [group, count] : unticked)
        EXPECT_EQ(count, 1) << "group " << group;

    // The rows are what DuplicateTempDB holds.
    const auto stored = finder.TempDB().ReadAll();
    ASSERT_EQ(stored.size(), 7u);
    auto indexOf = [&](LPCWSTR relative) {
        for (size_t i = 0; i < stored.size(); ++i)
            if (stored[i].filePath == tree / relative)
                return static_cast<int>(i);
        return -1;
    };
    ASSERT_GE(indexOf(L"one\\a.txt"), 0);
    EXPECT_EQ(indexOf(L"one\\b.TXT"), indexOf(L"one\\a.txt") - 1) << "the second copy found is recorded first";
    const auto& first = stored[indexOf(L"one\\b.TXT")];
    EXPECT_EQ(first.fileName, L"b.TXT");
    EXPECT_EQ(first.fileSize, L"5 bytes");
    EXPECT_NE(first.creationDate.Find(L", 20"), -1) << first.creationDate.GetString();

    // Select All off and on again: the copies only.
    finder.SetCopiesTicked(false);
    for (const auto& row : finder.Rows())
        EXPECT_FALSE(row.ticked);
    finder.SetCopiesTicked(true);
    int ticked = 0;
    for (const auto& row : finder.Rows())
        ticked += row.ticked;
    EXPECT_EQ(ticked, 4);
}

// Copies of every size are found whether the first of them is held in
// memory (small), read again (larger) or compared chunk by chunk (larger than
// one read of the digest); a file that differs in its last byte is none.
TEST_F(DuplicateSearch, CopiesOfEverySizeAreFound)
{
    auto content = [](size_t size, char last) {
        std::string text(size, 'x');
        for (size_t i = 0; i < size; ++i)
            text[i] = char('a' + (i * 7) % 26);
        text[size - 1] = last;
        return text;
    };
    for (size_t size : {size_t(100), size_t(300 * 1024), size_t(1500 * 1024)}) {
        const CString name = CString(std::to_wstring(size).c_str());
        for (const auto& [folder, last] : {std::pair{L"a\\", '1'}, std::pair{L"b\\", '1'}, std::pair{L"c\\", '2'}})
            Plant(tree, (folder + name + L".txt").GetString(), content(size, last).c_str());
    }
    CDuplicateFinder finder(program.Path());
    finder.PrepareSearch({});
    ASSERT_EQ(finder.FindDublicateFiles(FolderRequest(tree)), DuplicateSearchOutcome::Searched);
    EXPECT_EQ(Groups(finder, tree), (std::vector<std::vector<CString>>{{L"a\\100.txt", L"b\\100.txt"},
                                                                        {L"a\\1536000.txt", L"b\\1536000.txt"},
                                                                        {L"a\\307200.txt", L"b\\307200.txt"}}));
}

TEST_F(DuplicateSearch, EqualDigestsOfDifferentBytesAreNoCopies)
{
    Plant(tree, L"a.txt", "first");
    Plant(tree, L"b.txt", "other");
    Plant(tree, L"c.txt", "first");
    Plant(tree, L"d.txt", "other");
    // A digest that every file shares, as colliding files would.
    CDuplicateFinder finder(program.Path(), [](const CString&) { return CString(L"0123456789ABCDEF0123456789ABCDEF"); });
    finder.PrepareSearch({});
    finder.FindDublicateFiles(FolderRequest(tree));
    EXPECT_EQ(Groups(finder, tree), (std::vector<std::vector<CString>>{{L"a.txt", L"c.txt"}, {L"b.txt", L"d.txt"}}));
    int unticked = 0;
    for (const auto& row : finder.Rows())
        unticked += !row.ticked;
    EXPECT_EQ(unticked, 2) << "one copy of each content is kept";
}

TEST_F(DuplicateSearch, ExcludedAndProtectedFoldersAreNeverEntered)
{
    Plant(tree, L"keep\\a.txt", "same");
    Plant(tree, L"keep\\b.txt", "same");
    Plant(tree, L"skip\\c.txt", "same");
    Plant(tree, L"skip\\deeper\\d.txt", "same");
    Plant(tree, L"Vendor Microsoft Stuff\\e.txt", "same");
    Plant(tree, L"Vendor Microsoft Stuff\\inner\\f.txt", "same");
    CString skip = tree / L"skip";

    CDuplicateFinder finder(program.Path());
    finder.PrepareSearch({L"Local Disk (C:)"});
    ASSERT_EQ(finder.FindDublicateFiles(FolderRequest(tree, {skip})), DuplicateSearchOutcome::Searched);
    EXPECT_EQ(Groups(finder, tree), (std::vector<std::vector<CString>>{{L"keep\\a.txt", L"keep\\b.txt"}}));

    // The chosen folder itself excluded, or below an excluded one, or protected.
    for (const CString& chosen : {skip, skip + L"\\deeper", tree / L"Vendor Microsoft Stuff", CString(L"C:\\Windows")}) {
        DUPLICATE_SEARCH_REQUEST request = FolderRequest(tree, {skip});
        request.folder = chosen;
        finder.PrepareSearch({L"Local Disk (C:)"});
        EXPECT_EQ(finder.FindDublicateFiles(request), DuplicateSearchOutcome::Excluded) << chosen.GetString();
        EXPECT_TRUE(finder.Rows().empty());
    }

    // A dropped folder is checked against each exclude row with a backslash
    // added: dropping the excluded folder itself passes the check, and the walk
    // then skips it.
    DUPLICATE_SEARCH_REQUEST dropped = FolderRequest(tree, {skip});
    dropped.mode = DuplicateSourceMode::DroppedFolder;
    dropped.folder = skip;
    finder.PrepareSearch({L"Local Disk (C:)"});
    EXPECT_EQ(finder.FindDublicateFiles(dropped), DuplicateSearchOutcome::Searched);
    EXPECT_TRUE(finder.Rows().empty());
    EXPECT_EQ(finder.FolderCount(), 0);

    // A ticked drive that an exclude row names or begins: nothing is searched.
    for (LPCWSTR row : {L"C:", L"C"}) {
        DUPLICATE_SEARCH_REQUEST drives;
        drives.mode = DuplicateSourceMode::Drives;
        drives.selectedDrives = {L"C:"};
        drives.excludeRows = {L"D:\\Photos", row};
        finder.PrepareSearch({L"Local Disk (C:)"});
        EXPECT_EQ(finder.FindDublicateFiles(drives), DuplicateSearchOutcome::Excluded) << row;
        EXPECT_EQ(finder.FolderCount(), 0);
    }

    DUPLICATE_SEARCH_REQUEST nothing;
    EXPECT_EQ(finder.FindDublicateFiles(nothing), DuplicateSearchOutcome::NothingChosen);
    nothing.mode = DuplicateSourceMode::BrowsedFolder;
    EXPECT_EQ(finder.FindDublicateFiles(nothing), DuplicateSearchOutcome::NothingChosen);
}

TEST_F(DuplicateSearch, AStopOfOneRunDoesNotCutShortTheNext)
{
    Plant(tree, L"a.txt", "same");
    Plant(tree, L"b.txt", "same");
    CDuplicateFinder finder(program.Path());
    finder.PrepareSearch({});
    finder.RequestStop();
    finder.FindDublicateFiles(FolderRequest(tree));
    EXPECT_EQ(finder.Rows().size(), 2u) << "a search clears the flag when it starts";

    finder.RequestStop();
    CDuplicateCleaner cleaner(finder, program.Path(), nullptr);
    finder.SetCopiesTicked(false);
    cleaner.PrepareClean(CTime::GetCurrentTime());
    const auto result = cleaner.CleanDublicateFiles();
    EXPECT_TRUE(result.nothingTicked);
    EXPECT_FALSE(finder.StopRequested()) << "a clean clears the flag when it starts";
}

TEST_F(DuplicateSearch, CleanReportsOnlyTheFilesThatWent)
{
    Plant(tree, L"a.txt", "same");
    Plant(tree, L"b.txt", "same");
    Plant(tree, L"c.txt", "same");
    Plant(tree, L"x.txt", "pair");
    Plant(tree, L"y.txt", "pair");
    CDuplicateFinder finder(program.Path());
    finder.PrepareSearch({});
    finder.FindDublicateFiles(FolderRequest(tree));
    ASSERT_EQ(finder.Rows().size(), 5u);

    CDuplicateCleaner cleaner(finder, program.Path(), nullptr);
    cleaner.PrepareClean(CTime::GetCurrentTime());
    ASSERT_EQ(cleaner.PathsToClean().size(), 3u);
    // One ticked copy is held open by a reader that shares no delete: the
    // shell cannot move it, the search after the clean still reads it.
    const CString held = cleaner.PathsToClean()[0];
    HANDLE holder = CreateFileW(held, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    finder.RequestStop(); // left over from the search: the search after the clean must not see it
    const auto result = cleaner.CleanDublicateFiles();
    CloseHandle(holder);

    EXPECT_EQ(result.notCleaned, std::vector<CString>{held});
    ASSERT_EQ(result.cleaned.size(), 2u);
    for (const auto& path : result.cleaned)
        EXPECT_EQ(GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES) << path.GetString();
    EXPECT_NE(GetFileAttributesW(held), INVALID_FILE_ATTRIBUTES);

    const auto report = CDuplicateReportFile::ReadReport(CDuplicateReportFile::CurrentReportPath());
    ASSERT_EQ(report.size(), 2u) << "the file that stayed is not reported";
    EXPECT_EQ(report[0].filePath, result.cleaned[0]);
    EXPECT_EQ(report[1].filePath, result.cleaned[1]);
    EXPECT_EQ(report[0].fileSize, L"4 bytes");

    // The search after the clean lists what is left: the held copy and its original.
    EXPECT_EQ(finder.Rows().size(), 2u);
    for (const auto& row : finder.Rows())
        EXPECT_FALSE(row.ticked);
}

TEST(DuplicateCleanerDrives, OnlyFixedDrivesHaveARecycleBin)
{
    EXPECT_TRUE(CDuplicateCleaner::DriveHasRecycleBin(ProgramFolder() + L"x.txt"));
    EXPECT_FALSE(CDuplicateCleaner::DriveHasRecycleBin(L"\\\\nohost\\share\\x.txt"));
}
