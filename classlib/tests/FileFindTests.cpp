// CFileFind over a scratch folder of files and a subfolder.
#include "classlib/Afx.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <map>

using testsupport::ScratchFolder;
using testsupport::WriteFileBytes;

namespace {

// What the walk tells of one entry.
struct Found {
    bool dots, directory, hidden, readOnly;
    ULONGLONG length;
    std::string path, title;
    // Compares field by field, so one EXPECT_EQ covers an entry; the stream operator lets a
    // failure print both sides.
    bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Found& f)
{
    return out << "{dots " << f.dots << ", dir " << f.directory << ", hidden " << f.hidden << ", read-only " << f.readOnly
               << ", length " << f.length << ", " << f.path << ", title " << f.title << "}";
}

// Walks the pattern the way the class library's callers do.
std::map<std::string, Found> Walk(LPCWSTR pattern, int* moreCount = nullptr)
{
    // Keyed by name, so the results come out sorted and the order in which the system lists the
    // folder does not matter.
    std::map<std::string, Found> found;
    CFileFind find;
    // FindFile reports that there is a first entry but does not yet make it current; FindNextFile
    // has to run before properties are read.
    BOOL more = find.FindFile(pattern);
    int trues = 0;
    // FindNextFile tells whether more entries follow the one it has just made current. The entry
    // is therefore recorded even when the answer is FALSE, or the last one would be lost.
    while (more) {
        more = find.FindNextFile();
        trues += more ? 1 : 0;
        // The comparisons turn BOOL into bool, since a braced initialiser does not allow the
        // narrowing from int.
        found[ToUtf8(find.GetFileName())] = {find.IsDots() != FALSE, find.IsDirectory() != FALSE, find.IsHidden() != FALSE,
                                              find.IsReadOnly() != FALSE, find.GetLength(), ToUtf8(find.GetFilePath()),
                                              ToUtf8(find.GetFileTitle())};
    }
    if (moreCount)
        *moreCount = trues;
    return found;
}

class FileFindFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFileBytes(folder / L"a.txt", {'a', 'b', 'c'});
        WriteFileBytes(folder / L"hidden.dat", {'h'});
        SetFileAttributesW(folder / L"hidden.dat", FILE_ATTRIBUTE_HIDDEN);
        WriteFileBytes(folder / L"readonly.txt", {});
        // The attribute is set after the write, as a read-only file could not be opened for
        // writing.
        SetFileAttributesW(folder / L"readonly.txt", FILE_ATTRIBUTE_READONLY);
        CreateDirectoryW(folder / L"sub", nullptr);
        WriteFileBytes(folder / L"sub\\inner.txt", {'i'});
    }
    // The folder as GetRoot gives it: no trailing backslash.
    std::string Root() const { return ToUtf8(folder.Path().Left(folder.Path().GetLength() - 1)); }

    ScratchFolder folder;
};

} // namespace

TEST_F(FileFindFolder, WalksEveryEntryWithItsProperties)
{
    int moreCount = 0;
    // On Windows *.* also matches names without a dot, so "sub" is among the results.
    std::map<std::string, Found> found = Walk(folder / L"*.*", &moreCount);
    const std::string root = Root() + "\\";
    // The title is the name cut at its last dot, which turns ".." into "." and "." into nothing.
    // Folders have length 0.
    const std::map<std::string, Found> expected = {
        {".", {true, true, false, false, 0, root + ".", ""}},
        {"..", {true, true, false, false, 0, root + "..", "."}},
        {"a.txt", {false, false, false, false, 3, root + "a.txt", "a"}},
        {"hidden.dat", {false, false, true, false, 1, root + "hidden.dat", "hidden"}},
        {"readonly.txt", {false, false, false, true, 0, root + "readonly.txt", "readonly"}},
        {"sub", {false, true, false, false, 0, root + "sub", "sub"}},
    };
    // The size check catches entries that were not expected; the loop then names the ones that are
    // missing or differ.
    EXPECT_EQ(expected.size(), found.size());
    for (const auto& [name, want] : expected) {
        auto got = found.find(name);
        if (got == found.end())
            ADD_FAILURE() << name << " not found";
        else
            EXPECT_EQ(want, got->second) << name;
    }
    // Six entries give five TRUE answers and a final FALSE.
    EXPECT_EQ(static_cast<int>(found.size()) - 1, moreCount) << "FindNextFile is FALSE on the last entry only";
}

