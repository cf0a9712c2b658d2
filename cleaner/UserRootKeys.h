// The two forms of a current-user key. The service runs with rights of its
// own and reaches this user's registry as "HKEY_USERS\<SID>"; the user sees
// and the log records the key under "HKEY_CURRENT_USER".
#pragma once
#include "classlib/String.h"

// True when privileged registry work goes through the service: Windows Vista
// or later and the user without administrator rights (the program's own
// test, Calderin.dll).
bool RegistryWorkGoesThroughService();

// "HKEY_USERS\" followed by the logged-on user's SID.
CString LoggedOnUserRoot();

// The key with every "HKEY_CURRENT_USER" replaced by userRoot.
CString ToServiceKeyForm(const CString& key, const CString& userRoot);
// The key with every userRoot replaced by "HKEY_CURRENT_USER".
CString ToUserKeyForm(const CString& key, const CString& userRoot);
