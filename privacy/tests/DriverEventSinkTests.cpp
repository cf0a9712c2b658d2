// The program's sink of the coordinator's events on its own: the caller keeps
// its reference to the coordinator, a coordinator without connection points
// gives a sink that hears nothing, and the sink names its two events.
#include "privacy/EventHandler.h"
#include "testsupport/ComTestObjects.h"
#include <gtest/gtest.h>

TEST(PrivacyEventSink, TheCallerKeepsItsCoordinatorAndTheSinkNamesItsEvents)
{
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    testsupport::UnknownOnly notAServer;
    CEventHandler* sink = CEventHandler::ConnectToServer(&notAServer, nullptr);
    ASSERT_NE(nullptr, sink);
    EXPECT_TRUE(FAILED(sink->AdviseResult()));
    EXPECT_FALSE(sink->Advised());
    EXPECT_EQ(1u, notAServer.refs) << "the caller's reference stays the caller's";
    using Answer = std::pair<HRESULT, DISPID>;
    EXPECT_EQ(Answer(S_OK, 1), testsupport::IdOfName(sink, L"OnFinish"));
    EXPECT_EQ(Answer(S_OK, 2), testsupport::IdOfName(sink, L"onlog")) << "names are found whatever their case";
    EXPECT_EQ(Answer(DISP_E_UNKNOWNNAME, DISPID_UNKNOWN), testsupport::IdOfName(sink, L"OnLogPlay"));
    CEventHandler::DeleteConnector(sink);
    EXPECT_EQ(1u, notAServer.refs);
    ::CoUninitialize();
}
