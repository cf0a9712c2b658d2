// CPathAnswers: the path expander's questions to the disk and to the search
// path, and, while a scope is open, the answers already given. A scan asks
// the same questions many times (a text is tested by several rules and by
// several checks of a category, its parent folders are walked for every file
// in them), and under Wine each look is a round of system calls: within one
// category's walk the disk is taken as unchanged and every question is
// answered the second time as it was answered the first; questions about
// plain paths on a drive are answered from one listing of each folder
// (FolderListings.h). With no scope open every question goes to the disk.
#pragma once
#include "classlib/String.h"
#include "engine/pathexpander/FolderListings.h"
#include <string>
#include <unordered_map>
#include <vector>

class CPathAnswers {
public:
    // Scopes nest; opening one forgets every answer, and so does closing the
    // last one.
    void OpenScope();
    void CloseScope();
    bool IsRemembering() const { return m_nScopes > 0; }

    // GetFileAttributesW; the thread's last error is left as that call left it.
    DWORD Attributes(const CString& path);
    // Whether FindFirstFileW finds an entry for the pattern.
    bool MatchesAnEntry(const CString& pattern);
    // The long form of the path (GetLongPathNameW, up to 32767 characters);
    // false when Windows gives none.
    bool LongForm(const CString& path, CString& longForm);
    // Whether the folder opens for listing without being entered; error is
    // the last error of the attempt.
    bool OpensAsFolder(const CString& folder, DWORD& error);
    // Whether the entries of the folder include a folder other than "." and "..".
    bool HasSubfolder(const CString& folder);
    // The run-time library's search of the text as written, then in the
    // folders of PATH (1024 characters); false when it is not found.
    bool SearchPath(const CString& text, CString& found);
    // The folders where Windows looks for a library named without a folder,
    // in its order.
    const std::vector<CString>& LibraryFolders();

    // Whole tests: the answer and recognised flag of an earlier test of the
    // same text in the same modes, while remembering.
    bool FindTest(const CString& text, BYTE fileMode, BYTE fontMode, BYTE& answer, BYTE& recognised) const;
    void KeepTest(const CString& text, BYTE fileMode, BYTE fontMode, BYTE answer, BYTE recognised);

private:
    struct Look {
        DWORD value;
        DWORD error;
    };
    struct Found {
        bool found;
        CString text;
    };
    void _Forget();
    // The listings' answer for a path while remembering, Unknown otherwise.
    CFolderListings::Answer _Listed(const CString& path);

    int m_nScopes = 0;
    std::unordered_map<std::wstring, Look> m_mapAttributes, m_mapFolderOpens;
    std::unordered_map<std::wstring, bool> m_mapMatches, m_mapSubfolders;
    std::unordered_map<std::wstring, Found> m_mapLongForms, m_mapSearches;
    std::unordered_map<std::wstring, BYTE> m_mapTests;
    std::vector<CString> m_arrLibraryFolders;
    bool m_bLibraryFoldersKnown = false;
    CFolderListings m_objListings;
};
