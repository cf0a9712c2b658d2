// The file extension category: file-type registrations that no longer lead
// anywhere. An extension key of HKEY_CLASSES_ROOT is invalid when its program
// identifier, its handlers, its shell verbs, its ShellNew entry and its MIME
// type all are missing or name files that do not exist; it is reported with
// its program identifier key. Per-user Explorer associations (FileExts) of
// such extensions, and of extensions no longer registered, are reported too,
// as are the user's Extensions mappings whose program is gone.
//
// Every check reads the classes as the user sees them (CClassesView: the
// user's classes over the machine's; a finding names the key where it lives)
// and answers 1 (valid) or 0 (invalid); a key or value that cannot be read
// counts as missing. Within the life of
// a list (one scan) each key the checks need is opened once per check, and
// the verdicts of program identifiers, applications, class ids and
// extensions are kept, so that a registration many extensions share is
// judged once.
//
// Source files: FileExtensionWormList.cpp (the walk and the reports),
// FileExtensionChecks.cpp (the checks), FileExtensionKeys.cpp (reading a
// key once), FileExtensionWorm.cpp (the removal).
#pragma once
#include "engine/scan/CategoryWorm.h"
#include "engine/scan/CategoryWormList.h"
#include "engine/scan/ClassesView.h"
#include "foundation/registry/RegistryKey.h"
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CFileExtensionWorm : public TCategoryWorm<CFileExtensionWorm, CATEGORY_FILE_EXTENSION> {
public:
    using TCategoryWorm::TCategoryWorm;
    // A whole key when the item has no value and no data, else the value: with
    // no type of its own under an OpenWithProgids key, as text elsewhere.
    BYTE Quarantine() override;
};

namespace fileext {

// One value of a key as the checks read it.
struct NamedValue {
    CString name;
    CString text;   // REG_SZ or REG_EXPAND_SZ data up to its first NUL; empty for other types
};

// A key opened for reading once, whose unnamed value, named values and subkey
// names are each read at most once, when first asked for. A key of the
// classes view lives where the view finds it, and its subkeys are those of
// the view; another key is the registry's own.
class CClassKey {
public:
    CClassKey() = default;
    CClassKey(HKEY parent, LPCWSTR path) { Open(parent, path); }
    CClassKey(CClassesView& view, const CString& path) { Open(view, path); }
    ~CClassKey() { Close(); }
    CClassKey(const CClassKey&) = delete;
    CClassKey& operator=(const CClassKey&) = delete;

    bool Open(HKEY parent, LPCWSTR path);
    bool Open(CClassesView& view, const CString& path);
    void Close();
    explicit operator bool() const { return bool(m_key); }
    // Where a key of the view lives (HKEY_CLASSES_ROOT or the user's classes).
    const CClassesView::Place& Place() const { return m_place; }

    // The unnamed value as text; empty when it is missing or no text.
    const CString& Default();
    // The values with a name, in the order the registry enumerates them.
    const std::vector<NamedValue>& Named();
    // The subkey names, in the order the registry enumerates them.
    const std::vector<CString>& SubKeys();
    // A named value read by itself, as Default reads the unnamed one.
    CString Text(LPCWSTR name);
    // Whether a subkey of that name (without regard to case) is listed.
    bool HasSubKey(LPCWSTR name);
    // Opens the subkey (a path below the key) as child; once the subkeys are
    // listed, a name they do not hold is not asked of the registry.
    bool OpenSub(CClassKey& child, const CString& name);

private:
    bool QueryCounts();
    void ReadValues();

    RegistryKey m_key;
    CClassesView* m_view = nullptr;
    CClassesView::Place m_place;
    CString m_viewPath;     // the path in the view
    bool m_counted = false, m_defaultRead = false, m_valuesRead = false, m_subKeysRead = false;
    DWORD m_subKeyCount = 0, m_subKeyChars = 0, m_valueCount = 0, m_valueNameChars = 0, m_dataBytes = 0;
    CString m_default;
    std::vector<NamedValue> m_named;
    std::vector<CString> m_subKeys;
};

// Whether text holds part, or equals other, without regard to case.
bool ContainsNoCase(const CString& text, LPCWSTR part);
bool EqualsNoCase(const CString& text, LPCWSTR other);
// The text a verdict is kept under: registry names ignore case.
std::wstring VerdictKey(const CString& text);

} // namespace fileext

