// CRegistry: privileges, opening a key up for the running process, and the
// retry of a change that a key's DACL refused.
#include "foundation/registry/Registry.h"
#include "foundation/logs/Guard.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/registry/RegistryAccess.h"
#include "foundation/registry/RegistryBackupOpen.h"
#include <algorithm>
#include <cstring>

using namespace registry_access;

namespace {

const DWORD kSecurityBufferSize = 18000;
const DWORD kTokenAdjustAndQuery = TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY; // 0x28

// The SID of the process token's user (empty when it cannot be read).
std::vector<BYTE> ProcessUserSid()
{
    std::vector<BYTE> sid;
    KernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Receive()))
        return sid;
    DWORD size = 0;
    GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> info(size);
    if (size && GetTokenInformation(token.Get(), TokenUser, info.data(), size, &size)) {
        PSID user = reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid;
        const BYTE* bytes = static_cast<const BYTE*>(user);
        sid.assign(bytes, bytes + GetLengthSid(user));
    }
    return sid;
}

// Every entry of dacl and one more granting KEY_ALL_ACCESS to sid, placed
// after the explicit entries (an explicit denial keeps its word) and before
// the inherited ones. Empty when it cannot be built.
std::vector<BYTE> DaclWithFullAccessFor(PACL dacl, PSID sid)
{
    ACL_SIZE_INFORMATION sizes = {};
    if (!GetAclInformation(dacl, &sizes, sizeof(sizes), AclSizeInformation))
        return {};
    DWORD grantSize = sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(sid);
    std::vector<BYTE> buffer(sizes.AclBytesInUse + grantSize);
    PACL result = reinterpret_cast<PACL>(buffer.data());
    DWORD revision = std::max<DWORD>(dacl->AclRevision, ACL_REVISION);
    if (!InitializeAcl(result, static_cast<DWORD>(buffer.size()), revision))
        return {};
    bool granted = false;
    for (DWORD index = 0; index < sizes.AceCount; ++index) {
        ACE_HEADER* ace = nullptr;
        if (!GetAce(dacl, index, reinterpret_cast<void**>(&ace)))
            return {};
        if (!granted && (ace->AceFlags & INHERITED_ACE)) {
            if (!AddAccessAllowedAce(result, revision, KEY_ALL_ACCESS, sid))
                return {};
            granted = true;
        }
        if (!AddAce(result, revision, MAXDWORD, ace, ace->AceSize))
            return {};
    }
    if (!granted && !AddAccessAllowedAce(result, revision, KEY_ALL_ACCESS, sid))
        return {};
    return buffer;
}

// Runs a callable when the scope ends.
template <class Callable>
struct AtScopeExit {
    Callable callable;
    ~AtScopeExit() { callable(); }
};
template <class Callable>
AtScopeExit(Callable) -> AtScopeExit<Callable>;

// A key's descriptor as it was before an entry was added to its DACL.
struct SavedDacl {
    CString subKey;
    std::vector<BYTE> descriptor;
};

// Writes a saved DACL back; a key that is gone has nothing to write back.
void PutBackDacl(HKEY root, REGSAM view, const SavedDacl& saved)
{
    HKEY raw = nullptr;
    LSTATUS status = RegOpenKeyExW(root, saved.subKey, 0, WRITE_DAC | view, &raw);
    ScopedKey key(raw, status);
    if (key)
        RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, const_cast<BYTE*>(saved.descriptor.data()));
}

bool IsRefusal(LSTATUS status) { return status == ERROR_ACCESS_DENIED || status == ERROR_PRIVILEGE_NOT_HELD; }

} // namespace

BOOL CRegistry::SetPrivilege(LPCWSTR privilege, BOOL enable)
{
    return Guarded({L"CRegistry::SetPrivilege"}, FALSE, [&]() -> BOOL {
        KernelHandle token;
        if (!OpenProcessToken(GetCurrentProcess(), kTokenAdjustAndQuery, token.Receive()))
            return FALSE;
        TOKEN_PRIVILEGES privileges = {};
        privileges.PrivilegeCount = 1;
        if (!LookupPrivilegeValueW(nullptr, privilege, &privileges.Privileges[0].Luid))
            return FALSE;
        privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
        AdjustTokenPrivileges(token.Get(), FALSE, &privileges, sizeof(privileges), nullptr, nullptr);
        return GetLastError() == ERROR_SUCCESS;
    });
}

