// The checks of the file extension category. Each answers 1 when the
// registration still leads somewhere (a program identifier with a working
// verb, an icon or a server, a handler whose class has a present server, a
// MIME type, a template for new files), 0 when it does not.
#include "engine/categories/classes/FileExtensionWormList.h"
#include "engine/pathexpander/PathExpander.h"

using fileext::CClassKey;
using fileext::ContainsNoCase;
using fileext::EqualsNoCase;
using fileext::NamedValue;
using fileext::VerdictKey;

// Extension checks on the extension's key ---------------------------------

BYTE CFileExtensionWormList::_ExtensionValues(CClassKey& ext)
{
    const CString& progId = ext.Default();
    BYTE verdict = 0;
    if (!progId.IsEmpty()) {
        const ProgIdVerdict program = _ProgID(progId);
        if (program.exists)
            verdict = program.valid;
    }
    // A working program identifier settles the matter, and the named values are read only without
    // one. They are taken in order and each may overwrite the verdict of the one before, so the
    // last that has a say decides, unless one returns 1 at once.
    if (verdict != 1) {
        for (const NamedValue& value : ext.Named()) {
            if (ContainsNoCase(value.name, L"PERCEIVEDTYPE") || ContainsNoCase(value.name, L"INFOTIP") ||
                ContainsNoCase(value.name, L"GENERIC")) {
                verdict = 1;
            } else if (value.text.IsEmpty()) {
                verdict = 0;
            } else {
                const ProgIdVerdict named = _ProgID(value.text);
                // A text that is no program identifier leaves the verdict alone. After a
                // PerceivedType value has set 1, a value whose text names no key keeps the 1,
                // while one naming a key with no working verb, icon or server turns it to 0.
                if (named.exists)
                    verdict = named.valid;
            }
            // Tested after the program identifier and not instead of it, so for a value named
            // CLSID the class's answer replaces whatever its text gave above.
            if (ContainsNoCase(value.name, L"CLSID"))
                verdict = _ClassIdValid(value.text);
            if (ContainsNoCase(value.name, L"NOOPEN"))
                return 1;
            // An empty type would name the MIME database itself.
            if (ContainsNoCase(value.name, L"CONTENT TYPE") && !value.text.IsEmpty() &&
                _ClassKeyExists(L"MIME\\Database\\Content Type\\" + value.text))
                return 1;
            if (ContainsNoCase(value.name, L"BIN"))
                return 1;
        }
    }
    if (verdict == 0 && !progId.IsEmpty()) {
        // A handler class below the program identifier, other than its verbs.
        CClassKey program(m_classesView, progId);
        for (const CString& name : program.SubKeys()) {
            if (EqualsNoCase(name, L"shell"))
                continue;
            CClassKey sub;
            program.OpenSub(sub, name);
            const CString& clsid = sub.Default();
            // The brace test keeps other default texts from being looked up as classes: a
            // DefaultIcon subkey holding C:\a.ico,0 is skipped here. The emptiness test must come
            // first, since the first character is read next.
            if (!clsid.IsEmpty() && clsid[0] == L'{' && _ClassIdValid(clsid))
                return 1;
        }
    }
    return verdict;
}

BYTE CFileExtensionWormList::_OpenWithProgids(CClassKey& ext)
{
    CClassKey progIds;
    if (!ext.OpenSub(progIds, L"OpenWithProgids"))
        return 0;
    const std::vector<NamedValue>& named = progIds.Named();
    // Here the value names, not their texts, are the program identifiers. Once there is a named
    // value the subkeys are not looked at, even when none of the values passes.
    if (!named.empty()) {
        for (const NamedValue& value : named)
            if (_ProgID(value.name).valid)
                return 1;
        return 0;
    }
    for (const CString& name : progIds.SubKeys())
        if (_ProgID(name).valid)
            return 1;
    return 0;
}

// The subkey names are program file names, each judged by its registration under Applications; one
// that works is enough.
BYTE CFileExtensionWormList::_OpenWithList(CClassKey& ext)
{
    CClassKey list;
    if (!ext.OpenSub(list, L"OpenWithList"))
        return 0;
    for (const CString& name : list.SubKeys())
        if (_Application(name))
            return 1;
    return 0;
}

// Follows two steps: the default text of PersistentHandler names a class, and each subkey of that
// class's PersistentAddinsRegistered key names, in its default text, the class that does the work.
// Only this second class is tested for a present server, and one that has it is enough.
BYTE CFileExtensionWormList::_PersistentHandler(CClassKey& ext)
{
    CClassKey handler;
    if (!ext.OpenSub(handler, L"PersistentHandler") || handler.Default().IsEmpty())
        return 0;
    CClassKey addins(m_classesView, L"CLSID\\" + handler.Default() + L"\\PersistentAddinsRegistered");
    for (const CString& name : addins.SubKeys()) {
        CClassKey addin;
        addins.OpenSub(addin, name);
        if (_ClassIdValid(addin.Default()))
            return 1;
    }
    return 0;
}

