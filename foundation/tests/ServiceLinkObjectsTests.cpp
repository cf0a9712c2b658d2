// The service link's kernel objects: their names, order, security and
// failures, the Windows versions that use them, and the second set's record
// carried between two of its users.
#include "testsupport/TestSupport.h"
#include "foundation/servicelink/QRDIPCMgr.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include "testsupport/servicelink/ServiceLinkFixtures.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <sstream>

using namespace testsupport;
using namespace linktest;

namespace {

const ServiceLinkTimeOuts kShortTimeOuts{300, 1200};

} // namespace

TEST(ServiceLinkObjects, InitCreatesTheNamedObjectsInItsOrder)
{
    // Wine hands out freed handle slots last-freed first: with the slots of
    // eight closed handles on top, the objects take them in creation order.
    CloseHandle(CreateEventW(nullptr, FALSE, FALSE, L"Global\\VtrHandleSlotWarmUp"));
    RCIPCMgr link;
    QRDIPCMgr second;
    // The names stand in the expected order of creation and handles returns its list in the same
    // order, so one index pairs slot, handle and name. handles is a function because the accessors
    // have values to give after init has run.
    struct Set {
        const char* name;
        std::function<void()> init;
        std::function<std::vector<HANDLE>()> handles;
        std::vector<LPCWSTR> names;
    } sets[] = {
        {"RCIPCMgr", [&] { link.Init(); },
         [&] {
             return std::vector<HANDLE>{link.Mutex(), link.RequestEvent(kServiceRequestQuarantine), link.Mapping(),
                                        link.LaunchEvent(), link.RequestEvent(kServiceRequestOptions),
                                        link.ResultEvent(), link.RequestEvent(kServiceRequestDefragment),
                                        link.RequestEvent(kServiceRequestRecover)};
         },
         {L"Global\\VTR_MUTEX", L"Global\\VTR_QUARANTINE_EVENT", L"Global\\VTR_SM",
          L"Global\\VTR_LAUNCH_VANTOREL_EVENT_PRODUCT", L"Global\\VTR_OPTIONS_EVENT", L"Global\\VTR_RESULT_EVENT",
          L"Global\\VTR_DEFRAGGER_EVENT", L"Global\\VTR_RECOVER_EVENT"}},
        {"QRDIPCMgr", [&] { second.Init(); },
         [&] {
             return std::vector<HANDLE>{second.Mutex(), second.RegSetEvent(), second.Mapping(), second.ResultEvent(),
                                        second.IndexFileEvent()};
         },
         {L"Global\\QRD_MUTEX", L"Global\\QRD_REGSET_EVENT", L"Global\\QRD_SM", L"Global\\QRD_RESULT_EVENT",
          L"Global\\QRD_INDEXFILE_EVENT"}},
    };
    for (const Set& set : sets) {
        std::vector<HANDLE> slots;
        for (size_t index = 0; index < set.names.size(); ++index)
            slots.push_back(CreateEventW(nullptr, FALSE, FALSE, nullptr));
        // Closing from the highest slot down leaves the lowest freed last and so handed out first:
        // of slots 0x40, 0x44 and 0x48 the first object gets 0x40, which is slots[0]. No handle
        // may be opened between this loop and init, or it would take the first object's slot.
        std::sort(slots.begin(), slots.end());
        for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot)
            CloseHandle(*slot);
        set.init();
        std::vector<HANDLE> handles = set.handles();
        for (size_t index = 0; index < handles.size(); ++index) {
            EXPECT_EQ(slots[index], handles[index]) << set.name << " object " << index << " "
                                                    << ToUtf8(set.names[index]) << " not created in its place";
            // In both sets index 0 is the mutex and index 2 the mapping. Opening by name proves
            // name and kind together, as an open call fails for an object of another kind.
            HANDLE opened = index == 0   ? OpenMutexW(SYNCHRONIZE, FALSE, set.names[index])
                            : index == 2 ? OpenFileMappingW(FILE_MAP_READ, FALSE, set.names[index])
                                         : OpenEventW(SYNCHRONIZE, FALSE, set.names[index]);
            EXPECT_NE(nullptr, opened) << ToUtf8(set.names[index]) << " error " << GetLastError();
            if (opened)
                CloseHandle(opened);
        }
    }
    EXPECT_NE(nullptr, link.SharedBlock());
    EXPECT_NE(nullptr, second.SharedBlock());

    // After Close the accessors must give null: a closed handle's value may soon belong to another
    // object.
    link.Close();
    second.Close();
    EXPECT_EQ(nullptr, link.SharedBlock());
    for (HANDLE handle : {link.Mutex(), link.Mapping(), link.LaunchEvent(), link.ResultEvent(),
                          link.RequestEvent(kServiceRequestQuarantine), link.RequestEvent(kServiceRequestRecover),
                          link.RequestEvent(kServiceRequestOptions), link.RequestEvent(kServiceRequestDefragment),
                          second.Mutex(), second.Mapping(), second.RegSetEvent(), second.ResultEvent(),
                          second.IndexFileEvent()})
        EXPECT_EQ(nullptr, handle);
}

