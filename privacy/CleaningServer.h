// The cleaning servers as the program reaches them: in-process COM objects
// made by ProgID for one interface (servers/CleaningServerInterfaces.h), whose
// operations the driver's tables name by their position in the interface's
// method table (0 to 6 are IUnknown's and IDispatch's). Their result codes
// carry nothing the program acts on.
#pragma once
#include "classlib/Afx.h"
#include <objbase.h>
#include <oaidl.h>

// The servers, in the order the privacy cleaner creates them.
enum class CleaningServerKind {
    Coordinator, Windows, StartMenu, Messenger, InternetExplorer, Netscape, Opera, Chrome, Firefox, DriveOps
};
inline constexpr int kCleaningServerCount = 10;

struct CleaningServerClass {
    LPCWSTR progId;
    IID iid;
};
const CleaningServerClass& CleaningServerClassOf(CleaningServerKind kind);

// Method positions.
namespace slot {
// Coordinator
inline constexpr int kStop = 8, kGetLogMessage = 9, kInitializeLog = 10, kSetDeleteMode = 11;
// Page servers
inline constexpr int kWindowsExecute = 33, kWindowsEmptyRecycleBin = 34;
inline constexpr int kStartMenuExecute = 21, kMessengerExecute = 10, kInternetExplorerExecute = 19;
inline constexpr int kNetscapeExecute = 17, kNetscapeGetProfilePaths = 18, kNetscapeSetProfilePath = 19;
inline constexpr int kBrowserExecute = 15;    // Opera, Chrome, Firefox
inline constexpr int kInternetExplorerAlways = 44;
// Drive operations
inline constexpr int kDriveStart = 11, kDriveSetStartFlag = 23, kDriveSetDrives = 25, kDriveGetDrives = 26;
}

// Calls on one interface pointer by method position.
namespace server_call {

template <class... Args>
HRESULT At(IUnknown* server, int position, Args... args)
{
    using Method = HRESULT(STDMETHODCALLTYPE*)(IUnknown*, Args...);
    Method method = reinterpret_cast<Method*>(*reinterpret_cast<void***>(server))[position];
    return method(server, args...);
}

inline HRESULT Run(IUnknown* server, int position) { return At(server, position); }
inline HRESULT Option(IUnknown* server, int position, bool on) { return At(server, position, (BYTE)(on ? 1 : 0)); }
inline HRESULT Text(IUnknown* server, int position, const CString& text)
{
    BSTR value = ::SysAllocString(text);
    const HRESULT result = At(server, position, value);
    ::SysFreeString(value);
    return result;
}
// An out BSTR, copied and freed.
CString GetText(IUnknown* server, int position);
// An out VARIANT holding a string list, turned into strings and cleared.
CStringArray GetStrings(IUnknown* server, int position);
// A string list given by value as a VARIANT.
HRESULT SetStrings(IUnknown* server, int position, const CStringArray& strings);

}

// Creates a server (CLSIDFromProgID, CoCreateInstance for its interface, any
// class context); null when either step fails.
IUnknown* CreateCleaningServer(CleaningServerKind kind);
