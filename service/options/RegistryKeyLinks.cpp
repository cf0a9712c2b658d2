#include "service/options/RegistryKeyLinks.h"
#include "engine/scan/RegistryLinks.h"
#include "foundation/registry/Registry.h"

bool KeyHasLinkOnPath(const CString& key)
{
    CRegistry registry;
    const int slash = key.Find(L'\\');
    const HKEY root = registry.GetHiveByName(slash < 0 ? key : key.Left(slash));
    return root && reglinks::PathHasLink(root, slash < 0 ? CString() : key.Mid(slash + 1), KEY_WOW64_64KEY);
}
