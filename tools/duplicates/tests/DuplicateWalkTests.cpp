// The search's walk of a folder tree, which lists folders on several threads:
// the folders found come in the order of a one-thread depth-first walk, and
// big folders, names of 255 characters, a folder that cannot be listed and a
// stop in the middle are all walked as that walk would.
#include "tools/duplicates/tests/DuplicateSearchFixtures.h"
#include "tools/duplicates/FolderTreeWalk.h"
#include <string>

using namespace testsupport;
using namespace duplicatetests;

namespace {

struct ReferenceWalk {
    std::vector<CString> folders; // patterns, depth first, each folder's entries in listing order
    int files = 0;
};

// What a one-thread walk with FindFirstFileW finds below a folder.
void WalkOneByOne(const CString& folder, ReferenceWalk& walk)
{
    walk.folders.push_back(folder + L"\\*.*");
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileW(folder + L"\\*.*", &entry);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!wcscmp(entry.cFileName, L".") || !wcscmp(entry.cFileName, L".."))
            continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            WalkOneByOne(folder + L"\\" + entry.cFileName, walk);
        else
            ++walk.files;
    } while (FindNextFileW(find, &entry));
    FindClose(find);
}

CString Folder(const ScratchFolder& root) { return root.Path().Left(root.Path().GetLength() - 1); }

// Stops the search when the walk has accepted a number of folders.
class StopAfterFolders : public IDuplicateSearchSink {
public:
    StopAfterFolders(CDuplicateFinder& finder, int folders) : m_finder(finder), m_folders(folders) {}
    void OnFolderCount(int folders) override
    {
        if (folders == m_folders)
            m_finder.RequestStop();
    }

private:
    CDuplicateFinder& m_finder;
    int m_folders;
};

} // namespace

TEST_F(DuplicateSearch, FoldersComeInTheOrderOfADepthFirstWalk)
{
    // Wide and deep, files before and after the sub-folders in the listings.
    for (int i = 0; i < 12; ++i) {
        CString branch;
        branch.Format(L"branch %02d\\", i);
        Plant(tree, branch + L"a.txt", "leaf");
        for (int j = 0; j < i % 4; ++j) {
            CString twig;
            twig.Format(L"%stwig %d\\deeper\\z.txt", branch.GetString(), j);
            Plant(tree, twig, "twig");
        }
    }
    Plant(tree, L"0 first.txt", "root");
    Plant(tree, L"zz last.txt", "root");

    ReferenceWalk reference;
    WalkOneByOne(Folder(tree), reference);
    CDuplicateFinder finder(program.Path());
    finder.PrepareSearch({});
    ASSERT_EQ(finder.FindDublicateFiles(FolderRequest(tree)), DuplicateSearchOutcome::Searched);
    EXPECT_EQ(finder.FoldersFound(), reference.folders);
    EXPECT_EQ(finder.FolderCount(), static_cast<int>(reference.folders.size()));
    EXPECT_EQ(finder.FileCount(), reference.files);
    EXPECT_EQ(finder.FoldersScanned(), reference.folders);
    EXPECT_EQ(Groups(finder, tree).size(), 3u) << "leaf, twig and root copies";
}

TEST_F(DuplicateSearch, AFolderOfManyEntriesIsListedWhole)
{
    // Far more entries than one listing call of the file system returns.
    constexpr int kFiles = 600;
    const CString padding(L'p', 120);
    for (int i = 0; i < kFiles; ++i) {
        CString name;
        name.Format(L"big\\%04d %s.txt", i, padding.GetString());
        Plant(tree, name, std::string(i + 1, 'x').c_str()); // sizes of their own
    }
    const CString first = L"big\\0000 " + padding + L".txt", last = L"big\\0599 " + padding + L".txt";
    Plant(tree, first, "the same");
    Plant(tree, last, "the same");

    CDuplicateFinder finder(program.Path());
    finder.PrepareSearch({});
    finder.FindDublicateFiles(FolderRequest(tree));
    EXPECT_EQ(finder.FileCount(), kFiles);
    EXPECT_EQ(Groups(finder, tree), (std::vector<std::vector<CString>>{{first, last}}));
}

