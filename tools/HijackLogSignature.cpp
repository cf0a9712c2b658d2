// CHijackLog::GetSignature: the signature of a program file from the
// file-signature library of the install folder.
#include "tools/HijackLog.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/Constants.h"
#include "foundation/logs/Guard.h"
#include "tools/HijackLogTexts.h"
#include "tools/SignatureLibrary.h"

using namespace hijack_log;

// The library is loaded by its full path for every signature and, once it has
// answered, left loaded: the process's end frees it.
CString CHijackLog::GetSignature(CString path)
{
    return Guarded({L"CHijackLog::GetSignature"}, CString(), [&] {
        if (path.IsEmpty())
            return CString();
        CCPUInfo info;
        const CString windowsFolder = info.GetWindowsDir();
        path.MakeLower();
        path.Replace(CSTR_TOKEN_SYSTEMROOT, windowsFolder);
        path.Replace(CSTR_TOKEN_WINDIR, windowsFolder);
        const CString installFolder = info.GetRCInstallPath();
        if (installFolder.IsEmpty())
            return CString();
        HMODULE library = LoadLibraryW(installFolder + kSignatureLibrary);
        if (!library)
            return CString();
        auto createSignature = reinterpret_cast<CREATE_SIGNATURE>(reinterpret_cast<void*>(GetProcAddress(library, kSignatureExport)));
        if (!createSignature) {
            FreeLibrary(library);
            return CString();
        }
        wchar_t signature[kSignatureCapacity] = {};
        try {
            createSignature(path, signature, kSignatureCapacity, 0);
        } catch (...) {
            FreeLibrary(library);
            throw;
        }
        signature[kSignatureCapacity - 1] = L'\0';
        return CString(signature);
    });
}
