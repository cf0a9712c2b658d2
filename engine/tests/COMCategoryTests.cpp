// The COM/ActiveX category on classes, program identifiers, type libraries
// and interfaces planted among the machine's own registrations (under
// HKLM\Software\Classes, which HKEY_CLASSES_ROOT shows): exactly the planted
// invalid ones are reported, with what hangs on them, and their removal can
// be undone.
#include "engine/categories/classes/COMWormList.h"
#include "foundation/backups/RecoverDatabase.h"
#include "engine/tests/EngineTestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

using enginetest::Append;
using enginetest::CMarkedScanner;
using enginetest::ExpectFindings;
using enginetest::Found;
using enginetest::KeyExists;
using enginetest::PlantedKeys;
using enginetest::Planting;
using enginetest::UndoStore;
using testsupport::ScratchFolder;
using testsupport::UniqueName;

namespace {

// Plants registrations under the machine's classes key, scans the COM category, and expects
// exactly the rows of the invalid ones that carry the test's marker. Fixture holds the marker, a
// server file that exists, a path that does not, and the planter whose Rows method gives the
// expected rows for a key. Most scans go through ExpectFindings; two tests call the list's own
// walks to see single answers and the effect of the stop flag. The last test removes findings
// through the scanner and restores them from the backup records.
constexpr int kId = CATEGORY_COM;
const CString kClasses = L"Software\\Classes\\";
// Keys are written below HKEY_LOCAL_MACHINE but reported under this root, so the planter is given
// both names.
const CString kHKCR = L"HKEY_CLASSES_ROOT\\";

// One test's marker, a present and a missing server file, and what it plants
// below HKEY_CLASSES_ROOT.
struct Fixture {
    Fixture()
        : u(UniqueName(L"VtrCom")), present(folder / (u + L"-here.dll")), missing(folder / (u + L"-gone.dll")),
          reg(plant, HKEY_LOCAL_MACHINE, kClasses, kHKCR, kId)
    {
        // Only this file is created. The path in missing is never written, which is what makes a
        // registration invalid.
        plant.File(present);
    }
    // "{<marker>-<tag>}": a key name of the test's own.
    CString Id(LPCWSTR tag) const { return L"{" + u + L"-" + tag + L"}"; }

    // The order of these members matters. The marker and the folder must exist before the two
    // paths are built from them, and plant before reg, which works through it. On the way out
    // plant goes before the folder that holds its file.
    const CString u;
    ScratchFolder folder;
    Planting plant;
    const CString present, missing;
    PlantedKeys reg;
};

// A list whose walks the tests call one by one.
class CCOMList : public CCOMWormList {
public:
    using CCOMWormList::CCOMWormList;
    using CCOMWormList::_CheckIgnoreCLSID;
    using CCOMWormList::_FindInvalidPathEntries;
    using CCOMWormList::m_arrInvalidCLSIDs;
    using CCOMWormList::m_arrValidCLSIDs;
};

} // namespace

