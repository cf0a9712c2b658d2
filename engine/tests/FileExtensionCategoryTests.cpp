// The file extension category, run through the scanner on registrations
// planted among the machine's own (HKLM\Software\Classes, which
// HKEY_CLASSES_ROOT shows, and the user's FileExts and Extensions keys): it
// reports exactly the planted registrations that lead nowhere, each with its
// contents, and its items remove a key or one value.
#include "engine/categories/classes/FileExtensionWormList.h"
#include "foundation/backups/RecoverDatabase.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/Constants.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using enginetest::Append;
using enginetest::CMarkedScanner;
using enginetest::ExpectFindings;
using enginetest::Found;
using enginetest::PlantedKeys;
using enginetest::Planting;
using enginetest::UndoStore;
using testsupport::ScratchFolder;
using testsupport::UniqueName;

namespace {

constexpr int kId = CATEGORY_FILE_EXTENSION;
const CString kClasses = L"Software\\Classes\\";
const CString kExtensions = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Extensions";

// A value with no data and no type (as Explorer writes OpenWithProgids
// entries), or a number.
void Typed(PlantedKeys& keys, const CString& key, const CString& name, DWORD type)
{
    const DWORD number = 1;
    // With REG_NONE the size is 0, so nothing of number is stored; a REG_DWORD gets the four bytes
    // of 1.
    keys.Raw(key, name, type, &number, type == REG_NONE ? 0 : sizeof(number));
}

// One test's marker, its files and its registrations: a program identifier
// "good" whose verb runs a present program, one "gone" whose verb runs a
// missing one, an application "<marker>-app.exe" with a working verb, and a
// class id "{<marker>-here}" with a present server.
struct Fixture {
    Fixture()
        : u(UniqueName(L"vtr")), present(folder / (u + L"-here.exe")), missing(folder / (u + L"-gone.exe")),
          good(u + L".good"), gone(u + L".gone"), app(u + L"-app.exe"), classId(L"{" + u + L"-here}")
    {
        // Only present is created on disk. missing is a path in the same folder without a file, so
        // verdicts on the two can differ only by the file's existence.
        plant.File(present);
        classes.Text(good + L"\\shell\\open\\command", L"", Runs(present));
        classes.Text(gone + L"\\shell\\open\\command", L"", Runs(missing));
        classes.Text(L"Applications\\" + app + L"\\shell\\open\\command", L"", Runs(present));
        classes.Text(L"CLSID\\" + classId + L"\\InprocServer32", L"", present);
    }
    // Puts the program in quotes and adds the document's placeholder: C:\\t\\a.exe becomes
    // "C:\\t\\a.exe" "%1".
    static CString Runs(const CString& program) { return L"\"" + program + L"\" \"%1\""; }
    // The marker u is part of both names, and it is what the scanner and ExpectFindings are given
    // to tell planted keys from the machine's. For "verb" the extension is a dot, u and "-verb",
    // while the program identifier is u and ".verb".
    CString Ext(LPCWSTR name) const { return L"." + u + L"-" + name; }
    CString ProgId(LPCWSTR name) const { return u + L"." + name; }
    // A Content Type without its MIME key: a named value that makes nothing valid.
    void Typeless(const CString& ext) { classes.Text(ext, L"Content Type", L"application/x-" + u + L"-none"); }
    // An extension of that program identifier, its only other value a Typeless one.
    void ExtensionOf(const CString& ext, const CString& progId)
    {
        // The extra value keeps the extension from holding nothing but its identifier's name, a
        // case judged differently (see named-only below). Since it makes nothing valid, the
        // verdict rests on progId.
        Typeless(ext);
        classes.Text(ext, L"", progId);
    }

    // The order of these members matters, because they are initialised as declared and not as
    // listed in the constructor. u and folder must come before the paths built from them, and
    // plant before the two PlantedKeys constructed with it.
    const CString u;
    ScratchFolder folder;
    Planting plant;
    // Planted below HKLM\\Software\\Classes, but expected in findings under HKEY_CLASSES_ROOT, the
    // name the scan reports.
    PlantedKeys classes{plant, HKEY_LOCAL_MACHINE, kClasses, L"HKEY_CLASSES_ROOT\\", kId};
    PlantedKeys user{plant, HKEY_CURRENT_USER, L"", L"HKEY_CURRENT_USER\\", kId};
    const CString present, missing, good, gone, app, classId;
};

// The list with its checks open to the tests.
class CCheckedList : public CFileExtensionWormList {
public:
    using CFileExtensionWormList::CFileExtensionWormList;
    using CFileExtensionWormList::_CheckProgID;
};

} // namespace

