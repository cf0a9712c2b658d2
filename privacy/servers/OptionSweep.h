// The work of one option of a page server: each trace it names is reported to
// the coordinator ("FILENAME <path>" for a file, a detail line for a registry
// entry) and, in delete mode, removed. A file that another program holds open
// (a running browser's) is reported as skipped and left alone, or, when that
// program lets it be deleted, as pending (it goes when the program closes
// it); neither is counted as removed. When the option
// saw files, it closes with the space they take ("Space to recover: n MB") or
// free ("Space recovered: n MB").
#pragma once
#include "privacy/servers/ServerRun.h"
#include <functional>
#include <string>

class COptionSweep {
public:
    // Posts the option's heading "**<heading>".
    COptionSweep(const CServerRun& run, const std::wstring& heading);
    ~COptionSweep();
    COptionSweep(const COptionSweep&) = delete;
    COptionSweep& operator=(const COptionSweep&) = delete;

    // One file, when it exists.
    void File(const std::wstring& path);
    // The files of folder whose names match pattern (no subfolders), less
    // those that skip (given the full path) answers true for.
    void Files(const std::wstring& folder, const std::wstring& pattern,
               const std::function<bool(const std::wstring&)>& skip = {});
    // Everything inside folder, its subfolders' files too; in delete mode the
    // subfolders left empty go as well. The folder itself stays.
    void FolderContents(const std::wstring& folder);
    // A folder with everything in it; in delete mode the folder goes too,
    // unless something in it was skipped.
    void Folder(const std::wstring& folder);
    // Every value of a key (the key stays).
    void RegistryValues(HKEY root, const std::wstring& key);
    // One value of a key.
    void RegistryValue(HKEY root, const std::wstring& key, const std::wstring& name);
    // Every subkey and value below a key (the key stays).
    void RegistryContents(HKEY root, const std::wstring& key);
    // One item that is not a plain file (an entry of the Internet cache):
    // reported with its text and size; in delete mode remove() takes it away
    // and answers 0 or the error that kept it.
    void Item(const std::wstring& text, ULONGLONG size, const std::function<DWORD()>& remove);
    // One item left as it is: "Skipped, <why>: <text>" (in use, damaged, not
    // removable, by the Windows error).
    void Skipped(const std::wstring& text, DWORD error);
    // A detail line (no markers).
    void Note(const std::wstring& text) const;

    const CServerRun& Run() const { return m_run; }
    // The files and items met so far (reported, removed or skipped).
    int ItemsSeen() const { return m_itemsSeen; }
    bool DeleteMode() const { return m_run.DeleteMode(); }

private:
    void FileFound(const std::wstring& path, ULONGLONG size);
    void Tree(const std::wstring& folder, bool removeFolder);

    const CServerRun& m_run;
    ULONGLONG m_bytes = 0;
    bool m_sawFiles = false;
    int m_itemsSeen = 0;
};

// The registry root's name as the messages write it ("HKEY_CURRENT_USER").
std::wstring RootName(HKEY root);
