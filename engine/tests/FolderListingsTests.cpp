// Paths answered from folder listings: what the listings answer, and that the
// path expander's answers within a scope are exactly those of the disk.
#include "engine/pathexpander/FolderListings.h"
#include "engine/pathexpander/PathExpanderAnswers.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>

using testsupport::ScratchFolder;

namespace {

using Kind = CFolderListings::Answer::Kind;

const char* KindName(Kind kind)
{
    switch (kind) {
    case Kind::Present:
        return "present";
    case Kind::Missing:
        return "missing";
    case Kind::Unnamable:
        return "unnamable";
    default:
        return "unknown";
    }
}

void Plant(const CString& path)
{
    testsupport::WriteFileBytes(path, {'x'});
}

// The subfolder sub of folder, holding the file name.
void PlantInSubfolder(const ScratchFolder& folder, const CString& sub, LPCWSTR name)
{
    CreateDirectoryW(folder / sub, nullptr);
    Plant(folder / (sub + L"\\" + name));
}

CString ShortName(const CString& path)
{
    wchar_t buffer[MAX_PATH + 1] = {};
    GetShortPathNameW(path, buffer, MAX_PATH + 1);
    const CString shortPath(buffer);
    return shortPath.Mid(shortPath.ReverseFind(L'\\') + 1);
}

// Every "{s}" of pattern replaced by the folder, "{long}" by the short name
// of "Long File Name.document", "{mixed}" by that of "Mixed Case".
CString Filled(LPCWSTR pattern, const CString& folder, const CString& longShort, const CString& mixedShort)
{
    CString text(pattern);
    text.Replace(L"{s}", folder);
    text.Replace(L"{long}", longShort);
    text.Replace(L"{mixed}", mixedShort);
    return text;
}

// A folder with names that differ from the questions in case, by 8.3 name,
// by stem, and names Windows would not look up as written.
class ListedFolder {
public:
    ListedFolder()
    {
        CreateDirectoryW(m_folder / L"Mixed Case", nullptr);
        Plant(m_folder / L"Mixed Case\\Inner File.TXT");
        Plant(m_folder / L"Mixed Case\\Long File Name.document");
        CreateDirectoryW(m_folder / L"tool", nullptr);
        Plant(m_folder / L"tool.exe");
        Plant(m_folder / L"plain.txt");
        Plant(m_folder / L".hidden");
        CreateDirectoryW(m_folder / L"intl", nullptr);
        Plant(m_folder / L"intl\\plain.txt");
        Plant(m_folder / L"intl\\Caf\x00e9.txt");
        CreateDirectoryW(m_folder / L"locked", nullptr);
        Plant(m_folder / L"locked\\file.txt");
    }
    const CString& Path() const { return m_folder.Path(); }
    CString LongShort() const { return ShortName(m_folder / L"Mixed Case\\Long File Name.document"); }
    CString MixedShort() const { return ShortName(m_folder / L"Mixed Case"); }

private:
    ScratchFolder m_folder;
};

struct Case {
    LPCWSTR path;
    Kind kind;
    // Present: how the long form ends.
    LPCWSTR longEnd = L"";
};

const Case kCases[] = {
    // Names stay as written, 8.3 names become the names they stand for.
    {L"{s}mixed case\\inner file.txt", Kind::Present, L"\\mixed case\\inner file.txt"},
    {L"{s}MIXED CASE", Kind::Present, L"\\MIXED CASE"},
    {L"{s}Mixed Case\\{long}", Kind::Present, L"\\Mixed Case\\Long File Name.document"},   // 8.3 names
    {L"{s}{mixed}\\INNER FILE.TXT", Kind::Present, L"\\Mixed Case\\INNER FILE.TXT"},
    {L"{s}tool", Kind::Present, L"\\tool"},                // a folder and a file of the same stem
    {L"{s}tool.exe", Kind::Present, L"\\tool.exe"},
    {L"{s}tool\\tool.exe", Kind::Missing},
    {L"{s}tool.ex", Kind::Missing},
    {L"{s}.hidden", Kind::Present},
    {L"{s}missing.exe", Kind::Missing},
    {L"{s}missing folder\\app.exe", Kind::Missing},      // everything below a missing folder
    {L"{s}missing folder\\deeper\\app.exe", Kind::Missing},
    {L"{s}tool.exe\\app.exe", Kind::Unknown},            // through a file
    {L"{s}plain.txt.", Kind::Unknown},                   // trailing dots and blanks are stripped
    {L"{s}plain.txt  ", Kind::Unknown},
    {L"{s}plain.txt. .", Kind::Unknown},
    {L"{s}tool.\\app.exe", Kind::Unknown},
    {L"{s}tool \\app.exe", Kind::Unknown},
    {L"{s}mixed case\\nul", Kind::Unknown},              // devices
    {L"{s}con.txt", Kind::Unknown},
    {L"{s}plain.txt:stream", Kind::Unknown},
    {L"\"{s}tool.exe\" \"%1\"", Kind::Unnamable},       // a colon in a folder's part
    {L"\"{s}tool.exe\"", Kind::Unnamable},
    {L"{s}x:y\\tool.exe", Kind::Unnamable},
    {L"{s}x:y/tool.exe", Kind::Unnamable},
    {L"\\\\?\\{s}tool.exe", Kind::Unknown},             // device forms
    {L"\\??\\{s}tool.exe", Kind::Unknown},
    {L"{s}mixed case/inner file.txt", Kind::Unknown},
    {L"{s}mixed case\\\\inner file.txt", Kind::Unknown},
    {L"{s}mixed case\\", Kind::Unknown},
    {L"{s}no*.txt", Kind::Unknown},
    {L"{s}intl\\plain.txt", Kind::Unknown},              // names compared beyond ASCII
    {L"{s}intl\\missing.txt", Kind::Unknown},
    {L"{s}locked\\file.txt", Kind::Unknown},             // a folder that cannot be listed
};

// The questions of the path expander, asked of answers with and without a
// scope: the listings must give exactly what the disk gives.
void ExpectTheDisksAnswers(CPathAnswers& listed, const CString& path)
{
    CPathAnswers disk;
    const std::string shown = ToUtf8(path);
    const DWORD diskAttributes = disk.Attributes(path), diskError = GetLastError();
    const DWORD listedAttributes = listed.Attributes(path), listedError = GetLastError();
    EXPECT_EQ(diskAttributes, listedAttributes) << "attributes: " << shown;
    if (diskAttributes == INVALID_FILE_ATTRIBUTES) {
        EXPECT_EQ(diskError, listedError) << "error: " << shown;
    }
    EXPECT_EQ(disk.MatchesAnEntry(path), listed.MatchesAnEntry(path)) << "an entry: " << shown;
    CString diskText, listedText;
    EXPECT_EQ(disk.LongForm(path, diskText), listed.LongForm(path, listedText)) << "long form: " << shown;
    EXPECT_EQ(ToUtf8(diskText), ToUtf8(listedText)) << "long form: " << shown;
    diskText = listedText = CString();
    EXPECT_EQ(disk.SearchPath(path, diskText), listed.SearchPath(path, listedText)) << "search: " << shown;
    EXPECT_EQ(ToUtf8(diskText), ToUtf8(listedText)) << "search: " << shown;
}

// The folder held open without sharing while the object lives.
class LockedFolder {
public:
    explicit LockedFolder(const CString& folder)
        : m_handle(CreateFileW(folder, FILE_LIST_DIRECTORY, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                               nullptr))
    {
    }
    ~LockedFolder()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;
    bool IsHeld() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

} // namespace

TEST(FolderListings, AnswerWhatAListingTellsForCertain)
{
    ListedFolder folder;
    LockedFolder locked(folder.Path() + L"locked");
    ASSERT_TRUE(locked.IsHeld()) << GetLastError();
    CFolderListings listings;
    for (const Case& c : kCases) {
        const CString path = Filled(c.path, folder.Path(), folder.LongShort(), folder.MixedShort());
        const CFolderListings::Answer answer = listings.Find(path);
        EXPECT_STREQ(KindName(c.kind), KindName(answer.kind)) << ToUtf8(path);
        const CString longEnd(c.longEnd);
        EXPECT_EQ(ToUtf8(longEnd), ToUtf8(answer.longForm.Right(longEnd.GetLength()))) << ToUtf8(path);
    }
    EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), listings.Find(folder.Path() + L"missing.exe").error);
    EXPECT_EQ(DWORD(ERROR_PATH_NOT_FOUND), listings.Find(folder.Path() + L"missing folder\\app.exe").error);
}

