// CServiceLinkSecurity: the descriptor with its three-entry DACL, built by the
// one security helper.
#include "foundation/servicelink/ServiceLinkSecurity.h"

namespace {

// INTERACTIVE and LocalSystem with full access, the Administrators with all
// but the right to synchronize; nothing inherited, nobody else.
constexpr wchar_t kServiceLinkSddl[] = L"D:(A;;0x1f003f;;;IU)(A;;0x1f003f;;;SY)(A;;0xf003f;;;BA)";
static_assert(CServiceLinkSecurity::kInteractiveAccess == 0x1F003F && CServiceLinkSecurity::kLocalSystemAccess == 0x1F003F &&
              CServiceLinkSecurity::kAdministratorsAccess == 0xF003F);

} // namespace

CServiceLinkSecurity::CServiceLinkSecurity() : m_security(kServiceLinkSddl) {}
