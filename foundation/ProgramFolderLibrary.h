// A library from outside the suite that travels with the running program: it
// is loaded by its full path in the program's own folder (never by the search
// path) and freed when the object goes.
#pragma once
#include "classlib/String.h"

class CProgramFolderLibrary {
public:
    explicit CProgramFolderLibrary(LPCWSTR fileName);
    ~CProgramFolderLibrary();
    CProgramFolderLibrary(const CProgramFolderLibrary&) = delete;
    CProgramFolderLibrary& operator=(const CProgramFolderLibrary&) = delete;

    // The export as a function of type Function, null when the library or the export is missing.
    template <class Function>
    Function Export(LPCSTR name) const
    {
        return m_module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(m_module, name))) : nullptr;
    }

private:
    HMODULE m_module = nullptr;
};
