// CBackup on hives of the test's own (listed in the hivelist key, which is
// empty in Wine): folders under OrlidenBackup only, the manifest, the checked
// and rolled back registrations, the restart only when asked.
#include "service/options/tests/OptionsTestSupport.h"
#include "service/options/ServiceBackupSteps.h"
#include "foundation/backups/BackupFolder.h"
#include "foundation/backups/BackupManifest.h"
#include "foundation/backups/PendingMoves.h"
#include "foundation/tests/support/TestHives.h"
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// True for files and folders alike; false also when the attributes cannot be read for another
// reason.
bool Exists(LPCWSTR path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// A backup folder name of the main program's form that no other test uses.
CString NewBackupFolder()
{
    // Static, so the count runs on through all tests of the process and no two calls give the same
    // name.
    static int minute = 0;
    CString path;
    path.Format(L"%s\\27-12-1999_23-%d", BackupBaseFolder().GetString(), minute++);
    return path;
}

// Each test gets two loaded hives, one under each root, the name of a folder that does not exist
// yet, and a CBackup whose restart only counts.
class BackupTest : public testing::Test {
protected:
    void SetUp() override
    {
        machine = hives.AddLoaded(HKEY_LOCAL_MACHINE, L"machine marker");
        user = hives.AddLoaded(HKEY_USERS, L"user marker");
        CBackup::Steps steps = ServiceBackupSteps();
        // Only the restart is replaced, before a test can ask for one; otherwise a restore with
        // restart set would restart the machine. The other steps stay the service's own, so
        // refusals reach the service log that ServiceLogWatch reads.
        steps.restartWindows = [this] { ++restarts; };
        backup.SetSteps(steps);
    }
    void TearDown() override
    {
        // Registered moves live outside the folder and would be carried out at the next start, so
        // they are withdrawn before the folder is removed.
        WithdrawPendingMoves(Moves());
        RemoveTree(folder);
    }
    // The moves a restore of both hives registers.
    std::vector<std::pair<CString, CString>> Moves() const
    {
        std::vector<std::pair<CString, CString>> moves;
        for (const CString& name : {machine, user}) {
            CString copy = folder + L"\\" + name + L".bk";
            // Two moves for each hive, in this order: the copy replaces the hive file, then the
            // .bak file takes the copy's name, so the backup is whole again afterwards. Entries 0
            // and 1 belong to the machine hive, 2 and 3 to the user hive.
            moves.emplace_back(copy, hives.FileOf(name));
            moves.emplace_back(copy + L".bak", copy);
        }
        return moves;
    }
    BYTE MakeBackup()
    {
        // Builds the hive list that StartBackup saves. Its answer is not checked, as the tests
        // need the list and not the verdict on free space.
        backup.CheckBackupSpace();
        return backup.StartBackup(folder);
    }

    TestHives hives;
    CString machine, user;
    CString folder = NewBackupFolder();
    CBackup backup{ServiceBackupSteps()};
    int restarts = 0;
};

// Must match the text in ServiceBackupSteps word for word, as the log line is compared with it.
const char kBackupRequest[] = "options request (code 9, start backup)";

} // namespace

