// The user's own classes (HKCU\Software\Classes), which Windows shows over
// the machine's in HKEY_CLASSES_ROOT: the file extension and COM categories
// judge a user's file type or class, report it where it lives, and let the
// machine's registration of the same name be hidden by it; a finding there is
// removed from the user's classes alone and comes back exactly.
#include "engine/tests/EngineTestSupport.h"
#include "foundation/Constants.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using enginetest::Append;
using enginetest::CMarkedScanner;
using enginetest::ExpectFindings;
using enginetest::PlantedKeys;
using enginetest::Planting;
using enginetest::UndoStore;
using testsupport::ScratchFolder;
using testsupport::UniqueName;

namespace {

const CString kClasses = L"Software\\Classes\\";

// Where a test plants a registration: the machine's classes or the user's.
enum Side { Machine, User };

// One test's marker, a present and a missing file, and the two class roots
// planted into for category id.
struct Fixture {
    Fixture(LPCWSTR prefix, int id, LPCWSTR extension)
        : u(UniqueName(prefix)), present(folder / (u + L"-here" + extension)),
          missing(folder / (u + L"-gone" + extension)),
          machine(plant, HKEY_LOCAL_MACHINE, kClasses, L"HKEY_CLASSES_ROOT\\", id),
          user(plant, HKEY_CURRENT_USER, kClasses, L"HKEY_CURRENT_USER\\Software\\Classes\\", id)
    {
        plant.File(present);
    }
    PlantedKeys& On(Side side) { return side == User ? user : machine; }
    static CString Runs(const CString& program) { return L"\"" + program + L"\" \"%1\""; }

    const CString u;
    ScratchFolder folder;
    Planting plant;
    const CString present, missing;
    PlantedKeys machine, user;
};

// A registration on one side and whether it names the missing file.
struct Planted {
    Side side;
    bool gone;
};

// The registrations of one name on each side, and the sides whose
// registration is reported: the user's hides the machine's, and only it is
// judged.
struct ShadowCase {
    LPCWSTR tag;
    std::vector<Planted> planted;
    std::vector<Side> reported;
};

const ShadowCase kShadowCases[] = {
    {L"user gone", {{User, true}}, {User}},
    {L"user here", {{User, false}}, {}},
    {L"machine gone", {{Machine, true}}, {Machine}},
    {L"user gone over machine here", {{Machine, false}, {User, true}}, {User}},
    {L"user here over machine gone", {{Machine, true}, {User, false}}, {}},
};

} // namespace

TEST(UserClasses, FileTypesOfTheUserAreJudgedWhereTheyLiveAndHideTheMachinesOfTheirName)
{
    Fixture f(L"vtruc", CATEGORY_FILE_EXTENSION, L".exe");
    std::vector<std::string> expected;
    // The extension and its program identifier, on each side.
    for (const ShadowCase& c : kShadowCases) {
        const CString ext = L"." + f.u + L"-" + c.tag, progId = f.u + L"." + c.tag;
        for (const Planted& p : c.planted) {
            f.On(p.side).Text(ext, L"", progId);
            f.On(p.side).Text(progId + L"\\shell\\open\\command", L"", Fixture::Runs(p.gone ? f.missing : f.present));
        }
        for (Side side : c.reported) {
            Append(expected, f.On(side).Rows(ext));
            Append(expected, f.On(side).Rows(progId));
        }
    }
    // A user's extension naming a program identifier only the machine has:
    // each is reported where it lives.
    const CString ext = L"." + f.u + L"-mixed", progId = f.u + L".mixed";
    f.user.Text(ext, L"", progId);
    f.machine.Text(progId + L"\\shell\\open\\command", L"", Fixture::Runs(f.missing));
    Append(expected, f.user.Rows(ext));
    Append(expected, f.machine.Rows(progId));
    // A user's extension whose only program identifier is the machine's
    // working one is valid.
    const CString good = L"." + f.u + L"-good", goodId = f.u + L".good";
    f.user.Text(good, L"", goodId);
    f.machine.Text(goodId + L"\\shell\\open\\command", L"", Fixture::Runs(f.present));
    ExpectFindings(CATEGORY_FILE_EXTENSION, f.u, expected);
}

