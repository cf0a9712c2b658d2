// CFolderListings: paths on a drive answered from one listing per folder.
#include "engine/pathexpander/FolderListings.h"
#include <windows.h>

namespace {

// Both separators are in the set, so a part written with a forward slash is not plain and leaves
// the whole path Unknown.
const wchar_t kNotInNames[] = L"\"*/:<>?\\|";

// An empty text passes, which is what an entry without an 8.3 name hands in. 0x7F counts as
// outside the range, as it does in IsPlainPart.
bool IsAscii(const wchar_t* text)
{
    for (; *text; ++text)
        if (*text > 0x7E)
            return false;
    return true;
}

// Changing a to z alone is enough: questions with other letters are turned away by IsPlainPart,
// and listings that hold them are marked unusable.
std::wstring Folded(const std::wstring& text)
{
    std::wstring folded(text);
    for (wchar_t& c : folded)
        if (c >= L'a' && c <= L'z')
            c = wchar_t(c - L'a' + L'A');
    return folded;
}

// CON, NUL, COM1 ... with or without an extension: Windows opens the device.
bool IsDeviceName(const std::wstring& part)
{
    // Cut at the first dot, then trimmed: "nul .txt" gives "NUL " and then "NUL", a device.
    // Without a dot, find gives npos and the whole part is the stem.
    std::wstring stem = Folded(part.substr(0, part.find(L'.')));
    while (!stem.empty() && stem.back() == L' ')
        stem.pop_back();
    if (stem == L"CON" || stem == L"PRN" || stem == L"AUX" || stem == L"NUL" || stem == L"CONIN$" ||
        stem == L"CONOUT$")
        return true;
    // "com1.log" has the stem COM1 and is a device; COM10 has five characters and is an ordinary
    // name.
    return stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) &&
           stem[3] >= L'0' && stem[3] <= L'9';
}

// A name Windows looks up as written: no wildcard, no stream, nothing it
// strips (trailing dots and blanks), no device.
bool IsPlainPart(const std::wstring& part)
{
    // The test for an empty part comes first because back() needs at least one character. A
    // doubled backslash, as in "c:\a\\b", ends here.
    if (part.empty() || part.size() > 255 || part.back() == L'.' || part.back() == L' ')
        return false;
    for (wchar_t c : part)
        if (c < 0x20 || c > 0x7E || wcschr(kNotInNames, c))
            return false;
    return !IsDeviceName(part);
}

