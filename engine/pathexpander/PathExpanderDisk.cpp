// CPathExpander: one candidate against the disk. Cheap answers come first (a
// stop, wildcards, network paths), the parent-folder walk last. No test loads
// a file or changes the process's current folder.
#include "engine/pathexpander/PathExpander.h"
#include "foundation/logs/Guard.h"

namespace {

bool Exists(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(DWORD attributes)
{
    return Exists(attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The errors by which Windows says a file, folder, drive or network path is
// not there.
bool IsNotFound(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return true;
    default:
        return false;
    }
}

// A library look-up also fails as "not found" for a name Windows cannot use.
bool IsLibraryNotFound(DWORD error)
{
    return IsNotFound(error) || error == ERROR_INVALID_NAME || error == ERROR_BAD_PATHNAME ||
           error == ERROR_DIRECTORY;
}

bool IsRefused(DWORD error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Every whole occurrence of folder (followed by a backslash or ending the
// path) replaced by counterpart; false when there is none.
bool ReplaceWholeFolder(CString& path, const CString& folder, const CString& counterpart)
{
    if (folder.IsEmpty())
        return false;
    CString result;
    bool replaced = false;
    int from = 0;
    for (int at = path.Find(folder); at >= 0; at = path.Find(folder, at + 1)) {
        const int end = at + folder.GetLength();
        if (at < from || (end < path.GetLength() && path[end] != L'\\'))
            continue;
        result += path.Mid(from, at - from) + counterpart;
        from = end;
        replaced = true;
    }
    if (replaced)
        path = result + path.Mid(from);
    return replaced;
}

} // namespace

BYTE CPathExpander::_CheckPathOnDrive(const CString& path, bool searchElsewhere)
{
    if (_CheckOnDrive(path, searchElsewhere))
        return 1;
    CString swapped(path);
    return _SwapWow64Folder(swapped) && _CheckOnDrive(swapped, searchElsewhere) ? 1 : 0;
}

bool CPathExpander::_SwapWow64Folder(CString& path) const
{
    const std::pair<const CString*, const CString*> swaps[] = {
        {&m_strCommonFiles, &m_strCommonFilesX86}, {&m_strProgramFiles, &m_strProgramFilesX86},
        {&m_strSystem, &m_strSysWow64},            {&m_strCommonFilesX86, &m_strCommonFiles},
        {&m_strProgramFilesX86, &m_strProgramFiles}, {&m_strSysWow64, &m_strSystem},
    };
    for (const auto& [folder, counterpart] : swaps)
        if (ReplaceWholeFolder(path, *folder, *counterpart))
            return true;
    return false;
}

BYTE CPathExpander::_CheckOnDrive(const CString& original, bool searchElsewhere)
{
    return EngineGuarded({L"CPathExpander::_CheckOnDrive : ", original}, BYTE(1), [&] {
        CString path(original);
        m_objAnswers.LongForm(path, path);
        return _DecideOnDrive(path, searchElsewhere);
    });
}

BYTE CPathExpander::_DecideOnDrive(CString& path, bool searchElsewhere)
{
    if (m_bStopFlag || path.Find(L'*') >= 0)
        return 1;
    if (path.GetLength() > 2 && path[0] == L'\\' && path[1] == L'\\')
        return 1;
    const DWORD attributes = m_objAnswers.Attributes(path);
    if (Exists(attributes)) {
        if (!m_bFileMode || !IsFolder(attributes))
            return 1;
    } else {
        if (m_objAnswers.MatchesAnEntry(path) || !_IsOnFixedDrive(path))
            return 1;
        if (searchElsewhere && _CheckInOtherPaths(path) && (!m_bFileMode || !IsFolder(m_objAnswers.Attributes(path))))
            return 1;
    }
    if (_ProbeLibrary(path))
        return 1;
    return _VerifyParentFolderRights(path);
}

bool CPathExpander::_IsOnFixedDrive(const CString& path)
{
    if (path.GetLength() < 3 || path[1] != L':' || path[2] != L'\\')
        return true;
    const CString root = path.Left(3);
    for (INT_PTR i = 0; i < m_arrFixedDrives.GetSize(); ++i) {
        if (root.CompareNoCase(m_arrFixedDrives[i]) == 0) {
            m_bPathRecognised = 1;
            return true;
        }
    }
    return false;
}

bool CPathExpander::_CheckInOtherPaths(CString& path)
{
    return EngineGuarded({L"CPathExpander::_CheckInOtherPaths : "}, false, [&] {
        if (path.FindOneOf(L":\"<>?*|/") >= 0)
            return false;
        // A token that was not expanded.
        if (path.GetLength() >= 2 && (path[0] == L'%' || path[1] == L'%') && path.Find(L"%\\") >= 0)
            return false;
        if (m_bStopFlag)
            return true;
        if (m_bFontMode) {
            const CString font = m_strWindows + L"\\Fonts\\" + path;
            if (!Exists(m_objAnswers.Attributes(font)))
                return false;
            path = font;
            return true;
        }
        // A bare or relative name that passed the tests above counts as present.
        return true;
    });
}

// Finds the library the path names without loading it: a name with a folder
// part at its place, a bare name in the library folders. A look-up that fails
// for another reason than "not there" counts as found.
bool CPathExpander::_ProbeLibrary(const CString& path) const
{
    CString name(path);
    const CString lastPart = name.Mid(name.ReverseFind(L'\\') + 1);
    if (lastPart.Find(L'.') < 0)
        name += L".dll";
    auto found = [this](const CString& candidate) {
        return Exists(m_objAnswers.Attributes(candidate)) || !IsLibraryNotFound(GetLastError());
    };
    if (name.FindOneOf(L"\\/:") >= 0)
        return found(name);
    for (const CString& folder : m_objAnswers.LibraryFolders())
        if (found(folder + L"\\" + name))
            return true;
    return false;
}

BYTE CPathExpander::_VerifyParentFolderRights(const CString& path)
{
    return EngineGuarded({L"CPathExpander::_VerifyParentFolderRights : ", path}, BYTE(1), [&]() -> BYTE {
        if (path.Find(L'\\') < 0)
            return 0;
        BYTE answer = 0;
        CString prefix;
        int start = 0;
        for (CString part = path.Tokenize(L"\\", start); start >= 0; part = path.Tokenize(L"\\", start)) {
            prefix += prefix.IsEmpty() ? part : L"\\" + part;
            // The folder is opened, not entered: the current folder stays.
            const CString folder = prefix.GetLength() == 2 && prefix[1] == L':' ? prefix + L"\\" : prefix;
            DWORD error = 0;
            if (m_objAnswers.OpensAsFolder(folder, error)) {
                if (!IsFolder(m_objAnswers.Attributes(folder)))
                    return answer;
                answer = 1;
                continue;
            }
            if (IsRefused(error))
                return 1;
            if (IsNotFound(error))
                return 0;
            return answer;
        }
        return 1;
    });
}

bool CPathExpander::_HasSubfolder(const CString& folder) const
{
    return m_objAnswers.HasSubfolder(folder);
}