// All cases are planted first and judged by a single scan. A case's name yields both its extension
// and its program identifier, so names must be unique in the table. The cases that expect nothing
// are tested as well, because a row too many breaks the comparison just as a missing one does.
TEST(FileExtensionCategory, ReportsExactlyTheExtensionsThatLeadNowhereWithTheirProgramIdentifiers)
{
    Fixture f;
    PlantedKeys& c = f.classes;
    using Plant = std::function<void(const CString& ext, const CString& progId)>;
    struct Case {
        LPCWSTR name;
        Plant plant;
        bool reported;        // the extension, with its contents
        bool progIdReported;  // and its program identifier, with its contents
    };
    const CString mime = L"application/x-" + f.u;
    // Named by no extension, only by the friendly-loop case's identifier, so it has its own name
    // outside the scheme of one identifier for each case.
    const CString loopPartner = f.ProgId(L"loop-partner");
    const CString goneClass = L"{" + f.u + L"-gone}";
    // The class is registered and only its server file is missing. Cases using goneClass therefore
    // depend on the check following the class to its file, not merely on finding a CLSID key.
    c.Text(L"CLSID\\" + goneClass + L"\\LocalServer32", L"", f.missing);
    // A program identifier of the extension with one key below it.
    auto progIdWith = [&](const CString& below, const CString& name, const CString& text) -> Plant {
        // The three strings are captured by value because the Plant runs later, in the loop over
        // the cases, when the arguments of progIdWith are gone. c and f are captured by reference,
        // being locals of the test that outlive the table.
        return [&, below, name, text](const CString& e, const CString& p) {
            f.ExtensionOf(e, p);
            // The text <key> means no value at all: the key is created bare, which is all the
            // ddeexec case needs.
            if (text == L"<key>")
                c.Key(p + below);
            else
                c.Text(p + below, name, text);
        };
    };
    const CString command = L"\\shell\\open\\command";
    // An extension naming its identifier only, which has a description, an
    // icon, an open and a print verb of program.
    auto namedOnlyRunning = [&](const CString& program) -> Plant {
        // ExtensionOf is not used here, since its Content Type would be a second value beside the
        // identifier's name. The program appears in three forms: quoted with an icon index after
        // it, quoted before the document, and quoted with a switch in between. All three must lead
        // to the same file.
        return [&, program](const CString& e, const CString& p) {
            c.Text(e, L"", p);
            c.Text(p, L"", L"A document");
            c.Text(p + L"\\DefaultIcon", L"", L"\"" + program + L"\",1");
            c.Text(p + command, L"", Fixture::Runs(program));
            c.Text(p + L"\\shell\\print\\command", L"", L"\"" + program + L"\" /p \"%1\"");
        };
    };
    const Case cases[] = {
        // Values of the extension: nothing at all, or a type without its MIME key, is invalid.
        {L"empty", [&](auto& e, auto&) { c.Key(e); }, true, false},
        {L"typeless", [&](auto& e, auto&) { f.Typeless(e); }, true, false},
        {L"perceived", [&](auto& e, auto&) { c.Text(e, L"PerceivedType", L"text"); }, false, false},
        {L"infotip", [&](auto& e, auto&) { c.Text(e, L"InfoTip", L"tip"); }, false, false},
        {L"generic", [&](auto& e, auto&) { c.Text(e, L"Generic", L"1"); }, false, false},
        {L"noopen", [&](auto& e, auto&) { c.Text(e, L"NoOpen", L""); }, false, false},
        {L"editflags", [&](auto& e, auto&) { Typed(c, e, L"EditFlags", REG_DWORD); }, false, false},
        {L"mime",
         [&](auto& e, auto&) {
             // The key below MIME\\Database\\Content Type is what separates this case from
             // typeless: with it the content type counts, and the extension is kept.
             c.Text(e, L"Content Type", mime);
             f.plant.Key(HKEY_LOCAL_MACHINE, kClasses + L"MIME\\Database\\Content Type\\" + mime);
         },
         false, false},
        {L"mime-empty", [&](auto& e, auto&) { c.Text(e, L"Content Type", L""); }, true, false},
        // A description alone counts as a registration.
        {L"described", [&](auto& e, auto&) { c.Text(e, L"", L"no such program " + f.u); }, false, false},
        // An extension whose only content is the name of its program identifier is that identifier's.
        {L"named-only",
         [&](auto& e, auto& p) {
             // Unlike the text of the described case, this default value names an existing
             // identifier, whose verb runs a present program.
             c.Text(e, L"", p);
             c.Text(p + command, L"", Fixture::Runs(f.present));
         },
         false, false},
        // Its identifier's icon and verbs run one program: present, the two
        // are kept; missing, both are reported whole.
        {L"named-only-kept", namedOnlyRunning(f.present), false, false},
        {L"named-only-gone", namedOnlyRunning(f.missing), true, true},
        // The program identifier: a verb, an icon or a class.
        {L"verb", progIdWith(command, L"", Fixture::Runs(f.present)), false, false},
        {L"verb-gone", progIdWith(command, L"", Fixture::Runs(f.missing)), true, true},
        {L"verb-token-gone", progIdWith(command, L"", L"%programfiles%\\" + f.u + L"\\app.exe"), true, true},
        {L"verb-bare-name", progIdWith(command, L"", f.u + L"tool"), false, false},
        {L"verb-named-value-gone",
         [&](auto& e, auto& p) {
             // Plants the working verb at once by calling the Plant it has just made. That alone
             // would be the verb case, which is kept; the missing file in DelegateExecute is
             // enough to have both keys reported.
             progIdWith(command, L"", Fixture::Runs(f.present))(e, p);
             c.Text(p + command, L"DelegateExecute", f.missing);
         },
         true, true},
        {L"droptarget",
         [&](auto& e, auto& p) {
             // The command runs a missing program, which by itself would lead to the verdict of
             // verb-gone. The DropTarget key beside it keeps the verb valid.
             progIdWith(command, L"", f.missing)(e, p);
             c.Key(p + L"\\shell\\open\\DropTarget");
         },
         false, false},
        {L"ddeexec", progIdWith(L"\\shell\\open\\ddeexec", L"", L"<key>"), false, false},
        {L"friendly", progIdWith(L"\\shell", L"FriendlyCache", f.good), false, false},
        {L"friendly-gone", progIdWith(L"\\shell", L"FriendlyCache", f.gone), true, true},
        {L"friendly-loop",
         [&](auto& e, auto& p) {
             // p hands its verbs to loopPartner and loopPartner hands them back, so following
             // FriendlyCache never reaches a verb. Only p is expected besides the extension:
             // loopPartner leads nowhere either, but no extension has it as its identifier.
             progIdWith(L"\\shell", L"FriendlyCache", loopPartner)(e, p);
             c.Text(loopPartner + L"\\shell", L"FriendlyCache", p);
         },
         true, true},
        {L"icon", progIdWith(L"\\DefaultIcon", L"", f.present + L",0"), false, false},
        {L"icon-gone", progIdWith(L"\\DefaultIcon", L"", f.missing + L",0"), true, true},
        {L"icon-no-path", progIdWith(L"\\DefaultIcon", L"", f.u + L"icon"), false, false},
        {L"class", progIdWith(L"\\CLSID", L"", f.classId), false, false},
        {L"class-gone", progIdWith(L"\\CLSID", L"", goneClass), true, true},
        {L"handler-below", progIdWith(L"\\ShellFolder", L"", f.classId), false, false},
        {L"handler-below-gone", progIdWith(L"\\ShellFolder", L"", goneClass), true, true},
        // The extension's own lists and handlers.
        {L"progids", [&](auto& e, auto&) { f.Typeless(e); Typed(c, e + L"\\OpenWithProgids", f.good, REG_NONE); },
         false, false},
        {L"progids-gone", [&](auto& e, auto&) { f.Typeless(e); Typed(c, e + L"\\OpenWithProgids", f.gone, REG_NONE); },
         true, false},
        {L"progids-as-keys", [&](auto& e, auto&) { f.Typeless(e); c.Key(e + L"\\OpenWithProgids\\" + f.good); },
         false, false},
        {L"openwith", [&](auto& e, auto&) { f.Typeless(e); c.Key(e + L"\\OpenWithList\\" + f.app); }, false, false},
        {L"openwith-gone", [&](auto& e, auto&) { f.Typeless(e); c.Key(e + L"\\OpenWithList\\" + f.u + L"-no.exe"); },
         true, false},
        {L"shellex", [&](auto& e, auto&) { f.Typeless(e); c.Text(e + L"\\ShellEx\\{x}", L"", f.classId); }, false,
         false},
        {L"shellex-gone", [&](auto& e, auto&) { f.Typeless(e); c.Text(e + L"\\ShellEx\\{x}", L"", goneClass); }, true,
         false},
        {L"persistent",
         [&](auto& e, auto&) {
             // The chain has three steps: the extension names a handler class, that class has a
             // registered add-in, and the add-in's default value is a class id with a present
             // server. Only the last step touches a file.
             f.Typeless(e);
             c.Text(e + L"\\PersistentHandler", L"", L"{" + f.u + L"-persistent}");
             c.Text(L"CLSID\\{" + f.u + L"-persistent}\\PersistentAddinsRegistered\\{y}", L"", f.classId);
         },
         false, false},
        {L"persistent-unregistered",
         [&](auto& e, auto&) {
             // The handler's class id has no key below CLSID, so the chain of the persistent case
             // breaks at its first step.
             f.Typeless(e);
             c.Text(e + L"\\PersistentHandler", L"", L"{" + f.u + L"-unregistered}");
         },
         true, false},
        {L"bootstrap",
         [&](auto& e, auto& p) {
             // The extension names no identifier itself. bootstrap leads to a separate one, whose
             // class has a present server, and that keeps the extension.
             f.Typeless(e);
             c.Text(e + L"\\bootstrap", L"", p + L"-boot");
             c.Text(p + L"-boot\\CLSID", L"", f.classId);
         },
         false, false},
        {L"shellnew-null", [&](auto& e, auto&) { c.Text(e + L"\\ShellNew", L"NullFile", L""); }, false, false},
        {L"shellnew-file", [&](auto& e, auto&) { c.Text(e + L"\\ShellNew", L"FileName", f.present); }, false, false},
        {L"shellnew-file-gone", [&](auto& e, auto&) { c.Text(e + L"\\ShellNew", L"FileName", f.missing); }, true,
         false},
        {L"shellnew-of-progid", [&](auto& e, auto&) { c.Key(e + L"\\" + f.good + L"\\ShellNew"); }, false, false},
    };
    std::vector<std::string> expected;
    for (const Case& k : cases) {
        const CString ext = f.Ext(k.name), progId = f.ProgId(k.name);
        k.plant(ext, progId);
        // The two flags are independent, since an extension can be reported without the identifier
        // it leads to. In progids-gone the extension's rows are expected but none for gone, which
        // is merely listed there and not the extension's default value.
        if (k.reported)
            Append(expected, c.Rows(ext));
        if (k.progIdReported)
            Append(expected, c.Rows(progId));
    }
    ExpectFindings(kId, f.u, expected);
}

