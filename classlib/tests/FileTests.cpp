// CFile and CFileException over real files of a scratch folder.
#include "classlib/Afx.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>

using testsupport::CauseOf;
using testsupport::ReadFileText;
using testsupport::ScratchFolder;
using testsupport::WriteFileBytes;

namespace {

// The starting state of a test file: its text, or missing (null).
void Prepare(LPCWSTR path, const char* content)
{
    // The file of the previous case is deleted first, so a null content really leaves the path
    // missing.
    DeleteFileW(path);
    if (content)
        WriteFileBytes(path, std::vector<BYTE>(content, content + strlen(content)));
}

bool Exists(LPCWSTR path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

} // namespace

TEST(CFileOpen, CreateTruncateAndAppendByFlags)
{
    struct Case {
        const char* what;
        LPCWSTR name;
        UINT flags;
        const char* before;   // null: missing
        bool seekToEnd;       // before writing "new"
        // Zero or more is the CFileException cause expected from a failed open.
        int cause;            // -1: opens
        LONG osError;
        const char* after;
    };
    // Opening without truncation starts at byte 0, so writing "new" over "old data" replaces three
    // bytes and gives "new data"; after a seek to the end it gives "old datanew". Only modeCreate
    // makes a missing file, and it does not make a missing folder.
    const Case cases[] = {
        {"create a missing file", L"f.txt", CFile::modeCreate | CFile::modeWrite, nullptr, false, -1, 0, "new"},
        {"create empties a file", L"f.txt", CFile::modeCreate | CFile::modeWrite, "old data", false, -1, 0, "new"},
        {"no-truncate keeps the bytes", L"f.txt", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, "old data",
         false, -1, 0, "new data"},
        {"no-truncate creates a missing file", L"f.txt", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite,
         nullptr, false, -1, 0, "new"},
        {"append at the end", L"f.txt", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, "old data", true, -1,
         0, "old datanew"},
        {"write opens a file as it is", L"f.txt", CFile::modeWrite, "old data", false, -1, 0, "new data"},
        {"read-write at the end", L"f.txt", CFile::modeReadWrite, "old", true, -1, 0, "oldnew"},
        {"write needs the file", L"f.txt", CFile::modeWrite, nullptr, false, CFileException::fileNotFound,
         ERROR_FILE_NOT_FOUND, nullptr},
        {"read needs the file", L"f.txt", CFile::modeRead, nullptr, false, CFileException::fileNotFound,
         ERROR_FILE_NOT_FOUND, nullptr},
        {"create needs the folder", L"missing\\f.txt", CFile::modeCreate | CFile::modeWrite, nullptr, false,
         CFileException::badPath, ERROR_PATH_NOT_FOUND, nullptr},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        CString path = folder / c.name;
        Prepare(path, c.before);
        CFile file;
        CFileException error;
        BOOL opened = file.Open(path, c.flags, &error);
        // A failed Open returns FALSE and fills the exception passed in instead of throwing. The
        // file object must be left without a handle, and since the failing cases start with no
        // file, none may exist afterwards.
        if (c.cause >= 0) {
            EXPECT_FALSE(opened) << c.what;
            EXPECT_EQ(c.cause, error.m_cause) << c.what;
            EXPECT_EQ(c.osError, error.m_lOsError) << c.what;
            EXPECT_EQ(path, error.m_strFileName) << c.what;
            EXPECT_EQ(CFile::hFileNull, file.m_hFile) << c.what;
            EXPECT_FALSE(Exists(path)) << c.what;
            continue;
        }
        ASSERT_TRUE(opened) << c.what << ": error " << error.m_lOsError;
        if (c.seekToEnd)
            file.SeekToEnd();
        // Three characters without the terminator, so the file holds just the text.
        file.Write("new", 3);
        // Closed before the content is read back through a second open.
        file.Close();
        EXPECT_EQ(c.after, ReadFileText(path)) << c.what;
    }
}

TEST(CFileOpen, ShareFlagsDecideTheSecondOpen)
{
    struct Case {
        const char* what;
        UINT first;
        UINT second;
        bool secondOpens;
    };
    // Windows checks both ways: the second opener's access against what the first shares, and the
    // second's sharing against the access the first already has. The second one shares everything
    // in all rows but the last, so there the first one's flags decide; in the last row a denied
    // write meets an open writer.
    const Case cases[] = {
        {"deny write lets readers in", CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyNone, true},
        {"deny write keeps writers out", CFile::modeRead | CFile::shareDenyWrite, CFile::modeWrite | CFile::shareDenyNone, false},
        {"deny read keeps readers out", CFile::modeRead | CFile::shareDenyRead, CFile::modeRead | CFile::shareDenyNone, false},
        {"deny read lets writers in", CFile::modeRead | CFile::shareDenyRead, CFile::modeWrite | CFile::shareDenyNone, true},
        {"exclusive keeps all out", CFile::modeRead | CFile::shareExclusive, CFile::modeRead | CFile::shareDenyNone, false},
        {"compatibility is exclusive", CFile::modeRead | CFile::shareCompat, CFile::modeRead | CFile::shareDenyNone, false},
        {"deny none lets all in", CFile::modeRead | CFile::shareDenyNone, CFile::modeReadWrite | CFile::shareDenyNone, true},
        {"a second opener cannot deny what the first has", CFile::modeWrite | CFile::shareDenyNone,
         CFile::modeRead | CFile::shareDenyWrite, false},
    };
    ScratchFolder folder;
    CString path = folder / L"shared.txt";
    Prepare(path, "shared");
    for (const Case& c : cases) {
        // Both are closed at the end of each round, so no handle is left to affect the next case.
        CFile first, second;
        ASSERT_TRUE(first.Open(path, c.first)) << c.what;
        CFileException error;
        EXPECT_EQ(c.secondOpens, second.Open(path, c.second, &error) != FALSE) << c.what;
        if (!c.secondOpens) {
            EXPECT_EQ(CFileException::sharingViolation, error.m_cause) << c.what;
            EXPECT_EQ(ERROR_SHARING_VIOLATION, error.m_lOsError) << c.what;
        }
    }
}

TEST(CFile, SeekLengthAndPosition)
{
    ScratchFolder folder;
    CFile file(folder / L"seek.bin", CFile::modeCreate | CFile::modeReadWrite);
    file.Write("0123456789", 10);
    EXPECT_EQ(10u, file.GetPosition());
    EXPECT_EQ(10u, file.GetLength());
    // Three back from the end of ten bytes is position 7.
    EXPECT_EQ(7u, file.Seek(-3, CFile::end));
    // The zeroed buffer ends the three bytes read below, so they can be compared as a string.
    char buffer[16] = {};
    EXPECT_EQ(3u, file.Read(buffer, 3));
    EXPECT_STREQ("789", buffer);
    EXPECT_EQ(2u, file.Seek(2, CFile::begin));
    EXPECT_EQ(4u, file.Seek(2, CFile::current));
    // An offset before the start of the file throws badSeek.
    EXPECT_EQ(CFileException::badSeek, CauseOf<CFileException>([&] { file.Seek(-5, CFile::begin); }));

    // Setting the length also moves the position to the new end: it stood at 4 and is now 5. The
    // bytes "56789" are cut off.
    file.SetLength(5);
    EXPECT_EQ(5u, file.GetLength());
    EXPECT_EQ(5u, file.GetPosition());
    // Growing from 5 to 8 adds three bytes, which the comparison below expects to be zero. It uses
    // memcmp because a string compare would stop at the first of them.
    file.SetLength(8);
    EXPECT_EQ(8u, file.GetLength());
    EXPECT_EQ(8u, file.SeekToEnd());
    file.SeekToBegin();
    // Asks for 16 bytes and gets the 8 there are; the next read at the end returns 0 and does not
    // throw.
    EXPECT_EQ(8u, file.Read(buffer, sizeof(buffer))) << "fewer bytes at the end";
    EXPECT_EQ(0, memcmp(buffer, "01234\0\0\0", 8));
    EXPECT_EQ(0u, file.Read(buffer, sizeof(buffer)));
}

TEST(CFile, PathNameAndTitle)
{
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    CString relative = testsupport::UniqueName(L"report-") + L".2013.log";
    // At the root of a drive the current folder already ends in a backslash, so one is added only
    // where it is missing.
    CString full = CString(current) + (CString(current).Right(1) == L"\\" ? L"" : L"\\") + relative;

    CFile file;
    ASSERT_TRUE(file.Open(relative, CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(full, file.GetFilePath());
    EXPECT_EQ(relative, file.GetFileName());
    // Only the last extension goes: four characters for ".log", while ".2013" stays in the title.
    EXPECT_EQ(relative.Left(relative.GetLength() - 4), file.GetFileTitle());
    file.Close();
    // Close forgets the path, which is why the file is removed by the name built above.
    EXPECT_EQ(L"", file.GetFilePath());
    CFile::Remove(full);
}

TEST(CFile, RemoveAndRenameThrowOnFailure)
{
    ScratchFolder folder;
    CString a = folder / L"a.txt", b = folder / L"b.txt", c = folder / L"c.txt";
    Prepare(a, "a");
    Prepare(b, "b");

    CFile::Rename(a, c);
    EXPECT_FALSE(Exists(a));
    EXPECT_EQ("a", ReadFileText(c));
    // The file has just been moved away, so the same call now fails on its source. The next one
    // has its source but not a free target, and an existing file is not replaced.
    EXPECT_EQ(CFileException::fileNotFound, CauseOf<CFileException>([&] { CFile::Rename(a, c); }));
    EXPECT_EQ(CFileException::accessDenied, CauseOf<CFileException>([&] { CFile::Rename(c, b); })) << "target exists";
    CFile::Remove(c);
    EXPECT_FALSE(Exists(c));

    try {
        // Caught by hand because the system error and the file name are checked along with the
        // cause. The line after it runs only if nothing was thrown.
        CFile::Remove(c);
        ADD_FAILURE() << "removing a missing file throws";
    } catch (CFileException* e) {
        EXPECT_EQ(CFileException::fileNotFound, e->m_cause);
        EXPECT_EQ(ERROR_FILE_NOT_FOUND, e->m_lOsError);
        EXPECT_EQ(c, e->m_strFileName);
        e->Delete();
    }
}

TEST(CFile, ErrorsOfAnOpenFileThrow)
{
    ScratchFolder folder;
    CString path = folder / L"r.txt";
    Prepare(path, "r");
    CFile reader(path, CFile::modeRead | CFile::shareDenyNone);
    // The handle was opened for reading, so the system refuses the write and Write throws.
    EXPECT_EQ(CFileException::accessDenied, CauseOf<CFileException>([&] { reader.Write("x", 1); }));
    // The constructor that takes a path throws when it cannot open the file, unlike Open, which
    // returns FALSE.
    EXPECT_EQ(CFileException::fileNotFound,
              CauseOf<CFileException>([&] { CFile missing(folder / L"missing.txt", CFile::modeRead); }));
}

// An opened file is closed with its object; an attached handle is not.
TEST(CFile, ClosesWhatItOpened)
{
    ScratchFolder folder;
    CString path = folder / L"own.txt";
    { CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive); }
    CFile again;
    // An exclusive open succeeds only when no other handle is left, which proves that the first
    // object closed its own.
    EXPECT_TRUE(again.Open(path, CFile::modeReadWrite | CFile::shareExclusive));

    // The handle still belongs to the second object; the temporary one only borrows it.
    HANDLE handle = again.m_hFile;
    { CFile attached(handle); }
    DWORD written = 0;
    // Writing straight to the handle shows that it survived the borrower's destructor.
    EXPECT_TRUE(WriteFile(handle, "x", 1, &written, nullptr)) << "error " << GetLastError();
    // Closed first because exclusive sharing would keep the read below out.
    again.Close();
    EXPECT_EQ("x", ReadFileText(path));
}
