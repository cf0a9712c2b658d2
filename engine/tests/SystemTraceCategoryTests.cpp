// The system trace categories on traces of the test's own: files in the
// user's recycle bin, clipboard data, records of an event log kept in a file
// (Wine's event log records nothing) and temporary files. The whole
// temporary-file scan deletes what it finds in folders every test program
// shares, so it runs in a prefix of its own (SystemTraces.sh); here its items
// are reported one by one on files of the test.
#include "engine/categories/traces/SystemTraceLists.h"
#include "engine/tests/EngineTestSupport.h"
#include "engine/tests/FileEventLog.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

using enginetest::CFileEventLog;
using enginetest::CRecordingScanner;
using enginetest::EngineLog;
using enginetest::InstalledEventLog;
using enginetest::MarkedRows;
using enginetest::Planting;
using enginetest::UndoStore;
using testsupport::ScratchFolder;
using testsupport::UniqueName;

namespace {

// Builds a row up to the administrator flag, with empty value and data and flag1 0: key K,
// category 18 gives "K|||0|18|1". The running count is missing, so a full row needs it cut off or
// matched as a prefix.
std::string TraceRow(const CString& key, int id, int admin = 1)
{
    return ToUtf8(key) + "||" + "|0|" + std::to_string(id) + "|" + std::to_string(admin);
}

// The rows the category reports, the scanner showing administrator entries.
std::vector<std::string> ScanRows(int id, CRecordingScanner& scanner)
{
    // Makes the administrator field of the rows 1, the default that TraceRow writes.
    scanner.SetShowAdminIgnoreDb(1);
    const int ids[] = {id, -1};
    EXPECT_EQ(1, scanner.StartSanning(ids));
    // progress is compared as a whole, so the scanner passed in must not have run a scan before.
    std::vector<int> codes = {id, id + CSystemScanner::PROGRESS_END_OFFSET};
    EXPECT_EQ(codes, scanner.progress);
    return scanner.found;
}

// Cuts each row at its last bar, which takes off the running count: "K|||0|18|1|1" becomes
// "K|||0|18|1". The rows then compare with TraceRow directly.
std::vector<std::string> ScanRows(int id)
{
    CRecordingScanner scanner;
    std::vector<std::string> rows = ScanRows(id, scanner);
    for (std::string& row : rows)
        row = row.substr(0, row.rfind('|'));
    return rows;
}

bool Exists(const CString& path)
{
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// The recycle bin of the test's user on drive C: as Windows Vista and later
// lay it out; the folders made for it go again with the object when empty.
class UserRecycleBin {
public:
    // CreateDirectoryW succeeds only for a folder that was not there, so m_made lists just the
    // folders made here. Each goes in at the front, which puts the SID folder before its parent
    // for the removal.
    UserRecycleBin() : m_path(L"C:\\$Recycle.Bin\\" + testsupport::ProcessUserSid())
    {
        for (const CString& folder : {CString(L"C:\\$Recycle.Bin"), m_path})
            if (CreateDirectoryW(folder, nullptr))
                m_made.insert(m_made.begin(), folder);
    }
    // RemoveDirectoryW fails on a folder that is not empty, so a bin that has received other files
    // in the meantime stays.
    ~UserRecycleBin()
    {
        for (const CString& folder : m_made)
            RemoveDirectoryW(folder);
    }
    // A copy would remove the same folders a second time, perhaps while the first object is still
    // in use.
    UserRecycleBin(const UserRecycleBin&) = delete;
    UserRecycleBin& operator=(const UserRecycleBin&) = delete;
    CString operator/(const CString& name) const { return m_path + L"\\" + name; }

private:
    CString m_path;
    std::vector<CString> m_made;
};

} // namespace

TEST(SystemTraceCategories, RecycleBinReportsEveryEntryOfTheUsersBinAFolderAfterItsContents)
{
    // Declared before plant and so destroyed after it; the bin's folders can only be removed once
    // they are empty.
    UserRecycleBin bin;
    // Part of every planted path, so that MarkedRows can pick the test's rows out of whatever else
    // the user's bin contains.
    const CString u = UniqueName(L"VtrBin");
    Planting plant;
    const CString file = bin / (L"$R" + u + L".txt"), index = bin / (L"$I" + u + L".txt");
    const CString folder = bin / (L"$R" + u + L"dir"), inner = folder + L"\\a.txt", deep = folder + L"\\sub";
    const CString deepFile = deep + L"\\b.doc", hidden = bin / (u + L"-hidden"), system = bin / (u + L"-system");
    const CString both = bin / (u + L"-desktop.ini");
    plant.File(file);
    plant.File(index);
    plant.Folder(folder);
    plant.File(inner);
    plant.File(folder + L"\\INFO2");   // an index file of the older layout
    plant.File(folder + L"\\info");
    plant.Folder(deep);
    plant.File(deepFile);
    for (const CString& path : {hidden, system, both})
        plant.File(path);
    // One file with each attribute alone and one with both. Only the file that is hidden and
    // system at once is missing from the expected rows.
    SetFileAttributesW(hidden, FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesW(system, FILE_ATTRIBUTE_SYSTEM);
    SetFileAttributesW(both, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN);

    CRecordingScanner scanner;
    const std::vector<std::string> rows = ScanRows(CATEGORY_RECYCLE_BIN, scanner);
    const int id = CATEGORY_RECYCLE_BIN;
    // INFO2, info and the desktop.ini file are left out on purpose. Their paths contain the mark
    // too, so a row for one of them would make the comparison fail.
    std::vector<std::string> expected;
    for (const CString& path : {file, index, folder, inner, deep, deepFile, hidden, system})
        expected.push_back(TraceRow(path, id));
    // Sorted, because this comparison is about which entries are reported. The order of the walk
    // is checked below on the unsorted rows.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, MarkedRows(rows, u));
    // Gives the place of a path's row in the scan. The added bar ends the administrator field, so
    // the prefix matches whole fields only. A path without a row gives rows.size().
    auto at = [&](const CString& path) {
        return std::find_if(rows.begin(), rows.end(), [&](const std::string& row) {
                   return row.rfind(TraceRow(path, id) + "|", 0) == 0;
               }) - rows.begin();
    };
    // Contents come before their folder at every level: b.doc before sub, and sub and a.txt before
    // the outer folder.
    EXPECT_GT(at(deep), at(deepFile));
    EXPECT_GT(at(folder), at(deep));
    EXPECT_GT(at(folder), at(inner));
}

TEST(SystemTraceCategories, RecycleBinWalksTheUsersFolderFromVistaOnAndBothOlderFoldersBefore)
{
    CStringArray sids, none;
    sids.Add(L"S-1-5-21-1-2-3-1001");
    sids.Add(L"S-1-5-21-1-2-3-1002");
    struct Case {
        bool vista;
        CString userSid;
        // A reference, so sids and none must live as long as the table.
        const CStringArray& sids;
        std::vector<CString> patterns;
    } cases[] = {
        {true, L"S-1-5-21-0-0-0-1000", sids, {L"D:\\$Recycle.Bin\\S-1-5-21-0-0-0-1000\\*.*"}},
        // Without the user's SID no bin is walked, rather than every user's.
        {true, L"", sids, {}},
        {false, L"", sids, {L"D:\\RECYCLED\\*.*", L"D:\\RECYCLER\\S-1-5-21-1-2-3-1001\\*.*"}},
        {false, L"S-1-5-21-0-0-0-1000", none, {L"D:\\RECYCLED\\*.*"}},
    };
    // From Vista on only the user's own SID counts and the list of SIDs is ignored. Before it the
    // user's SID is ignored: RECYCLED is always walked, and RECYCLER only for the first SID of the
    // list, so ...1002 gives no pattern.
    for (const Case& c : cases) {
        CStringArray patterns = CRecycleBinWormList::_RecycleBinPatterns(L"D:", c.vista, c.userSid, c.sids);
        std::vector<CString> got(patterns.begin(), patterns.end());
        EXPECT_EQ(c.patterns, got) << "vista " << c.vista << ", user " << ToUtf8(c.userSid);
    }
}

TEST(SystemTraceCategories, RecycleBinDrivesAreTheDrivesThatAreThere)
{
    std::vector<CString> expected;
    const DWORD mask = GetLogicalDrives();
    // Bit 0 of the mask is drive A:, so C: is bit 2, the value 4. The names are expected in the
    // order of the letters, with a colon and no backslash.
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter)
        if (mask & (1u << (letter - L'A')))
            expected.push_back(CString(letter) + L":");
    CStringArray drives = CRecycleBinWormList::_PresentDrives();
    EXPECT_EQ(expected, std::vector<CString>(drives.begin(), drives.end()));
    // Without this, two empty lists would pass as equal.
    EXPECT_FALSE(expected.empty());
}

TEST(SystemTraceCategories, RecycleBinItemsRemoveFilesAndWholeFoldersWithoutABackup)
{
    UndoStore store;
    UserRecycleBin bin;
    const CString u = UniqueName(L"VtrBinGone");
    Planting plant;
    const CString file = bin / (L"$R" + u + L".txt"), folder = bin / (L"$R" + u + L"dir");
    const CString busy = bin / (L"$R" + u + L"busy"), busyFile = busy + L"\\open.txt";
    plant.File(file);
    // DeleteFileW refuses a read-only file, so the result 1 below means that the attribute is
    // dealt with before the deletion.
    SetFileAttributesW(file, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    plant.Folder(folder);
    plant.Folder(folder + L"\\sub");
    plant.File(folder + L"\\sub\\x.txt");
    plant.Folder(busy);
    plant.File(busyFile);
    // Opened without sharing for deletion, so the file cannot be deleted while this handle is
    // open.
    HANDLE open = CreateFileW(busyFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, open);

    CRecordingScanner scanner;
    const CString name = *ScanCategories().Find(CATEGORY_RECYCLE_BIN)->name;
    // The cases run in order: the last one asks for the file that the first one removed and gets
    // 0. A folder counts as removed only when everything in it is gone.
    struct Case {
        CString path;
        BYTE result;
        bool stays;
    } cases[] = {
        {file, 1, false},
        {folder, 1, false},
        {busy, 0, true},   // a file in it is in use: the folder is not gone
        {file, 0, false},  // gone already
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, scanner.Quarantine(c.path, L"", L"", 0, name, 1)) << ToUtf8(c.path);
        EXPECT_EQ(c.stays, Exists(c.path)) << ToUtf8(c.path);
    }
    EXPECT_TRUE(Exists(busyFile));
    // Closed before the planted files are cleared away, which the open handle would prevent.
    CloseHandle(open);
    // Nothing in the recycle bin is backed up, so these removals cannot be undone from the store.
    EXPECT_TRUE(store.BackupFiles().empty());
}

namespace {

// Puts the blocks on the clipboard, each as data of a format of its own (a
// size of 0: a format whose data is only promised), in this order.
void FillClipboard(const std::vector<SIZE_T>& sizes, bool bitmapFirst = false)
{
    // A fatal check returns from the function it stands in, which is why this helper returns
    // nothing and cannot report failure to its caller.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // From a CF_BITMAP, Windows offers the device-independent forms by itself, so this one call
    // makes more than one format available.
    if (bitmapFirst) {
        HDC screen = GetDC(nullptr);
        SetClipboardData(CF_BITMAP, CreateCompatibleBitmap(screen, 4, 4));
        ReleaseDC(nullptr, screen);
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        // A new name for each block, because a second block under the same format would replace
        // the first.
        const UINT format = RegisterClipboardFormatW(UniqueName(L"VeltrixTestFormat"));
        // After a successful call the memory belongs to the clipboard and must not be freed here.
        // A null handle only announces the format and has no data behind it.
        SetClipboardData(format, sizes[i] ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizes[i]) : nullptr);
    }
    CloseClipboard();
}

void EmptyTheClipboard()
{
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

// The bytes of the clipboard's device-independent bitmap forms.
SIZE_T BitmapFormsSize()
{
    // Windows makes these forms from the bitmap, so their size is measured instead of being
    // written into the test. A form that is not there adds nothing.
    SIZE_T size = 0;
    if (OpenClipboard(nullptr)) {
        for (UINT format : {CF_DIB, CF_DIBV5})
            if (HANDLE data = GetClipboardData(format))
                size += GlobalSize(data);
        CloseClipboard();
    }
    return size;
}

// The key of a clipboard row is the message itself, so the number must be formatted exactly as the
// scan does it, with two decimals.
std::string ClipboardRow(LPCWSTR kilobytes)
{
    return TraceRow(CString(kilobytes) + L" KB space is consumed by Clipboard.", CATEGORY_CLIPBOARD);
}

} // namespace

TEST(SystemTraceCategories, ClipboardReportsTheBytesOfItsFormatsUpToOneWithoutData)
{
    // The sum of the bytes is divided by 1024: 3000 gives 2.93, and 1024 + 2048 gives 3.00. With
    // 1000, 0, 5000 the measuring ends at the promised format, so only 1000 bytes count, 0.98. If
    // nothing was measured there is no row at all, not one with 0.00.
    struct Case {
        std::vector<SIZE_T> sizes;
        std::vector<std::string> rows;
    } cases[] = {
        {{3000}, {ClipboardRow(L"2.93")}},
        {{1024, 2048}, {ClipboardRow(L"3.00")}},
        {{1000, 0, 5000}, {ClipboardRow(L"0.98")}},   // measured up to the promised format
        {{0, 4096}, {}},                              // the first format has no data
        {{}, {}},
    };
    for (const Case& c : cases) {
        FillClipboard(c.sizes);
        EXPECT_EQ(c.rows, ScanRows(CATEGORY_CLIPBOARD)) << "blocks " << c.sizes.size();
    }
    EmptyTheClipboard();
}

TEST(SystemTraceCategories, ClipboardPassesOverTheBitmapHandleFromVistaOn)
{
    // The bitmap goes in first, so a scan that stopped at its handle would miss the 2048 bytes
    // after it.
    FillClipboard({2048}, true);
    CString kilobytes;
    // A bitmap handle is no memory block and has no byte size to add. The expected sum is the 2048
    // bytes and the forms made from the bitmap.
    kilobytes.Format(L"%.2f", double(2048 + BitmapFormsSize()) / 1024);
    EXPECT_EQ(std::vector<std::string>{ClipboardRow(kilobytes)}, ScanRows(CATEGORY_CLIPBOARD));
    EmptyTheClipboard();
}

TEST(SystemTraceCategories, ClipboardItemEmptiesTheClipboard)
{
    FillClipboard({100});
    CRecordingScanner scanner;
    // The key is the message for 100 bytes, 100 / 1024 = 0.10. Quarantining this one item empties
    // the whole clipboard.
    EXPECT_EQ(1, scanner.Quarantine(L"0.10 KB space is consumed by Clipboard.", L"", L"", 0,
                                    *ScanCategories().Find(CATEGORY_CLIPBOARD)->name, 0));
    EXPECT_EQ(0, CountClipboardFormats());
    EXPECT_TRUE(ScanRows(CATEGORY_CLIPBOARD).empty());
}

namespace {

// The Application log kept in a file of the test.
struct FileApplicationLog {
    // The order of the members matters: file needs folder, log needs file, and installed needs
    // log. They are destroyed in reverse, so the log is no longer installed when its file and
    // folder go.
    ScratchFolder folder;
    // Only the path is set here. No file is made, and the tests of a log that does not open rely
    // on that.
    const CString file = folder / L"Application.evt";
    CFileEventLog log{L"Application", file};
    InstalledEventLog installed{log};
};

std::string AppLogRow(LPCWSTR text)
{
    return TraceRow(text, CATEGORY_APPLICATION_LOG);
}

} // namespace

TEST(SystemTraceCategories, ApplicationLogReportsItsRecordsAndTheBytesReadUpToARecordTooLargeToRead)
{
    // 100 + 200 + 300 bytes are 0.59 KB. The number of records is not taken from the reading: with
    // 512, 2000, 100 it stays 3 although only 512 bytes, 0.50 KB, were read. A single record of
    // 4000 gives one record of 0.00 KB, while an empty log gives no row.
    struct Case {
        std::vector<DWORD> lengths;
        std::vector<std::string> rows;
    } cases[] = {
        {{100, 200, 300}, {AppLogRow(L"3 records of 0.59 KB. are present in Application Event Log.")}},
        {{600, 600, 1000}, {AppLogRow(L"3 records of 2.15 KB. are present in Application Event Log.")}},
        // Reading stops at the record larger than the buffer.
        {{512, 2000, 100}, {AppLogRow(L"3 records of 0.50 KB. are present in Application Event Log.")}},
        {{4000}, {AppLogRow(L"1 records of 0.00 KB. are present in Application Event Log.")}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        FileApplicationLog app;
        // Creates the file even for the case without records, so that an empty log is tested and
        // not a missing one.
        testsupport::WriteFileBytes(app.file, {});
        CFileEventLog::AppendRecords(app.file, c.lengths);
        EXPECT_EQ(c.rows, ScanRows(CATEGORY_APPLICATION_LOG)) << "records " << c.lengths.size();
    }
}

TEST(SystemTraceCategories, ApplicationLogThatDoesNotOpenOrCountIsLoggedAndNotReported)
{
    // Stays open over both blocks, so the messages of both failures are in one text.
    EngineLog engineLog;
    {
        // Each log has a block of its own, so the first is uninstalled before the second takes its
        // place.
        FileApplicationLog missing;
        EXPECT_TRUE(ScanRows(CATEGORY_APPLICATION_LOG).empty());
    }
    {
        FileApplicationLog corrupt;
        // The file exists, so the log opens; with these bytes in it the records cannot be counted,
        // which leads to the other message.
        testsupport::WriteFileBytes(corrupt.file, {1, 2, 3});
        EXPECT_TRUE(ScanRows(CATEGORY_APPLICATION_LOG).empty());
    }
    const std::string text = engineLog.Text();
    EXPECT_NE(std::string::npos, text.find("Could not open the Application event log.\r\n")) << text;
    EXPECT_NE(std::string::npos, text.find("Could not get Application log number of records.\r\n")) << text;
}

TEST(SystemTraceCategories, ApplicationLogItemClearsTheLog)
{
    const CString name = *ScanCategories().Find(CATEGORY_APPLICATION_LOG)->name;
    // The message for the two records appended below: 100 + 200 bytes, 300 / 1024 = 0.29.
    const CString key = L"2 records of 0.29 KB. are present in Application Event Log.";
    CRecordingScanner scanner;
    {
        FileApplicationLog app;
        CFileEventLog::AppendRecords(app.file, {100, 200});
        EXPECT_EQ(1, scanner.Quarantine(key, L"", L"", 0, name, 0));
        // Clearing leaves the file in place with no bytes, and the scan after it finds nothing to
        // report.
        EXPECT_TRUE(testsupport::ReadFileBytes(app.file).empty());
        EXPECT_TRUE(ScanRows(CATEGORY_APPLICATION_LOG).empty());
    }
    // Started only now, so the message looked for below comes from the missing log.
    EngineLog engineLog;
    {
        FileApplicationLog missing;
        EXPECT_EQ(0, scanner.Quarantine(key, L"", L"", 0, name, 0));
    }
    EXPECT_NE(std::string::npos, engineLog.Text().find("Could not open the Application event log.\r\n"));
}

namespace {

// The process's temporary folder set to the folder for one test.
class TemporaryFolderVariables {
public:
    // Windows looks at TMP before TEMP when asked for the temporary folder, so both are set. A
    // variable that was not there is remembered as an empty string.
    explicit TemporaryFolderVariables(const CString& folder)
    {
        for (LPCWSTR name : {L"TMP", L"TEMP"}) {
            wchar_t old[MAX_PATH] = {};
            m_old.push_back(GetEnvironmentVariableW(name, old, MAX_PATH) ? CString(old) : CString());
            SetEnvironmentVariableW(name, folder);
        }
    }
    ~TemporaryFolderVariables()
    {
        // The index follows the order of the constructor's loop, TMP then TEMP. A null value
        // deletes the variable, so one that was not set before is not left behind empty.
        SetEnvironmentVariableW(L"TMP", m_old[0].IsEmpty() ? nullptr : m_old[0].GetString());
        SetEnvironmentVariableW(L"TEMP", m_old[1].IsEmpty() ? nullptr : m_old[1].GetString());
    }
    TemporaryFolderVariables(const TemporaryFolderVariables&) = delete;
    TemporaryFolderVariables& operator=(const TemporaryFolderVariables&) = delete;

private:
    std::vector<CString> m_old;
};

} // namespace

TEST(SystemTraceCategories, TempFileFoldersAreTheUsersTempTheInternetCacheAndWindowsTempButNoDriveRoot)
{
    ScratchFolder folder;
    CRecordingScanner scanner;
    CTempFileWormList list(&scanner);
    // The folders come back without a backslash at the end, so the expected path is trimmed the
    // same way.
    const CString own = CString(folder.Path()).TrimRight(L'\\');
    const CString windowsTemp = scanner.GetPathExpander().GetWindowsFolder() + L"\\Temp";
    {
        // The block puts the variables back before the second part sets them to the drive root.
        TemporaryFolderVariables temp(folder.Path());
        CStringArray folders = list._TempFolders();
        ASSERT_EQ(3, folders.GetSize());
        EXPECT_EQ(0, folders[0].CompareNoCase(own)) << ToUtf8(folders[0]);
        // The place of the internet cache differs between Windows versions, so only the part of
        // the path they share is checked.
        EXPECT_NE(-1, CString(folders[1]).MakeLower().Find(L"\\microsoft\\windows\\")) << ToUtf8(folders[1]);
        EXPECT_EQ(windowsTemp, folders[2]);
    }
    // With the root of C: as temporary folder every file on the drive would count as temporary.
    // That folder is left out, and Windows' own Temp moves from index 2 to 1.
    TemporaryFolderVariables root(L"C:\\");
    CStringArray folders = list._TempFolders();
    ASSERT_EQ(2, folders.GetSize());
    EXPECT_EQ(windowsTemp, folders[1]);
}

TEST(SystemTraceCategories, TempFileScanOnlyReportsAndTheCleanRemovesAllButAFileInUse)
{
    UndoStore store;
    ScratchFolder folder;
    const CString u = UniqueName(L"vtrtmp");
    const CString plain = folder / (u + L"-plain.tmp"), readOnly = folder / (u + L"-readonly.tmp");
    const CString busy = folder / (u + L"-busy.tmp"), ignored = folder / (u + L"-ignored.tmp");
    for (const CString& path : {plain, readOnly, busy, ignored})
        testsupport::WriteFileBytes(path, {'x'});
    SetFileAttributesW(readOnly, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM);
    // No sharing for deletion, so the file can be found and reported but not removed until the
    // handle is closed.
    HANDLE open = CreateFileW(busy, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, open);

    CRecordingScanner scanner;
    scanner.SetShowAdminIgnoreDb(1);
    {
        CTempFileWormList list(&scanner);
        // Ignored before the files are passed in, as the check is made when a file is reported.
        list.AddNewWormToIgnoreList(ignored, L"", L"", 0, 1);
        for (const CString& path : {plain, readOnly, busy, ignored})
            list.__CheckEnumeratedFile(path);
    }
    const int id = CATEGORY_TEMP_FILE;
    // The busy file is expected too: reporting does not test whether a file can be removed.
    std::vector<std::string> expected = {TraceRow(plain, id), TraceRow(readOnly, id), TraceRow(busy, id)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, MarkedRows(scanner.found, u));
    // Reporting must not delete anything, so all four files are still there, whether reported or
    // ignored.
    for (const CString& path : {plain, readOnly, busy, ignored})
        EXPECT_TRUE(Exists(path)) << "the scan left " << ToUtf8(path);

    // The user's clean after the scan.
    const CString& name = *ScanCategories().Find(id)->name;
    EXPECT_EQ(1, scanner.Quarantine(plain, L"", L"", 0, name, 1));
    EXPECT_EQ(1, scanner.Quarantine(readOnly, L"", L"", 0, name, 1));
    EXPECT_EQ(0, scanner.Quarantine(busy, L"", L"", 0, name, 1)) << "a file another program holds open";
    EXPECT_FALSE(Exists(plain));
    EXPECT_FALSE(Exists(readOnly));
    EXPECT_TRUE(Exists(busy));
    CloseHandle(open);
    // The same call that failed before now succeeds: a refused item can simply be tried again.
    EXPECT_EQ(1, scanner.Quarantine(busy, L"", L"", 0, name, 1));
    EXPECT_FALSE(Exists(busy));
    EXPECT_EQ(0, scanner.Quarantine(plain, L"", L"", 0, name, 1)) << "a file that is gone";
    // The ignored file was not reported and not asked for, and cleaning the others does not touch
    // it.
    EXPECT_TRUE(Exists(ignored));
    EXPECT_TRUE(store.BackupFiles().empty());
}