// A missing file under InprocServer32 or LocalServer makes a class invalid, and so does one in a
// value whose name contains InprocServer in another subkey. One server that exists saves the
// class, even quoted and followed by an argument. A class is also passed over when it has an
// Assembly value, an InprocServer32 value inside its server key, or Implemented Categories. The
// same goes for a server given as a bare name or a number, and for a missing file named under
// LocalServer32 alone.
TEST(COMCategory, ReportsClassesWithoutAPresentServerAndTheirProgramIdentifiers)
{
    Fixture f;
    const DWORD number = 1;
    struct Case {
        LPCWSTR tag;
        // "key|name|text" values below the class key ("" the class key itself);
        // a text "#" stands for a number.
        std::vector<CString> values;
        // Decides about the class key and both of its program identifiers together.
        bool reported;
    } cases[] = {
        {L"gone", {L"InprocServer32||" + f.missing, L"InprocServer32|ThreadingModel|Both"}, true},
        {L"here", {L"InprocServer32||" + f.present}, false},
        {L"here and gone", {L"InprocServer32||" + f.missing, L"LocalServer32||\"" + f.present + L"\" /auto"}, false},
        {L"local server gone", {L"LocalServer||" + f.missing}, true},
        {L"only a LocalServer32", {L"LocalServer32||" + f.missing}, false},
        {L"assembly", {L"InprocServer32||" + f.missing, L"InprocServer32|Assembly|Vtr, Version=1.0.0.0"}, false},
        {L"assembly in a version",
         {L"InprocServer32||" + f.missing, L"InprocServer32\\1.0.0.0|Assembly|Vtr, Version=1.0.0.0"}, false},
        {L"installer descriptor", {L"InprocServer32||" + f.missing, L"InprocServer32|InprocServer32|x"}, false},
        {L"categories", {L"InprocServer32||" + f.missing, L"Implemented Categories\\{0}||"}, false},
        {L"bare name", {L"InprocServer32||gonelibrary"}, false},
        {L"no server path", {L"InprocServer32|ThreadingModel|Apartment"}, false},
        {L"number", {L"InprocServer32||#"}, false},
        {L"named server value deeper", {L"InprocServer32|ThreadingModel|Both", L"Extra|MyInprocServer|" + f.missing},
         true},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        const CString classKey = L"CLSID\\" + f.Id(c.tag);
        // The text of the class key carries the marker as well.
        f.reg.Text(classKey, L"", f.u + L" " + c.tag);
        for (const CString& v : c.values) {
            // Splits at the first two bars. "InprocServer32|ThreadingModel|Both" has them at 14
            // and 29, so the name is the 14 characters from position 15. With
            // "InprocServer32||path" the bars stand side by side and the name is empty, which
            // means the default value.
            const int first = v.Find(L'|'), second = v.Find(L'|', first + 1);
            const CString key = classKey + L"\\" + v.Left(first), name = v.Mid(first + 1, second - first - 1);
            // Plants a REG_DWORD where a path is expected, to show that a server value that is not
            // text does not make the class invalid.
            if (v.Mid(second + 1) == L"#")
                f.reg.Raw(key, name, REG_DWORD, &number, sizeof(number));
            else
                f.reg.Text(key, name, v.Mid(second + 1));
        }
        // The program identifiers, and their keys at the root.
        const CString progId = f.u + L"." + c.tag, versioned = progId + L".1";
        f.reg.Text(classKey + L"\\ProgID", L"", versioned);
        f.reg.Text(classKey + L"\\VersionIndependentProgID", L"", progId);
        // The link has to run both ways: the class names its identifiers, and the key of each
        // identifier names the class in its CLSID subkey.
        for (const CString& id : {progId, versioned})
            f.reg.Text(id + L"\\CLSID", L"", f.Id(c.tag));
        // For a class that is passed over, its identifiers must stay unreported too, so nothing is
        // added for them.
        if (c.reported) {
            Append(expected, f.reg.Rows(classKey));
            Append(expected, f.reg.Rows(progId));
            Append(expected, f.reg.Rows(versioned));
        }
    }
    ExpectFindings(kId, f.u, expected);
}

// An identifier named by an invalid class is not reported on that ground alone. Its key must lie
// directly below the root, and its CLSID subkey must not name another class.
TEST(COMCategory, AProgramIdentifierOfAnotherClassOrADeeperKeyIsNotReported)
{
    Fixture f;
    f.reg.Text(L"CLSID\\" + f.Id(L"new") + L"\\InprocServer32", L"", f.present);
    // The old version of a class: gone, its version-independent identifier
    // shared with the new version, which that identifier names now.
    const CString old = L"CLSID\\" + f.Id(L"old");
    f.reg.Text(old + L"\\InprocServer32", L"", f.missing);
    f.reg.Text(old + L"\\ProgID", L"", f.u + L".Shared.1");
    f.reg.Text(old + L"\\VersionIndependentProgID", L"", f.u + L".Shared");
    f.reg.Text(f.u + L".Shared.1\\CLSID", L"", f.Id(L"old"));
    // The shared identifier leads to the new class, so it must stay although the invalid old class
    // names it.
    f.reg.Text(f.u + L".Shared\\CLSID", L"", f.Id(L"new"));
    // A class whose identifiers name keys below the root, one of them a valid class.
    const CString odd = L"CLSID\\" + f.Id(L"odd");
    f.reg.Text(odd + L"\\InprocServer32", L"", f.missing);
    // The ProgID text leads to the key of a valid class. Following it blindly would report that
    // class as a mere identifier.
    f.reg.Text(odd + L"\\ProgID", L"", L"CLSID\\" + f.Id(L"new"));
    f.reg.Text(odd + L"\\VersionIndependentProgID", L"", f.u + L".NoClassKey");
    // An identifier key without a CLSID subkey names no other class, so it is reported along with
    // the odd one.
    f.reg.Key(f.u + L".NoClassKey");
    std::vector<std::string> expected;
    // Neither .Shared nor the new class is in this list, and ExpectFindings would fail on an extra
    // row for either.
    for (const CString& key : {old, odd, f.u + L".Shared.1", f.u + L".NoClassKey"})
        Append(expected, f.reg.Rows(key));
    ExpectFindings(kId, f.u, expected);
}

