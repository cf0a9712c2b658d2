// The shortcut category on shortcuts of the test's own: in a folder of the
// test, walked as the drive is, and on the user's real desktop through the
// whole scan of the system drive. Exactly the shortcuts whose target is gone
// are reported, and a removal deletes the shortcut with a backup copy.
#include "foundation/backups/RecoverDatabase.h"
#include "engine/categories/traces/ShortcutWormList.h"
#include "engine/tests/EngineTestSupport.h"
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <string>
#include <thread>
#include <vector>

using enginetest::CRecordingScanner;
using enginetest::MarkedRows;
using enginetest::Planting;
using enginetest::UndoStore;
using testsupport::ScratchFolder;
using testsupport::UniqueName;

namespace {

// Saves a shell link at path to target (which need not exist).
void MakeShortcut(const CString& path, const CString& target)
{
    // SUCCEEDED also accepts S_FALSE, which CoInitialize returns when the thread has COM already.
    // Either result needs the CoUninitialize at the end.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                     reinterpret_cast<void**>(&link)));
    EXPECT_TRUE(SUCCEEDED(link->SetPath(target)));
    EXPECT_EQ(S_OK, link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)));
    EXPECT_EQ(S_OK, file->Save(path, TRUE)) << ToUtf8(path);
    // Both interfaces are released before CoUninitialize, because no COM object may be used once
    // the thread's last initialisation is undone.
    file->Release();
    link->Release();
    CoUninitialize();
}

// The parameter is a copy, so MakeLower changes that and leaves the caller's path as it was.
CString Lowered(CString text)
{
    text.MakeLower();
    return text;
}

// Builds the row a finding is recorded as: key, target, an empty data field, 0, category and the
// admin flag. The key "c:\t\a.lnk" with the target "C:\t\gone.exe" gives
// "c:\t\a.lnk|C:\t\gone.exe||0|", then the category number, "|" and 0.
std::string Found(const CString& key, const CString& target, int admin = 0)
{
    return ToUtf8(key + L"|" + target) + "||0|" + std::to_string(CATEGORY_SHORTCUT) + "|" + std::to_string(admin);
}

// A shortcut list walking a folder of the test's choice instead of the drive.
class CFolderShortcutList : public CShortcutWormList {
public:
    using CShortcutWormList::CShortcutWormList;
    void ScanFolder(const CString& folder) { _ScanFolder(folder); }
    // True while either COM pointer is set, so a walk that released only one of them would still
    // be noticed.
    bool HoldsLinkObject() const { return m_pShellLink || m_pPersistFile; }
};

// Cuts the last character without looking at it, so the path must not be empty and must end in a
// backslash: "C:\t\" becomes "C:\t".
CString WithoutBackslash(const CString& folder)
{
    return folder.Left(folder.GetLength() - 1);
}

CString DesktopFolder()
{
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

} // namespace

TEST(ShortcutCategory, ReportsTheShortcutsWhoseTargetIsGone)
{
    ScratchFolder folder;
    Planting plant;
    const CString u = UniqueName(L"VtrLnk");
    const CString present = folder / (u + L"-present.exe"), gone = folder / (u + L"-gone.exe");
    plant.File(present);
    plant.Folder(folder / L"NetHood");
    plant.Folder(folder / L"Sub");
    // The reported cases cover both spellings of the extension, a subfolder and a .pif file. The
    // others must stay out although most of their targets are not there: a network target, a file
    // that is no link, anything in NetHood, a name ending in "_default.pif" and a .url file.
    struct Case {
        CString name;      // in the folder
        CString target;    // empty: a file that is no link at all
        bool reported;
    } cases[] = {
        {u + L"-gone.lnk", gone, true},
        {u + L"-UPPER.LNK", gone, true},
        {L"Sub\\" + u + L"-deeper.lnk", gone + L" x", true},
        {u + L"-program.pif", gone, true},
        {u + L"-present.lnk", present, false},
        {u + L"-folder.lnk", folder.Path(), false},
        {u + L"-share.lnk", L"\\\\server\\share\\" + u + L".exe", false},
        {u + L"-junk.lnk", L"", false},
        {L"NetHood\\" + u + L"-place.lnk", gone, false},
        {u + L"_default.pif", gone, false},
        {u + L"-other.url", gone, false},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        const CString path = folder / c.name;
        if (c.target.IsEmpty())
            testsupport::WriteFileBytes(path, {'n', 'o', ' ', 'l', 'i', 'n', 'k'});
        else
            MakeShortcut(path, c.target);
        // Only the shortcut's own path is lowered in the expected row; the target keeps the case
        // it was saved with.
        if (c.reported)
            expected.push_back(Found(Lowered(path), c.target));
    }
    // Sorting takes the order of the table out of the comparison, since the walk meets the files
    // in an order of its own.
    std::sort(expected.begin(), expected.end());
    CRecordingScanner scanner;
    CFolderShortcutList list(&scanner);
    list.ScanFolder(WithoutBackslash(folder.Path()));
    EXPECT_EQ(expected, MarkedRows(scanner.found, u));
    EXPECT_FALSE(list.HoldsLinkObject()) << "the link object lives only during the walk";
}

