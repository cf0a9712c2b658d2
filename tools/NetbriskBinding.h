// The internet optimizer's binding of Netbrisk.dll, the network settings
// library, loaded by its full path in the program folder. The entry address
// of SetAllProperties (export ordinal 2) and the module handle are shared by
// every internet optimizer object of the process. Each Load loads the library
// once more; Free gives one load back.
#pragma once
#include "classlib/Types.h"
#include "tools/InternetSettings.h"

// SetAllProperties(nine setting flags, mode): mode 1 tunes, mode 0 restores;
// non-zero when at least one setting changed and none failed.
using SetAllPropertiesFunction = BOOL (*)(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE);

// What one SetAllProperties call came to.
enum class NetbriskOutcome {
    Changed,     // the library changed settings
    NothingToDo, // every chosen setting stood as asked already
    Failed,      // the library changed nothing though settings needed it, or is missing
};

class CNetbriskBinding {
public:
    static constexpr LPCWSTR kLibraryName = L"Netbrisk.dll";
    static constexpr WORD kSetAllPropertiesOrdinal = 2;

    // Loads the library and looks the entry up; true when it is bound.
    static bool Load();
    // Frees the library through the kept handle and forgets the entry.
    static void Free();
    // Forgets the entry (the library stays loaded).
    static void ClearEntry();
    static SetAllPropertiesFunction Entry();

    // Calls the bound entry for the choice in mode. A zero answer counts as
    // nothing to do only when the status file says no chosen setting needed
    // a change; otherwise the call failed.
    static NetbriskOutcome Apply(const InternetChoice& choice, BYTE mode);
};
