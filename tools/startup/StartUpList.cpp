// CStartUpList: listing, inserting, deleting and changing startup entries.
#include "tools/startup/StartUpList.h"
#include "tools/startup/StartupCommand.h"
#include "tools/startup/StartupFolders.h"
#include "foundation/logs/Guard.h"
#include "foundation/processes/Impersonation.h"
#include "foundation/logs/Log.h"
#include "foundation/registry/Registry.h"
#include <shlobj.h>
#include <optional>
#include <vector>

// Reads and edits startup entries held in two kinds of place: values of four registry keys and
// files in two Startup folders. Listing appends to three parallel arrays (label, name, value or
// path), where one index describes one entry. Inserting splits the caller's text and hands the
// parts to the change routine. Changing and deleting first resolve the label to a key, then apply
// the machine-wide rule set at construction, and only then touch the registry. Text given to
// delete that starts with no registry label is taken as a file path and must prove to lie in a
// Startup folder.
const wchar_t kStartupLabelMachineRun[] = L"HK_LM[Run]";
const wchar_t kStartupLabelMachineRunServices[] = L"HK_LM[RunServices]";
const wchar_t kStartupLabelUserRun[] = L"HK_CU[Run]";
const wchar_t kStartupLabelUserRunServices[] = L"HK_CU[RunServices]";
const wchar_t kStartupLabelCommon[] = L"[Common]";
// The trailing blank is part of this label, so a whole comparison needs it too.
const wchar_t kStartupLabelUser[] = L"[User] ";

namespace {

const wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kRunServicesKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunServices";

// A registry label's place: the root, the key below it, and whether it is the
// machine's (every user's) key.
struct StartupKey {
    HKEY root = nullptr;
    CString path;
    bool machine = false;
};

const LPCWSTR kRegistryLabels[] = {kStartupLabelMachineRun, kStartupLabelMachineRunServices, kStartupLabelUserRun,
                                   kStartupLabelUserRunServices};

// The key of a registry label (compared whole, case-sensitively); false for any other text.
bool KeyOfLabel(const CString& label, const CString& sid, StartupKey& key)
{
    const bool machine = label == kStartupLabelMachineRun || label == kStartupLabelMachineRunServices;
    const bool user = label == kStartupLabelUserRun || label == kStartupLabelUserRunServices;
    if (!machine && !user)
        return false;
    const bool run = label == kStartupLabelMachineRun || label == kStartupLabelUserRun;
    key.machine = machine;
    key.path = run ? kRunKey : kRunServicesKey;
    key.root = HKEY_LOCAL_MACHINE;
    // With a SID the key is reached through that user's hive: SID "S-1-5-21-7" and the Run label
    // give HKEY_USERS and "S-1-5-21-7\SOFTWARE\Microsoft\Windows\CurrentVersion\Run".
    // HKEY_CURRENT_USER would name the hive of the account this process runs as. The SID has no
    // effect on machine labels.
    if (user) {
        key.root = sid.IsEmpty() ? HKEY_CURRENT_USER : HKEY_USERS;
        if (!sid.IsEmpty())
            key.path = sid + L"\\" + key.path;
    }
    return true;
}

// A value that is there keeps its type: an expandable string stays one; a
// value of a type that holds no text (a number, binary data) is not
// overwritten with text. A new value is a plain string.
BOOL WriteValue(const StartupKey& key, const CString& name, const CString& data)
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    DWORD type = REG_SZ;
    // The type is set again after a failed query, so a missing value is created as REG_SZ whatever
    // the call left in the variable.
    if (!registry.GetValueType(key.path, name, type, key.root))
        type = REG_SZ;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return FALSE;
    // The size is in bytes and counts the terminating null: "a.exe" has 5 characters, so (5 + 1) *
    // 2 = 12 bytes.
    const DWORD bytes = static_cast<DWORD>((data.GetLength() + 1) * sizeof(wchar_t));
    return registry.Set(key.path, name, reinterpret_cast<const BYTE*>(static_cast<LPCWSTR>(data)), bytes, type,
                        key.root);
}

const wchar_t kNeedsAdministrator[] = L"refused (changing the startup programs of all users needs an administrator)";

// One line per change of the machine's keys; a line break in a name cannot start a line of its own.
void LogMachineChange(LPCWSTR what, const CString& label, const CString& name)
{
    CString shown = name;
    for (int i = 0; i < shown.GetLength(); ++i)
        if (shown[i] < L' ')
            shown.SetAt(i, L'?');
    AddLogEntry(CString(L"CStartUpList: ") + what + L" " + label + L" value \"" + shown + L"\"");
}

