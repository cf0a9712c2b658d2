// CPathAnswers: the expander's looks at the disk and the search path, and the
// answers remembered within a scope.
#include "engine/pathexpander/PathExpanderAnswers.h"
#include "foundation/handles/FindHandle.h"
#include "foundation/handles/KernelHandle.h"
#include <stdlib.h>

namespace {

// Past this many remembered answers all are forgotten and asked anew, so a
// walk over a huge registry keeps its memory bounded.
const size_t kMostAnswers = 1u << 20;

// The answer remembered for key in map, or the one ask() gives, remembered
// when remembering.
template <class Map, class Ask>
typename Map::mapped_type Remembered(bool remembering, Map& map, const std::wstring& key, Ask&& ask)
{
    if (!remembering)
        return ask();
    const auto known = map.find(key);
    if (known != map.end())
        return known->second;
    typename Map::mapped_type answer = ask();
    map.emplace(key, answer);
    return answer;
}

// Whether a part of the path between backslashes (or slashes) is longer than
// any file or folder name can be.
bool HasOverlongName(const CString& path)
{
    const size_t kLongestName = 255;
    size_t run = 0;
    for (wchar_t c : path.str()) {
        run = (c == L'\\' || c == L'/') ? 0 : run + 1;
        if (run > kLongestName)
            return true;
    }
    return false;
}

std::wstring TestKey(const CString& text, BYTE fileMode, BYTE fontMode)
{
    std::wstring key = text.str();
    key += wchar_t(L'0' + (fileMode ? 1 : 0));
    key += wchar_t(L'0' + (fontMode ? 1 : 0));
    return key;
}

} // namespace

void CPathAnswers::OpenScope()
{
    ++m_nScopes;
    _Forget();
}

void CPathAnswers::CloseScope()
{
    if (m_nScopes > 0 && --m_nScopes == 0)
        _Forget();
}

void CPathAnswers::_Forget()
{
    m_mapAttributes.clear();
    m_mapFolderOpens.clear();
    m_mapMatches.clear();
    m_mapSubfolders.clear();
    m_mapLongForms.clear();
    m_mapSearches.clear();
    m_mapTests.clear();
    m_arrLibraryFolders.clear();
    m_bLibraryFoldersKnown = false;
    m_objListings.Forget();
}

CFolderListings::Answer CPathAnswers::_Listed(const CString& path)
{
    if (!IsRemembering())
        return CFolderListings::Answer();
    if (m_objListings.EntryCount() > kMostAnswers)
        _Forget();
    return m_objListings.Find(path);
}

DWORD CPathAnswers::Attributes(const CString& path)
{
    if (m_mapAttributes.size() > kMostAnswers)
        _Forget();
    const Look look = Remembered(IsRemembering(), m_mapAttributes, path.str(), [&] {
        const CFolderListings::Answer listed = _Listed(path);
        if (listed.kind == CFolderListings::Answer::Missing)
            return Look{INVALID_FILE_ATTRIBUTES, listed.error};
        const DWORD attributes = GetFileAttributesW(path);
        return Look{attributes, GetLastError()};
    });
    SetLastError(look.error);
    return look.value;
}

bool CPathAnswers::MatchesAnEntry(const CString& pattern)
{
    return Remembered(IsRemembering(), m_mapMatches, pattern.str(), [&] {
        const CFolderListings::Answer listed = _Listed(pattern);
        if (listed.kind != CFolderListings::Answer::Unknown)
            return listed.kind == CFolderListings::Answer::Present;
        WIN32_FIND_DATAW data;
        return bool(FindHandle(FindFirstFileW(pattern, &data)));
    });
}

bool CPathAnswers::LongForm(const CString& path, CString& longForm)
{
    const Found answer = Remembered(IsRemembering(), m_mapLongForms, path.str(), [&] {
        // No file has a name longer than 255 characters, so Windows finds no
        // long form for such a path; Wine's GetLongPathNameW overruns its
        // stack on one, so it is not asked.
        if (HasOverlongName(path))
            return Found{false, CString()};
        const CFolderListings::Answer listed = _Listed(path);
        if (listed.kind != CFolderListings::Answer::Unknown)
            return Found{listed.kind == CFolderListings::Answer::Present, listed.longForm};
        // A short buffer first: a longer form is asked for again in full.
        wchar_t shortBuffer[MAX_PATH + 1];
        DWORD length = GetLongPathNameW(path, shortBuffer, MAX_PATH + 1);
        if (length > 0 && length <= MAX_PATH)
            return Found{true, CString(shortBuffer)};
        if (length == 0)
            return Found{false, CString()};
        std::vector<wchar_t> buffer(32767);
        length = GetLongPathNameW(path, buffer.data(), DWORD(buffer.size()));
        if (length > 0 && length < buffer.size())
            return Found{true, CString(buffer.data())};
        return Found{false, CString()};
    });
    if (answer.found)
        longForm = answer.text;
    return answer.found;
}