TEST(COMCategory, ReportsTypeLibrariesWithoutTheirFileAndTheInterfacesNamingThemOrAnInvalidClass)
{
    Fixture f;
    // An invalid class whose id one of the interfaces below gives as its type library.
    f.reg.Text(L"CLSID\\" + f.Id(L"class") + L"\\InprocServer32", L"", f.missing);
    struct Library {
        LPCWSTR tag, platform;
        CString file;
        bool reported;
    } libraries[] = {
        {L"lib gone", L"win32", f.missing, true},
        {L"lib here", L"win32", f.present, false},
        {L"lib gone too", L"win16", f.missing, true},
        {L"lib 64-bit only", L"win64", f.missing, true},
        {L"lib 64-bit here", L"win64", f.present, false},
    };
    // The class is a finding itself, so its rows belong to the expectation from the start.
    std::vector<std::string> expected = f.reg.Rows(L"CLSID\\" + f.Id(L"class"));
    for (const Library& l : libraries) {
        const CString key = L"TypeLib\\" + f.Id(l.tag);
        f.reg.Text(key + L"\\1.0", L"", f.u + L" library");
        // The file is looked for under win16, win32 and win64 alike, so a library registered for
        // one platform is judged by that file.
        f.reg.Text(key + L"\\1.0\\0\\" + l.platform, L"", l.file);
        // Each library gets a help folder that does not exist. It must not count, or the libraries
        // whose file is present would be reported.
        f.reg.Text(key + L"\\1.0\\HELPDIR", L"", f.folder.Path() + L"gone");
        if (l.reported)
            Append(expected, f.reg.Rows(key));
    }
    struct Interface {
        LPCWSTR tag;
        // Holds the id of a library or of a class. An interface is reported when the id belongs to
        // an invalid one of either kind, whatever its case. An id that is not registered at all
        // does not make the interface invalid.
        CString typeLib;
        bool reported;
    } interfaces[] = {
        {L"if lib gone", f.Id(L"lib gone"), true},
        {L"if lib gone upper", f.Id(L"lib gone").MakeUpper(), true},
        {L"if lib here", f.Id(L"lib here"), false},
        {L"if class gone", f.Id(L"class"), true},
        {L"if lib unknown", f.Id(L"no such library"), false},
    };
    for (const Interface& i : interfaces) {
        const CString key = L"Interface\\" + f.Id(i.tag);
        f.reg.Text(key, L"", L"I" + CString(i.tag));
        f.reg.Text(key + L"\\TypeLib", L"", i.typeLib);
        if (i.reported)
            Append(expected, f.reg.Rows(key));
    }
    ExpectFindings(kId, f.u, expected);
}

TEST(COMCategory, ClassesOfTheVisualStudioRootsAreWalkedAndAnInvalidNameIsReportedUnderEveryRootHoldingIt)
{
    Fixture f;
    const CString vs8 = L"SOFTWARE\\Microsoft\\VisualStudio\\8.0\\CLSID\\";
    const CString vs6Wow = L"SOFTWARE\\Wow6432Node\\Microsoft\\VisualStudio\\6.0\\CLSID\\";
    // A second planter for keys outside the classes key, reported under the full
    // HKEY_LOCAL_MACHINE name. It works through the fixture's plant, as the first one does.
    PlantedKeys hklm(f.plant, HKEY_LOCAL_MACHINE, L"", L"HKEY_LOCAL_MACHINE\\", kId);
    // Gone only under a root of its own.
    hklm.Text(vs8 + f.Id(L"vs gone") + L"\\InprocServer32", L"", f.missing);
    hklm.Text(vs6Wow + f.Id(L"wow gone") + L"\\InprocServer32", L"", f.missing);
    // Gone under HKEY_CLASSES_ROOT, and a valid key of the same name in a
    // Visual Studio root: reported there too.
    f.reg.Text(L"CLSID\\" + f.Id(L"shared") + L"\\InprocServer32", L"", f.missing);
    hklm.Text(vs8 + f.Id(L"shared") + L"\\InprocServer32", L"", f.present);
    // A .NET class whose Assembly value is only in a version subkey.
    hklm.Text(vs8 + f.Id(L"assembly") + L"\\InprocServer32", L"", f.missing);
    hklm.Text(vs8 + f.Id(L"assembly") + L"\\InprocServer32\\2.0", L"Assembly", L"Vtr, Version=2.0.0.0");
    std::vector<std::string> expected;
    // The assembly class is left out because a version subkey holds its Assembly value. The shared
    // name is in although its server file exists under this root: being invalid under
    // HKEY_CLASSES_ROOT is enough.
    for (const CString& key : {vs8 + f.Id(L"vs gone"), vs6Wow + f.Id(L"wow gone"), vs8 + f.Id(L"shared")})
        Append(expected, hklm.Rows(key));
    Append(expected, f.reg.Rows(L"CLSID\\" + f.Id(L"shared")));
    ExpectFindings(kId, f.u, expected);
}

