// The key a request's registry name really reaches: a standard user may make
// a key of their own hive a link into another user's hive or the machine's,
// and a name through it would carry the service there. The service acts only
// on keys reached through no link.
#pragma once
#include "classlib/String.h"

class CRemovalSession;

// Whether the key (its root's name, a backslash and the path, as in
// "HKEY_USERS\<SID>\Software\...") or a key on the way to it is a registry
// link (the user's own classes hive's link excepted); false for a name of no
// root.
bool KeyHasLinkOnPath(const CString& key);
// The same, told by one look at the removal session's key when the session
// holds this key (CRemovalSession::HoldsUnlinked), else by the walk.
bool KeyHasLinkOnPath(const CString& key, CRemovalSession& session);