TEST_F(DuplicateSearch, NamesOf255CharactersAreWalkedButNeverRecorded)
{
    // A folder and files with names as long as a name can be: their paths
    // are longer than a record's path field and than what these Windows
    // versions open, so none of them may become a row (a cut path would
    // name another file, or none).
    const CString longFolder = CString(L'f', 255);
    const CString longFile = CString(L'n', 251) + L".txt", otherLongFile = CString(L'm', 251) + L".txt";
    Plant(tree, longFolder + L"\\inside.txt", "long copy");
    Plant(tree, L"copy of inside.txt", "long copy");
    Plant(tree, longFile, "named long");
    Plant(tree, L"short\\" + longFile, "named long");
    Plant(tree, otherLongFile, "other long");
    Plant(tree, L"short\\" + otherLongFile, "other long");
    Plant(tree, L"a.txt", "short copy");
    Plant(tree, L"short\\b.txt", "short copy");

    CDuplicateFinder finder(program.Path());
    finder.PrepareSearch({});
    finder.FindDublicateFiles(FolderRequest(tree));
    EXPECT_EQ(finder.FolderCount(), 3);
    EXPECT_EQ(finder.FileCount(), 8);
    EXPECT_EQ(Groups(finder, tree), (std::vector<std::vector<CString>>{{L"a.txt", L"short\\b.txt"}}));
    for (const auto& row : finder.Rows())
        EXPECT_LT(row.record.filePath.GetLength(), MAX_PATH) << row.record.filePath.GetString();
}

TEST_F(DuplicateSearch, AFolderThatCannotBeListedIsFoundWithoutFiles)
{
    Plant(tree, L"held\\copy.txt", "same");
    Plant(tree, L"held\\below\\copy.txt", "same");
    Plant(tree, L"open\\copy.txt", "same");
    Plant(tree, L"open\\again.txt", "same");
    // Held open without sharing, as another program can: no listing opens it.
    HANDLE held = CreateFileW(tree / L"held", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                              nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    WIN32_FIND_DATAW entry{};
    HANDLE probe = FindFirstFileW(tree / L"held\\*.*", &entry);
    const DWORD listError = probe == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    if (probe != INVALID_HANDLE_VALUE)
        FindClose(probe);

    CDuplicateFinder finder(program.Path());
    finder.PrepareSearch({});
    finder.FindDublicateFiles(FolderRequest(tree));
    CloseHandle(held);
    ASSERT_EQ(listError, static_cast<DWORD>(ERROR_SHARING_VIOLATION)) << "the folder must be unlistable";
    EXPECT_EQ(finder.FoldersFound(), (std::vector<CString>{Folder(tree) + L"\\*.*", tree / L"held\\*.*",
                                                            tree / L"open\\*.*"}));
    EXPECT_EQ(finder.FileCount(), 2);
    EXPECT_EQ(Groups(finder, tree), (std::vector<std::vector<CString>>{{L"open\\again.txt", L"open\\copy.txt"}}));
}

TEST_F(DuplicateSearch, AStopEndsEachListingAtItsNextFile)
{
    // Every folder lists its file "0.txt" before its sub-folders.
    CString path;
    for (int i = 0; i < 6; ++i) {
        path.AppendFormat(L"d%d\\", i);
        Plant(tree, path + L"0.txt", "same");
        Plant(tree, path + L"s\\0.txt", "same");
    }
    Plant(tree, L"0.txt", "same");

    // The stop comes while d0 is listed, as d1 is entered: s after it is
    // entered still, but neither is listed any more.
    std::atomic<bool> stop{false};
    const CString root = Folder(tree) + L"\\*.*";
    auto enter = [&](const CString& pattern) {
        if (pattern == tree / L"d0\\d1\\*.*")
            stop = true;
        return true;
    };
    int entered = 0;
    const auto walked = WalkFolderTree(root, enter, [&] { ++entered; }, stop);
    std::vector<CString> patterns;
    for (const auto& folder : walked)
        patterns.push_back(folder.pattern);
    EXPECT_EQ(patterns, (std::vector<CString>{root, tree / L"d0\\*.*", tree / L"d0\\d1\\*.*", tree / L"d0\\s\\*.*"}));
    EXPECT_EQ(entered, 4);
    ASSERT_EQ(walked.size(), 4u);
    EXPECT_EQ(walked[0].files.size(), 1u);
    EXPECT_EQ(walked[1].files.size(), 1u);
    EXPECT_TRUE(walked[2].files.empty() && walked[3].files.empty());

    // A stop at the first folder: the search ends with nothing listed.
    CDuplicateFinder finder(program.Path());
    StopAfterFolders stopper(finder, 1);
    finder.SetSink(&stopper);
    finder.PrepareSearch({});
    finder.FindDublicateFiles(FolderRequest(tree));
    EXPECT_TRUE(finder.StopRequested());
    EXPECT_EQ(finder.FoldersFound(), std::vector<CString>{root});
    EXPECT_EQ(finder.FileCount(), 0);
    EXPECT_TRUE(finder.Rows().empty());
    EXPECT_LT(finder.ProgressTarget(), 100);
}