TEST(FileExtensionCategory, AProgramIdentifierInALoopIsJudgedTheSameWhereverItsTestBegins)
{
    // first's verbs give way to second, second's to first; only first has an icon.
    Fixture f;
    const CString first = f.ProgId(L"first"), second = f.ProgId(L"second");
    f.classes.Text(first + L"\\shell", L"FriendlyCache", second);
    // The loop's only way out: this icon makes first valid, and second is valid only through
    // first.
    f.classes.Text(first + L"\\DefaultIcon", L"", f.present);
    f.classes.Text(second + L"\\shell", L"FriendlyCache", first);
    for (bool firstFirst : {true, false}) {
        // Each round has its own scanner and list, so its first answer cannot rest on anything
        // kept from the other order. The second check then runs on a list that has already judged
        // the other identifier, where a verdict reached halfway round the loop would show.
        CMarkedScanner scanner(f.u);
        CCheckedList list(&scanner);
        // 1 means valid, in line with the scan below, which expects no findings.
        EXPECT_EQ(1, list._CheckProgID(firstFirst ? first : second)) << firstFirst;
        EXPECT_EQ(1, list._CheckProgID(firstFirst ? second : first)) << firstFirst;
    }
    // In a scan too, whichever extension comes first.
    f.ExtensionOf(f.Ext(L"loop-a"), first);
    // None of the three extensions has anything valid of its own, so a wrong verdict on either
    // identifier would show up as a finding.
    f.ExtensionOf(f.Ext(L"loop-b"), second);
    f.ExtensionOf(f.Ext(L"loop-c"), first);
    ExpectFindings(kId, f.u, {});
}

