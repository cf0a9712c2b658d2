// Small COM pieces for the tests of event sinks: an object with IUnknown
// alone (a server without connection points), and a sink's answer for one
// member name.
#pragma once
#include <windows.h>
#include <oaidl.h>
#include <utility>

namespace testsupport {

// Counts its references, starting with the test's one; never deletes itself.
struct UnknownOnly : IUnknown {
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        *object = iid == IID_IUnknown ? this : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    ULONG refs = 1;
};

// What GetIDsOfNames answers for name, with the id it gave.
inline std::pair<HRESULT, DISPID> IdOfName(IDispatch* dispatch, const wchar_t* name)
{
    LPOLESTR names = const_cast<LPOLESTR>(name);
    DISPID id = 12345;
    const HRESULT answer = dispatch->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id);
    return {answer, id};
}

} // namespace testsupport