TEST(ServiceLinkObjects, ObjectsThatCannotBeCreatedStayNullAndOnlyTheEventsAreLogged)
{
    // Each name taken by an object of another kind.
    std::vector<HANDLE> squatters = {CreateEventW(nullptr, FALSE, FALSE, L"Global\\VTR_MUTEX"),
                                     CreateEventW(nullptr, FALSE, FALSE, L"Global\\VTR_SM")};
    // Events, mutexes and mappings share one namespace, so creating an event under a mutex's name
    // fails and gives null instead of opening the existing object.
    for (LPCWSTR name : {L"Global\\VTR_QUARANTINE_EVENT", L"Global\\VTR_LAUNCH_VANTOREL_EVENT_PRODUCT",
                         L"Global\\VTR_OPTIONS_EVENT", L"Global\\VTR_RESULT_EVENT", L"Global\\VTR_DEFRAGGER_EVENT",
                         L"Global\\VTR_RECOVER_EVENT"})
        squatters.push_back(CreateMutexW(nullptr, FALSE, name));
    ProgramLogWatch log;
    RCIPCMgr link(kShortTimeOuts);
    link.Init();
    for (HANDLE handle : {link.Mutex(), link.Mapping(), link.LaunchEvent(), link.ResultEvent(),
                          link.RequestEvent(kServiceRequestQuarantine), link.RequestEvent(kServiceRequestRecover),
                          link.RequestEvent(kServiceRequestOptions), link.RequestEvent(kServiceRequestDefragment)})
        EXPECT_EQ(nullptr, handle);
    EXPECT_EQ(nullptr, link.SharedBlock());
    // The log is shared with the other test programs of the run: only the
    // link's lines count.
    std::vector<std::string> lines;
    // Splitting at \n leaves the \r of the log's line ends in each line, which is why the expected
    // texts end in it. The text up to the first ] is cut off; without a ] find gives npos, npos +
    // 1 is 0 and the whole line is kept.
    std::istringstream added(log.Added());
    for (std::string line; std::getline(added, line);)
        if (line.find("VTR") != std::string::npos)
            lines.push_back(line.substr(line.find(']') + 1));
    // Eight objects fail and four lines are expected: the comparison fixes their number, order and
    // exact spelling, and shows that the mutex and the mapping add no line containing VTR.
    EXPECT_EQ((std::vector<std::string>{"Enable to Create event for VTRQurantineEvent result failed\r",
                                        "Create event for VTROptionevent failed\r",
                                        "Create event for VTROptionevent result failed\r",
                                        "Create event for VTRDefragment result failed\r"}),
              lines);

    ProgramLogWatch refusal;
    // With no objects the request has to give 0 at once; a line about a missing signal would show
    // that it waited.
    EXPECT_EQ(0, link.CommandUsingService(8));
    EXPECT_EQ(std::string::npos, refusal.Added().find("not signalled within")) << "nothing to wait for";
    // A kernel object's name lasts until its last handle is closed, so the names become free for
    // later tests here.
    for (HANDLE squatter : squatters)
        CloseHandle(squatter);
}