TEST(BackupFolder, OnlyFoldersOfTheMainProgramsNameFormUnderOrlidenBackup)
{
    const CString base = BackupBaseFolder();
    // The accepted paths show that day, month, hour and minute may have one or two digits. Each
    // refused path breaks one rule: a two-digit year, something after the name, a dot part on the
    // way, another name, or a place other than the base folder.
    struct Case {
        CString path;
        bool accepted;
    } cases[] = {
        {base + L"\\27-12-2026_6-5", true},
        {base + L"\\1-1-2000_0-0", true},
        {base + L"\\27-12-2026_16-59", true},
        {base + L"\\27-12-26_6-5", false},
        {base + L"\\27-12-2026_6-5\\inner", false},
        {base + L"\\27-12-2026_6-5\\", false},
        {base + L"\\x\\..\\27-12-2026_6-5", false},
        {base + L"\\.\\27-12-2026_6-5", false},
        {base + L"\\27-12-2026_6-5 ", false},
        {base + L"\\backup", false},
        {base, false},
        {L"C:\\OrlidenBackup\\27-12-2026_6-5", false},
        {L"C:\\tests\\27-12-2026_6-5", false},
        {L"27-12-2026_6-5", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.accepted, IsServiceBackupFolderPath(c.path)) << ToUtf8(c.path);
}

TEST(BackupSpace, FreeSpaceIsReadFromTheSystemDrivesBlock)
{
    // Two blocks with different values, so that reading the first free-space line for every drive
    // would give 12.5 for D: and fail.
    const CString report = L"Drive - C:\nFreeBytesAvailable :\t 12.500000 GBytes\nTotalNumberOfBytes :\t 20.000000 "
                           L"GBytes\nDrive - D:\nFreeBytesAvailable :\t 0.004883 GBytes\n";
    EXPECT_DOUBLE_EQ(12.5, CBackup::FreeGBytesOfReport(report, L"C:"));
    EXPECT_DOUBLE_EQ(0.004883, CBackup::FreeGBytesOfReport(report, L"D:"));
    // A drive without a block in the report counts as having no free space.
    EXPECT_DOUBLE_EQ(0.0, CBackup::FreeGBytesOfReport(report, L"E:"));
    // 0.5 GB are 524288 units.
    EXPECT_EQ(1, CBackup::RoomForBackup(0.5, 524288 - 5120));
    // One KB more of hives: 524288 - 519169 leaves 5119 units, one short of the 5120 that must
    // stay.
    EXPECT_EQ(0, CBackup::RoomForBackup(0.5, 524288 - 5119));
    EXPECT_EQ(0, CBackup::RoomForBackup(0.0, 0));
}

// The copies and a manifest that proves them; the folder made admin-only.
TEST_F(BackupTest, BackupWritesTheCopiesAndTheirManifest)
{
    ASSERT_EQ(1, MakeBackup());
    std::string manifest = ReadFileText(folder + L"\\Backup.sha256");
    for (const CString& name : {machine, user}) {
        CString copy = folder + L"\\" + name + L".bk";
        // A SHA-256 digest is 32 bytes, so 64 hex digits; this makes sure there is a digest before
        // it is looked for in the manifest.
        EXPECT_EQ(64, FileSha256(copy).GetLength());
        // A manifest line is the digest, two blanks, the file name and a line feed. The search
        // finds it anywhere, so the order of the hives is left open.
        std::string line = ToUtf8(FileSha256(copy) + L"  " + name + L".bk\n");
        EXPECT_NE(std::string::npos, manifest.find(line)) << manifest;
    }
    // Two hives, two line ends: the manifest lists nothing else.
    EXPECT_EQ(2, std::count(manifest.begin(), manifest.end(), '\n')) << manifest;
}

TEST_F(BackupTest, BackupOutsideOrlidenBackupOrWithNothingSavedAnswersZero)
{
    ScratchFolder elsewhere;
    struct Case {
        const char* what;
        CString folder;
        std::string reason;
    } cases[] = {
        {"a folder outside", elsewhere / L"1-1-2000_0-0", "the folder is no backup folder of the service under OrlidenBackup"},
        {"a folder through ..", BackupBaseFolder() + L"\\..\\1-1-2000_0-0", "the folder is no backup folder of the service under OrlidenBackup"},
    };
    for (const Case& c : cases) {
        ServiceLogWatch log;
        // The hive list is there, so the folder is the only thing left to refuse.
        backup.CheckBackupSpace();
        EXPECT_EQ(0, backup.StartBackup(c.folder)) << c.what;
        EXPECT_TRUE(log.OneRefusal(kBackupRequest, c.reason)) << c.what << "\n" << log.Added();
        // The refusal must come before the folder is made.
        EXPECT_FALSE(Exists(c.folder)) << c.what;
    }
    // Without code 8's hive list nothing is saved.
    {
        // A new object is needed, because the fixture's backup already holds a list from the cases
        // above.
        CBackup fresh{ServiceBackupSteps()};
        ServiceLogWatch log;
        EXPECT_EQ(0, fresh.StartBackup(folder));
        EXPECT_TRUE(log.OneRefusal(kBackupRequest, "no hive list: the room for the backup was not asked for first"))
            << log.Added();
        EXPECT_FALSE(Exists(folder));
    }
    // A listed hive whose key is not loaded cannot be saved: the backup is not whole.
    TestHives broken;
    CString gone = UniqueName(L"VtrHiveGone");
    ASSERT_TRUE(hivefixture::MakeHiveFile(broken.FileOf(gone), L"never loaded"));
    // The file exists and is listed, but its key was never loaded. The hive therefore counts as
    // one to save, and saving it fails.
    broken.AddListed(hivefixture::ListName(HKEY_LOCAL_MACHINE, gone), hivefixture::DevicePath(broken.FileOf(gone)));
    // MakeBackup asks for the list again, so it now holds the broken hive beside the two good
    // ones.
    EXPECT_EQ(0, MakeBackup());
    // The half backup does not stay behind: the folder it made is gone.
    EXPECT_FALSE(Exists(folder));
}

// The registrations stand and are checked; Windows restarts only when asked.
TEST_F(BackupTest, RestoreRegistersEveryProvenCopyAndRestartsOnlyWhenAsked)
{
    ASSERT_EQ(1, MakeBackup());
    // Shows that nothing is registered beforehand, so the later true can only come from
    // RestoreBackup.
    EXPECT_FALSE(PendingMovesRegistered(Moves()));
    EXPECT_EQ(1, backup.RestoreBackup(folder, 0));
    EXPECT_TRUE(PendingMovesRegistered(Moves()));
    EXPECT_EQ(0, restarts);
    // The second copy that the restore makes; it takes the .bk name once the first has replaced
    // the hive file.
    EXPECT_TRUE(Exists(folder + L"\\" + machine + L".bk.bak"));
    // Without this the second restore would find the first one's registrations, and the check
    // after it would prove nothing.
    ASSERT_TRUE(WithdrawPendingMoves(Moves()));

    EXPECT_EQ(1, backup.RestoreBackup(folder, 1));
    EXPECT_TRUE(PendingMovesRegistered(Moves()));
    EXPECT_EQ(1, restarts);
}

// A copy changed after the backup, a manifest gone or a folder elsewhere:
// nothing is registered, no restart, one refusal line.
TEST_F(BackupTest, RestoreRefusesWhatTheManifestDoesNotProve)
{
    ASSERT_EQ(1, MakeBackup());
    const CString copy = folder + L"\\" + user + L".bk";
    const CString manifest = folder + L"\\Backup.sha256";
    // Kept in memory so that each case's damage can be undone at the end of the loop.
    const std::vector<BYTE> copyBytes = ReadFileBytes(copy), manifestBytes = ReadFileBytes(manifest);
    ScratchFolder elsewhere;
    struct Case {
        const char* what;
        std::function<void()> forge;
        CString folder;
        std::string reason;
    } cases[] = {
        {"a copy changed after the backup", [&] { std::vector<BYTE> b = copyBytes; b.back() ^= 1; WriteFileBytes(copy, b); },
         folder, "a hive copy is not the one the manifest lists"},
        {"a manifest of other digests",
         [&] { std::string t = ToUtf8(CString(L'0', 64) + L"  " + user + L".bk\n" + FileSha256(folder + L"\\" + machine + L".bk") + L"  " + machine + L".bk\n");
               // The user copy's line carries a digest that is not its own while the machine's
               // line is right, so one wrong line must be enough to refuse the whole restore.
               WriteFileBytes(manifest, std::vector<BYTE>(t.begin(), t.end())); },
         folder, "a hive copy is not the one the manifest lists"},
        {"a manifest without one copy",
         [&] { std::string t = ToUtf8(FileSha256(folder + L"\\" + machine + L".bk") + L"  " + machine + L".bk\n");
               // The user copy has no line at all; a copy the manifest does not mention counts as
               // unproven.
               WriteFileBytes(manifest, std::vector<BYTE>(t.begin(), t.end())); },
         folder, "a hive copy is not the one the manifest lists"},
        {"no manifest", [&] { DeleteFileW(manifest); }, folder, "the folder holds no manifest of the service"},
        {"a manifest cut short", [&] { WriteFileBytes(manifest, std::vector<BYTE>(manifestBytes.begin(), manifestBytes.end() - 1)); },
         folder, "the folder holds no manifest of the service"},
        {"a folder outside OrlidenBackup", [] {}, elsewhere.Path().Left(elsewhere.Path().GetLength() - 1),
         "the folder is no backup folder of the service under OrlidenBackup"},
    };
    for (const Case& c : cases) {
        c.forge();
        ServiceLogWatch log;
        // Restart is asked for in every case, so a count of 0 shows that the refusal held it back.
        EXPECT_EQ(0, backup.RestoreBackup(c.folder, 1)) << c.what;
        EXPECT_TRUE(log.OneRefusal("options request (code 10, restore backup)", c.reason)) << c.what << "\n" << log.Added();
        // Entries 0 and 2 replace the hive files. Each is asked for alone, because a check of the
        // whole list would be false as soon as one move was missing and could hide the other.
        EXPECT_FALSE(PendingMovesRegistered({Moves()[0]})) << c.what;
        EXPECT_FALSE(PendingMovesRegistered({Moves()[2]})) << c.what;
        // No second copy either: the proof comes before any file is made.
        EXPECT_FALSE(Exists(copy + L".bak")) << c.what;
        EXPECT_EQ(0, restarts) << c.what;
        // Both files are written back after every case, whichever it changed, so the next one
        // starts from a backup that would be accepted.
        WriteFileBytes(copy, copyBytes);
        WriteFileBytes(manifest, manifestBytes);
    }
}

TEST_F(BackupTest, DeleteRemovesOnlyFoldersTheServiceWrote)
{
    ASSERT_EQ(1, MakeBackup());
    // A proper name under the base folder but no manifest: only the missing manifest can cause the
    // refusal.
    CString foreign = NewBackupFolder();
    ASSERT_TRUE(CreateDirectoryW(foreign, nullptr));
    WriteFileBytes(foreign + L"\\" + machine + L".bk", {1});
    ScratchFolder elsewhere;
    // The opposite case: a file with the manifest's name in a folder outside the base, which must
    // be refused for its place.
    WriteFileBytes(elsewhere / L"Backup.sha256", {});
    struct Case {
        const char* what;
        CString folder;
        CString survivor;   // a file that must stay; empty: the folder goes
    } cases[] = {
        {"a folder without manifest", foreign, foreign + L"\\" + machine + L".bk"},
        {"a folder outside OrlidenBackup", elsewhere.Path().Left(elsewhere.Path().GetLength() - 1), elsewhere / L"Backup.sha256"},
        {"the service's backup", folder, L""},
    };
    for (const Case& c : cases) {
        ServiceLogWatch log;
        EXPECT_EQ(c.survivor.IsEmpty() ? 1 : 0, backup.DeleteBackup(c.folder)) << c.what;
        if (c.survivor.IsEmpty()) {
            EXPECT_FALSE(Exists(c.folder)) << c.what;
        } else {
            EXPECT_TRUE(Exists(c.survivor)) << c.what;
            EXPECT_TRUE(log.OneRefusal("options request (code 11, delete backup)", "the folder is no backup folder the service wrote"))
                << c.what << "\n" << log.Added();
        }
    }
    // TearDown removes only the fixture's own folder, so the others are removed by the test.
    RemoveTree(foreign);

    // A read-only copy goes; a subfolder, and so the folder, stays, and the
    // delete says it failed.
    CString second = NewBackupFolder();
    // Needs no new CheckBackupSpace, as the object still holds the list from MakeBackup.
    ASSERT_EQ(1, backup.StartBackup(second));
    // DeleteFileW fails on a read-only file, so the delete has to clear the attribute first.
    SetFileAttributesW(second + L"\\" + machine + L".bk", FILE_ATTRIBUTE_READONLY);
    // Windows does not remove a folder that is not empty, so the subfolder keeps the backup folder
    // in place.
    ASSERT_TRUE(CreateDirectoryW(second + L"\\sub", nullptr));
    EXPECT_EQ(0, backup.DeleteBackup(second));
    EXPECT_FALSE(Exists(second + L"\\" + machine + L".bk"));
    EXPECT_FALSE(Exists(second + L"\\Backup.sha256"));
    EXPECT_TRUE(Exists(second + L"\\sub"));
    RemoveTree(second);
}

// The oldest backup is the one created longest before the reference time,
// never the one to skip, and none when the clock stands before them all.
TEST_F(BackupTest, TheOldestBackupIsFoundBeforeTheReferenceTime)
{
    ScratchFolder base;
    // Path() ends in a backslash, which is cut off because the folder is passed without one.
    const CString root = base.Path().Left(base.Path().GetLength() - 1);
    for (LPCWSTR name : {L"first", L"second", L"third"}) {
        ASSERT_TRUE(CreateDirectoryW(base / name, nullptr));
        // Keeps the creation times apart, so that the order of the three folders is certain.
        Sleep(50);
    }
    WriteFileBytes(base / L"a file", {1});
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // A year ahead, so all three folders lie before the reference. The past time is taken from
    // this one, 30 years back, which is 29 years before the present and earlier than all of them.
    now.wYear += 1;
    SYSTEMTIME past = now;
    past.wYear -= 30;
    struct Case {
        const char* what;
        SYSTEMTIME reference;
        CString skip;
        CString oldest;
    } cases[] = {
        {"the first made", now, L"", base / L"first"},
        {"the first skipped", now, base / L"first", base / L"second"},
        {"a clock set back", past, L"", L""},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so that an empty result shows the call cleared it.
        CString oldest = L"left over";
        // The answer is 1 even when no backup qualifies: it tells that the folder was walked, and
        // an empty path tells that none was found.
        EXPECT_EQ(1, backup.GetMinMaxBackup(root, c.reference, oldest, c.skip)) << c.what;
        EXPECT_EQ(ToUtf8(c.oldest), ToUtf8(oldest)) << c.what;
    }
    CString oldest;
    EXPECT_EQ(0, backup.GetMinMaxBackup(base / L"missing", now, oldest)) << "no folder to walk";
}