// The label, value name and data of an insert's text. The label is the one of
// the four registry labels the text starts with, followed by "^". Where the
// rest holds more than one "^" a name or the data holds one too: the split is
// the one whose data starts with a program file that exists, and only when
// exactly one split does. False when no split is certain.
bool SplitInsertText(const CString& text, CString& label, CString& name, CString& data)
{
    // Label must come in empty: it is set only on a match, and the test after the loop reads an
    // empty label as no match. The "^" is part of the compared prefix, so a label followed
    // directly by a name is not accepted here.
    for (LPCWSTR candidate : kRegistryLabels) {
        CString prefix = CString(candidate) + L"^";
        if (text.Left(prefix.GetLength()) == prefix) {
            label = candidate;
            break;
        }
    }
    if (label.IsEmpty())
        return false;
    CString rest = text.Mid(label.GetLength() + 1);
    std::vector<int> carets;
    for (int at = rest.Find(L'^'); at >= 0; at = rest.Find(L'^', at + 1))
        carets.push_back(at);
    if (carets.empty())
        return false;
    // For "a^b^C:\x.exe" the carets are at 1 and 3. The first split leaves "b^C:\x.exe", which is
    // no file; the second leaves "C:\x.exe", so if that exists the name is "a^b". With a single
    // caret the split is not in question, and the program is not looked up here.
    if (carets.size() > 1) {
        std::vector<int> fitting;
        for (int at : carets)
            if (StartupProgramExists(rest.Mid(at + 1)))
                fitting.push_back(at);
        if (fitting.size() != 1)
            return false;
        carets = fitting;
    }
    name = rest.Left(carets.front());
    data = rest.Mid(carets.front() + 1);
    return true;
}

} // namespace

// Labels are matched as prefixes, so a bare label, an insert's text and a delete's text all give
// the same answer. The null token does no harm: the all-users folder is compared before the
// user's, and only a Common result counts.
bool CStartUpList::IsMachineWide(const CString& entryText)
{
    for (LPCWSTR label : {kStartupLabelMachineRunServices, kStartupLabelMachineRun, kStartupLabelCommon})
        if (entryText.Left(static_cast<int>(wcslen(label))) == label)
            return true;
    return StartupFolderOfFile(entryText, nullptr) == StartupFolderKind::Common;
}

void CStartUpList::GetAllStartupEntries(CStringArray& labels, CStringArray& names, CStringArray& values, CString sid,
                                        HANDLE userToken)
{
    Guarded({L"CStartUpList::GetAllStartupEntries"}, [&] {
        for (LPCWSTR label : kRegistryLabels) {
            StartupKey key;
            // The result can be ignored because each label comes from kRegistryLabels, which
            // KeyOfLabel knows in full.
            KeyOfLabel(label, sid, key);
            PopulateStartupList(key.path, key.root, label, labels, names, values);
        }
        PopulateCommonStartup(labels, names, values);
        PopulateUserStartup(labels, names, values, userToken);
    });
}

void CStartUpList::PopulateStartupList(CString keyPath, HKEY root, CString label, CStringArray& labels,
                                       CStringArray& names, CStringArray& values)
{
    Guarded({L" CStartUpList::PopulateStartupList"}, [&] {
        CRegistry registry;
        registry.Set64BitView(TRUE);
        CStringArray valueNames, data;
        if (!registry.QueryDataValue(keyPath, valueNames, data, root))
            return;
        // Both bounds are checked so that a name without data, or data without a name, adds
        // nothing and the three output arrays stay the same length.
        for (INT_PTR i = 0; i < valueNames.GetSize() && i < data.GetSize(); ++i) {
            labels.Add(label);
            names.Add(valueNames[i]);
            values.Add(data[i]);
        }
    });
}

void CStartUpList::PopulateCommonStartup(CStringArray& labels, CStringArray& names, CStringArray& values)
{
    Guarded({L" CStartUpList::PopulateCommonStartup"}, [&] {
        if (!CommonStartupFolderIsUsed())
            return;
        CString folder = StartupFolderPath(CSIDL_COMMON_STARTUP, nullptr);
        if (folder.IsEmpty())
            return;
        CStringArray fileNames, paths;
        FindFiles(folder + L"\\*.*", fileNames, paths);
        for (INT_PTR i = 0; i < fileNames.GetSize(); ++i) {
            labels.Add(kStartupLabelCommon);
            names.Add(fileNames[i]);
            values.Add(paths[i]);
        }
    });
}

void CStartUpList::PopulateUserStartup(CStringArray& labels, CStringArray& names, CStringArray& values,
                                       HANDLE userToken)
{
    Guarded({L" CStartUpList::PopulateUserStartup"}, [&] {
        // The token selects whose Startup folder is listed; the SID used for the registry keys
        // plays no part here, so a caller has to pass both for the same user.
        CString folder = StartupFolderPath(CSIDL_STARTUP, userToken);
        if (folder.IsEmpty())
            return;
        CStringArray fileNames, paths;
        FindFiles(folder + L"\\*.*", fileNames, paths);
        for (INT_PTR i = 0; i < fileNames.GetSize(); ++i) {
            labels.Add(kStartupLabelUser);
            names.Add(fileNames[i]);
            values.Add(paths[i]);
        }
    });
}

