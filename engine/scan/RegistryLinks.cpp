#include "engine/scan/RegistryLinks.h"
#include "foundation/registry/RegistryKey.h"
#include <mutex>
#include <vector>

namespace reglinks {

namespace {

bool SubtreeHasLink(HKEY key, REGSAM view)
{
    std::vector<wchar_t> name(256);
    for (DWORD i = 0;; ++i) {
        DWORD length = DWORD(name.size());
        LSTATUS status = RegEnumKeyExW(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            return false;
        if (status != ERROR_SUCCESS || IsLink(key, name.data(), view))
            return true;
        const RegistryKey child = OpenRegistryKey(key, name.data(), KEY_READ | view);
        if (!child || SubtreeHasLink(child.Get(), view))
            return true;
    }
}

// NtQueryKey with KeyNameInformation: ntdll's, reached at run time.
using QueryKeyFunction = LONG(WINAPI*)(HANDLE key, int informationClass, void* buffer, ULONG length,
                                      ULONG* resultLength);
constexpr int kKeyNameInformation = 3;

CString KeyName(HKEY key)
{
    static const auto query = reinterpret_cast<QueryKeyFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryKey")));
    if (!query)
        return CString();
    std::vector<BYTE> buffer(1024);
    for (int attempt = 0; attempt < 2; ++attempt) {
        ULONG needed = 0;
        const LONG status = query(key, kKeyNameInformation, buffer.data(), ULONG(buffer.size()), &needed);
        if (status >= 0) {
            ULONG length = 0;
            memcpy(&length, buffer.data(), sizeof(length));
            if (length > buffer.size() - sizeof(length))
                return CString();
            return CString(reinterpret_cast<const wchar_t*>(buffer.data() + sizeof(length)), int(length / 2));
        }
        if (needed <= buffer.size())
            return CString();
        buffer.resize(needed);
    }
    return CString();
}

bool IsPredefinedRoot(HKEY key)
{
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_PERFORMANCE_DATA,
                      HKEY_CURRENT_CONFIG, HKEY_DYN_DATA})
        if (key == root)
            return true;
    return false;
}

// The registry's own name of the root that subKey is spelled from. A
// predefined root's handle names no key of its own: its name is read through
// the path's first key, opened as itself (a link there is not followed), less
// that key's own name. Empty when it cannot be read.
CString RootNameThrough(HKEY root, const CString& subKey, REGSAM view)
{
    const int slash = subKey.Find(L'\\');
    const CString first = slash < 0 ? subKey : subKey.Left(slash);
    RegistryKey key;
    if (first.IsEmpty() ||
        RegOpenKeyExW(root, first, REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE | view, key.Receive()) != ERROR_SUCCESS)
        return CString();
    const CString name = KeyName(key.Get());
    const int cut = name.GetLength() - first.GetLength() - 1;
    if (cut <= 0 || name[cut] != L'\\' || name.Mid(cut + 1).CompareNoCase(first) != 0)
        return CString();
    return name.Left(cut);
}

// The machine's and the users' roots are the same keys for the life of the
// process, whoever the thread acts for: their names are read once.
CString RootName(HKEY root, const CString& subKey, REGSAM view)
{
    if (!IsPredefinedRoot(root))
        return KeyName(root);
    if (root != HKEY_LOCAL_MACHINE && root != HKEY_USERS)
        return RootNameThrough(root, subKey, view);
    static std::mutex lock;
    static CString names[2];
    CString& known = names[root == HKEY_USERS ? 1 : 0];
    {
        std::lock_guard<std::mutex> hold(lock);
        if (!known.IsEmpty())
            return known;
    }
    const CString name = RootNameThrough(root, subKey, view);
    std::lock_guard<std::mutex> hold(lock);
    if (known.IsEmpty())
        known = name;
    return name;
}

} // namespace

