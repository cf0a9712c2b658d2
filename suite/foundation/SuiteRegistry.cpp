/*
 * Offers registry access with standard strings and bool results on top of the global CRegistry.
 * Registry() sets the 64-bit view from m_bWow64View before handing that object out, so a change of
 * the member takes effect with the next call. DeleteValue opens its key directly and applies the
 * same member as an access flag. The Get functions read below the root they are given, while the
 * other operations work in HKEY_LOCAL_MACHINE.
 */
#include "suite/foundation/SuiteRegistry.h"
#include "suite/foundation/SuiteLog.h"
#include "foundation/registry/RegistryKey.h"

namespace suite {

namespace {

std::wstring ValuePath(const std::wstring& subKey, const std::wstring& valueName)
{
    return subKey + L"\\" + valueName;
}

} // namespace

::CRegistry& CRegistry::Registry()
{
    m_registry.Set64BitView(m_bWow64View != 0);
    return m_registry;
}

bool CRegistry::Get(std::wstring subKey, std::wstring valueName, DWORD& value, HKEY root)
{
    return Registry().Get(subKey.c_str(), valueName.c_str(), value, root) != FALSE;
}

bool CRegistry::Get(std::wstring subKey, std::wstring valueName, std::wstring& value, HKEY root)
{
    CString text;
    const bool read = Registry().Get(subKey.c_str(), valueName.c_str(), text, root) != FALSE;
    // The caller's string is replaced even when the read failed, so a default placed in it
    // beforehand does not survive; the return value tells the two cases apart.
    value = text.str();
    return read;
}

bool CRegistry::Set(std::wstring subKey, std::wstring valueName, std::wstring value, HKEY, bool)
{
    if (Registry().Set(subKey.c_str(), valueName.c_str(), value.c_str(), HKEY_LOCAL_MACHINE, FALSE))
        return true;
    AddLogEntry(L"CRegistry::Set(STRING) could not write: %s", ValuePath(subKey, valueName).c_str());
    return false;
}

bool CRegistry::Set(std::wstring subKey, std::wstring valueName, DWORD value, HKEY)
{
    if (Registry().Set(subKey.c_str(), valueName.c_str(), value, HKEY_LOCAL_MACHINE))
        return true;
    AddLogEntry(L"CRegistry::Set(DWORD) could not write: %s", ValuePath(subKey, valueName).c_str());
    return false;
}

bool CRegistry::DeleteValue(std::wstring subKey, std::wstring valueName)
{
    LSTATUS opened = ERROR_SUCCESS;
    // Only the right to set values is requested, which is what deleting a value needs. The status
    // received in opened separates a refused key, which is logged, from a missing one, which just
    // gives false.
    RegistryKey key = OpenRegistryKey(HKEY_LOCAL_MACHINE, subKey.c_str(),
                                      KEY_SET_VALUE | (m_bWow64View ? KEY_WOW64_64KEY : 0), &opened);
    if (opened == ERROR_ACCESS_DENIED) {
        AddLogEntry(L"CRegistry::DeleteValue access denied: %s", ValuePath(subKey, valueName).c_str());
        return false;
    }
    return key && RegDeleteValueW(key.Get(), valueName.c_str()) == ERROR_SUCCESS;
}

bool CRegistry::KeyExists(std::wstring subKey)
{
    return Registry().KeyExists(subKey.c_str(), HKEY_LOCAL_MACHINE) != FALSE;
}

bool CRegistry::ValueExists(std::wstring subKey, std::wstring valueName)
{
    return Registry().ValueExists(subKey.c_str(), valueName.c_str(), HKEY_LOCAL_MACHINE) != FALSE;
}

bool CRegistry::EnumValues(std::wstring subKey, std::vector<std::wstring>& names)
{
    // The names held before count for the result, as the names appended do.
    CStringArray list;
    for (const std::wstring& name : names)
        list.Add(CString(name));
    // Entries from this index on are the new ones, so the caller's own names are not added twice:
    // with 2 names held and 3 read, indexes 2 to 4 are appended.
    const INT_PTR before = list.GetSize();
    const bool any = Registry().EnumValues(subKey.c_str(), list, HKEY_LOCAL_MACHINE) != FALSE;
    for (INT_PTR index = before; index < list.GetSize(); ++index)
        names.push_back(list[index].str());
    return any;
}

} // namespace suite
