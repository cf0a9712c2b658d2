// Whether the administrator's ignore entries are listed is the user's token's
// answer (Calderin.dll next to the driver), whatever ShowAdminIgnoreDb says.
#include "cleaner/tests/ModuleTestSupport.h"
#include "engine/scan/SystemScanner.h"
#include <gtest/gtest.h>

using namespace moduletest;
using namespace testsupport;

namespace {

// Writes ignore files into the test program's own IgnoreData.
class IgnoreFileWriter : public CSystemScanner {
public:
    // The callbacks are empty because this class is used only to call AddEntryInIgnoreDB.
    void OnFoundEntry(const CString&, const CString&, const CString&, BYTE, int, int, const CString&, BYTE,
                      int) override {}
    void OnIgnoreEntry(const CString&, const CString&, const CString&, BYTE, int, int, const CString&, BYTE,
                       int) override {}
    void OnRecoverEntry(const CString&, const CString&, const CString&, int, int, const CString&) override {}
    void OnScanProgress(int) override {}
};

const LPCWSTR kRunKeyText = L"HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// The startup category's ignore file holding one entry of the user and one
// of the administrator, laid into the folder's IgnoreData.
void WriteIgnoreFile(const DriverFolder& folder)
{
    // The entries are written below the test program's own folder, so the directory is made there
    // first and the finished file is moved afterwards.
    const CString own = ProgramFolder() + L"IgnoreData";
    CreateDirectoryW(own, nullptr);
    {
        // The block ends the writer's life before the move, so that nothing it may hold open
        // stands in the way.
        IgnoreFileWriter writer;
        // The last argument is the administrator's mark: 0 for the user's entry, 1 for the next
        // one.
        ASSERT_EQ(1, writer.AddEntryInIgnoreDB(kRunKeyText, L"UsersOwn", L"C:\\u.exe", 0, L"Startup Program", 0));
        ASSERT_EQ(1, writer.AddEntryInIgnoreDB(kRunKeyText, L"AdministratorsOwn", L"C:\\a.exe", 0, L"Startup Program", 1));
    }
    // The 0 in RC0.DB is the id of the startup category, under which both entries were added.
    ASSERT_TRUE(MoveFileExW(own + L"\\RC0.DB", folder.Path() + L"IgnoreData\\RC0.DB", MOVEFILE_REPLACE_EXISTING));
    RemoveTree(own);
    RemoveDirectoryW(own);
}

} // namespace

TEST(RegistryModuleAdminIgnoreView, FollowsTheTokenNotTheStoredValue)
{
    // Each stored value contradicts the rights. If the value decided, the administrator would get
    // only "UsersOwn" and the standard user both entries, so both cases would fail.
    const struct {
        const char* name;
        DriverFolder::Rights rights;
        DWORD showAdminIgnoreDb;
        std::vector<std::string> listed;
    } cases[] = {
        {"administrator, value 0", DriverFolder::Administrator, 0, {"UsersOwn", "AdministratorsOwn"}},
        {"standard user, value 1", DriverFolder::StandardUser, 1, {"UsersOwn"}},
    };
    for (const auto& c : cases) {
        DriverFolder folder(c.rights);
        TemporaryValue show(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Veltrix", L"ShowAdminIgnoreDb", c.showAdminIgnoreDb);
        WriteIgnoreFile(folder);
        DriverRun run = folder.Run(L"ignored");
        // Stops the whole test when a run fails, as its output would then say nothing about the
        // list.
        ASSERT_EQ(0, run.exitCode) << c.name << "\n" << run.output;
        std::vector<std::string> listed;
        for (const Record& r : run.Tagged("IGNORED")) {
            // Field 5 is the entry's value name, field 4 its key and field 3 the administrator's
            // mark.
            listed.push_back(r.at(5));
            EXPECT_EQ(Utf8(kRunKeyText), r.at(4));
            EXPECT_EQ(r.at(5) == "AdministratorsOwn" ? "1" : "0", r.at(3)) << "the administrator's mark";
        }
        // Compares the whole list, so an extra entry, a missing one or a changed order fails; the
        // user's entry was written first and is expected first.
        EXPECT_EQ(c.listed, listed) << c.name << "\n" << run.output;
    }
}