bool CPathAnswers::OpensAsFolder(const CString& folder, DWORD& error)
{
    const Look look = Remembered(IsRemembering(), m_mapFolderOpens, folder.str(), [&] {
        const KernelHandle handle(CreateFileW(folder, FILE_LIST_DIRECTORY,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        const DWORD lastError = GetLastError();
        return Look{handle ? DWORD(1) : DWORD(0), lastError};
    });
    error = look.error;
    return look.value != 0;
}

bool CPathAnswers::HasSubfolder(const CString& folder)
{
    return Remembered(IsRemembering(), m_mapSubfolders, folder.str(), [&] {
        WIN32_FIND_DATAW data;
        const FindHandle find(FindFirstFileW(folder + L"\\*.*", &data));
        if (!find)
            return false;
        bool found = false;
        do {
            const bool dots = wcscmp(data.cFileName, L".") == 0 || wcscmp(data.cFileName, L"..") == 0;
            found = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !dots;
        } while (!found && FindNextFileW(find.Get(), &data));
        return found;
    });
}

bool CPathAnswers::SearchPath(const CString& text, CString& found)
{
    const Found answer = Remembered(IsRemembering(), m_mapSearches, text.str(), [&] {
        // A path the listings answer is found as written or not at all:
        // joined to a folder of PATH, its drive's colon or its folder part's
        // lands in a folder's name.
        const CFolderListings::Answer listed = _Listed(text);
        if (listed.kind != CFolderListings::Answer::Unknown) {
            const bool present = listed.kind == CFolderListings::Answer::Present;
            return Found{present, present ? text : CString()};
        }
        // _wsearchenv_s came with Windows Vista's msvcrt.dll; this one fills at
        // most MAX_PATH characters.
        wchar_t path[1024] = {};
        _wsearchenv(text, L"PATH", path);
        if (path[0])
            return Found{true, CString(path)};
        return Found{false, CString()};
    });
    if (answer.found)
        found = answer.text;
    return answer.found;
}

const std::vector<CString>& CPathAnswers::LibraryFolders()
{
    if (m_bLibraryFoldersKnown && IsRemembering())
        return m_arrLibraryFolders;
    m_arrLibraryFolders.clear();
    wchar_t buffer[MAX_PATH + 1] = {};
    if (GetModuleFileNameW(nullptr, buffer, MAX_PATH)) {
        CString program(buffer);
        m_arrLibraryFolders.push_back(program.Left(program.ReverseFind(L'\\')));
    }
    if (GetSystemDirectoryW(buffer, MAX_PATH))
        m_arrLibraryFolders.push_back(buffer);
    if (GetWindowsDirectoryW(buffer, MAX_PATH)) {
        m_arrLibraryFolders.push_back(CString(buffer) + L"\\system");
        m_arrLibraryFolders.push_back(buffer);
    }
    if (GetCurrentDirectoryW(MAX_PATH, buffer))
        m_arrLibraryFolders.push_back(buffer);
    std::vector<wchar_t> path(32767);
    if (GetEnvironmentVariableW(L"PATH", path.data(), DWORD(path.size()))) {
        CString list(path.data());
        int start = 0;
        for (CString folder = list.Tokenize(L";", start); start >= 0; folder = list.Tokenize(L";", start))
            if (!folder.Trim().IsEmpty())
                m_arrLibraryFolders.push_back(folder);
    }
    m_bLibraryFoldersKnown = true;
    return m_arrLibraryFolders;
}

bool CPathAnswers::FindTest(const CString& text, BYTE fileMode, BYTE fontMode, BYTE& answer, BYTE& recognised) const
{
    if (!IsRemembering())
        return false;
    const auto known = m_mapTests.find(TestKey(text, fileMode, fontMode));
    if (known == m_mapTests.end())
        return false;
    answer = known->second & 1;
    recognised = (known->second >> 1) & 1;
    return true;
}

void CPathAnswers::KeepTest(const CString& text, BYTE fileMode, BYTE fontMode, BYTE answer, BYTE recognised)
{
    if (!IsRemembering())
        return;
    if (m_mapTests.size() > kMostAnswers)
        m_mapTests.clear();
    m_mapTests[TestKey(text, fileMode, fontMode)] = BYTE((answer ? 1 : 0) | (recognised ? 2 : 0));
}
