// CComPtr over a counting object: each owned reference released once, a
// detached one left to its new owner, a creating call's place freed first.
#include "classlib/ComPtr.h"
#include <gtest/gtest.h>

namespace {

class Counted : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID, void** out) override
    {
        *out = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_count; }
    STDMETHODIMP_(ULONG) Release() override { return --m_count; }
    ULONG m_count = 1;
};

TEST(ComPtr, ReleasesEachOwnedReferenceOnce)
{
    Counted object;
    {
        CComPtr<IUnknown> held(&object);
        EXPECT_EQ(1u, object.m_count);
        CComPtr<IUnknown> moved(std::move(held));
        EXPECT_FALSE(held);
        EXPECT_EQ(&object, moved.Get());
    }
    EXPECT_EQ(0u, object.m_count);
}

TEST(ComPtr, DetachHandsTheReferenceOnAndTheOutPlaceFreesTheOldOne)
{
    Counted first, second;
    CComPtr<IUnknown> held(&first);
    IUnknown* raw = held.Detach();
    EXPECT_EQ(&first, raw);
    EXPECT_EQ(1u, first.m_count) << "not released by the pointer";
    held.Attach(raw);
    // A creating call writes into the place: the old reference goes first.
    EXPECT_EQ(S_OK, second.QueryInterface(IID_IUnknown, held.Out()));
    EXPECT_EQ(0u, first.m_count);
    EXPECT_EQ(2u, second.m_count);
    held.Release();
    EXPECT_EQ(1u, second.m_count);
}

} // namespace
