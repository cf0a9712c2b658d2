// The internet optimizer's binding of Netbrisk.dll, the network settings
// library, loaded by its full path in the program folder. The entry address
// of SetAllProperties (export ordinal 2) and the module handle are shared by
// every internet optimizer object of the process. Each Load loads the library
// once more; Free gives one load back.
#pragma once
#include "classlib/Types.h"
#include "netopt/NetbriskExports.h"
#include "tools/InternetSettings.h"

// What one SetAllProperties call came to.
enum class NetbriskOutcome {
    Changed,     // the library changed settings
    NothingToDo, // every chosen setting stood as asked already
    Failed,      // a setting could not be changed, or the library is missing
};

class CNetbriskBinding {
public:
    static constexpr LPCWSTR kLibraryName = L"Netbrisk.dll";

    // Loads the library and looks the entry up; true when it is bound.
    static bool Load();
    // Frees the library through the kept handle and forgets the entry.
    static void Free();
    // Forgets the entry (the library stays loaded).
    static void ClearEntry();
    static SetAllPropertiesFn Entry();

    // Calls the bound entry for the choice in mode (1 tune, 0 restore).
    static NetbriskOutcome Apply(const InternetChoice& choice, BYTE mode);
};