TEST(FileExtensionCategory, AnIgnoredExtensionKeyLeavesItsHandlerKeysAndProgramIdentifierReported)
{
    Fixture f;
    const CString ext = f.Ext(L"ignored");
    f.ExtensionOf(ext, f.gone);
    Typed(f.classes, ext + L"\\OpenWithProgids", f.gone, REG_NONE);
    f.classes.Key(ext + L"\\ShellEx");
    // Neither a handler key nor a list of programs. It would go with the extension as part of its
    // contents, but with the extension ignored it gets no row in expected.
    f.classes.Key(ext + L"\\Other");
    CMarkedScanner scanner(f.u);
    CFileExtensionWormList list(&scanner);
    // The list is driven by hand instead of through ExpectFindings, because the ignore entry has
    // to be in place before Scan. The entry names the extension's key alone, with value and data
    // empty, so the keys below it are not covered.
    list.SetLoading(1);
    list.AddNewWormToIgnoreList(L"HKEY_CLASSES_ROOT\\" + ext, L"", L"", 0, 0);
    list.SetLoading(0);
    list.Scan();
    std::vector<std::string> expected = f.classes.Rows(ext + L"\\OpenWithProgids");
    Append(expected, f.classes.Rows(ext + L"\\ShellEx"));
    Append(expected, f.classes.Rows(f.gone));
    // Both sides are sorted, so the test does not depend on the order in which the scan reports.
    std::sort(expected.begin(), expected.end());
    std::sort(scanner.rows.begin(), scanner.rows.end());
    EXPECT_EQ(expected, scanner.rows);
}

