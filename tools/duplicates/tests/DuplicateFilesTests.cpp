// The finder's stored files: their record layouts byte for byte, partial
// records, and the exclude list's recover.
#include "testsupport/TestSupport.h"
#include "tools/duplicates/DuplicateReportFile.h"
#include "tools/duplicates/ExcludeDB.h"
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The width is in bytes while the text is UTF-16, so a field of 520 bytes is searched for at most
// 260 characters. The search ends at the first zero character or at the field's end, so a field
// without a terminator comes back whole and does not run into the next one. The offset is not
// checked against the buffer; the tests assert the size first.
CString FieldAt(const std::vector<BYTE>& bytes, size_t offset, size_t width)
{
    const wchar_t* text = reinterpret_cast<const wchar_t*>(bytes.data() + offset);
    size_t length = 0;
    while (length < width / 2 && text[length])
        ++length;
    return CString(text, static_cast<int>(length));
}

// The range is half open: the byte at "to" is not read, so a field's end offset can be passed as
// it is.
bool ZeroFrom(const std::vector<BYTE>& bytes, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i)
        if (bytes[i])
            return false;
    return true;
}

} // namespace

TEST(DuplicateTempDB, RecordsAreFixedFieldsAppendedInOrder)
{
    ScratchFolder folder;
    CDuplicateTempDB db(folder.Path());
    const DUPLICATE_FILE_RECORD first{L"a.txt", L"C:\\x\\a.txt", L"Monday, March 02, 2026", L"3 bytes",
                                      L"900150983CD24FB0D6963F7D28E17F72"};
    const DUPLICATE_FILE_RECORD second{L"b.txt", L"C:\\x\\b.txt", L"", L"0 bytes", L""};
    ASSERT_TRUE(db.Append(first));
    ASSERT_TRUE(db.Append(second));

    const auto bytes = ReadFileBytes(db.Path());
    // One record is two fields of 520 bytes and three of 100, together 1340, with no header or
    // separator between records.
    ASSERT_EQ(bytes.size(), 2 * 1340u);
    EXPECT_EQ(FieldAt(bytes, 0, 520), L"a.txt");
    EXPECT_EQ(FieldAt(bytes, 520, 520), L"C:\\x\\a.txt");
    EXPECT_EQ(FieldAt(bytes, 1040, 100), L"Monday, March 02, 2026");
    EXPECT_EQ(FieldAt(bytes, 1140, 100), L"3 bytes");
    EXPECT_EQ(FieldAt(bytes, 1240, 100), L"900150983CD24FB0D6963F7D28E17F72");
    // "a.txt" takes five characters, so its ten bytes are followed by zeros up to the path field
    // at 520.
    EXPECT_TRUE(ZeroFrom(bytes, 10, 520)) << "the field is zero-padded";
    EXPECT_EQ(FieldAt(bytes, 1340 + 520, 520), L"C:\\x\\b.txt");

    EXPECT_TRUE(db.IsInDuplicateTempDB(L"C:\\x\\b.txt"));
    EXPECT_FALSE(db.IsInDuplicateTempDB(L"C:\\X\\b.txt")) << "paths compare exactly";
    ASSERT_EQ(db.FindByPath(L"C:\\x\\a.txt").size(), 1u);
    EXPECT_EQ(db.FindByPath(L"C:\\x\\a.txt")[0].md5, first.md5);

    // A cut-off record at the end is passed over.
    auto cut = bytes;
    // 2040 bytes hold the first record whole and 700 bytes of the second: its name and the first
    // 180 bytes of its path field.
    cut.resize(1340 + 700);
    WriteFileBytes(db.Path(), cut);
    EXPECT_EQ(db.ReadAll().size(), 1u);

    EXPECT_TRUE(db.DeleteDuplicateTempDB());
    EXPECT_TRUE(db.DeleteDuplicateTempDB()) << "a missing file is no error";
    EXPECT_TRUE(db.ReadAll().empty());
}

TEST(DuplicateTempDB, TextsLongerThanTheirFieldKeepTheTerminator)
{
    ScratchFolder folder;
    CDuplicateTempDB db(folder.Path());
    // The name, path and digest exceed their fields: 520 bytes leave room for 259 characters and a
    // terminator, 100 bytes for 49.
    DUPLICATE_FILE_RECORD record{CString(L'n', 300), CString(L'p', 400), L"d", L"s", CString(L'm', 80)};
    ASSERT_TRUE(db.Append(record));
    const auto bytes = ReadFileBytes(db.Path());
    ASSERT_EQ(bytes.size(), 1340u);
    EXPECT_EQ(FieldAt(bytes, 0, 520).GetLength(), 259);
    // Bytes 518 and 519 are the field's 260th character; the OR is zero only when both are.
    EXPECT_EQ(bytes[518] | bytes[519], 0) << "the last character of a field is its terminator";
    EXPECT_EQ(db.ReadAll()[0].md5.GetLength(), 49);
}