TEST_F(FileFindFolder, PatternsAndRoot)
{
    struct Case {
        CString pattern;
        std::vector<std::string> names;
    };
    // The names are in sorted order because Walk returns a map. A pattern that names a folder
    // finds the folder itself, not what is in it, and "*" in a subfolder also gives the two dot
    // entries.
    const Case cases[] = {
        {folder / L"*.txt", {"a.txt", "readonly.txt"}},
        {folder / L"sub\\*", {".", "..", "inner.txt"}},
        {folder / L"a.txt", {"a.txt"}},
        {folder / L"sub", {"sub"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (const auto& entry : Walk(c.pattern))
            names.push_back(entry.first);
        EXPECT_EQ(c.names, names) << ToUtf8(c.pattern);
    }

    CFileFind find;
    ASSERT_TRUE(find.FindFile(folder / L"sub\\*.txt"));
    // The root is known as soon as FindFile succeeds; the path of an entry needs FindNextFile
    // first.
    EXPECT_EQ(Root() + "\\sub", ToUtf8(find.GetRoot()));
    find.FindNextFile();
    EXPECT_EQ(Root() + "\\sub\\inner.txt", ToUtf8(find.GetFilePath()));
}

TEST_F(FileFindFolder, NoPatternWalksTheCurrentFolder)
{
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    CString name = testsupport::UniqueName(L"here-") + L".txt";
    // A relative name puts the file into the current folder, outside the scratch folder, so the
    // test deletes it itself at the end.
    WriteFileBytes(name, {'x'});
    CFileFind find;
    ASSERT_TRUE(find.FindFile());
    EXPECT_EQ(ToUtf8(CString(current).TrimRight(L'\\')), ToUtf8(find.GetRoot()));
    bool seen = false;
    // Starts as TRUE because the assert above has shown that there is at least one entry.
    for (BOOL more = TRUE; more;) {
        more = find.FindNextFile();
        seen = seen || find.GetFileName() == name;
    }
    EXPECT_TRUE(seen) << ToUtf8(name);
    find.Close();
    DeleteFileW(name);
}

TEST_F(FileFindFolder, NothingFoundIsFalseWithTheError)
{
    struct Case {
        LPCWSTR pattern;
        DWORD error;
    };
    const Case cases[] = {{L"*.none", ERROR_FILE_NOT_FOUND}, {L"missing\\*.*", ERROR_PATH_NOT_FOUND}};
    for (const Case& c : cases) {
        CFileFind find;
        // Clears the thread's error so that the value checked below comes from FindFile. It must
        // be read before a further call can change it.
        SetLastError(0);
        EXPECT_FALSE(find.FindFile(folder / c.pattern)) << ToUtf8(c.pattern);
        EXPECT_EQ(c.error, GetLastError()) << ToUtf8(c.pattern);
        // After a failed FindFile the object holds no entry: stepping on answers FALSE and the
        // names are empty.
        EXPECT_FALSE(find.FindNextFile()) << ToUtf8(c.pattern);
        EXPECT_EQ(L"", find.GetFileName()) << ToUtf8(c.pattern);
        EXPECT_EQ(L"", find.GetRoot()) << ToUtf8(c.pattern);
    }
}

TEST_F(FileFindFolder, LastWriteTimeAndMask)
{
    FILETIME written{0x12345600, 0x01CE0000};    // a time in 2013
    // The right to write attributes is enough for SetFileTime. The null arguments there leave the
    // creation and access times as they are.
    HANDLE handle = CreateFileW(folder / L"a.txt", FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, handle);
    ASSERT_TRUE(SetFileTime(handle, nullptr, nullptr, &written));
    CloseHandle(handle);

    CFileFind find;
    ASSERT_TRUE(find.FindFile(folder / L"a.txt"));
    FILETIME time{};
    EXPECT_FALSE(find.GetLastWriteTime(time)) << "no entry before FindNextFile";
    // FALSE means here that nothing follows the single match, yet the call has loaded that match,
    // so its time can be read next.
    EXPECT_FALSE(find.FindNextFile());
    ASSERT_TRUE(find.GetLastWriteTime(time));
    EXPECT_EQ(written.dwLowDateTime, time.dwLowDateTime);
    EXPECT_EQ(written.dwHighDateTime, time.dwHighDateTime);
    DWORD attributes = GetFileAttributesW(folder / L"a.txt");
    // The archive bit is compared with what the system reports, so the test does not assume that
    // it is set.
    EXPECT_EQ((attributes & FILE_ATTRIBUTE_ARCHIVE) != 0, find.IsArchived() != FALSE) << attributes;
    // One shared bit is enough for a match: the file is no folder, but its own attributes are in
    // the mask. The next mask has no bit in common with it.
    EXPECT_TRUE(find.MatchesMask(FILE_ATTRIBUTE_DIRECTORY | attributes));
    EXPECT_FALSE(find.MatchesMask(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM));
}