// Only the default text of each direct subkey is taken as the handler's class; the subkey's own
// name plays no part.
BYTE CFileExtensionWormList::_ShellEx(CClassKey& ext)
{
    CClassKey handlers;
    if (!ext.OpenSub(handlers, L"ShellEx"))
        return 0;
    for (const CString& name : handlers.SubKeys()) {
        CClassKey handler;
        handlers.OpenSub(handler, name);
        if (_ClassIdValid(handler.Default()))
            return 1;
    }
    return 0;
}

BYTE CFileExtensionWormList::_Bootstrap(CClassKey& ext)
{
    CClassKey bootstrap;
    // An empty default text has to stop here: joined with \CLSID it would no longer name a key of
    // the bootstrap program.
    if (!ext.OpenSub(bootstrap, L"bootstrap") || bootstrap.Default().IsEmpty())
        return 0;
    CClassKey clsid(m_classesView, bootstrap.Default() + L"\\CLSID");
    return clsid ? _ClassIdValid(clsid.Default()) : 0;
}

BYTE CFileExtensionWormList::_ShellNew(CClassKey& ext)
{
    CClassKey shellNew;
    // When the extension has a ShellNew key of its own, that key alone decides, and the program
    // identifiers below are not tried.
    if (ext.OpenSub(shellNew, L"ShellNew")) {
        const CString& text = shellNew.Default();
        if (!text.IsEmpty() && _CheckIconPath(text, 1))
            return 1;
        // NullFile, Command and FileName make it valid; of the other values the last one decides.
        BYTE other = 0;
        for (const NamedValue& value : shellNew.Named()) {
            if (EqualsNoCase(value.name, L"NullFile"))
                return 1;
            const BYTE passes = _CheckIconPath(value.text, 1);
            if (EqualsNoCase(value.name, L"Command") || EqualsNoCase(value.name, L"FileName")) {
                if (passes)
                    return 1;
            } else {
                // A Command or FileName that fails leaves this untouched. With two other values,
                // the first passing and the second failing, the result is 0; in the opposite order
                // it is 1.
                other = passes;
            }
        }
        return other;
    }
    // A program identifier below the extension that makes new files of it.
    for (const CString& name : ext.SubKeys()) {
        CClassKey probe;
        // For .abc\Abc.Document\ShellNew the loop meets the subkey Abc.Document, finds ShellNew
        // below it and then asks whether Abc.Document itself works.
        if (ext.OpenSub(probe, name + L"\\ShellNew") && _ProgID(name).valid)
            return 1;
    }
    return 0;
}

// Verbs, program identifiers, applications ---------------------------------

namespace {

// The command of a verb passes when its text (or, when it has named values,
// one of those) names a present file or no path at all.
template <class IconCheck>
bool CommandPasses(CClassKey& command, IconCheck&& passes)
{
    // With named values present the default text is not tested. An empty command fails, because
    // _CheckIconPath turns down empty text before its lenient rule applies.
    const std::vector<NamedValue>& named = command.Named();
    if (named.empty())
        return passes(command.Default());
    for (const NamedValue& value : named)
        if (passes(value.text))
            return true;
    return false;
}

} // namespace

// Judges a program identifier or application key by its verbs, and one passing verb is enough.
// Without a Shell key the key's own values decide instead: a key with only a default text, such as
// a type description, passes, but once it has named values only CLSID, NoOpen and EditFlags names
// count, the last of them deciding.
BYTE CFileExtensionWormList::_ShellVerbs(CClassKey& key)
{
    CClassKey shell;
    if (!key.OpenSub(shell, L"Shell")) {
        const std::vector<NamedValue>& named = key.Named();
        if (named.empty())
            return key.Default().IsEmpty() ? 0 : 1;
        BYTE verdict = 0;
        for (const NamedValue& value : named) {
            if (ContainsNoCase(value.name, L"CLSID"))
                verdict = _ClassIdValid(value.text);
            if (ContainsNoCase(value.name, L"NOOPEN") || ContainsNoCase(value.name, L"EDITFLAGS"))
                verdict = 1;
        }
        return verdict;
    }
    const std::vector<CString>& verbs = shell.SubKeys();
    if (verbs.empty()) {
        // A Shell key without verbs may point to another program identifier, which is judged in
        // its place. This is one way the test can come back to an identifier it started from;
        // _ProgID cuts such a circle.
        const CString cached = shell.Text(L"FriendlyCache");
        return cached.IsEmpty() ? 0 : _ProgID(cached).valid;
    }
    auto iconPasses = [&](const CString& text) { return _CheckIconPath(text, 1) == 1; };
    for (const CString& verb : verbs) {
        // The command first: most verbs have one, and then nothing else is read.
        CClassKey command;
        if (shell.OpenSub(command, verb + L"\\command") && CommandPasses(command, iconPasses))
            return 1;
        CClassKey probe;
        if (shell.OpenSub(probe, verb + L"\\DropTarget") || shell.OpenSub(probe, verb + L"\\ddeexec"))
            return 1;
    }
    return 0;
}

