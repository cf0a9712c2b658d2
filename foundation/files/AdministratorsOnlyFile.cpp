/*
 * Judges from a file's owner and access list whether anyone but SYSTEM, the Administrators or
 * TrustedInstaller could change it. The path version fetches the security descriptor and hands it
 * to the descriptor version, which checks the owner first and then walks the access list entry by
 * entry. Every call that fails on the way gives false, so a file counts as closed only when the
 * whole check was completed.
 */
#include "foundation/files/AdministratorsOnlyFile.h"
#include <aclapi.h>
#include <sddl.h>

namespace {

bool IsNtSid(PSID sid, BYTE count, DWORD first, DWORD second)
{
    // With a count of 1 the second number is ignored: 18 gives S-1-5-18, while 32 and 544 with a
    // count of 2 give S-1-5-32-544.
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID known = nullptr;
    if (!AllocateAndInitializeSid(&nt, count, first, second, 0, 0, 0, 0, 0, 0, &known))
        return false;
    const bool same = EqualSid(sid, known) != FALSE;
    FreeSid(known);
    return same;
}

bool IsTrustedSid(PSID sid)
{
    if (!sid || !IsValidSid(sid))
        return false;
    if (IsNtSid(sid, 1, SECURITY_LOCAL_SYSTEM_RID, 0) ||
        IsNtSid(sid, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS))
        return true;
    // NT SERVICE\TrustedInstaller, which owns the system's own files.
    PSID installer = nullptr;
    if (!ConvertStringSidToSidW(L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464", &installer))
        return false;
    const bool same = EqualSid(sid, installer) != FALSE;
    LocalFree(installer);
    return same;
}

// The owner of a descriptor in either layout (read from its fields, as
// Windows XP x64 has no call for it the suite may import).
PSID OwnerOf(PSECURITY_DESCRIPTOR descriptor)
{
    // A self-relative descriptor holds byte offsets from its own start, an absolute one holds
    // pointers. Offset 0 means no owner, and the null returned for it fails IsTrustedSid.
    const auto* relative = static_cast<const SECURITY_DESCRIPTOR_RELATIVE*>(descriptor);
    if (!(relative->Control & SE_SELF_RELATIVE))
        return static_cast<const SECURITY_DESCRIPTOR*>(descriptor)->Owner;
    return relative->Owner ? static_cast<BYTE*>(descriptor) + relative->Owner : nullptr;
}

const ACCESS_MASK kChangingRights = FILE_WRITE_DATA | FILE_APPEND_DATA | WRITE_DAC | WRITE_OWNER | DELETE |
                                    GENERIC_WRITE | GENERIC_ALL | MAXIMUM_ALLOWED;

} // namespace

bool IsDescriptorWritableOnlyByAdministrators(PSECURITY_DESCRIPTOR descriptor)
{
    PACL dacl = nullptr;
    BOOL defaulted = FALSE, present = FALSE;
    if (!descriptor || !GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted))
        return false;
    // A missing or null DACL grants everyone full access, whereas a present one with no entries
    // grants nothing and passes the loop below.
    if (!present || !dacl || !IsTrustedSid(OwnerOf(descriptor)))
        return false;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        ACE_HEADER* header = nullptr;
        if (!GetAce(dacl, i, reinterpret_cast<void**>(&header)))
            return false;
        // A denial only takes rights away, so skipping it can make the answer stricter but never
        // looser.
        if ((header->AceFlags & INHERIT_ONLY_ACE) || header->AceType == ACCESS_DENIED_ACE_TYPE)
            continue;
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE)
            return false;   // a kind of entry not understood here
        auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
        // An entry for Everyone with mask 0x120089 (read) shares no bit with kChangingRights and
        // passes; 0x1301BF (modify) does and fails.
        if ((allowed->Mask & kChangingRights) && !IsTrustedSid(&allowed->SidStart))
            return false;
    }
    return true;
}

bool IsWritableOnlyByAdministrators(LPCWSTR path)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const bool closed = IsDescriptorWritableOnlyByAdministrators(descriptor);
    LocalFree(descriptor);
    return closed;
}