void CRegistry::EnsureSecurityBuffer()
{
    if (m_pSecurityBuffer)
        return;
    m_pSecurityBuffer = new BYTE[kSecurityBufferSize];
    m_dwSecurityDescriptorSize = kSecurityBufferSize;
    m_pSecurityDescriptor = m_pSecurityBuffer;
}

LSTATUS CRegistry::GrantProcessUserFullAccess(HKEY key, std::vector<BYTE>* original)
{
    EnsureSecurityBuffer();
    memset(m_pSecurityBuffer, 0, m_dwSecurityDescriptorSize);
    DWORD size = m_dwSecurityDescriptorSize;
    LSTATUS status = RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, m_pSecurityDescriptor, &size);
    if (status != ERROR_SUCCESS)
        return status;
    if (original) {
        DWORD length = GetSecurityDescriptorLength(m_pSecurityDescriptor);
        original->assign(m_pSecurityBuffer, m_pSecurityBuffer + std::min(length, m_dwSecurityDescriptorSize));
    }
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    if (!GetSecurityDescriptorDacl(m_pSecurityDescriptor, &present, &dacl, &defaulted))
        return static_cast<LSTATUS>(GetLastError());
    if (!present || !dacl)
        return ERROR_SUCCESS; // no DACL: the key already grants everyone everything
    std::vector<BYTE> sid = ProcessUserSid();
    std::vector<BYTE> extended = sid.empty() ? std::vector<BYTE>() : DaclWithFullAccessFor(dacl, sid.data());
    if (extended.empty())
        return ERROR_INVALID_ACL;
    SECURITY_DESCRIPTOR descriptor;
    if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, reinterpret_cast<PACL>(extended.data()), FALSE))
        return static_cast<LSTATUS>(GetLastError());
    return RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor);
}

// The change gets one more attempt, and only after ERROR_ACCESS_DENIED:
// 1. With backup/restore semantics: SeBackupPrivilege and SeRestorePrivilege
//    enabled, the key opened with REG_OPTION_BACKUP_RESTORE (granted whatever
//    its DACL says) and the change made through that handle.
// 2. When that is refused too (the token lacks the privileges, or the system
//    does not honour the option, as Wine does not), each key of keysToOpenUp
//    gets an entry granting the process's user KEY_ALL_ACCESS, the change runs
//    again, and every DACL read before is written back right after, whether
//    the change succeeded or not (a key it deleted has nothing to write back).
// So no key is left more open than it was.
LSTATUS CRegistry::RetryRefused(HKEY root, LPCWSTR subKey, const std::function<LSTATUS(HKEY)>& throughBackupHandle,
                                const std::function<CStringArray()>& keysToOpenUp, const std::function<LSTATUS()>& again)
{
    const REGSAM view = ViewBit(m_b64BitView);
    LSTATUS status = ERROR_PRIVILEGE_NOT_HELD;
    {
        EnabledPrivileges privileges(*this, {SE_BACKUP_NAME, SE_RESTORE_NAME});
        HKEY raw = nullptr;
        if (privileges.AllEnabled())
            status = OpenWithBackupSemantics(root, subKey, view, raw);
        ScopedKey key(raw, status);
        if (key)
            status = throughBackupHandle(key);
    }
    if (!IsRefusal(status))
        return status;

    std::vector<SavedDacl> saved;
    AtScopeExit putBack{[&] {
        for (auto entry = saved.rbegin(); entry != saved.rend(); ++entry)
            PutBackDacl(root, view, *entry);
    }};
    for (const CString& keyPath : keysToOpenUp()) {
        HKEY raw = nullptr;
        status = RegOpenKeyExW(root, keyPath, 0, READ_CONTROL | WRITE_DAC | view, &raw);
        ScopedKey key(raw, status);
        if (!key)
            return status;
        SavedDacl entry{keyPath, {}};
        status = GrantProcessUserFullAccess(key, &entry.descriptor);
        if (status != ERROR_SUCCESS)
            return status;
        saved.push_back(entry);
    }
    return again();
}

BOOL CRegistry::AdjustPermissions(HKEY root, LPCWSTR subKey)
{
    return Guarded({L"CRegistry::AdjustPermissions"}, FALSE, [&]() -> BOOL {
        EnsureSecurityBuffer();
        ScopedKey key(OpenRule::ChangeKey, m_b64BitView, root, subKey);
        return key && GrantProcessUserFullAccess(key, nullptr) == ERROR_SUCCESS;
    });
}
