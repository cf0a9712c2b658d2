// Registry symbolic links: a key that stands for another key (Windows keeps
// some, Wine makes many of the Wow6432Node keys so). Opened in the usual way
// a link leads to its target, so a walk sees the target's contents and a
// delete through the link deletes the target, which no backup of the link's
// tree holds. The engine never reports a link as empty and never removes a
// tree that holds one.
#pragma once
#include "classlib/Afx.h"
#include "foundation/registry/RegistryKey.h"

namespace reglinks {

// True when parent\name itself is a link.
bool IsLink(HKEY parent, LPCWSTR name, REGSAM view = 0);
// True when root\subKey or any key below it is a link; a tree that cannot be
// read through counts as holding one.
bool TreeHasLink(HKEY root, const CString& subKey, REGSAM view = 0);
// True when a key on the way to root\subKey (the key itself included) is a
// link: a name that does not reach the key it spells. The walk ends at the
// first key that does not exist.
bool PathHasLink(HKEY root, const CString& subKey, REGSAM view = 0);
// The registry's own name of the key that root\subKey leads to, links
// followed (for example "\REGISTRY\MACHINE\SOFTWARE\Classes\TypeLib" for
// Wine's SOFTWARE\Wow6432Node\Classes\TypeLib); empty when the key does not
// open or its name cannot be read.
CString ReachedKeyName(HKEY root, const CString& subKey, REGSAM view = 0);
// root\subKey opened once for a check and the removal that follows it, the
// last key itself when it is a link (never its target): none, with linked
// set, when it or a key on the way to it is a link; none, linked clear, when
// it does not open. What is read and removed through the handle is the key
// the check judged, whatever its name is made to lead to meanwhile. The view
// is taken from access.
// With spelledName: set to the held key's own name when that is the name
// the path spells from the root (no link on the way at all), else emptied.
RegistryKey OpenUnlinkedKey(HKEY root, const CString& subKey, REGSAM access, bool& linked,
                            CString* spelledName = nullptr);
// The registry's own name of an open key (not of a predefined root's
// handle, which names none); empty when it cannot be read, as for a key
// deleted meanwhile.
CString OwnName(HKEY key);

} // namespace reglinks
