// Event sinks and their connections, against a small connection point of the
// test's own that keeps the sinks it is given, as a server does.
#include "classlib/EventSink.h"
#include <olectl.h>
#include <gtest/gtest.h>
#include <map>
#include <new>
#include <vector>

namespace {

// {5B2C1A0E-6E0B-4C55-9F4A-0D2D9E1C7A11}
const IID kTestEvents = {0x5b2c1a0e, 0x6e0b, 0x4c55, {0x9f, 0x4a, 0x0d, 0x2d, 0x9e, 0x1c, 0x7a, 0x11}};

// One connection point for kTestEvents that holds each advised sink until unadvised.
class TestSource : public IConnectionPointContainer, public IConnectionPoint {
public:
    // Each entry owns the reference that QueryInterface gave in Advise, and Unadvise releases it.
    std::map<DWORD, IUnknown*> sinks;
    DWORD next = 1;
    // Set to a failure, this makes Advise return it before the sink is touched.
    HRESULT adviseAnswer = S_OK;

    // Both bases derive from IUnknown, so the cast has to pick one; using the container for
    // IUnknown each time keeps the object's identity the same. No reference is taken because the
    // object's lifetime is not counted.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IConnectionPointContainer)
            *object = static_cast<IConnectionPointContainer*>(this);
        else if (iid == IID_IConnectionPoint)
            *object = static_cast<IConnectionPoint*>(this);
        else
            return *object = nullptr, E_NOINTERFACE;
        return S_OK;
    }
    // Fixed answers: the source lives on the test's stack, and no Release may delete it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override
    {
        if (iid != kTestEvents)
            return *point = nullptr, CONNECT_E_NOCONNECTION;
        *point = this;
        return S_OK;
    }
    STDMETHODIMP GetConnectionInterface(IID* iid) override { return *iid = kTestEvents, S_OK; }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** c) override { return *c = this, S_OK; }
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override
    {
        if (FAILED(adviseAnswer))
            return adviseAnswer;
        // The sink is asked for the event interface itself, as the base pointer alone does not
        // prove that it has it. The reference gained here is the one kept in the map.
        IUnknown* events = nullptr;
        if (FAILED(sink->QueryInterface(kTestEvents, reinterpret_cast<void**>(&events))))
            return CONNECT_E_CANNOTCONNECT;
        // One step writes the cookie for the caller and uses it as the key. Cookies count up from
        // 1, so 0 is not given out.
        sinks[*cookie = next++] = events;
        return S_OK;
    }
    STDMETHODIMP Unadvise(DWORD cookie) override
    {
        auto found = sinks.find(cookie);
        if (found == sinks.end())
            return CONNECT_E_NOCONNECTION;
        // Released before the erase, which would make the iterator invalid.
        found->second->Release();
        sinks.erase(found);
        return S_OK;
    }
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

    // Raises event id with one integer argument on every sink.
    void Raise(DISPID id, int value)
    {
        // An event handler must not unadvise its own sink during this loop, since erasing the
        // current entry would break the iteration.
        for (auto& [cookie, sink] : sinks) {
            IDispatch* dispatch = nullptr;
            // The map keeps plain IUnknown pointers, so IDispatch is asked for at each event and
            // its reference given back after the call.
            ASSERT_EQ(S_OK, sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)));
            VARIANT argument;
            VariantInit(&argument);
            argument.vt = VT_I4;
            argument.lVal = value;
            // One positional argument and no named ones. A VT_I4 holds its value directly, so
            // nothing needs clearing afterwards.
            DISPPARAMS params{&argument, nullptr, 1, 0};
            dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
            dispatch->Release();
        }
    }
};

class RecordingSink : public CDispatchEventSink {
public:
    explicit RecordingSink(bool* freed) : CDispatchEventSink(kTestEvents), m_freed(freed) {}
    std::vector<std::pair<DISPID, int>> events;

protected:
    // The destructor is protected, so the sink can only go through its reference count. The flag
    // lives outside the object because it has to be read after the object is gone.
    ~RecordingSink() override { *m_freed = true; }
    HRESULT OnEvent(DISPID id, DISPPARAMS* params, VARIANT*) override
    {
        // Takes the first argument as an integer without looking at its type, which fits what
        // Raise sends; -1 stands for an event without arguments.
        events.emplace_back(id, params->cArgs ? params->rgvarg[0].lVal : -1);
        return S_OK;
    }

private:
    bool* m_freed;
};

TEST(EventSink, AdvisedSinkHearsEventsAndUnadviseLeavesTheServerWithoutIt)
{
    TestSource source;
    bool freed = false;
    // A new sink starts with one reference, which belongs to the code that made it.
    auto* sink = new RecordingSink(&freed);
    {
        // The scope ends the connection while the source is still there, so the checks after it
        // see what its destructor did.
        CSinkConnection connection;
        ASSERT_EQ(S_OK, connection.Advise(static_cast<IConnectionPointContainer*>(&source), sink));
        EXPECT_TRUE(connection.Advised());
        // A second Advise on a live connection answers S_FALSE and adds nothing: the source still
        // holds one sink.
        EXPECT_EQ(S_FALSE, connection.Advise(static_cast<IConnectionPointContainer*>(&source), sink));
        EXPECT_EQ(1u, source.sinks.size());
        source.Raise(7, 42);
        ASSERT_EQ(1u, sink->events.size());
        EXPECT_EQ(7, sink->events[0].first);
        EXPECT_EQ(42, sink->events[0].second);
        // The maker lets its reference go while advised: the sink stays for the server.
        sink->Release();
        EXPECT_FALSE(freed);
        source.Raise(8, 1);
    }
    // The connection's end unadvised first, then freed the sink.
    EXPECT_TRUE(source.sinks.empty());
    EXPECT_TRUE(freed);
}