TEST(FileExtensionCategory, UserAssociationsAreReportedWhenNothingOfThemOrOfTheirExtensionIsLeft)
{
    Fixture f;
    PlantedKeys& user = f.user;
    struct Case {
        LPCWSTR name;
        std::function<void(const CString& key, const CString& ext)> plant;
        bool reported;          // the user's key, with its contents
        bool classesReported;   // and the extension's own key
    };
    const Case cases[] = {
        {L"all-gone",
         [&](auto& k, auto&) {
             // The letter a names a program that is not registered under Applications. MRUList
             // only gives the order of the letters and is no association itself, as the next case
             // shows on its own.
             user.Text(k + L"\\OpenWithList", L"a", f.u + L"-no.exe");
             user.Text(k + L"\\OpenWithList", L"MRUList", L"a");
             Typed(user, k + L"\\OpenWithProgids", f.gone, REG_NONE);
             user.Text(k + L"\\UserChoice", L"Progid", f.gone);
         },
         true, false},
        {L"mrulist-only", [&](auto& k, auto&) { user.Text(k + L"\\OpenWithList", L"MRUList", L"a"); }, true, false},
        {L"openwith",
         [&](auto& k, auto&) {
             // The same two values as in all-gone, but app is registered under Applications with a
             // working verb, so one entry that leads somewhere keeps the whole key.
             user.Text(k + L"\\OpenWithList", L"a", f.app);
             user.Text(k + L"\\OpenWithList", L"MRUList", L"a");
         },
         false, false},
        {L"progids", [&](auto& k, auto&) { Typed(user, k + L"\\OpenWithProgids", f.good, REG_NONE); }, false, false},
        {L"progids-missing", [&](auto& k, auto&) { Typed(user, k + L"\\OpenWithProgids", f.u + L".none", REG_NONE); },
         true, false},
        {L"choice", [&](auto& k, auto&) { user.Text(k + L"\\UserChoice", L"Progid", f.good); }, false, false},
        {L"choice-of-application",
         [&](auto& k, auto&) { user.Text(k + L"\\UserChoice", L"Progid", L"Applications\\" + f.app); }, false, false},
        {L"application-progid", [&](auto& k, auto&) { user.Text(k, L"Application", f.good); }, false, false},
        // Explorer writes the program's file name, registered under Applications.
        {L"application-file", [&](auto& k, auto&) { user.Text(k, L"Application", f.app); }, false, false},
        {L"application-gone", [&](auto& k, auto&) { user.Text(k, L"Application", f.u + L"-no.exe"); }, true, false},
        {L"extension-valid",
         [&](auto& k, auto& e) {
             // The user's key is empty and has nothing to keep it; the PerceivedType of the
             // extension's own key does.
             user.Key(k);
             f.classes.Text(e, L"PerceivedType", L"text");
         },
         false, false},
        {L"extension-invalid",
         [&](auto& k, auto& e) {
             // Here the extension has a key of its own, bare as in the empty case of the first
             // test, so both keys are expected. In all-gone no such key is planted, and only the
             // user's is reported.
             user.Text(k + L"\\UserChoice", L"Progid", f.gone);
             f.classes.Key(e);
         },
         true, true},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        // One extension name serves both places: key is its path below the user's FileExts, ext
        // the key below Classes.
        const CString ext = f.Ext(c.name), key = CSTR_FILE_EXTS_KEY + L"\\" + ext;
        c.plant(key, ext);
        if (c.reported)
            Append(expected, user.Rows(key));
        if (c.classesReported)
            Append(expected, f.classes.Rows(ext));
    }
    ExpectFindings(kId, f.u, expected);
}