void CStartUpList::FindFiles(CString pattern, CStringArray& names, CStringArray& paths)
{
    Guarded({L"CStartUpList::FindFiles"}, [&] {
        // Found names carry no folder, so it is taken from the pattern up to and including the
        // last backslash: "C:\S\*.*" gives "C:\S\".
        CString folder = pattern.Left(pattern.ReverseFind(L'\\') + 1);
        WIN32_FIND_DATAW found{};
        HANDLE find = FindFirstFileW(pattern, &found);
        if (find == INVALID_HANDLE_VALUE)
            return;
        do {
            // In a do-while loop, continue jumps to the condition, so a skipped item still
            // advances the search. Hidden and system files are not filtered out.
            if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
                continue;
            names.Add(found.cFileName);
            paths.Add(folder + found.cFileName);
        } while (FindNextFileW(find, &found));
        FindClose(find);
    });
}

BOOL CStartUpList::InsertStartupEntry(CString entryText, CString sid)
{
    return Guarded({L" CStartUpList::InsertStartupEntry"}, FALSE, [&]() -> BOOL {
        CString label, name, data;
        if (!SplitInsertText(entryText, label, name, data)) {
            AddLogEntry(L"CStartUpList::InsertStartupEntry: the entry text names no location, value and data");
            return FALSE;
        }
        return ChangeStartupEntry(label, name, data, sid);
    });
}

BOOL CStartUpList::ChangeStartupEntry(CString label, CString name, CString data, CString sid)
{
    StartupKey key;
    // The two folder labels name no key, so entries of the Startup folders cannot be changed this
    // way.
    if (!KeyOfLabel(label, sid, key))
        return FALSE;
    if (key.machine) {
        // The refusal comes before the program check, so a refused caller learns nothing about
        // whether the program exists.
        if (m_machineEntries == MachineEntries::Refused) {
            LogMachineChange(kNeedsAdministrator, label, name);
            return FALSE;
        }
        CString command;
        if (!MachineStartupCommand(data, command)) {
            LogMachineChange(L"refused (no such program)", label, name);
            return FALSE;
        }
        // The checked form is what gets written. If C:\My Apps\a.exe exists and C:\My does not,
        // that unquoted path is stored in quotes. Data of a user's entry skips this check and is
        // written as given.
        data = command;
    }
    BOOL written = WriteValue(key, name, data);
    if (key.machine)
        LogMachineChange(written ? L"set" : L"not set", label, name);
    return written;
}

BOOL CStartUpList::GetStartupValue(CString label, CString name, CString& data, CString sid)
{
    return Guarded({L"CStartUpList::GetStartupValue"}, FALSE, [&]() -> BOOL {
        StartupKey key;
        if (!KeyOfLabel(label, sid, key))
            return FALSE;
        CRegistry registry;
        registry.Set64BitView(TRUE);
        return registry.Get(key.path, name, data, key.root);
    });
}

BOOL CStartUpList::DeleteStartupEntry(CString entryText, CString sid, HANDLE userToken)
{
    return Guarded({L"CStartUpList::DeleteStartupEntry"}, FALSE, [&]() -> BOOL {
        // "HK_LM[Run]" begins "HK_LM[RunServices]" too: the longer labels are tried first.
        const LPCWSTR longestFirst[] = {kStartupLabelMachineRunServices, kStartupLabelUserRunServices,
                                        kStartupLabelMachineRun, kStartupLabelUserRun};
        for (LPCWSTR label : longestFirst) {
            const int length = static_cast<int>(wcslen(label));
            if (entryText.Left(length) != label)
                continue;
            StartupKey key;
            KeyOfLabel(label, sid, key);
            // The name is everything after the label, with no separator: in "HK_CU[Run]^x" the
            // value name would be "^x". This differs from an insert's text.
            CString name = entryText.Mid(length);
            if (key.machine && m_machineEntries == MachineEntries::Refused) {
                LogMachineChange(kNeedsAdministrator, label, name);
                return FALSE;
            }
            CRegistry registry;
            registry.Set64BitView(TRUE);
            BOOL deleted = registry.DeleteValue(key.path, name, key.root);
            if (key.machine)
                LogMachineChange(deleted ? L"deleted" : L"not deleted", label, name);
            return deleted;
        }
        // This check must come before any file is touched, as the text is the caller's and would
        // otherwise let any path be deleted.
        StartupFolderKind folder = StartupFolderOfFile(entryText, userToken);
        if (folder == StartupFolderKind::None) {
            AddLogEntry(L"CStartUpList::DeleteStartupEntry: not a file of a Startup folder");
            return FALSE;
        }
        if (folder == StartupFolderKind::Common && m_machineEntries == MachineEntries::Refused) {
            AddLogEntry(L"CStartUpList::DeleteStartupEntry: refused, a file of the all-users Startup folder "
                        L"(changing the startup programs of all users needs an administrator)");
            return FALSE;
        }
        // The user's own folder is the user's to change: the file goes with the user's rights only.
        std::optional<Impersonation> asUser;
        // The optional lives until the lambda returns, so it spans both the attribute change and
        // the delete. If impersonation fails nothing is deleted; without a token the caller's own
        // rights apply.
        if (folder == StartupFolderKind::User && userToken && !asUser.emplace(userToken))
            return FALSE;
        // DeleteFileW fails on a read-only file, so the attributes are cleared first. The result
        // is not tested, since the delete itself decides what is returned.
        SetFileAttributesW(entryText, FILE_ATTRIBUTE_NORMAL);
        return DeleteFileW(entryText);
    });
}
