// The servers as the privacy cleaner reaches them: found by ProgID, each
// answering its interface with its operations at the fixed positions, and
// the coordinator's events reaching a sink in the caller's apartment.
#include "privacy/servers/tests/ServerTestSupport.h"
#include <gtest/gtest.h>
#include <cstring>

using namespace servertests;

namespace {

// The position of a virtual method in its interface's method table (the
// Itanium ABI's member pointer holds 1 + the slot's byte offset).
template <class Method>
long Position(Method method)
{
    // Room for the two words of such a member pointer; only the first is used. The second adjusts
    // the object pointer and says nothing of the slot.
    struct {
        ptrdiff_t pointer;
        ptrdiff_t adjust;
    } raw;
    // Stops the build where a member pointer has another size, as the copy below would then read
    // past the method or leave part of raw unset.
    static_assert(sizeof(method) == sizeof(raw));
    // The language has no cast from a member pointer to a number, so its bytes are copied.
    std::memcpy(&raw, &method, sizeof(raw));
    // With 8-byte pointers, slot 8 is held as 1 + 8 * 8 = 65, and (65 - 1) / 8 gives 8 again. The
    // size is cast to a signed type so that the division is not done unsigned.
    return static_cast<long>((raw.pointer - 1) / static_cast<ptrdiff_t>(sizeof(void*)));
}

// A caller built against these interfaces calls by slot number, so a method inserted, removed or
// moved in a declaration would make it call a different method without any error. Positions count
// from 0 at the start of the table, so inherited methods count too, beginning with the three of
// IUnknown. No server is made here: the positions come from the declarations alone.
TEST(CleaningServerInterfaces, OperationsStandAtTheirPositions)
{
    const struct {
        const char* name;
        long position, expected;
    } cases[] = {
        {"Tracewipe Stop", Position(&ITracewipe::Stop), 8},
        {"Tracewipe GetLogMessage", Position(&ITracewipe::GetLogMessage), 9},
        {"Tracewipe InitializeLog", Position(&ITracewipe::InitializeLog), 10},
        {"Tracewipe SetDeleteMode", Position(&ITracewipe::SetDeleteMode), 11},
        {"Windows clipboard", Position(&ITWWindows::put_EraseClipboard), 8},
        {"Windows swap", Position(&ITWWindows::put_EraseSwapFiles), 10},
        {"Windows temp", Position(&ITWWindows::put_EraseTempFiles), 12},
        {"Windows media player", Position(&ITWWindows::put_EraseMediaPlayerHistory), 14},
        {"Windows recycle bin", Position(&ITWWindows::put_EraseRecycleBin), 16},
        {"Windows last visited", Position(&ITWWindows::put_EraseLastVisitedHistory), 20},
        {"Windows open/save", Position(&ITWWindows::put_EraseOpenSaveHistory), 22},
        {"Windows hot key", Position(&ITWWindows::put_RecycleBinHotKey), 24},
        {"Windows stream MRU", Position(&ITWWindows::put_EraseStreamMRU), 26},
        {"Windows all streams", Position(&ITWWindows::put_EraseAllStreamsMRU), 28},
        {"Windows app log", Position(&ITWWindows::put_EraseApplicationLog), 30},
        {"Windows Execute", Position(&ITWWindows::Execute), 33},
        {"Windows EmptyRecycleBin", Position(&ITWWindows::EmptyRecycleBin), 34},
        {"Start run", Position(&ITWStart::put_EraseRunHistory), 8},
        {"Start find computer", Position(&ITWStart::put_EraseFindComputerHistory), 10},
        {"Start find files", Position(&ITWStart::put_EraseFindFilesHistory), 12},
        {"Start recent", Position(&ITWStart::put_EraseRecentDocuments), 14},
        {"Start order", Position(&ITWStart::put_EraseStartMenuOrder), 16},
        {"Start click", Position(&ITWStart::put_EraseStartMenuClickHistory), 18},
        {"Start Execute", Position(&ITWStart::Execute), 21},
        {"Start at shut down", Position(&ITWStart::put_EraseRecentDocumentsAtShutdown), 25},
        {"Chat Execute", Position(&ITWChat::Execute), 10},
        {"Chat ICQ", Position(&ITWChat::put_EraseICQArchive), 12},
        {"Chat Yahoo", Position(&ITWChat::put_EraseYahooArchive), 14},
        {"IE address bar", Position(&ITWInternetExplorer::put_EraseAddressBarUrls), 8},
        {"IE favourites", Position(&ITWInternetExplorer::put_EraseFavorites), 10},
        {"IE cookies", Position(&ITWInternetExplorer::put_EraseCookies), 12},
        {"IE temp", Position(&ITWInternetExplorer::put_EraseTempInternetFiles), 16},
        {"IE Execute", Position(&ITWInternetExplorer::Execute), 19},
        {"IE index.dat", Position(&ITWInternetExplorer::put_EraseIndexDatFiles), 21},
        {"IE history", Position(&ITWInternetExplorer::put_EraseVisitedHistory), 23},
        {"IE home page", Position(&ITWInternetExplorer::put_PreventHomePageChange), 25},
        {"IE passwords", Position(&ITWInternetExplorer::put_EraseAutoCompletePasswords), 35},
        {"IE forms", Position(&ITWInternetExplorer::put_EraseAutoCompleteForms), 37},
        {"IE AOL", Position(&ITWInternetExplorer::put_IncludeAOL), 44},
        {"Netscape cookies", Position(&ITWNetscape::put_EraseCookies), 8},
        {"Netscape address bar", Position(&ITWNetscape::put_EraseAddressBarUrls), 10},
        {"Netscape cache", Position(&ITWNetscape::put_EraseCache), 12},
        {"Netscape history", Position(&ITWNetscape::put_EraseVisitedHistory), 14},
        {"Netscape Execute", Position(&ITWNetscape::Execute), 17},
        {"Netscape GetProfilePaths", Position(&ITWNetscape::GetProfilePaths), 18},
        {"Netscape SetProfilePath", Position(&ITWNetscape::SetProfilePath), 19},
        {"Browser history", Position(&ITWFirefox::put_EraseVisitedHistory), 8},
        {"Browser cookies", Position(&ITWFirefox::put_EraseCookies), 10},
        {"Browser downloads", Position(&ITWFirefox::put_EraseDownloadedComponents), 12},
        {"Browser address bar", Position(&ITWFirefox::put_EraseAddressBarUrls), 14},
        {"Browser Execute", Position(&ITWFirefox::Execute), 15},
        {"Browser cache", Position(&ITWFirefox::put_EraseCache), 19},
        {"DriveOps Start", Position(&ITWDriveOps::Start), 11},
        {"DriveOps GetLastWipe", Position(&ITWDriveOps::GetLastWipe), 13},
        {"DriveOps SetStartFlag", Position(&ITWDriveOps::SetStartFlag), 23},
        {"DriveOps SetDrives", Position(&ITWDriveOps::SetDrives), 25},
        {"DriveOps GetDrives", Position(&ITWDriveOps::GetDrives), 26},
    };
    // Expectations rather than assertions, so that one inserted method shows every listed method
    // it shifted, each by its name.
    for (const auto& item : cases)
        EXPECT_EQ(item.expected, item.position) << item.name;
}

// Asks each server for its own interface by ProgID, then for an interface that belongs to another
// server, which it must refuse.
TEST(CleaningServerInterfaces, EveryServerIsMadeByItsProgId)
{
    const struct {
        LPCWSTR progId;
        const IID* iid;
    } servers[] = {
        {kProgIdTracewipe, &IID_ITracewipe}, {kProgIdTWWindows, &IID_ITWWindows},
        {kProgIdTWStart, &IID_ITWStart}, {kProgIdTWChat, &IID_ITWChat},
        {kProgIdTWInternetExplorer, &IID_ITWInternetExplorer}, {kProgIdTWNetscape, &IID_ITWNetscape},
        {kProgIdCTWOpera, &IID_ITWOpera}, {kProgIdTWChrome, &IID_ITWChrome},
        {kProgIdTWFirefox, &IID_ITWFirefox}, {kProgIdTWDriveOps, &IID_ITWDriveOps},
    };
    for (const auto& server : servers) {
        // Each COM interface begins with IUnknown's methods, so one pointer type can hold every
        // server, whichever interface was asked for.
        IUnknown* made = Create<IUnknown>(server.progId, *server.iid);
        // The entries' distance from the start of the table names the failing one, counted from 0:
        // 6 is the Opera server. A null ends the test, since the calls below need the object.
        ASSERT_NE(nullptr, made) << "server " << (&server - servers);
        IUnknown* other = nullptr;
        // The foreign interface is Chrome's, except for the Chrome server itself, which is asked
        // for Opera's; otherwise it would be asked for its own and rightly answer. A refusal hands
        // out no reference, so other needs no release.
        EXPECT_EQ(E_NOINTERFACE, made->QueryInterface(IID_ITWChrome == *server.iid ? IID_ITWOpera : IID_ITWChrome,
                                                      reinterpret_cast<void**>(&other)));
        made->Release();
    }
}

TEST(CleaningServerInterfaces, OptionsReadBackAsSetAndUnusedSlotsRefuse)
{
    ITWWindows* windows = Create<ITWWindows>(kProgIdTWWindows, IID_ITWWindows);
    ASSERT_NE(nullptr, windows);
    // Neither 0 nor 1, so a getter that returns S_OK without writing its answer fails the check
    // for 0.
    BYTE selected = 9;
    EXPECT_EQ(S_OK, windows->get_EraseTempFiles(&selected));
    EXPECT_EQ(0, selected);
    windows->put_EraseTempFiles(1);
    windows->get_EraseTempFiles(&selected);
    EXPECT_EQ(1, selected);
    windows->put_EraseTempFiles(7);  // only 1 selects
    windows->get_EraseTempFiles(&selected);
    // The option was 1 before the 7, so a 0 here shows that the 7 cleared it and was not merely
    // ignored.
    EXPECT_EQ(0, selected);
    // An unused slot still takes up its place in the method table, which keeps the methods behind
    // it at their positions.
    EXPECT_EQ(E_NOTIMPL, windows->Unused17());
    windows->Release();
}

// A run with nothing selected still closes with its "Finished" message and
// OnFinish; a message taken twice comes once, then an empty text.
TEST(Coordinator, MessagesComeInOrderOnceEach)
{
    CConnectedCoordinator coordinator;
    ASSERT_TRUE(coordinator.Connected());
    coordinator->SetDeleteMode(0);
    // Has to come before Execute: the server is never handed this coordinator, it reports to the
    // one initialised last.
    coordinator->InitializeLog();
    ITWStart* start = Create<ITWStart>(kProgIdTWStart, IID_ITWStart);
    ASSERT_NE(nullptr, start);
    start->Execute();
    // The whole list is compared, so a heading for an option not selected, or a message delivered
    // twice, fails here.
    EXPECT_EQ(std::vector<std::wstring>{L"Start Menu Finished"}, coordinator.Sink().Messages());
    EXPECT_EQ(1, coordinator.Sink().Finishes());
    BSTR none = nullptr;
    coordinator->GetLogMessage(&none);
    // The run's one message has already reached the sink. SysStringLen gives 0 for a null string
    // as well as for an empty one, and SysFreeString accepts both.
    EXPECT_EQ(0u, SysStringLen(none));
    SysFreeString(none);
    start->Release();
}

// Stop from the sink: the run ends at its next check; the later options of
// the server bring no heading.
TEST(Coordinator, StopEndsTheRunAtItsNextCheck)
{
    CConnectedCoordinator coordinator;
    coordinator->SetDeleteMode(0);
    coordinator->InitializeLog();
    // The sink stops the run at its first message, the 'Run' heading. Three options are selected,
    // yet only that heading and the closing message may come, two in all.
    coordinator.Sink().StopAfter(1);
    ITWStart* start = Create<ITWStart>(kProgIdTWStart, IID_ITWStart);
    start->put_EraseRunHistory(1);
    start->put_EraseFindComputerHistory(1);
    start->put_EraseFindFilesHistory(1);
    start->Execute();
    const auto messages = coordinator.Sink().Messages();
    // An assertion, because the two lines below index the list.
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ(L"**'Run' History", messages[0]);
    EXPECT_EQ(L"Start Menu Finished", messages[1]);
    // InitializeLog clears the stop for the next run.
    coordinator.Sink().StopAfter(-1);
    // Drops the first run's two messages, which would otherwise be counted with those of the
    // second.
    coordinator.Sink().Clear();
    coordinator->InitializeLog();
    // The same server object runs again with its three options still set, so an unstopped run now
    // brings three headings.
    start->Execute();
    const auto again = coordinator.Sink().Messages();
    EXPECT_EQ(3u, LinesStarting(again, L"**").size());
    EXPECT_EQ(L"Start Menu Finished", again.back());
    start->Release();
}

// The page servers report to the coordinator whose InitializeLog came last
// and take its mode.
TEST(Coordinator, TheLastInitialisedCoordinatorHearsTheServers)
{
    CConnectedCoordinator first, second;
    first->SetDeleteMode(0);
    second->SetDeleteMode(0);
    // The order of these two calls alone decides who hears the server; both coordinators are
    // connected and set up alike.
    first->InitializeLog();
    second->InitializeLog();
    ITWChat* chat = Create<ITWChat>(kProgIdTWChat, IID_ITWChat);
    chat->Execute();
    EXPECT_TRUE(first.Sink().Messages().empty());
    // No option of the chat server is selected, so its closing message is the only one.
    EXPECT_EQ(1u, second.Sink().Messages().size());
    chat->Release();
}

// What the test hands to its worker thread. Each stream carries one marshalled pointer and serves
// once, as unmarshalling releases it. The result stays E_FAIL when either pointer does not arrive,
// so a run that never took place cannot pass for a good one.
struct WorkerCall {
    IStream* coordinatorStream;
    IStream* serverStream;
    HRESULT result = E_FAIL;
};

DWORD WINAPI RunOnWorker(LPVOID parameter)
{
    auto* call = static_cast<WorkerCall*>(parameter);
    // Gives the thread an apartment of its own; without it the unmarshalling below would fail.
    CoInitialize(nullptr);
    ITracewipe* coordinator = nullptr;
    ITWStart* start = nullptr;
    CoGetInterfaceAndReleaseStream(call->coordinatorStream, IID_ITracewipe, reinterpret_cast<void**>(&coordinator));
    CoGetInterfaceAndReleaseStream(call->serverStream, IID_ITWStart, reinterpret_cast<void**>(&start));
    if (coordinator && start) {
        coordinator->InitializeLog();
        call->result = start->Execute();
    }
    // Both pointers must be released before CoUninitialize closes the apartment they belong to.
    if (start)
        start->Release();
    if (coordinator)
        coordinator->Release();
    CoUninitialize();
    return 0;
}

// Pointers marshalled into a worker's apartment reach the servers, and the
// sink, which lives in this thread's apartment, gets its events here.
TEST(Coordinator, EventsOfAWorkersRunReachTheSinkInItsOwnApartment)
{
    CConnectedCoordinator coordinator;
    coordinator->SetDeleteMode(0);
    ITWStart* start = Create<ITWStart>(kProgIdTWStart, IID_ITWStart);
    start->put_EraseRunHistory(1);
    WorkerCall call{};
    // Marshalled here, in the thread that holds the pointers, and before the worker starts, since
    // it reads both streams at once.
    ASSERT_EQ(S_OK, CoMarshalInterThreadInterfaceInStream(IID_ITracewipe, coordinator.Get(), &call.coordinatorStream));
    ASSERT_EQ(S_OK, CoMarshalInterThreadInterfaceInStream(IID_ITWStart, start, &call.serverStream));
    // The worker writes into call, which lives on this function's stack, so the test has to wait
    // for the thread to end before it returns.
    HANDLE worker = CreateThread(nullptr, 0, &RunOnWorker, &call, 0, nullptr);
    // The worker's events are calls into this apartment: pump them.
    while (MsgWaitForMultipleObjects(1, &worker, FALSE, 30000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        // The wait returns WAIT_OBJECT_0 + 1 for messages, WAIT_OBJECT_0 once the worker has
        // ended, and a timeout after 30 seconds without either; the last two leave the loop. The
        // queue is emptied on each turn because the wait does not wake again for messages it has
        // already reported.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    // Waiting for 0 ms tells the two ways out of the loop apart: a worker still running gives
    // WAIT_TIMEOUT.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(worker, 0));
    CloseHandle(worker);
    EXPECT_EQ(S_OK, call.result);
    const auto threads = coordinator.Sink().EventThreads();
    // With no events at all the loop below would check nothing and pass.
    ASSERT_FALSE(threads.empty());
    for (DWORD thread : threads)
        EXPECT_EQ(GetCurrentThreadId(), thread);
    EXPECT_TRUE(Contains(coordinator.Sink().Messages(), L"**'Run' History"));
    start->Release();
}

} // namespace