TEST(FolderListings, AScopeAnswersAsTheDiskDoes)
{
    ListedFolder folder;
    LockedFolder locked(folder.Path() + L"locked");
    ASSERT_TRUE(locked.IsHeld()) << GetLastError();
    CPathAnswers listed;
    listed.OpenScope();
    for (const Case& c : kCases)
        ExpectTheDisksAnswers(listed, Filled(c.path, folder.Path(), folder.LongShort(), folder.MixedShort()));
}

// A folder is listed once for the life of the listings: names added or
// removed afterwards are not seen until they are forgotten.
TEST(FolderListings, AFolderIsListedOnce)
{
    ScratchFolder folder;
    PlantInSubfolder(folder, L"late", L"first.txt");
    CFolderListings listings;
    EXPECT_EQ(Kind::Present, listings.Find(folder / L"late\\first.txt").kind);
    Plant(folder / L"late\\second.txt");
    EXPECT_EQ(Kind::Missing, listings.Find(folder / L"late\\second.txt").kind);
    testsupport::RemoveTree(folder / L"late");
    EXPECT_EQ(Kind::Present, listings.Find(folder / L"late\\first.txt").kind);
    listings.Forget();
    EXPECT_EQ(Kind::Missing, listings.Find(folder / L"late\\first.txt").kind);
    EXPECT_EQ(DWORD(ERROR_PATH_NOT_FOUND), listings.Find(folder / L"late\\first.txt").error);
}

// A folder seen in its parent's listing that is gone before its own listing
// is taken: what lies below it is the disk's to answer.
TEST(FolderListings, AFolderThatVanishesBeforeItsListing)
{
    ScratchFolder folder;
    PlantInSubfolder(folder, L"vanishing", L"file.txt");
    CFolderListings listings;
    ASSERT_EQ(Kind::Present, listings.Find(folder / L"vanishing").kind);
    CPathAnswers listed;
    listed.OpenScope();
    CString longForm;
    ASSERT_TRUE(listed.LongForm(folder / L"VANISHING", longForm));
    testsupport::RemoveTree(folder / L"vanishing");
    EXPECT_EQ(Kind::Unknown, listings.Find(folder / L"vanishing\\file.txt").kind);
    ExpectTheDisksAnswers(listed, folder / L"vanishing\\file.txt");
}
