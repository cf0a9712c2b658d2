#include "service/options/RegistryKeyLinks.h"
#include "engine/scan/RegistryLinks.h"
#include "engine/undo/RemovalSession.h"
#include "foundation/registry/Registry.h"

namespace {

// The root and path a key's name spells; false for a name of no root.
bool SplitKeyName(const CString& key, HKEY& root, CString& subKey)
{
    subKey = key;
    return CRegistry().FormulatePath(subKey, root) != FALSE;
}

} // namespace

bool KeyHasLinkOnPath(const CString& key)
{
    HKEY root = nullptr;
    CString subKey;
    return SplitKeyName(key, root, subKey) && reglinks::PathHasLink(root, subKey, KEY_WOW64_64KEY);
}

bool KeyHasLinkOnPath(const CString& key, CRemovalSession& session)
{
    HKEY root = nullptr;
    CString subKey;
    if (!SplitKeyName(key, root, subKey))
        return false;
    return !session.HoldsUnlinked(root, subKey) && reglinks::PathHasLink(root, subKey, KEY_WOW64_64KEY);
}
