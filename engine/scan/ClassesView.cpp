// The classes a user sees: the user's classes over the machine's.
#include "engine/scan/ClassesView.h"
#include "engine/scan/WormListRegRead.h"
#include "foundation/registry/RegistryValueData.h"
#include <cwctype>
#include <vector>

namespace {

// Registry key names ignore case, so names and paths are lower-cased before they serve as lookup
// keys: "CLSID" and "clsid" share one entry.
std::wstring Folded(const CString& name)
{
    std::wstring folded = name.str();
    for (wchar_t& ch : folded)
        ch = wchar_t(std::towlower(ch));
    return folded;
}

// An empty path is the classes root itself and gets no trailing backslash; ".txt" gives
// "Software\Classes\.txt".
CString UserPath(const CString& path)
{
    return path.IsEmpty() ? CClassesView::kUserClasses : CClassesView::kUserClasses + L"\\" + path;
}

// Any status but success ends the loop, a read error just like the end of the list. The visitor
// must not add or delete subkeys of this key, since that shifts the indexes.
template <class Visit>
void ForEachSubKeyName(HKEY key, Visit visit)
{
    wormwalk::KeyBuffers buffers(256, 0);
    CString name;
    for (DWORD i = 0; wormwalk::ReadSubKeyName(key, i, buffers, name) == ERROR_SUCCESS; ++i)
        visit(name);
}

} // namespace

const CString CClassesView::kUserClasses = L"Software\\Classes";

CClassesView::Place CClassesView::Locate(HKEY hive, const CString& path, RegistryKey* key)
{
    RegistryKey opened;
    Place place;
    if (hive == HKEY_CLASSES_ROOT && _UserMayHold(path)) {
        opened = OpenRegistryKey(HKEY_CURRENT_USER, UserPath(path), KEY_READ);
        if (opened)
            place = {HKEY_CURRENT_USER, UserPath(path)};
    }
    // Also reached when the user's key does not open, so the machine's key then answers.
    if (!opened) {
        opened = OpenRegistryKey(hive, path, KEY_READ);
        if (opened)
            place = {hive, path};
    }
    if (key)
        *key = std::move(opened);
    return place;
}

void CClassesView::EnumSubKeys(HKEY hive, const CString& path, CStringArray& names)
{
    // Shared by both passes, so the user's spelling wins: user ".txt" with machine ".TXT" and
    // ".doc" yields ".txt", ".doc".
    std::unordered_set<std::wstring> listed;
    if (hive == HKEY_CLASSES_ROOT) {
        if (const RegistryKey user = _UserMayHold(path) ? OpenRegistryKey(HKEY_CURRENT_USER, UserPath(path), KEY_READ)
                                                        : RegistryKey()) {
            ForEachSubKeyName(user.Get(), [&](const CString& name) {
                if (listed.insert(Folded(name)).second)
                    names.Add(name);
            });
        }
        // Stored before the machine pass adds its names; otherwise _UserMayHold would take machine
        // keys for the user's. An empty set is stored too and rules out every deeper path.
        m_userListings[Folded(path)] = listed;
    }
    if (const RegistryKey machine = OpenRegistryKey(hive, path, KEY_READ)) {
        ForEachSubKeyName(machine.Get(), [&](const CString& name) {
            if (listed.insert(Folded(name)).second)
                names.Add(name);
        });
    }
}

bool CClassesView::GetText(HKEY hive, const CString& path, LPCWSTR valueName, CString& text)
{
    text.Empty();
    RegistryKey key;
    if (!Locate(hive, path, &key))
        return false;
    DWORD type = REG_NONE, size = 0;
    if (RegQueryValueExW(key.Get(), valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || size == 0)
        return false;
    std::vector<BYTE> data(size);
    // The value can change between the two calls, so the type is checked again; one that has
    // outgrown the buffer fails here.
    if (RegQueryValueExW(key.Get(), valueName, nullptr, &type, data.data(), &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    text = registry_data::DataAsText(data.data(), size);
    return true;
}

// True means only "perhaps", and Locate still has to open the key. For "CLSID\{A}", "clsid" is
// looked up in the root's listing, then "{a}" in that of "CLSID" if remembered; without that
// listing the answer is true.
bool CClassesView::_UserMayHold(const CString& path)
{
    CString parent;
    int start = 0;
    for (CString part = path.Tokenize(L"\\", start); start >= 0; part = path.Tokenize(L"\\", start)) {
        // The root is always listed; a deeper key once EnumSubKeys listed it.
        const std::unordered_set<std::wstring>* names = nullptr;
        if (parent.IsEmpty())
            names = &_UserListing(parent);
        else if (const auto listing = m_userListings.find(Folded(parent)); listing != m_userListings.end())
            names = &listing->second;
        if (!names)
            return true;
        if (!names->count(Folded(part)))
            return false;
        parent = parent.IsEmpty() ? part : parent + L"\\" + part;
    }
    return true;
}

// The reference survives later insertions into the map, but not Forget.
const std::unordered_set<std::wstring>& CClassesView::_UserListing(const CString& path)
{
    const std::wstring folded = Folded(path);
    if (const auto listing = m_userListings.find(folded); listing != m_userListings.end())
        return listing->second;
    // The entry is made before the key is opened, so a missing key is remembered as having no
    // subkeys.
    std::unordered_set<std::wstring>& names = m_userListings[folded];
    if (const RegistryKey user = OpenRegistryKey(HKEY_CURRENT_USER, UserPath(path), KEY_READ))
        ForEachSubKeyName(user.Get(), [&](const CString& name) { names.insert(Folded(name)); });
    return names;
}
