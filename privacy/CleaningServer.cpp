#include "privacy/CleaningServer.h"
#include "foundation/VariantStrings.h"

namespace {

constexpr IID Iid(unsigned long a, unsigned short b, unsigned short c, unsigned char d0, unsigned char d1,
                  unsigned char d2, unsigned char d3, unsigned char d4, unsigned char d5, unsigned char d6,
                  unsigned char d7)
{
    return IID{a, b, c, {d0, d1, d2, d3, d4, d5, d6, d7}};
}

const CleaningServerClass kClasses[kCleaningServerCount] = {
    {L"Tracewipe.Tracewipe", Iid(0x414C32C6, 0x9576, 0x4657, 0x91, 0x5A, 0x97, 0xD8, 0xBD, 0x4B, 0xCA, 0xEB)},
    {L"TWWindows.TWWindows", Iid(0x81329685, 0x41D9, 0x4D43, 0x96, 0xA1, 0xB7, 0x90, 0xC1, 0x07, 0x19, 0xF9)},
    {L"TWStart.TWStart", Iid(0xB5309952, 0x7E48, 0x4014, 0x87, 0x7B, 0x41, 0x06, 0x00, 0xFC, 0xF6, 0x88)},
    {L"TWChat.TWChat", Iid(0xEE3514EE, 0x76EB, 0x4C99, 0xB8, 0x3A, 0x9F, 0x0C, 0x0F, 0x3A, 0x5C, 0xD4)},
    {L"TWInternetExplorer.TWInternetExplorer",
     Iid(0xE76EC780, 0xC917, 0x468F, 0xA3, 0x0C, 0x8C, 0xAE, 0xB1, 0x0C, 0xA4, 0x86)},
    {L"TWNetscape.TWNetscape", Iid(0xB5C95DF4, 0x5624, 0x4C49, 0x81, 0x10, 0xA4, 0x6C, 0xC1, 0x78, 0xAD, 0x54)},
    {L"CTWOpera.CTWOpera", Iid(0x612B0562, 0xC671, 0x4857, 0x88, 0x0E, 0xDB, 0x63, 0xD3, 0xDD, 0x59, 0xB1)},
    {L"TWChrome.TWChrome", Iid(0x8350351B, 0x4348, 0x4C6F, 0x9C, 0xF0, 0x46, 0x11, 0x05, 0x8D, 0xC5, 0x79)},
    {L"TWFirefox.TWFirefox", Iid(0x7991C5C7, 0x02B3, 0x48AA, 0xB5, 0x9F, 0xB0, 0x08, 0xD4, 0xB2, 0x71, 0x8C)},
    {L"TWDriveOps.TWDriveOps", Iid(0x7E17F634, 0xF2EA, 0x4E03, 0xA5, 0xDB, 0xE6, 0xC8, 0x76, 0x11, 0x40, 0xFF)},
};

}

const IID IID_ITracewipeEvents = Iid(0x32CC06D9, 0x0A1F, 0x410A, 0x81, 0xA6, 0x9A, 0xD7, 0xB2, 0xE7, 0x82, 0x51);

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
    if (FAILED(::CoCreateInstance(clsid, nullptr, contexts, cls.iid, reinterpret_cast<void**>(&server))))
        return nullptr;
    return server;
}

namespace server_call {

CString GetText(IUnknown* server, int position)
{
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
    const HRESULT result = At(server, position, value);
    ::VariantClear(&value);
    return result;
}

}