class CFileExtensionWormList : public TCategoryWormList<CFileExtensionWormList, CFileExtensionWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override;

protected:
    // The checks: 1 valid, 0 invalid. Texts are key paths of the classes view
    // (the per-user associations: under HKEY_CURRENT_USER).
    // _CheckExtension reports an invalid extension with its program identifier.
    BYTE _CheckExtension(const CString& ext);
    BYTE _CheckExtensionValues(const CString& ext);
    BYTE _CheckOpenWithProgids(const CString& ext);
    BYTE _CheckOpenWithList(const CString& ext);
    BYTE _CheckPersistentHandler(const CString& ext);
    BYTE _CheckShellEx(const CString& ext);
    BYTE _CheckBootstrap(const CString& ext);
    BYTE _CheckShellNew(const CString& ext);
    // key: an extension, a program identifier or "Applications\" + a program file name.
    BYTE _CheckShellVerbs(const CString& key);
    BYTE _CheckProgID(const CString& progId);
    // A present file; with lenient, also a text that does not look like a path at all.
    BYTE _CheckIconPath(const CString& path, BYTE lenient);
    void _ScanUserFileExts();
    BYTE _CheckUserOpenWithList(HKEY root, const CString& userKey);
    BYTE _CheckUserOpenWithProgids(HKEY root, const CString& userKey);
    BYTE _CheckUserApplication(HKEY root, const CString& userKey);
    BYTE _CheckUserChoice(HKEY root, const CString& userKey);

    // The names of the root of the classes view, filled and emptied by Scan.
    CStringArray m_arrRootNames;

private:
    // The checks of an extension on its key, opened once for all of them.
    BYTE _ExtensionValues(fileext::CClassKey& ext);
    BYTE _OpenWithProgids(fileext::CClassKey& ext);
    BYTE _OpenWithList(fileext::CClassKey& ext);
    BYTE _PersistentHandler(fileext::CClassKey& ext);
    BYTE _ShellEx(fileext::CClassKey& ext);
    BYTE _Bootstrap(fileext::CClassKey& ext);
    BYTE _ShellNew(fileext::CClassKey& ext);
    BYTE _ShellVerbs(fileext::CClassKey& key);
    BYTE _ExtensionVerbs(fileext::CClassKey& ext);
    BYTE _ExtensionVerdict(fileext::CClassKey& ext);
    // The check on the key of the path in the classes view; 0 when it does not open.
    BYTE _OnClassKey(const CString& path, BYTE (CFileExtensionWormList::*check)(fileext::CClassKey&));
    void _ReportExtension(const CString& ext, fileext::CClassKey& key);

    // A program identifier: whether its key exists, and its verdict.
    struct ProgIdVerdict {
        bool exists;
        BYTE valid;
    };
    ProgIdVerdict _ProgID(const CString& progId);
    ProgIdVerdict _TestProgID(const CString& progId);
    // "Applications\" + name: 1 when the key exists and its verbs pass.
    BYTE _Application(const CString& name);
    // The class id test of the base, kept per class id.
    BYTE _ClassIdValid(const CString& clsid);
    // Whether the key path exists in the classes view, kept per path.
    bool _ClassKeyExists(const CString& path);
    // Drops every kept verdict.
    void _ForgetVerdicts();

    // Verdicts kept for the life of the list, by lower-cased key path (the
    // path expander keeps its own answers). A verdict reached while a program
    // identifier being tested was met again (and counted as invalid) depends
    // on where the test began, and is not kept.
    std::unordered_map<std::wstring, ProgIdVerdict> m_progIds;
    std::unordered_map<std::wstring, BYTE> m_applications, m_classIds, m_extensions;
    std::unordered_map<std::wstring, bool> m_keyExists;
    // The program identifiers being tested: met again through a FriendlyCache
    // value, one counts as invalid, so that a loop of them ends.
    std::unordered_set<std::wstring> m_progIdsInTest;
    unsigned m_nCyclesCut = 0;
};