TEST(ServiceLinkObjects, EveryObjectLetsInOnlyInteractiveSystemAndAdministrators)
{
    RCIPCMgr link;
    QRDIPCMgr second;
    link.Init();
    second.Init();
    // Interactive users, the local system account and the administrators group, each in an
    // access-allowed entry. The masks differ by 0x100000, the SYNCHRONIZE right: 0x1F003F has it
    // and 0xF003F does not.
    const std::vector<std::string> expected = {
        "S-1-5-4 type 0 mask 0x1F003F flags 0",
        "S-1-5-18 type 0 mask 0x1F003F flags 0",
        "S-1-5-32-544 type 0 mask 0xF003F flags 0",
    };
    struct Object {
        const char* name;
        HANDLE handle;
    } objects[] = {
        {"VTR_MUTEX", link.Mutex()},
        {"VTR_SM", link.Mapping()},
        {"VTR_LAUNCH_VANTOREL_EVENT_PRODUCT", link.LaunchEvent()},
        {"VTR_RESULT_EVENT", link.ResultEvent()},
        {"VTR_QUARANTINE_EVENT", link.RequestEvent(kServiceRequestQuarantine)},
        {"VTR_RECOVER_EVENT", link.RequestEvent(kServiceRequestRecover)},
        {"VTR_OPTIONS_EVENT", link.RequestEvent(kServiceRequestOptions)},
        {"VTR_DEFRAGGER_EVENT", link.RequestEvent(kServiceRequestDefragment)},
        {"QRD_MUTEX", second.Mutex()},
        {"QRD_SM", second.Mapping()},
        {"QRD_REGSET_EVENT", second.RegSetEvent()},
        {"QRD_RESULT_EVENT", second.ResultEvent()},
        {"QRD_INDEXFILE_EVENT", second.IndexFileEvent()},
    };
    for (const Object& object : objects) {
        std::vector<std::string> entries = DaclEntries(object.handle);
        std::string listed;
        for (const std::string& entry : entries)
            listed += "\n  " + entry;
        EXPECT_EQ(expected, entries) << object.name << ":" << listed;
    }
}

TEST(ServiceLinkObjects, UsedFromWindowsVistaOn)
{
    struct Case {
        LPCWSTR version;
        const char* answer;
    } cases[] = {{L"winxp64", "RC=0 QRD=0"}, {L"vista", "RC=1 QRD=1"}, {L"", "RC=1 QRD=1"}, {L"win8", "RC=1 QRD=1"}};
    for (const Case& c : cases) {
        // The version is set for a program by its file name, so the question goes to a separate
        // process started after the change; the exact output comparison includes its line end.
        SetProgramWindowsVersion(L"ServiceLinkProbe.exe", c.version);
        std::string output;
        EXPECT_EQ(0, RunProgram(L"\"" + ProgramFolder() + L"ServiceLinkProbe.exe\"", &output));
        EXPECT_EQ(std::string(c.answer) + "\r\n", output) << "Windows version " << ToUtf8(c.version);
    }
    SetProgramWindowsVersion(L"ServiceLinkProbe.exe", L"");
}