TEST(FileExtensionCategory, ExtensionMappingsToMissingProgramsAreReported)
{
    Fixture f;
    // A mapping is a program's path followed by a blank, a caret and the extension. The tail has
    // to be cut off before the file is looked for, otherwise this present program would be
    // reported too.
    f.user.Text(kExtensions, f.u + L"-here", f.present + L" ^.vtr");
    f.user.Text(kExtensions, f.u + L"-gone", f.missing + L" ^.vtr");
    // A number holds no command line, so it leads nowhere and is expected with empty data.
    Typed(f.user, kExtensions, f.u + L"-number", REG_DWORD);
    const CString key = L"HKEY_CURRENT_USER\\" + kExtensions;
    // The key is shared with whatever mappings the user has, so a finding names one value and not
    // the whole key.
    ExpectFindings(kId, f.u,
                   {Found(key, f.u + L"-gone", f.missing + L" ^.vtr", 0, kId), Found(key, f.u + L"-number", L"", 0, kId)});
}

namespace {

// A list whose reports after the first one naming the marker fail.
class CFailingList : public CFileExtensionWormList {
public:
    CFailingList(CSystemScanner* scanner, const CString& marker) : CFileExtensionWormList(scanner), m_marker(marker) {}
    BYTE ReportNewWorm(const CString& key, const CString& value, const CString& data, BYTE flag1,
                       BYTE flag2) override
    {
        // Reports on keys without the marker pass and are not counted, because the increment is
        // evaluated only after the marker is found. The first marked report sees 0 and goes
        // through; a second would see 1 and throw.
        if (key.Find(m_marker) >= 0 && m_reported++ > 0)
            throw std::runtime_error("report failed");
        return CFileExtensionWormList::ReportNewWorm(key, value, data, flag1, flag2);
    }

private:
    CString m_marker;
    int m_reported = 0;
};

} // namespace

