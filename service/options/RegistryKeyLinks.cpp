/*
 * Splits a registry name into root and path and has the path checked for links in the 64-bit view;
 * a key the removal session already holds as unlinked needs no such walk.
 */
#include "service/options/RegistryKeyLinks.h"
#include "engine/scan/RegistryLinks.h"
#include "engine/undo/RemovalSession.h"
#include "foundation/registry/Registry.h"

bool KeyHasLinkOnPath(const CString& key)
{
    HKEY root = nullptr;
    CString subKey = key;
    return CRegistry().FormulatePath(subKey, root) && reglinks::PathHasLink(root, subKey, KEY_WOW64_64KEY);
}

bool KeyHasLinkOnPath(const CString& key, CRemovalSession& session)
{
    HKEY root = nullptr;
    CString subKey = key;
    if (!CRegistry().FormulatePath(subKey, root))
        return false;
    return !session.HoldsUnlinked(root, subKey) && reglinks::PathHasLink(root, subKey, KEY_WOW64_64KEY);
}