TEST(ServiceLinkObjects, TheSecondSetCarriesItsCommandsThroughItsRecord)
{
    QRDIPCMgr client;
    client.Init();
    ASSERT_NE(nullptr, client.SharedBlock());
    // Shared by both threads without a lock of its own: the service fills it before signalling the
    // result event, and the test reads it after waiting on that event.
    std::vector<BYTE> seen;
    HANDLE quit = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Ends the service's side however the test ends.
    struct Quit {
        HANDLE event;
        std::thread& thread;
        // A joinable std::thread that is destroyed ends the process, and an ASSERT can leave the
        // test early, so the join sits in a destructor. The event is closed after the join because
        // the thread waits on it until then.
        ~Quit()
        {
            SetEvent(event);
            thread.join();
            CloseHandle(event);
        }
    };
    // The service's side through objects opened by name, reading the record
    // at the offsets the service reads.
    std::thread service([&] {
        HANDLE indexFile = OpenEventW(SYNCHRONIZE, FALSE, L"Global\\QRD_INDEXFILE_EVENT");
        HANDLE mutex = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, L"Global\\QRD_MUTEX");
        HANDLE result = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"Global\\QRD_RESULT_EVENT");
        HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, L"Global\\QRD_SM");
        BYTE* record = mapping ? static_cast<BYTE*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 4048)) : nullptr;
        HANDLE waits[] = {quit, indexFile};
        // When both handles are signalled the lower index is reported, so quit wins over a pending
        // command. A null index file event makes the wait fail, which ends the loop as well.
        while (record && mutex && result && WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
            WaitForSingleObject(mutex, INFINITE);
            // The copy is taken before the answer goes in at offset 2000, where the client reads
            // byResult; so it still has the request's 0 there and can equal the request byte for
            // byte.
            seen.assign(record, record + 4048);
            record[2000] = 1;
            ReleaseMutex(mutex);
            SetEvent(result);
        }
        if (record)
            UnmapViewOfFile(record);
        for (HANDLE handle : {indexFile, mutex, result, mapping})
            if (handle)
                CloseHandle(handle);
    });
    Quit quitAtEnd{quit, service};

    struct Case {
        const char* name;
        std::function<void(REGSET_SHARED_BLOCK&)> write;
    } cases[] = {
        {"delete a file at the next start", [](REGSET_SHARED_BLOCK& r) {
             r.nCommand = 2;
             Put(r.szFilePath, L"C:\\Windows\\Temp\\index.dat");
         }},
        {"set a DWORD value", [](REGSET_SHARED_BLOCK& r) {
             r.nCommand = 3;
             Put(r.szKeyPath, L"Software\\Vendor");
             Put(r.szValueName, L"Enabled");
             r.dwData = 0x01020304;
             // HKEY_CURRENT_USER is the 32-bit value 0x80000001 widened with its sign; passing
             // through INT_PTR keeps the upper half at FFFFFFFF in a 32-bit build too.
             r.ullRootKey = static_cast<UINT64>(reinterpret_cast<INT_PTR>(HKEY_CURRENT_USER));
         }},
    };
    for (const Case& c : cases) {
        // Zeroed for each case and copied over the whole record, so no field of the previous
        // command stays and the previous answer of 1 is gone before the new one is awaited.
        REGSET_SHARED_BLOCK request{};
        c.write(request);
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(client.Mutex(), 5000));
        *client.SharedBlock() = request;
        ReleaseMutex(client.Mutex());
        SetEvent(client.IndexFileEvent());
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(client.ResultEvent(), 5000)) << c.name;
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(client.Mutex(), 5000));
        BYTE result = client.SharedBlock()->byResult;
        ReleaseMutex(client.Mutex());
        EXPECT_EQ(1, result) << c.name;
        ASSERT_EQ(4048u, seen.size()) << c.name;
        EXPECT_EQ(0, memcmp(seen.data(), &request, sizeof(request))) << c.name << ": the service reads what was written";
    }
    // seen still holds the last case's record, the one that sets a root key; the key's eight bytes
    // begin at offset 4032.
    EXPECT_EQ(0xFFFFFFFF80000001ull, *reinterpret_cast<const UINT64*>(seen.data() + 4032)) << "HKEY_CURRENT_USER, sign-extended";
}
