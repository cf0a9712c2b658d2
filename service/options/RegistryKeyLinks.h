// The key a request's registry name really reaches: a standard user may make
// a key of their own hive a link into another user's hive or the machine's,
// and a name through it would carry the service there. The service acts only
// on keys reached through no link.
#pragma once
#include "classlib/String.h"

// Whether the key (its root's name, a backslash and the path: "HKEY_USERS\
// <SID>\Software\...") or a key on the way to it is a registry link (the
// user's own classes hive's link excepted); false for a name of no root.
bool KeyHasLinkOnPath(const CString& key);
