// CRegistry: copying the values of a key, and a key with all its descendants.
#include "foundation/registry/Registry.h"
#include "foundation/logs/Guard.h"
#include "foundation/registry/RegistryAccess.h"

using namespace registry_access;

namespace {

// Both lengths stand in when the query reports 0: the name buffer then has 1025 characters and the
// data buffer 16383 * 2 + 2 = 32768 bytes.
const DWORD kUnreportedNameLength = 1024;
const DWORD kUnreportedDataLength = 16383;

} // namespace

BOOL CRegistry::CopyKeyUsingPreQueryKey(LPCWSTR sourceSubKey, LPCWSTR targetSubKey, HKEY sourceRoot, HKEY targetRoot)
{
    return Guarded({L"CRegistry::CopyKeyUsingPreQueryKey"}, FALSE, [&]() -> BOOL {
        ScopedKey source(OpenRule::Read, m_b64BitView, sourceRoot, sourceSubKey);
        if (!source)
            return FALSE;
        KeyInfo info;
        QueryKeyInfo(source, info);
        ScopedKey target;
        // Opens the target at most once and then reuses it. For a key with values the first value
        // delivered triggers the open, so nothing is created before there is something to write.
        auto openTarget = [&] {
            if (!target)
                target.Open(OpenRule::CreateForWrite, m_b64BitView, targetRoot, targetSubKey);
            return static_cast<bool>(target);
        };
        if (info.values == 0)
            openTarget(); // a key without values is copied too
        std::vector<wchar_t> name;
        std::vector<BYTE> data;
        DWORD longestName = info.longestValueName ? info.longestValueName : kUnreportedNameLength;
        DWORD longestData = info.longestData ? info.longestData : kUnreportedDataLength;
        if (!TryAllocate(name, NameBufferChars(longestName)) || !TryAllocate(data, longestData * 2 + 2))
            return FALSE;
        WalkValues(source, name, data, [&](const CString& valueName, DWORD type, const BYTE* bytes, DWORD size) {
            if (openTarget())
                RegSetValueExW(target, valueName, 0, type, bytes, size);
        });
        return TRUE;
    });
}

BOOL CRegistry::CopyKeyRecursive(LPCWSTR sourceKey, LPCWSTR targetKey, HKEY sourceRoot, HKEY targetRoot)
{
    return Guarded({L"CRegistry::CopyKeyRecursive"}, FALSE, [&]() -> BOOL {
        CStringArray paths;
        // The list is complete before the first key is written, so a target below the source does
        // not get its own copies listed and copied again.
        EnumSubKeys(sourceKey, paths, sourceRoot, FALSE);
        if (!CopyKeyUsingPreQueryKey(sourceKey, targetKey, sourceRoot, targetRoot))
            return FALSE;
        // Cuts the source path and its backslash off each listed path: for source A\B the prefix
        // is 3 + 1 = 4, so A\B\C leaves C to join to the target. An empty source has nothing to
        // cut.
        const int prefixLength = CString(sourceKey).IsEmpty() ? 0 : CString(sourceKey).GetLength() + 1;
        for (const CString& path : paths)
            CopyKeyUsingPreQueryKey(path, JoinPath(targetKey, path.Mid(prefixLength)), sourceRoot, targetRoot);
        return TRUE;
    });
}