TEST(COMCategory, AnIgnoredClassKeyStillHasItsProgramIdentifiersAndInterfacesReported)
{
    Fixture f;
    // Must be in place before the entry is added and stay until the scan at the end, which has to
    // find that entry.
    enginetest::IgnoreDataFolder ignoreData;
    const CString classKey = L"CLSID\\" + f.Id(L"ignored");
    f.reg.Text(classKey, L"", L"Ignored class");
    f.reg.Text(classKey + L"\\InprocServer32", L"", f.missing);
    f.reg.Text(classKey + L"\\ProgID", L"", f.u + L".Ignored");
    f.reg.Text(f.u + L".Ignored\\CLSID", L"", f.Id(L"ignored"));
    f.reg.Text(L"Interface\\" + f.Id(L"if") + L"\\TypeLib", L"", f.Id(L"ignored"));
    {
        CMarkedScanner scanner(f.u);
        // The entry names the key under HKEY_CLASSES_ROOT, the form in which the scan reports it,
        // not the path it was planted at.
        ASSERT_EQ(1, scanner.AddEntryInIgnoreDB(kHKCR + classKey, L"", L"", 0, L"COM/ActiveX", 0));
    }
    // The class key is ignored, and its child rows come only with it.
    std::vector<std::string> expected;
    // The class still counts as invalid while its own rows are held back, so what depends on it is
    // reported as usual.
    Append(expected, f.reg.Rows(f.u + L".Ignored"));
    Append(expected, f.reg.Rows(L"Interface\\" + f.Id(L"if")));
    ExpectFindings(kId, f.u, expected);
}

// Asks the check about one class at a time. The answer 1 means pass over and 0 means that the
// class is to be examined further.
TEST(COMCategory, PassOverTestsOfOneClass)
{
    Fixture f;
    const CString parent = L"CLSID";
    f.reg.Text(parent + L"\\" + f.Id(L"inproc") + L"\\InprocServer32", L"", f.missing);
    f.reg.Text(parent + L"\\" + f.Id(L"local") + L"\\LocalServer", L"", f.missing);
    f.reg.Text(parent + L"\\" + f.Id(L"local32") + L"\\LocalServer32", L"", f.missing);
    // The server key has no path of its own, and the InprocServer32 value sits in a version
    // subkey. That is enough for the class to be passed over.
    f.reg.Text(parent + L"\\" + f.Id(L"version") + L"\\InprocServer32\\1.0", L"InprocServer32", L"x");
    // A subkey that bears the name of its parent is passed over too.
    f.reg.Key(parent + L"\\CLSID");
    struct Case {
        CString name;
        BYTE passOver;
    } cases[] = {
        {f.Id(L"inproc"), 0},   {f.Id(L"local"), 0},   {f.Id(L"local32"), 1},
        {f.Id(L"version"), 1},  {f.Id(L"missing"), 1}, {L"CLSID", 1},
    };
    CMarkedScanner scanner(f.u);
    CCOMList list(&scanner);
    for (const Case& c : cases) {
        EXPECT_EQ(c.passOver, list._CheckIgnoreCLSID(parent, c.name, HKEY_CLASSES_ROOT)) << ToUtf8(c.name);
        // With the stop flag set the answer is 1 for each case, also for the two classes that gave
        // 0 a moment before.
        scanner.SetStopFlag(1);
        EXPECT_EQ(1, list._CheckIgnoreCLSID(parent, c.name, HKEY_CLASSES_ROOT)) << ToUtf8(c.name) << ", stopped";
        // The flag has to be cleared again, or the next case would get the stopped answer in its
        // first check.
        scanner.SetStopFlag(0);
    }
}

