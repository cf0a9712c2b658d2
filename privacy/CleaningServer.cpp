/*
 * Creates the COM servers from a table of ProgIDs and interfaces, and wraps the calls that pass
 * strings or string lists, so that callers never handle a BSTR or VARIANT themselves.
 */
#include "privacy/CleaningServer.h"
#include "foundation/VariantStrings.h"
#include "privacy/servers/CleaningServerInterfaces.h"

namespace {

// The enum value is the index, so rows must follow CleaningServerKind; a forgotten row would
// compile and leave a null ProgID.
const CleaningServerClass kClasses[kCleaningServerCount] = {
    {kProgIdTracewipe, IID_ITracewipe},
    {kProgIdTWWindows, IID_ITWWindows},
    {kProgIdTWStart, IID_ITWStart},
    {kProgIdTWChat, IID_ITWChat},
    {kProgIdTWInternetExplorer, IID_ITWInternetExplorer},
    {kProgIdTWNetscape, IID_ITWNetscape},
    {kProgIdCTWOpera, IID_ITWOpera},
    {kProgIdTWChrome, IID_ITWChrome},
    {kProgIdTWFirefox, IID_ITWFirefox},
    {kProgIdTWDriveOps, IID_ITWDriveOps},
};

}

const CleaningServerClass& CleaningServerClassOf(CleaningServerKind kind)
{
    return kClasses[static_cast<int>(kind)];
}

IUnknown* CreateCleaningServer(CleaningServerKind kind)
{
    const CleaningServerClass& cls = CleaningServerClassOf(kind);
    CLSID clsid;
    if (FAILED(::CLSIDFromProgID(cls.progId, &clsid)))
        return nullptr;
    IUnknown* server = nullptr;
    const DWORD contexts = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
    // The pointer is typed IUnknown but carries the method table of cls.iid, which the positions
    // used by At rely on. The caller owns the reference and must release it.
    if (FAILED(::CoCreateInstance(clsid, nullptr, contexts, cls.iid, reinterpret_cast<void**>(&server))))
        return nullptr;
    return server;
}

namespace server_call {

CString GetText(IUnknown* server, int position)
{
    // Starting from null makes a call that stores nothing yield an empty text.
    BSTR value = nullptr;
    At(server, position, &value);
    CString text(value ? value : L"");
    ::SysFreeString(value);
    return text;
}

CStringArray GetStrings(IUnknown* server, int position)
{
    VARIANT value;
    ::VariantInit(&value);
    At(server, position, &value);
    CStringArray strings;
    VariantToStringArray(value, strings);
    ::VariantClear(&value);
    return strings;
}

HRESULT SetStrings(IUnknown* server, int position, const CStringArray& strings)
{
    VARIANT value;
    ::VariantInit(&value);
    StringArrayToVariant(strings, value);
    // An argument passed by value stays the caller's under COM's rules, so the list is cleared
    // here after the call.
    const HRESULT result = At(server, position, value);
    ::VariantClear(&value);
    return result;
}

}