TEST(EventSink, FailedAdviseHoldsNothing)
{
    const struct {
        HRESULT answer;
    } cases[] = {{CONNECT_E_ADVISELIMIT}, {E_FAIL}};
    for (const auto& c : cases) {
        TestSource source;
        source.adviseAnswer = c.answer;
        bool freed = false;
        auto* sink = new RecordingSink(&freed);
        CSinkConnection connection;
        EXPECT_EQ(c.answer, connection.Advise(static_cast<IConnectionPointContainer*>(&source), sink));
        EXPECT_FALSE(connection.Advised());
        // Just the maker's reference is left, so the failed Advise gave back what it took.
        // Unadvise on the empty connection must not release either, or the sink would be gone
        // before the maker's own Release.
        EXPECT_EQ(1u, sink->References());
        connection.Unadvise();
        sink->Release();
        EXPECT_TRUE(freed);
    }
}

TEST(EventSink, ASourceWithoutThePointIsRefusedAndTheSinkAnswersOnlyItsInterfaces)
{
    // This sink names IID_IDispatch as its event interface. The source has no point for that, so
    // Advise fails there, and the sink in turn does not answer to kTestEvents.
    class OtherSink : public CDispatchEventSink {
    public:
        OtherSink() : CDispatchEventSink(IID_IDispatch) {}
        HRESULT OnEvent(DISPID, DISPPARAMS*, VARIANT*) override { return S_OK; }
    };
    TestSource source;
    auto* sink = new OtherSink;
    CSinkConnection connection;
    EXPECT_EQ(CONNECT_E_NOCONNECTION, connection.Advise(static_cast<IConnectionPointContainer*>(&source), sink));
    void* object = nullptr;
    EXPECT_EQ(E_NOINTERFACE, sink->QueryInterface(kTestEvents, &object));
    EXPECT_EQ(nullptr, object);
    EXPECT_EQ(S_OK, sink->QueryInterface(IID_IUnknown, &object));
    // QueryInterface added a second reference: this call returns that one and the next returns the
    // maker's, which ends the sink.
    EXPECT_EQ(1u, sink->Release());
    EXPECT_EQ(0u, sink->Release());
}

// A sink that holds its own connection, as the cleaning servers' sinks do.
class SelfConnectedSink : public CConnectedEventSink {
public:
    explicit SelfConnectedSink(bool* freed) : CConnectedEventSink(kTestEvents), m_freed(freed) {}
    int events = 0;

protected:
    ~SelfConnectedSink() override { *m_freed = true; }
    HRESULT OnEvent(DISPID, DISPPARAMS*, VARIANT* result) override
    {
        // The running count serves both as the answer to the event and as the record the test
        // reads.
        SetEventAnswer(result, ++events);
        return S_OK;
    }

private:
    bool* m_freed;
};

TEST(EventSink, AConnectedSinkHearsItsServerUntilDisconnectedAndThenGoes)
{
    TestSource source;
    bool freed = false;
    int caught = 0;
    // The sink is made by the first callback; the second one runs when something is thrown, so
    // caught stays 0 on a good path.
    auto* sink = ConnectNewSink(
        static_cast<IConnectionPointContainer*>(&source), [&] { return new SelfConnectedSink(&freed); },
        [&] { ++caught; });
    ASSERT_NE(nullptr, sink);
    EXPECT_EQ(S_OK, sink->AdviseResult());
    EXPECT_TRUE(sink->Advised());
    // The source's first cookie is 1.
    EXPECT_EQ(1u, sink->Cookie());
    source.Raise(3, 0);
    EXPECT_EQ(1, sink->events);
    DisconnectSink(sink, [&] { ++caught; });
    EXPECT_TRUE(source.sinks.empty()) << "unadvised";
    EXPECT_TRUE(freed) << "the maker's reference and the connection's went";
    // Null is accepted without calling the handler, so a sink that could not be made can be passed
    // on unchecked.
    DisconnectSink(nullptr, [&] { ++caught; });
    EXPECT_EQ(0, caught);
}

TEST(EventSink, ASinkThatCannotBeMadeIsNullAndLogged)
{
    TestSource source;
    int caught = 0;
    // The lambda only throws, so its return type is written out; it would otherwise be void.
    SelfConnectedSink* sink = ConnectNewSink(
        static_cast<IConnectionPointContainer*>(&source),
        []() -> SelfConnectedSink* { throw std::bad_alloc(); }, [&] { ++caught; });
    EXPECT_EQ(nullptr, sink);
    EXPECT_EQ(1, caught);
    EXPECT_TRUE(source.sinks.empty());
}

TEST(EventSink, AnEventsAnswerGoesBackOnlyWhenTheServerAskedForOne)
{
    VARIANT result;
    // The type claims a string but none is set. The answer has to overwrite the variant without
    // clearing it first, as clearing would free a pointer that was never stored.
    result.vt = VT_BSTR;
    SetEventAnswer(&result, 5);
    EXPECT_EQ(VT_I4, result.vt);
    EXPECT_EQ(5, result.lVal);
    SetEventAnswer(nullptr, 5);
}

} // namespace