// A run's writer appends after what the file held, keeps the file to itself
// while it lives, and a record it could not write leaves no part behind.
TEST(DuplicateTempDB, AWritersRecordsFollowTheFilesAndOpenItOnce)
{
    ScratchFolder folder;
    CDuplicateTempDB db(folder.Path());
    const DUPLICATE_FILE_RECORD before{L"a.txt", L"C:\\x\\a.txt", L"", L"1 bytes", L""};
    ASSERT_TRUE(db.Append(before));
    {
        // The inner block ends the writer's life before the records are read back below.
        CDuplicateTempDB::Writer writer(db);
        for (LPCWSTR name : {L"b.txt", L"c.txt"})
            EXPECT_TRUE(writer.Append({name, CString(L"C:\\x\\") + name, L"", L"1 bytes", L""}));
        EXPECT_TRUE(db.ReadAll().empty()) << "the file is the writer's while it lives";
    }
    const auto records = db.ReadAll();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].fileName, L"a.txt");
    EXPECT_EQ(records[1].fileName, L"b.txt");
    EXPECT_EQ(records[2].fileName, L"c.txt");

    // A writer that finds the file taken writes nothing then, and its next
    // record once the file is free again.
    {
        // The file is taken after the writer is made but before its first record, so the first
        // Append is the one that meets the held file.
        CDuplicateTempDB::Writer writer(db);
        {
            BlockedFile held(db.Path(), BlockedFile::HeldOpen);
            ASSERT_TRUE(held.Blocked());
            EXPECT_FALSE(writer.Append({L"d.txt", L"C:\\x\\d.txt", L"", L"1 bytes", L""}));
        }
        // The same writer is used again, so one failed Append must not leave it unusable.
        EXPECT_TRUE(writer.Append({L"e.txt", L"C:\\x\\e.txt", L"", L"1 bytes", L""}));
    }
    // The four records are a, b, c and e; any part of d left behind would make the size larger.
    EXPECT_EQ(ReadFileBytes(db.Path()).size(), 4 * CDuplicateTempDB::kRecordSize);
}

TEST(ExcludeDB, RecoverKeepsWhatWasNotChosen)
{
    ScratchFolder folder;
    CExcludeDB db(folder.Path());
    // The repeated folder is stored a second time, so five entries give five records of 520 bytes.
    for (LPCWSTR entry : {L"C:\\Photos", L"D:", L"C:\\Photos", L"C:\\photos", L"E:\\Music"})
        ASSERT_TRUE(db.CreateExcludeDB(entry));
    EXPECT_EQ(ReadFileBytes(db.Path()).size(), 5 * 520u);
    EXPECT_EQ(db.ReadAll(), (std::vector<CString>{L"C:\\Photos", L"D:", L"C:\\Photos", L"C:\\photos", L"E:\\Music"}));

    // Both copies of a chosen folder go; the one of other case stays.
    ASSERT_TRUE(db.RecoverEntries({L"C:\\Photos", L"E:\\Music"}));
    EXPECT_EQ(db.ReadAll(), (std::vector<CString>{L"D:", L"C:\\photos"}));

    ASSERT_TRUE(db.RecoverEntries({L"D:", L"C:\\photos"}));
    EXPECT_EQ(GetFileAttributesW(db.Path()), INVALID_FILE_ATTRIBUTES) << "nothing kept: the file is gone";
}

TEST(DuplicateReportFile, NamedAfterTheCleanAndKeptInTheRegistry)
{
    ScratchFolder folder;
    // Day and month differ and every part but the year is below ten, so the expected name shows
    // both the day-first order and the zero padding.
    const CTime when(2026, 3, 2, 7, 5, 9);
    const CString path = CDuplicateReportFile::CreateDuplicateReportName(
        folder.Path(), CDuplicateReportFile::kReportFolderName, when);
    EXPECT_EQ(path, folder.Path() + L"DuplicateFileScanReportDB\\02-03-2026_07-05-09");
    EXPECT_NE(GetFileAttributesW(folder / L"DuplicateFileScanReportDB") & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // The appends below take no path, so the report must be named before the first of them.
    EXPECT_EQ(CDuplicateReportFile::CurrentReportPath(), path);

    const DUPLICATE_FILE_RECORD record{L"a.txt", L"C:\\x\\a.txt", L"Monday, March 02, 2026", L"3 bytes",
                                       L"900150983CD24FB0D6963F7D28E17F72"};
    ASSERT_TRUE(CDuplicateReportFile::AppendDuplicateReportRecord(record));
    ASSERT_TRUE(CDuplicateReportFile::AppendDuplicateReportRecord(record));
    const auto bytes = ReadFileBytes(path);
    // A report record is the 1340 bytes of a DuplicateTempDB record less the 100 of the digest,
    // which is why the digest reads back empty.
    ASSERT_EQ(bytes.size(), 2 * 1240u) << "the digest is not part of a report record";
    EXPECT_EQ(FieldAt(bytes, 1140, 100), L"3 bytes");
    const auto read = CDuplicateReportFile::ReadReport(path);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].filePath, record.filePath);
    EXPECT_EQ(read[1].creationDate, record.creationDate);
    EXPECT_TRUE(read[1].md5.IsEmpty());
}