TEST(COMCategory, WithTheScanStoppedNoListIsWalkedAndNothingReported)
{
    Fixture f;
    f.reg.Text(L"CLSID\\" + f.Id(L"gone") + L"\\InprocServer32", L"", f.missing);
    CMarkedScanner scanner(f.u);
    CCOMList list(&scanner);
    scanner.SetStopFlag(1);
    // The walk gives 0 and leaves the array of valid classes empty, although the machine has
    // classes of its own to collect.
    EXPECT_EQ(0, list._FindInvalidPathEntries(L"CLSID", list.m_arrValidCLSIDs, list.m_arrInvalidCLSIDs,
                                              HKEY_CLASSES_ROOT, 1));
    EXPECT_EQ(0, list.m_arrValidCLSIDs.GetSize());
    list.Scan();
    EXPECT_TRUE(scanner.rows.empty());
    scanner.SetStopFlag(0);
    list.Scan();
    // Rows arrive in the order of the walks, while the expected ones are compared in sorted order.
    std::sort(scanner.rows.begin(), scanner.rows.end());
    EXPECT_EQ(f.reg.Rows(L"CLSID\\" + f.Id(L"gone")), scanner.rows) << "the same list scans once running";
}

TEST(COMCategory, EachFindingIsRemovedWithItsBackupAndComesBack)
{
    Fixture f;
    UndoStore store;
    const CString classKey = L"CLSID\\" + f.Id(L"gone");
    f.reg.Text(classKey + L"\\InprocServer32", L"", f.missing);
    f.reg.Text(classKey + L"\\ProgID", L"", f.u + L".Gone");
    f.reg.Text(f.u + L".Gone\\CLSID", L"", f.Id(L"gone"));
    f.reg.Text(L"TypeLib\\" + f.Id(L"lib") + L"\\1.0\\0\\win32", L"", f.missing);
    f.reg.Text(L"Interface\\" + f.Id(L"if") + L"\\TypeLib", L"", f.Id(L"lib"));
    f.reg.Text(L"CLSID\\" + f.Id(L"here") + L"\\InprocServer32", L"", f.present);
    // One finding of each kind. The order counts, because the backup records are matched to it by
    // position further down.
    const CString found[] = {classKey, f.u + L".Gone", L"TypeLib\\" + f.Id(L"lib"), L"Interface\\" + f.Id(L"if")};
    std::vector<std::string> before;
    // Snapshots must be taken before the first removal; they are what the restored keys are
    // measured against.
    for (const CString& key : found)
        before.push_back(enginetest::RegistrySnapshot(HKEY_LOCAL_MACHINE, kClasses + key));

    CMarkedScanner scanner(f.u);
    // Sends the backups to the test's own store and has to be set before the first removal.
    scanner.m_strBackupDBFile = store.IndexFile();
    for (const CString& key : found) {
        ASSERT_EQ(1, scanner.Quarantine(kHKCR + key, L"", L"", 0, L"COM/ActiveX", 0)) << ToUtf8(key);
        // The key is removed by its HKEY_CLASSES_ROOT name and looked for where it was planted,
        // since both names lead to the same key.
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kClasses + key)) << ToUtf8(key);
    }
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kClasses + L"CLSID\\" + f.Id(L"here")));
    // A value of a finding goes by itself.
    f.reg.Text(L"CLSID\\" + f.Id(L"here"), L"Extra", L"x");
    // With a value name given, the removal takes that value and leaves the key with its server
    // subkey standing.
    ASSERT_EQ(1, scanner.Quarantine(kHKCR + L"CLSID\\" + f.Id(L"here"), L"Extra", L"x", 0, L"COM/ActiveX", 0));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kClasses + L"CLSID\\" + f.Id(L"here") + L"\\InprocServer32"));

    std::vector<CRecoverRecord> records;
    CRecoverDatabase::Read(CRecoverDatabase::NewDatabasePath(), CRecoverDatabase::Format::New6Lines, records);
    // Each removal writes one record, so four keys and one value make five, with the value's
    // record last.
    ASSERT_EQ(std::size(found) + 1, records.size());
    EXPECT_EQ("Extra", ToUtf8(records.back().value));
    EXPECT_EQ(REG_SZ, records.back().valueType);
    // Covers the four keys. The fifth record, of the single value, has been checked above and is
    // not restored.
    for (size_t i = 0; i < std::size(found); ++i) {
        EXPECT_EQ(ToUtf8(kHKCR + found[i]), ToUtf8(records[i].key));
        EXPECT_EQ(kId, records[i].category);
        const CRecoverRecord& r = records[i];
        // The fields of the record are enough to undo the removal; nothing is taken over from the
        // scan.
        EXPECT_EQ(1, scanner.Recover(r.key, r.value, r.data, r.valueType, r.backupFile)) << ToUtf8(found[i]);
        // Comparing snapshots covers subkeys and values as well, so a key that came back empty
        // would not pass.
        EXPECT_EQ(before[i], enginetest::RegistrySnapshot(HKEY_LOCAL_MACHINE, kClasses + found[i])) << ToUtf8(found[i]);
    }
}
