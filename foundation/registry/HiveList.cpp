// The hivelist key read into hive records, and the hive copies.
#include "foundation/registry/HiveList.h"
#include "foundation/registry/Registry.h"

namespace {

const wchar_t kHiveListKey[] = L"SYSTEM\\CurrentControlSet\\Control\\hivelist";

} // namespace

void CHiveDriveMap::Clear()
{
    m_drives.RemoveAll();
    m_devices.RemoveAll();
}

void CHiveDriveMap::Build()
{
    // Emptied first, so a second Build replaces the map instead of adding each drive again.
    Clear();
    wchar_t drives[256] = {};
    GetLogicalDriveStringsW(ARRAYSIZE(drives) - 1, drives);
    // The list is a run of NUL-ended strings closed by an empty one. With "C:\" and "D:\" each
    // step moves on 3 + 1 characters, and the loop stops at the closing NUL.
    for (LPCWSTR drive = drives; *drive; drive += wcslen(drive) + 1) {
        // "C:\" becomes "C:", because QueryDosDeviceW takes the drive without its trailing
        // backslash.
        CString letter = CString(drive).SpanExcluding(L"\\");
        wchar_t device[100] = {};
        // A drive without a device name would match every path.
        if (QueryDosDeviceW(letter, device, ARRAYSIZE(device)) && device[0]) {
            m_drives.Add(letter);
            m_devices.Add(CString(device));
        }
    }
}

CString CHiveDriveMap::LogicalPath(const CString& devicePath) const
{
    // The device name as a whole component: \Device\HarddiskVolume1 must not
    // claim \Device\HarddiskVolume10\...
    for (INT_PTR i = 0; i < m_devices.GetSize(); ++i) {
        int at = devicePath.Find(m_devices[i] + L"\\");
        // The cut falls before the separating backslash: "\Device\HarddiskVolume1" has 23
        // characters, so Mid from 23 keeps "\Windows\..." and "C:" is simply put in front. The
        // first drive that matches wins.
        if (at >= 0)
            return m_drives[i] + devicePath.Mid(at + m_devices[i].GetLength());
    }
    return CString();
}

std::vector<HIVE_RECORD> ReadHiveList(const CHiveDriveMap& drives, const std::atomic<BYTE>* stop)
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    CStringArray names;
    registry.EnumValues(kHiveListKey, names, HKEY_LOCAL_MACHINE);
    // Sized up front, so record i belongs to names[i] even when entries are skipped or the loop
    // stops early.
    std::vector<HIVE_RECORD> hives(static_cast<size_t>(names.GetSize()));
    for (INT_PTR i = 0; i < names.GetSize() && !(stop && *stop); ++i) {
        const CString& name = names[i];
        if (name.Find(L"HARDWARE") >= 0 || name.Find(L"SYSTEM") >= 0)
            continue;
        HIVE_RECORD& hive = hives[static_cast<size_t>(i)];
        CString devicePath;
        // A failed read leaves devicePath empty. LogicalPath then finds no drive, and the record
        // has its names but no file path.
        registry.Get(kHiveListKey, name, devicePath, HKEY_LOCAL_MACHINE);
        hive.strFilePath = drives.LogicalPath(devicePath);
        if (name.Find(L"MACHINE") >= 0)
            hive.strRootName = L"HKEY_LOCAL_MACHINE";
        if (name.Find(L"USER") >= 0)
            hive.strRootName = L"HKEY_USERS";
        // "\REGISTRY\MACHINE\SAM" gives "SAM". Without a backslash ReverseFind returns -1, and
        // Mid(0) keeps the whole name.
        hive.strKeyName = name.Mid(name.ReverseFind(L'\\') + 1);
    }
    return hives;
}

bool IsHiveFile(const CString& path)
{
    DWORD attributes = path.IsEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool SaveHiveCopy(LPCWSTR rootName, LPCWSTR keyName, LPCWSTR file)
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    HKEY root = registry.GetHiveByName(rootName);
    return root && registry.SaveRegKeyPath(root, keyName, file);
}