TEST(ShortcutCategory, WithoutComOnTheThreadNothingIsWalked)
{
    ScratchFolder folder;
    const CString u = UniqueName(L"VtrLnk");
    MakeShortcut(folder / (u + L".lnk"), folder / (u + L"-gone.exe"));
    CRecordingScanner scanner;
    // The apartment is a property of the thread, so the test takes a fresh one and leaves its own
    // alone. CoInitialize asks for a single-threaded apartment, which a thread in the
    // multi-threaded one is refused. The join comes before the check, so that nobody is still
    // adding to the scanner's findings.
    std::thread([&] {
        // A multi-threaded apartment already: the walk's CoInitialize fails.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        CFolderShortcutList list(&scanner);
        list.ScanFolder(WithoutBackslash(folder.Path()));
        CoUninitialize();
    }).join();
    EXPECT_TRUE(MarkedRows(scanner.found, u).empty());
}

TEST(ShortcutCategory, TheScanWalksTheSystemDriveAndShowsAdministratorEntries)
{
    const CString u = UniqueName(L"VtrLnk");
    const CString shortcut = DesktopFolder() + L"\\" + u + L".LNK";
    const CString target = L"C:\\" + u + L"\\gone.exe";
    Planting plant;
    // The path is handed to plant first and the file is then overwritten by the real link when
    // MakeShortcut saves to the same path.
    plant.File(shortcut);
    MakeShortcut(shortcut, target);
    CRecordingScanner scanner;
    // With this switched on, the entry is expected with 1 in its last field, where the folder walk
    // above expects 0.
    scanner.SetShowAdminIgnoreDb(1);
    const int ids[] = {CATEGORY_SHORTCUT, -1};
    ASSERT_EQ(1, scanner.StartSanning(ids));
    EXPECT_EQ((std::vector<int>{CATEGORY_SHORTCUT, CATEGORY_SHORTCUT + CSystemScanner::PROGRESS_END_OFFSET}),
              scanner.progress);
    EXPECT_EQ(std::vector<std::string>{Found(Lowered(shortcut), target, 1)}, MarkedRows(scanner.found, u));
}

// The finding names the shortcut in lower case; it comes back under its own name.
TEST(ShortcutCategory, RemovalDeletesTheShortcutWithABackupCopy)
{
    UndoStore store;
    ScratchFolder folder;
    CreateDirectoryW(folder / L"Start Menu", nullptr);
    const CString shortcut = folder / L"Start Menu\\App Help.LNK", target = folder / L"gone.exe";
    MakeShortcut(shortcut, target);
    // Read before the removal, as these bytes are the measure for both the backup copy and the
    // recovered file.
    const std::vector<BYTE> bytes = testsupport::ReadFileBytes(shortcut);
    // Quarantine gets the lowered path, just as the scan reports it. The record must still hold
    // "App Help.LNK", so the real spelling has to be taken from the disk before the file is
    // deleted.
    const CString key = Lowered(shortcut);
    CRecordingScanner scanner;
    scanner.m_strBackupDBFile = store.IndexFile();
    ASSERT_EQ(1, scanner.Quarantine(key, target, L"", 0, L"Windows/MSDOS Shortcut", 0));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(shortcut));
    std::vector<CRecoverRecord> records;
    CRecoverDatabase::Read(CRecoverDatabase::NewDatabasePath(), CRecoverDatabase::Format::New6Lines, records);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(ToUtf8(shortcut), ToUtf8(records[0].key)) << "the record keeps the name";
    EXPECT_EQ(ToUtf8(target), ToUtf8(records[0].value));
    EXPECT_EQ(CATEGORY_SHORTCUT, records[0].category);
    // A file has no registry value type; its record carries -1 instead.
    EXPECT_EQ(-1, records[0].valueType);
    EXPECT_EQ(bytes, testsupport::ReadFileBytes(records[0].backupFile)) << "the backup holds the shortcut";

    ASSERT_EQ(1, scanner.Recover(records[0].key, records[0].value, records[0].data, records[0].valueType,
                                 records[0].backupFile));
    EXPECT_EQ(bytes, testsupport::ReadFileBytes(shortcut)) << "recovery puts the shortcut back";
    // Opening the file would succeed under any spelling. FindFirstFileW returns the name as the
    // folder stores it, which is the only way here to see that the capitals came back.
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileW(shortcut, &entry);
    ASSERT_NE(INVALID_HANDLE_VALUE, find);
    FindClose(find);
    EXPECT_EQ("App Help.LNK", ToUtf8(entry.cFileName));

    // With the shortcut deleted beforehand there is nothing left to remove, and Quarantine must
    // count that as success.
    DeleteFileW(shortcut);
    EXPECT_EQ(1, scanner.Quarantine(key, target, L"", 0, L"Windows/MSDOS Shortcut", 0)) << "gone already";
}
