/*
 * Loads a library from the install folder and holds it for the object's lifetime.
 */
#include "foundation/ProgramFolderLibrary.h"
#include "foundation/sysinfo/CPUInfo.h"

CProgramFolderLibrary::CProgramFolderLibrary(LPCWSTR fileName)
{
    CString folder = CCPUInfo().GetInstallPath();
    // Without a folder only the bare name would be left, which LoadLibraryW looks up along the
    // search path.
    if (!folder.IsEmpty())
        m_module = LoadLibraryW(folder + fileName);
}

CProgramFolderLibrary::~CProgramFolderLibrary()
{
    if (m_module)
        FreeLibrary(m_module);
}