// Answers from memory where it can, else runs _TestProgID and keeps the result. The two parts of
// the answer differ: exists says that the key is there, valid that it leads somewhere, so callers
// can tell a text that is no program identifier from a broken one.
CFileExtensionWormList::ProgIdVerdict CFileExtensionWormList::_ProgID(const CString& progId)
{
    if (progId.IsEmpty())
        return {false, 0};
    std::wstring id = VerdictKey(progId);
    if (auto kept = m_progIds.find(id); kept != m_progIds.end())
        return kept->second;
    // An identifier met again during its own test counts as present but not valid, which ends the
    // recursion. If A points to B and B back to A, the inner question about A gets 0, and A must
    // pass by something else.
    if (m_progIdsInTest.count(id)) {
        ++m_nCyclesCut;
        return {true, 0};
    }
    const unsigned cutsBefore = m_nCyclesCut;
    m_progIdsInTest.insert(id);
    ProgIdVerdict verdict{false, 0};
    try {
        verdict = _TestProgID(progId);
    } catch (...) {
        // The mark must go on failure too, or every later question about this identifier would be
        // answered as a circle.
        m_progIdsInTest.erase(id);
        throw;
    }
    m_progIdsInTest.erase(id);
    // A verdict reached while a circle was cut may rest on the provisional 0, and one from a
    // stopped scan on tests that were not finished. Neither is kept, so a later question tests the
    // identifier afresh. In the case of A and B, B's 0 holds only inside A's test.
    if (m_nCyclesCut == cutsBefore && !IsScanStopped())
        m_progIds.emplace(std::move(id), verdict);
    return verdict;
}

CFileExtensionWormList::ProgIdVerdict CFileExtensionWormList::_TestProgID(const CString& progId)
{
    CClassKey program(m_classesView, progId);
    if (!program)
        return {false, 0};
    // The tests run in the order verbs, icon, class, and the first that passes ends them. The same
    // sub object is reopened for the last two.
    if (_ShellVerbs(program))
        return {true, 1};
    CClassKey sub;
    if (program.OpenSub(sub, L"DefaultIcon") && _CheckIconPath(sub.Default(), 1))
        return {true, 1};
    if (program.OpenSub(sub, L"CLSID") && _ClassIdValid(sub.Default()))
        return {true, 1};
    return {true, 0};
}

BYTE CFileExtensionWormList::_Application(const CString& name)
{
    if (name.IsEmpty())
        return 0;
    std::wstring id = VerdictKey(name);
    if (auto kept = m_applications.find(id); kept != m_applications.end())
        return kept->second;
    // _ShellVerbs can reach program identifiers and so meet a cut circle; the count is compared
    // for the same reason as in _ProgID.
    const unsigned cutsBefore = m_nCyclesCut;
    CClassKey application(m_classesView, L"Applications\\" + name);
    const BYTE verdict = application ? _ShellVerbs(application) : 0;
    if (m_nCyclesCut == cutsBefore && !IsScanStopped())
        m_applications.emplace(std::move(id), verdict);
    return verdict;
}

BYTE CFileExtensionWormList::_ClassIdValid(const CString& clsid)
{
    std::wstring id = VerdictKey(clsid);
    if (auto kept = m_classIds.find(id); kept != m_classIds.end())
        return kept->second;
    const BYTE verdict = __IsCLSIDHavingValidPathEntries(clsid);
    if (!IsScanStopped())
        m_classIds.emplace(std::move(id), verdict);
    return verdict;
}

bool CFileExtensionWormList::_ClassKeyExists(const CString& path)
{
    std::wstring id = VerdictKey(path);
    if (auto kept = m_keyExists.find(id); kept != m_keyExists.end())
        return kept->second;
    const bool exists = bool(m_classesView.Locate(path));
    // Absence is remembered as well as presence, until _ForgetVerdicts.
    m_keyExists.emplace(std::move(id), exists);
    return exists;
}

BYTE CFileExtensionWormList::_CheckIconPath(const CString& path, BYTE lenient)
{
    if (path.IsEmpty())
        return 0;
    // WasPathRecognised speaks of the text tested last, so CheckFilePath has to run first. With
    // lenient set, a text in which no path is recognised passes, while a recognised path whose
    // file is missing fails.
    if (m_pExpander->CheckFilePath(path))
        return 1;
    return lenient && !m_pExpander->WasPathRecognised() ? 1 : 0;
}

