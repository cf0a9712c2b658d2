// The second object set's three commands: clear the Application event log,
// delete a file of the program folder at the next start, set a DWORD of the
// product's key in the console user's hive. Every command gets its result.
#include "service/VistaServiceApp.h"
#include "foundation/sysinfo/ProductInfo.h"
#include "service/LinkWorker.h"
#include "foundation/files/PathLinks.h"
#include "service/RequestChecks.h"
#include "service/ServiceLog.h"
#include "service/options/ConsoleUser.h"
#include "service/options/RegistryKeyLinks.h"

namespace {

const LPCWSTR kQRD = L"QRD";
// Has no trailing backslash; SetRegistryDWORD adds the one that the containment check needs.
const LPCWSTR kProductKey = L"SOFTWARE\\Veltrix";

// The predefined root as the record holds it: the handle's value, sign-extended.
const UINT64 kCurrentUserRoot = static_cast<UINT64>(reinterpret_cast<UINT_PTR>(HKEY_CURRENT_USER));

} // namespace

// The captured object serves each wake-up as a new command, since this record has no tags to tell
// an answered one. No quiet work runs on this loop.
void CVTRVistaServiceApp::StartQRDRequests()
{
    ServeQRDRequests(m_qrd, [&](const REGSET_SHARED_BLOCK& request, REGSET_SHARED_BLOCK& live) {
        return ServeQRD(request, live);
    });
}

// Only command 3 gets the live record, as it alone has an output besides the result byte.
BYTE CVTRVistaServiceApp::ServeQRD(const REGSET_SHARED_BLOCK& request, REGSET_SHARED_BLOCK& live)
{
    switch (request.nCommand) {
    case 1:
        return ClearApplicationLog();
    case 2:
        return DeleteFileAtReboot(request);
    case 3:
        return SetRegistryDWORD(request, live);
    default:
        return RefuseRequest(kQRD, L"no command of that number");
    }
}

BYTE CVTRVistaServiceApp::ClearApplicationLog()
{
    HANDLE log = OpenEventLogW(nullptr, L"Application");
    if (!log)
        return 0;
    // The null file name clears the log without saving a copy first. The result is kept so that
    // the handle is closed on failure too.
    BOOL cleared = ClearEventLogW(log, nullptr);
    CloseEventLog(log);
    return cleared ? 1 : 0;
}

BYTE CVTRVistaServiceApp::DeleteFileAtReboot(const REGSET_SHARED_BLOCK& request)
{
    CString path;
    if (!TerminatedText(request.szFilePath, path))
        return RefuseRequest(kQRD, L"a text without its terminator");
    CString folder = CProductInfo::GetInstallPath();
    // IsInsideFolder also accepts the folder itself; the length test rules that out. With folder
    // "C:\P\" (5 characters) both "C:\P" and "C:\P\" are refused, and "C:\P\a" with 6 passes.
    if (!IsInsideFolder(path, folder) || path.GetLength() <= folder.GetLength())
        return RefuseRequest(kQRD, L"a file outside the program folder");
    if (HasLinkOnPath(path))
        return RefuseRequest(kQRD, L"a link on the file's path");
    // A null target with the delay flag enters the file for deletion at the next start: 1 means it
    // is entered, not that the file is gone.
    return MoveFileExW(path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) ? 1 : 0;
}

BYTE CVTRVistaServiceApp::SetRegistryDWORD(const REGSET_SHARED_BLOCK& request, REGSET_SHARED_BLOCK& live)
{
    CString keyPath, valueName;
    if (!TerminatedText(request.szKeyPath, keyPath) || !TerminatedText(request.szValueName, valueName))
        return RefuseRequest(kQRD, L"a text without its terminator");
    // The root is only compared, not used for the write: HKEY_CURRENT_USER in a service stands for
    // the account the thread runs as, so the key is opened below HKEY_USERS with the console
    // user's SID.
    if (request.ullRootKey != kCurrentUserRoot)
        return RefuseRequest(kQRD, L"a root other than HKEY_CURRENT_USER");
    // The added backslash keeps out names that merely begin alike: "SOFTWARE\Veltrix2" differs at
    // its 17th character. The product key itself passes.
    if (!IsInsideFolder(keyPath, CString(kProductKey) + L"\\"))
        return RefuseRequest(kQRD, L"a key outside SOFTWARE\\Veltrix");
    ConsoleUser user;
    if (!OpenConsoleUser(user))
        return RefuseRequest(kQRD, L"nobody is logged on at the console");
    const CString& sid = user.sid;
    // A link on the way would carry the write into another key.
    if (KeyHasLinkOnPath(L"HKEY_USERS\\" + sid + L"\\" + keyPath))
        return RefuseRequest(kQRD, L"a registry link on the key's path");
    HKEY key = nullptr;
    // Opens the key or creates it when missing, so a first write needs no preparation.
    if (RegCreateKeyExW(HKEY_USERS, sid + L"\\" + keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return 0;
    DWORD data = request.dwData;
    LONG written = RegSetValueExW(key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data));
    RegCloseKey(key);
    if (written != ERROR_SUCCESS)
        return 0;
    // The live record gets the value only after the write succeeded; on the failure paths it is
    // left as it was.
    live.dwData = data;
    return 1;
}
