#include "foundation/files/AdministratorsOnlyFile.h"
#include <aclapi.h>
#include <sddl.h>

namespace {

bool IsTrustedSid(PSID sid)
{
    if (!sid || !IsValidSid(sid))
        return false;
    if (IsWellKnownSid(sid, WinLocalSystemSid) || IsWellKnownSid(sid, WinBuiltinAdministratorsSid))
        return true;
    // NT SERVICE\TrustedInstaller, which owns the system's own files.
    PSID installer = nullptr;
    if (!ConvertStringSidToSidW(L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464", &installer))
        return false;
    const bool same = EqualSid(sid, installer) != FALSE;
    LocalFree(installer);
    return same;
}

const ACCESS_MASK kChangingRights = FILE_WRITE_DATA | FILE_APPEND_DATA | WRITE_DAC | WRITE_OWNER | DELETE |
                                    GENERIC_WRITE | GENERIC_ALL | MAXIMUM_ALLOWED;

} // namespace

bool IsWritableOnlyByAdministrators(LPCWSTR path)
{
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                              nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    bool closed = dacl && IsTrustedSid(owner);
    for (DWORD i = 0; closed && i < dacl->AceCount; ++i) {
        ACE_HEADER* header = nullptr;
        if (!GetAce(dacl, i, reinterpret_cast<void**>(&header))) {
            closed = false;
            break;
        }
        if (header->AceFlags & INHERIT_ONLY_ACE)
            continue;
        if (header->AceType == ACCESS_DENIED_ACE_TYPE)
            continue;
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
            closed = false;   // a kind of entry not understood here
            break;
        }
        const auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
        if ((allowed->Mask & kChangingRights) && !IsTrustedSid(const_cast<DWORD*>(&allowed->SidStart)))
            closed = false;
    }
    LocalFree(descriptor);
    return closed;
}