// "x:\part\part...", shorter than MAX_PATH, every part plain.
bool IsPlainDrivePath(const std::wstring& path)
{
    // The shortest path taken is "c:\a". The length is tested first, so the indexing after it
    // stays inside the text.
    if (path.size() < 4 || path.size() >= MAX_PATH || path[1] != L':' || path[2] != L'\\' ||
        !((path[0] >= L'a' && path[0] <= L'z') || (path[0] >= L'A' && path[0] <= L'Z')))
        return false;
    // The bound includes path.size() so that a trailing backslash is noticed: in "c:\a\" the
    // second turn starts at 5, cuts an empty part and refuses the path.
    for (size_t start = 3; start <= path.size();) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos)
            end = path.size();
        if (!IsPlainPart(path.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

// A colon, not a drive's, with a separator after it; the device forms
// ("\\?\c:\", "\\.\c:\", "\??\c:\") are names of another kind.
bool HasColonInFolderPart(const std::wstring& path)
{
    const auto separator = [&](size_t at) { return at < path.size() && (path[at] == L'\\' || path[at] == L'/'); };
    if (separator(0) && (separator(1) || (path.size() > 1 && path[1] == L'?')))
        return false;
    // The search starts behind a drive's colon. In "c:\a:b" the colon at 4 has no separator after
    // it, so the answer is false. Looking at the first colon is enough: if no separator follows
    // it, none follows a later one.
    const size_t colon = path.find(L':', path.size() > 1 && path[1] == L':' ? 2 : 0);
    return colon != std::wstring::npos && path.find_first_of(L"\\/", colon) != std::wstring::npos;
}

} // namespace

CFolderListings::Answer CFolderListings::Find(const CString& path)
{
    Answer answer;
    const std::wstring& text = path.str();
    // Asked before the plain test, which refuses such a path too but would leave it Unknown.
    if (HasColonInFolderPart(text)) {
        answer.kind = Answer::Unnamable;
        return answer;
    }
    if (!IsPlainDrivePath(text))
        return answer;
    // longForm keeps the caller's spelling, while key is built from the entries' long names in
    // upper case. So "c:\progra~1" and "c:\Program Files" lead to the same listing when the first
    // is the 8.3 name of the second.
    std::wstring longForm = text.substr(0, 3), key = Folded(text.substr(0, 2));
    for (size_t start = 3;;) {
        size_t end = text.find(L'\\', start);
        if (end == std::wstring::npos)
            end = text.size();
        const bool last = end == text.size();
        const Listing& listing = _Listing(key, longForm);
        if (!listing.usable)
            return answer;
        const auto hit = listing.byName.find(Folded(text.substr(start, end - start)));
        if (hit == listing.byName.end()) {
            answer.kind = Answer::Missing;
            answer.error = last ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
            return answer;
        }
        if (hit->second.index < 0)
            return answer;
        const Entry& entry = listing.entries[hit->second.index];
        if (longForm.size() > 3)
            longForm += L'\\';
        // GetLongPathNameW keeps a name as written and replaces an 8.3 name.
        longForm += hit->second.isLongName ? text.substr(start, end - start) : entry.name;
        // Long names can make the result longer than the path asked about, so the limit is tested
        // again at each part.
        if (longForm.size() >= MAX_PATH)
            return answer;
        if (last) {
            answer.kind = Answer::Present;
            answer.longForm = longForm.c_str();
            return answer;
        }
        if (!entry.folder)
            return answer;
        key += L'\\';
        key += Folded(entry.name);
        start = end + 1;
    }
}

// Until this is called a listing is never refreshed: a file created after its folder was listed is
// still answered as Missing.
void CFolderListings::Forget()
{
    m_mapListings.clear();
    m_nEntries = 0;
}

// Unusable listings are kept too, so a folder that cannot be listed is tried once and not at every
// question. The reference stays valid while other folders are added, since an unordered_map does
// not move its elements; Forget ends it.
const CFolderListings::Listing& CFolderListings::_Listing(const std::wstring& key, const std::wstring& folder)
{
    const auto known = m_mapListings.find(key);
    if (known != m_mapListings.end())
        return known->second;
    Listing listing = _Take(folder);
    // Counted before the listing is moved into the map. The extra one makes an empty or unusable
    // listing count as well: a folder with 12 entries adds 13.
    m_nEntries += listing.entries.size() + 1;
    return m_mapListings.emplace(key, std::move(listing)).first->second;
}

// An entry whose long and 8.3 names are equal arrives twice with the same index and stays a long
// name. A different index makes the name ambiguous for good, because no later index equals -1.
void CFolderListings::_AddName(Listing& listing, const wchar_t* name, int index, bool isLongName)
{
    const auto added = listing.byName.emplace(Folded(name), Name{index, isLongName});
    if (added.second)
        return;
    Name& known = added.first->second;
    if (known.index == index)
        known.isLongName = known.isLongName || isLongName;
    else
        known.index = -1;
}

CFolderListings::Listing CFolderListings::_Take(const std::wstring& folder)
{
    Listing listing;
    WIN32_FIND_DATAW data;
    const std::wstring pattern = folder + (folder.back() == L'\\' ? L"*" : L"\\*");
    const HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return listing;
    bool ascii = true;
    do {
        if (wcscmp(data.cFileName, L".") == 0 || wcscmp(data.cFileName, L"..") == 0)
            continue;
        ascii = ascii && IsAscii(data.cFileName) && IsAscii(data.cAlternateFileName);
        const int index = int(listing.entries.size());
        listing.entries.push_back({data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
        _AddName(listing, data.cFileName, index, true);
        if (data.cAlternateFileName[0])
            _AddName(listing, data.cAlternateFileName, index, false);
    } while (FindNextFileW(find, &data));
    // Read before FindClose, which may change the last error. Any other error means the listing
    // broke off early, and a name absent from it could still exist.
    const bool whole = GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(find);
    listing.usable = ascii && whole;
    if (!listing.usable)
        listing = Listing();
    return listing;
}
