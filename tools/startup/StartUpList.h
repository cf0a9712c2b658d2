// CStartUpList: the programs Windows starts at log-on, as the startup manager
// page and the service's options requests see them: the values of the Run and
// RunServices keys of the machine and of one user (64-bit view only) and the
// files of the all-users and the user's Startup folder. The class keeps no
// state but the rule it is made with (MachineEntries): every call reads or
// writes the registry and the disk.
//
// The user is named by a SID text (empty: the caller's own HKEY_CURRENT_USER)
// and, for the user's Startup folder, by a token (null: the caller's own
// folder). The service passes the console user's SID and token, so a request
// it serves lists and exports that user's entries, never its own account's.
//
// What may change, in both programs alike:
// - a machine-wide entry (HK_LM) runs for every user, so its data must start
//   with a program file that exists, in quotes when its path holds blanks; an
//   unquoted path with blanks is written quoted when the whole data is that
//   file (and, where the store was made so, a program of the system's own
//   folders). Each change of the machine's keys is logged.
// - a file is deleted only when it lies directly inside one of the two
//   Startup folders, is named by its plain full path (no ".." or "." parts)
//   and is no reparse point.
#pragma once
#include "classlib/Afx.h"

// The six location labels, as the page shows them.
extern const wchar_t kStartupLabelMachineRun[];          // "HK_LM[Run]"
extern const wchar_t kStartupLabelMachineRunServices[];  // "HK_LM[RunServices]"
extern const wchar_t kStartupLabelUserRun[];             // "HK_CU[Run]"
extern const wchar_t kStartupLabelUserRunServices[];     // "HK_CU[RunServices]"
extern const wchar_t kStartupLabelCommon[];              // "[Common]"
extern const wchar_t kStartupLabelUser[];                // "[User] "

class CStartUpList {
public:
    // Whether the machine-wide entries (the machine's Run and RunServices
    // values, the files of the all-users Startup folder) may be inserted,
    // changed and deleted: they start their programs in every user's
    // session, an administrator's included, so the service lets only an
    // administrator change them. A user's own entries are always the user's.
    enum class MachineEntries { Changeable, Refused };
    explicit CStartUpList(MachineEntries machineEntries = MachineEntries::Changeable) : m_machineEntries(machineEntries) {}

    // Whether an insert's or delete's text, or a label, names a machine-wide
    // entry: a machine label ("HK_LM[...]") or "[Common]", or a file of the
    // all-users Startup folder.
    static bool IsMachineWide(const CString& entryText);

    // Appends every entry: the machine's Run and RunServices, the user's Run
    // and RunServices, the all-users folder, the user's folder.
    void GetAllStartupEntries(CStringArray& labels, CStringArray& names, CStringArray& values, CString sid,
                              HANDLE userToken = nullptr);
    // The values of one key (not the default value), each with the label.
    void PopulateStartupList(CString keyPath, HKEY root, CString label, CStringArray& labels, CStringArray& names,
                             CStringArray& values);
    void PopulateCommonStartup(CStringArray& labels, CStringArray& names, CStringArray& values);
    void PopulateUserStartup(CStringArray& labels, CStringArray& names, CStringArray& values,
                             HANDLE userToken = nullptr);
    // The files (no folders, no reparse points) that pattern ("<folder>\*.*") finds.
    void FindFiles(CString pattern, CStringArray& names, CStringArray& paths);

    // entryText is label "^" value name "^" data. TRUE when the value was written.
    BOOL InsertStartupEntry(CString entryText, CString sid);
    // entryText is a registry label followed by the value name, or the full
    // path of a file in a Startup folder. TRUE when it was deleted.
    BOOL DeleteStartupEntry(CString entryText, CString sid, HANDLE userToken = nullptr);
    // Writes the report; TRUE when at least one entry was written. With a
    // token the file is created and written as that user.
    BOOL ExportStartUpEntries(CString reportPath, CString sid, HANDLE userToken = nullptr);
    // Writes data under name at the label's registry location (service
    // requests); FALSE for a label that names no key. Exceptions pass.
    // A value that is there keeps its type (text types only: a value of any
    // other type is left alone and FALSE).
    BOOL ChangeStartupEntry(CString label, CString name, CString data, CString sid);
    // The text of a value at the label's registry location (as it reads
    // after a change); FALSE when it is missing or holds no text.
    BOOL GetStartupValue(CString label, CString name, CString& data, CString sid);

private:
    MachineEntries m_machineEntries;
};