TEST(UserClasses, ClassesOfTheUserAreJudgedWhereTheyLiveAndHideTheMachinesOfTheirName)
{
    Fixture f(L"VtrUc", CATEGORY_COM, L".dll");
    std::vector<std::string> expected;
    // The class and its program identifier, on each side.
    for (const ShadowCase& c : kShadowCases) {
        const CString id = L"{" + f.u + L"-" + c.tag + L"}", classKey = L"CLSID\\" + id;
        const CString progId = f.u + L"." + c.tag;
        for (const Planted& p : c.planted) {
            f.On(p.side).Text(classKey, L"", f.u + L" " + c.tag);
            f.On(p.side).Text(classKey + L"\\InprocServer32", L"", p.gone ? f.missing : f.present);
            f.On(p.side).Text(classKey + L"\\ProgID", L"", progId);
            f.On(p.side).Text(progId + L"\\CLSID", L"", id);
        }
        for (Side side : c.reported) {
            Append(expected, f.On(side).Rows(classKey));
            Append(expected, f.On(side).Rows(progId));
        }
    }
    // A type library of the user's whose file is gone, and the user's
    // interface naming it.
    const CString lib = L"TypeLib\\{" + f.u + L"-lib}", face = L"Interface\\{" + f.u + L"-if}";
    f.user.Text(lib + L"\\1.0\\0\\win64", L"", f.missing);
    f.user.Text(face + L"\\TypeLib", L"", L"{" + f.u + L"-lib}");
    Append(expected, f.user.Rows(lib));
    Append(expected, f.user.Rows(face));
    ExpectFindings(CATEGORY_COM, f.u, expected);
}

// The user's key goes with its backup and comes back byte for byte; the
// machine's key of the same name is not touched.
TEST(UserClasses, AFindingOfTheUsersClassesIsRemovedThereAloneAndComesBackExactly)
{
    Fixture f(L"vtrucr", CATEGORY_FILE_EXTENSION, L".exe");
    const CString ext = L"." + f.u, progId = f.u + L".doc";
    f.machine.Text(ext, L"", f.u + L".machine");
    f.user.Text(ext, L"", progId);
    f.user.Text(ext + L"\\OpenWithProgids", progId, L"");
    f.user.Text(progId + L"\\shell\\open\\command", L"", Fixture::Runs(f.missing));
    const std::string machineBefore = enginetest::RegistrySnapshot(HKEY_LOCAL_MACHINE, kClasses + ext);
    for (const CString& key : {ext, progId}) {
        SCOPED_TRACE(ToUtf8(key));
        UndoStore store;
        const std::string before = enginetest::RegistrySnapshot(HKEY_CURRENT_USER, kClasses + key);
        CMarkedScanner scanner(f.u);
        scanner.m_strBackupDBFile = store.IndexFile();
        const CString shown = L"HKEY_CURRENT_USER\\" + kClasses + key;
        ASSERT_EQ(1, scanner.Quarantine(shown, L"", L"", 0, CSTR_CATEGORY_FILE_EXTENSION, 0));
        EXPECT_FALSE(enginetest::KeyExists(HKEY_CURRENT_USER, kClasses + key));
        EXPECT_EQ(machineBefore, enginetest::RegistrySnapshot(HKEY_LOCAL_MACHINE, kClasses + ext));
        std::vector<CRecoverRecord> records;
        CRecoverDatabase::Read(CRecoverDatabase::NewDatabasePath(), CRecoverDatabase::Format::New6Lines, records);
        ASSERT_EQ(1u, records.size());
        const CRecoverRecord& r = records[0];
        EXPECT_EQ(ToUtf8(shown), ToUtf8(r.key));
        EXPECT_EQ(1, scanner.Recover(r.key, r.value, r.data, r.valueType, r.backupFile));
        EXPECT_EQ(before, enginetest::RegistrySnapshot(HKEY_CURRENT_USER, kClasses + key));
        EXPECT_EQ(machineBefore, enginetest::RegistrySnapshot(HKEY_LOCAL_MACHINE, kClasses + ext));
    }
}