TEST(FileExtensionCategory, AStoppedScanReportsNothingAndAFailedOneKeepsWhatItReported)
{
    Fixture f;
    f.classes.Key(f.Ext(L"empty"));
    {
        CMarkedScanner scanner(f.u);
        // Set before Scan, so the empty extension, which the second half of the test expects as a
        // finding, must not show up here.
        scanner.SetStopFlag(1);
        CFileExtensionWormList list(&scanner);
        list.Scan();
        EXPECT_TRUE(scanner.rows.empty());
    }
    CMarkedScanner scanner(f.u);
    CFailingList list(&scanner, f.u);
    // Nothing here catches an exception, and one leaving Scan would fail the test. A failing
    // report has to end inside Scan, with the rows reported before it still in the scanner.
    list.Scan();
    EXPECT_EQ(std::vector<std::string>{Found(L"HKEY_CLASSES_ROOT\\" + f.Ext(L"empty"), L"", L"", 0, kId)},
              scanner.rows);
}

TEST(FileExtensionCategory, ItemsRemoveAWholeKeyOrOneValueAndRecoveryPutsItBack)
{
    Fixture f;
    const CString ext = f.Ext(L"removed"), command = f.missing + L" ^.vtr";
    f.user.Text(kExtensions, f.u, command);
    f.classes.Text(ext, L"", f.gone);
    Typed(f.classes, ext + L"\\OpenWithProgids", f.gone, REG_NONE);
    f.classes.Text(ext + L"\\OpenWithProgids", f.good, L"");
    Typed(f.classes, ext + L"\\Elsewhere", f.gone, REG_NONE);
    struct Case {
        HKEY root;
        CString key, value, data;
        // Quarantine is given key, value and data but no type, so the type in the record has to be
        // determined during removal. This is the type expected there.
        int recordedType;   // -1: the whole key
    } cases[] = {
        {HKEY_CLASSES_ROOT, ext + L"\\OpenWithProgids", f.gone, L"", REG_NONE},  // no type of its own: none
        {HKEY_CLASSES_ROOT, ext + L"\\OpenWithProgids", f.good, L"", REG_SZ},    // its own type
        {HKEY_CLASSES_ROOT, ext + L"\\Elsewhere", f.gone, L"", REG_SZ},          // none of its own elsewhere: text
        {HKEY_CLASSES_ROOT, ext, L"", L"", -1},
        {HKEY_CURRENT_USER, kExtensions, f.u, command, REG_SZ},
    };
    // The cases share one set of keys and depend on each round restoring what it removed: the
    // fourth removes ext together with the two subkeys that the first three have taken values
    // from.
    for (const Case& c : cases) {
        const CString shown = (c.root == HKEY_CLASSES_ROOT ? L"HKEY_CLASSES_ROOT\\" : L"HKEY_CURRENT_USER\\") + c.key;
        SCOPED_TRACE(ToUtf8(shown + L"|" + c.value));
        // A new store for each case, so the database read below holds exactly one record. It lives
        // to the end of the round, as Recover still uses the backup file named in that record.
        UndoStore store;
        const std::string before = enginetest::RegistrySnapshot(c.root, c.key);
        CMarkedScanner scanner(f.u);
        scanner.m_strBackupDBFile = store.IndexFile();
        ASSERT_EQ(1, scanner.Quarantine(shown, c.value, c.data, 0, CSTR_CATEGORY_FILE_EXTENSION, 0));
        std::vector<CRecoverRecord> records;
        CRecoverDatabase::Read(CRecoverDatabase::NewDatabasePath(), CRecoverDatabase::Format::New6Lines, records);
        ASSERT_EQ(1u, records.size());
        const CRecoverRecord& r = records[0];
        EXPECT_EQ(kId, r.category);
        EXPECT_EQ(ToUtf8(shown), ToUtf8(r.key));
        if (c.recordedType < 0) {
            EXPECT_FALSE(enginetest::KeyExists(c.root, c.key));
        } else {
            EXPECT_EQ(c.recordedType, r.valueType);
            // With RRF_RT_ANY and no buffers the call only asks whether the value exists, whatever
            // its type, so a value without data would be found too.
            EXPECT_NE(ERROR_SUCCESS, RegGetValueW(c.root, c.key, c.value, RRF_RT_ANY, nullptr, nullptr, nullptr));
        }
        // Everything passed comes from the record read back from disk and nothing from c, which
        // shows that the database alone is enough to undo the removal.
        EXPECT_EQ(1, scanner.Recover(r.key, r.value, r.data, r.valueType, r.backupFile));
        EXPECT_EQ(before, enginetest::RegistrySnapshot(c.root, c.key));
    }
}