// The verdicts build on one another, an application's on program identifiers and theirs on
// classes, so they are dropped together. Must not run during a test: emptying m_progIdsInTest
// would let a circle go on without end. The cut counter can stay, as it is only compared with its
// own earlier value.
void CFileExtensionWormList::_ForgetVerdicts()
{
    m_progIds.clear();
    m_applications.clear();
    m_classIds.clear();
    m_extensions.clear();
    m_keyExists.clear();
    m_progIdsInTest.clear();
}

// The checks by key path ---------------------------------------------------

BYTE CFileExtensionWormList::_OnClassKey(const CString& path, BYTE (CFileExtensionWormList::*check)(CClassKey&))
{
    // A key that does not open has nothing that would pass.
    CClassKey key(m_classesView, path);
    // The path forms below all come through here, so they share one implementation with the checks
    // on an open key.
    return key ? (this->*check)(key) : 0;
}

BYTE CFileExtensionWormList::_CheckExtensionValues(const CString& ext)
{
    return _OnClassKey(ext, &CFileExtensionWormList::_ExtensionValues);
}

BYTE CFileExtensionWormList::_CheckOpenWithProgids(const CString& ext)
{
    return _OnClassKey(ext, &CFileExtensionWormList::_OpenWithProgids);
}

BYTE CFileExtensionWormList::_CheckOpenWithList(const CString& ext)
{
    return _OnClassKey(ext, &CFileExtensionWormList::_OpenWithList);
}

BYTE CFileExtensionWormList::_CheckPersistentHandler(const CString& ext)
{
    return _OnClassKey(ext, &CFileExtensionWormList::_PersistentHandler);
}

BYTE CFileExtensionWormList::_CheckShellEx(const CString& ext)
{
    return _OnClassKey(ext, &CFileExtensionWormList::_ShellEx);
}

BYTE CFileExtensionWormList::_CheckBootstrap(const CString& ext)
{
    return _OnClassKey(ext, &CFileExtensionWormList::_Bootstrap);
}

BYTE CFileExtensionWormList::_CheckShellNew(const CString& ext)
{
    return _OnClassKey(ext, &CFileExtensionWormList::_ShellNew);
}

BYTE CFileExtensionWormList::_CheckShellVerbs(const CString& key)
{
    return _OnClassKey(key, &CFileExtensionWormList::_ShellVerbs);
}

// Gives up the difference between a missing identifier and a broken one: both answer 0.
BYTE CFileExtensionWormList::_CheckProgID(const CString& progId)
{
    return _ProgID(progId).valid;
}

// The per-user associations (the user hive's FileExts) ----------------------------

BYTE CFileExtensionWormList::_CheckUserOpenWithList(HKEY root, const CString& userKey)
{
    CClassKey list(root, userKey + L"\\OpenWithList");
    // The program names are in the value texts here, not in the value names; MRUList is left out
    // because it holds the order of the entries and no program.
    for (const NamedValue& value : list.Named())
        if (!EqualsNoCase(value.name, L"MRUList") && _Application(value.text))
            return 1;
    return 0;
}

BYTE CFileExtensionWormList::_CheckUserOpenWithProgids(HKEY root, const CString& userKey)
{
    CClassKey progIds(root, userKey + L"\\OpenWithProgids");
    for (const NamedValue& value : progIds.Named())
        if (_ProgID(value.name).valid)
            return 1;
    return 0;
}

BYTE CFileExtensionWormList::_CheckUserApplication(HKEY root, const CString& userKey)
{
    CClassKey user(root, userKey);
    for (const NamedValue& value : user.Named()) {
        if (!EqualsNoCase(value.name, L"Application"))
            continue;
        if (value.text.IsEmpty())
            return 0;
        const ProgIdVerdict program = _ProgID(value.text);
        // An existing program identifier decides even when it is broken; the Applications key is
        // tried only when there is none of that name.
        if (program.exists)
            return program.valid;
        // Explorer writes the program's file name here, whose registration
        // is HKEY_CLASSES_ROOT\Applications\<name>.
        return _Application(value.text);
    }
    return 0;
}

BYTE CFileExtensionWormList::_CheckUserChoice(HKEY root, const CString& userKey)
{
    CClassKey choice(root, userKey + L"\\UserChoice");
    // The value names are not looked at: each text that is not empty is tried as a program
    // identifier, and one that is none simply does not pass.
    for (const NamedValue& value : choice.Named())
        if (!value.text.IsEmpty() && _ProgID(value.text).valid)
            return 1;
    return 0;
}