namespace {

// Windows keeps a user's classes in a hive of their own, "<SID>_Classes",
// reached from "Software\Classes" of the user's hive through a link of its own.
bool IsUsersClassesLink(HKEY root, const CString& step, REGSAM view)
{
    const CString classes = L"Software\\Classes";
    const int hiveLength = step.GetLength() - classes.GetLength();
    if (hiveLength < 0 || step.Mid(hiveLength).CompareNoCase(classes) != 0)
        return false;
    const CString hive = hiveLength ? step.Left(hiveLength - 1) : CString();
    if ((hiveLength && step[hiveLength - 1] != L'\\') || hive.Find(L'\\') >= 0)
        return false;
    const CString hiveName = ReachedKeyName(root, hive, view);
    return !hiveName.IsEmpty() && ReachedKeyName(root, step, view).CompareNoCase(hiveName + L"_Classes") == 0;
}

} // namespace

CString ReachedKeyName(HKEY root, const CString& subKey, REGSAM view)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey, 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS)
        return CString();
    CString name = KeyName(key);
    RegCloseKey(key);
    return name;
}

bool IsLink(HKEY parent, LPCWSTR name, REGSAM view)
{
    RegistryKey key;
    if (RegOpenKeyExW(parent, name, REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE | view, key.Receive()) != ERROR_SUCCESS)
        return false;
    DWORD type = REG_NONE;
    return RegQueryValueExW(key.Get(), L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
           type == REG_LINK;
}

bool PathHasLink(HKEY root, const CString& subKey, REGSAM view)
{
    // The key reached under the name the path spells below the root's own
    // name: no link on the way (one look at the registry's names, where the
    // walk below takes several a key).
    // A key that is not there is walked to the last one that is.
    const CString rootName = RootName(root, subKey, view);
    const CString reached = ReachedKeyName(root, subKey, view);
    if (!rootName.IsEmpty() && !reached.IsEmpty() &&
        reached.CompareNoCase(subKey.IsEmpty() ? rootName : rootName + L"\\" + subKey) == 0)
        return false;
    for (int from = 0;;) {
        const int slash = subKey.Find(L'\\', from);
        const CString step = slash < 0 ? subKey : subKey.Left(slash);
        if (!step.IsEmpty()) {
            if (IsLink(root, step, view) && !IsUsersClassesLink(root, step, view))
                return true;
            if (!OpenRegistryKey(root, step, KEY_QUERY_VALUE | view))
                return false;
        }
        if (slash < 0)
            return false;
        from = slash + 1;
    }
}

CString OwnName(HKEY key)
{
    return KeyName(key);
}

RegistryKey OpenUnlinkedKey(HKEY root, const CString& subKey, REGSAM access, bool& linked, CString* spelledName)
{
    linked = false;
    if (spelledName)
        spelledName->Empty();
    const REGSAM view = access & (KEY_WOW64_64KEY | KEY_WOW64_32KEY);
    RegistryKey key;
    if (RegOpenKeyExW(root, subKey, REG_OPTION_OPEN_LINK, access | KEY_QUERY_VALUE, key.Receive()) != ERROR_SUCCESS)
        return RegistryKey();
    DWORD type = REG_NONE;
    const bool isLink = RegQueryValueExW(key.Get(), L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) ==
                            ERROR_SUCCESS && type == REG_LINK;
    // The held key's own name: the one the path spells, or (the user's
    // classes link on the way) the one the path reaches without another link.
    const CString held = KeyName(key.Get());
    const CString rootName = RootName(root, subKey, view);
    const CString spelled = subKey.IsEmpty() ? rootName : rootName + L"\\" + subKey;
    linked = isLink || held.IsEmpty() ||
             (held.CompareNoCase(spelled) != 0 &&
              (PathHasLink(root, subKey, view) || ReachedKeyName(root, subKey, view).CompareNoCase(held) != 0));
    if (linked)
        return RegistryKey();
    if (spelledName && !rootName.IsEmpty() && held.CompareNoCase(spelled) == 0)
        *spelledName = held;
    return key;
}

bool TreeHasLink(HKEY root, const CString& subKey, REGSAM view)
{
    if (IsLink(root, subKey, view))
        return true;
    const RegistryKey key = OpenRegistryKey(root, subKey, KEY_READ | view);
    return !key || SubtreeHasLink(key.Get(), view);
}

} // namespace reglinks
