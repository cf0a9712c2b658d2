// The service link's requests through the real kernel objects: the client in
// the test's thread, the service's side played by a responder thread that
// opens the objects by their names.
#include "testsupport/TestSupport.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include "testsupport/servicelink/ServiceLinkFixtures.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cwchar>

using namespace testsupport;
using namespace linktest;

namespace {

// Answers come at once; these only bound a broken test.
const ServiceLinkTimeOuts kAnsweredTimeOuts{10000, 20000};
// For the requests nothing answers.
const ServiceLinkTimeOuts kUnansweredTimeOuts{300, 1200};

CString Repeat(wchar_t ch, int count) { return CString(ch, count); }

// A client whose objects are open for the test, and the test's view of the record.
class ServiceLinkTest : public testing::Test {
protected:
    // m_link is built with its time-outs before SetUp runs, so a derived fixture chooses others
    // through this constructor.
    explicit ServiceLinkTest(const ServiceLinkTimeOuts& timeOuts = kAnsweredTimeOuts) : m_link(timeOuts) {}
    void SetUp() override
    {
        // Init comes first: the record view needs the mapping the link creates. Both then show the
        // same memory, so a test can prepare the record and look at it without the link's help.
        m_link.Init();
        ASSERT_TRUE(m_record.Open());
    }
    RCIPCMgr m_link;
    RecordView m_record;
};

class UnansweredServiceLinkTest : public ServiceLinkTest {
protected:
    // Google Test creates a fixture without arguments, so choosing the shorter limits takes a
    // class of its own.
    UnansweredServiceLinkTest() : ServiceLinkTest(kUnansweredTimeOuts) {}
};

// A window of the test process for the quarantine's window field.
class MessageWindow {
public:
    // STATIC is a class Windows registers itself, and a child of HWND_MESSAGE is never shown, so a
    // real window handle comes without a window class or a visible window.
    MessageWindow() : m_window(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {}
    ~MessageWindow() { DestroyWindow(m_window); }
    HWND Handle() const { return m_window; }

private:
    HWND m_window;
};

} // namespace

// Runs the requests one after another through one client and one responder. For each it dirties
// the record, sends, then compares the copy the responder took with a zeroed record holding just
// the expected fields.
TEST_F(ServiceLinkTest, EachRequestReachesTheServiceInItsFieldsAndNothingElse)
{
    MessageWindow window;
    ASSERT_NE(nullptr, window.Handle());
    RunningProgram shell(L"\"" + ProgramFolder() + L"shell\\explorer.exe\" 60000");
    ASSERT_TRUE(shell.IsRunning()) << "the desktop shell's stand-in";
    // Option codes 1 to 3 are expected to carry this user's SID in szUserSid; the other requests
    // must leave it empty.
    const CString sid = ProcessUserSid();
    const CString data500 = Repeat(L'd', 500);
    const LPCWSTR key = L"HKEY_USERS\\S-1-5-21-0-0-0-1000\\Software\\Vendor\\App";

    // send returns the service's result byte, fields writes into a zeroed record what the request
    // has to leave there, and logLine is null where no log text is checked.
    struct Case {
        const char* name;
        ServiceRequestKind woken;
        std::function<BYTE()> send;
        std::function<void(SERVICE_SHARED_BLOCK&)> fields;   // all the service may find
        const char* logLine;
    } cases[] = {
        {"quarantine with the main window", kServiceRequestQuarantine,
         [&] {
             m_link.SetMainWindow(window.Handle());
             return m_link.ProcessUsingService(key, L"Value", data500, L"Application Paths", 1, L"C:\\Backup\\Index.db");
         },
         [&](SERVICE_SHARED_BLOCK& r) {
             Put(r.szText1, key);
             Put(r.szText2, L"Value");
             Put(r.szText3, data500);
             Put(r.szCategoryName, L"Application Paths");
             r.byQuarantineFlag = 1;
             Put(r.szPath, L"C:\\Backup\\Index.db");
             r.ullMainWindow = reinterpret_cast<UINT64>(window.Handle());
         },
         nullptr},
        {"quarantine without a main window", kServiceRequestQuarantine,
         [&] {
             // The main window stays set in the link from one request to the next, so the previous
             // case's window has to be cleared.
             m_link.SetMainWindow(nullptr);
             return m_link.ProcessUsingService(key, L"", L"", L"Shared DLLs", 0, L"C:\\Backup\\Index.db");
         },
         [&](SERVICE_SHARED_BLOCK& r) {
             // Empty texts leave szText2 and szText3 zero, and with no window ullMainWindow stays
             // 0 too; the request is still sent and answered.
             Put(r.szText1, key);
             Put(r.szCategoryName, L"Shared DLLs");
             Put(r.szPath, L"C:\\Backup\\Index.db");
         },
         "]handle hMainWnd is null in ProcessUsingService\r\n"},
        {"recover", kServiceRequestRecover,
         [&] { return m_link.RecoverUsingService(key, L"Path", L"%SystemRoot%\\app.exe", REG_EXPAND_SZ, L"C:\\Backup\\1.dat"); },
         [&](SERVICE_SHARED_BLOCK& r) {
             Put(r.szText1, key);
             Put(r.szText2, L"Path");
             // The text travels with %SystemRoot% unexpanded, and its registry type goes along in
             // nValueType.
             Put(r.szText3, L"%SystemRoot%\\app.exe");
             r.nValueType = REG_EXPAND_SZ;
             Put(r.szPath, L"C:\\Backup\\1.dat");
         },
         nullptr},
        {"defragment", kServiceRequestDefragment, [&] { return m_link.DefragUsingService(nullptr, nullptr, nullptr, 1); },
         [&](SERVICE_SHARED_BLOCK& r) { r.byDefragMode = 1; }, nullptr},
        {"analyse", kServiceRequestDefragment, [&] { return m_link.DefragUsingService(nullptr, nullptr, nullptr, 0); },
         [&](SERVICE_SHARED_BLOCK& r) {}, nullptr},
        {"options 1: insert a startup entry", kServiceRequestOptions,
         [&] { return m_link.ProcessUsingService(L"HKCU|Run|Tool|C:\\tool.exe", 1); },
         [&](SERVICE_SHARED_BLOCK& r) {
             Put(r.szText1, L"HKCU|Run|Tool|C:\\tool.exe");
             Put(r.szUserSid, sid);
             r.nOptionCode = 1;
         },
         nullptr},
        {"options 2: delete a startup entry", kServiceRequestOptions,
         [&] { return m_link.ProcessUsingService(L"HKLM|Run|Tool", 2); },
         [&](SERVICE_SHARED_BLOCK& r) {
             Put(r.szText1, L"HKLM|Run|Tool");
             Put(r.szUserSid, sid);
             r.nOptionCode = 2;
         },
         nullptr},
        {"options 3: export the startup entries", kServiceRequestOptions,
         [&] { return m_link.ProcessUsingService(L"C:\\Reports\\Startup.txt", 3); },
         [&](SERVICE_SHARED_BLOCK& r) {
             // The option code decides where the text goes: codes 1 and 2 use szText1, while 3, 9,
             // 10 and 11 use szPath, which takes at most 255 characters instead of 2047.
             Put(r.szPath, L"C:\\Reports\\Startup.txt");
             Put(r.szUserSid, sid);
             r.nOptionCode = 3;
         },
         nullptr},
        {"options 5 with a text: not a text code", kServiceRequestOptions,
         [&] { return m_link.ProcessUsingService(L"ignored", 5); },
         [&](SERVICE_SHARED_BLOCK& r) { r.nOptionCode = 5; },
         "]Wrong entry caught in Switch Case of RCIPCMgr::ProcessUsingService()\r\n"},
        {"options 6: restore point", kServiceRequestOptions,
         [&] {
             CString sequence;
             int result = 0;
             return m_link.RestorePointUsingService(L"Before cleaning", sequence, result);
         },
         [&](SERVICE_SHARED_BLOCK& r) {
             Put(r.szRestorePointDescription, L"Before cleaning");
             r.nOptionCode = 6;
         },
         nullptr},
        {"options 8: room for a backup", kServiceRequestOptions, [&] { return m_link.CommandUsingService(8); },
         [&](SERVICE_SHARED_BLOCK& r) { r.nOptionCode = 8; }, nullptr},
        {"options 9: backup", kServiceRequestOptions, [&] { return m_link.ProcessUsingService(L"C:\\Backups\\1", 9); },
         [&](SERVICE_SHARED_BLOCK& r) {
             Put(r.szPath, L"C:\\Backups\\1");
             r.nOptionCode = 9;
         },
         nullptr},
        {"options 10: restore a backup", kServiceRequestOptions,
         [&] { return m_link.ProcessUsingService(L"C:\\Backups\\2", 10); },
         [&](SERVICE_SHARED_BLOCK& r) {
             Put(r.szPath, L"C:\\Backups\\2");
             r.nOptionCode = 10;
         },
         nullptr},
        {"options 11: delete a backup", kServiceRequestOptions,
         [&] { return m_link.ProcessUsingService(L"C:\\Backups\\3", 11); },
         [&](SERVICE_SHARED_BLOCK& r) {
             Put(r.szPath, L"C:\\Backups\\3");
             r.nOptionCode = 11;
         },
         nullptr},
    };

    Responder responder;
    ASSERT_EQ("", responder.OpenFailures());
    for (size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        // What an earlier request left must not reach the service; the
        // record's sequence number stays.
        WORD previousTag = m_record->wRequestTag;
        // 0xA5 in every byte shows up any field the client leaves uncleared: it would appear as a
        // difference from the zeroed expectation.
        m_record.Fill(0xA5);
        m_record->wRequestTag = previousTag;
        // The launch command line does not belong to a request, so it must come through the send
        // unchanged and is put into the expected record as well.
        Put(m_record->szLaunchCommandLine, L"\"C:\\Program Files\\Kel Veltrix\\Veltrix.exe\"");
        ProgramLogWatch log;
        // The responder's answer for the request at index is 0x40 + index, so the third case has
        // to return 0x42; a byte kept from an earlier answer would not match.
        EXPECT_EQ(static_cast<BYTE>(0x40 + index), c.send()) << c.name << ": the service's result byte";

        std::vector<SeenRequest> seen = responder.Seen();
        // One request per send, neither lost nor repeated. This is an ASSERT because back() needs
        // an element and seen[index - 1] below relies on the count.
        ASSERT_EQ(index + 1, seen.size()) << c.name;
        const SeenRequest& request = seen.back();
        EXPECT_EQ(c.woken, request.woken) << c.name;
        EXPECT_EQ(c.woken, request.record.byRequestKind) << c.name;
        EXPECT_NE(0, request.record.wRequestTag) << c.name;
        if (index > 0) {
            EXPECT_NE(seen[index - 1].record.wRequestTag, request.record.wRequestTag) << c.name << ": a fresh tag";
        }

        SERVICE_SHARED_BLOCK expected{};
        Put(expected.szLaunchCommandLine, L"\"C:\\Program Files\\Kel Veltrix\\Veltrix.exe\"");
        c.fields(expected);
        // Kind and tag were checked above, and the tag's value cannot be known beforehand, so both
        // are taken over; the remaining fields have to match.
        expected.byRequestKind = request.record.byRequestKind;
        expected.wRequestTag = request.record.wRequestTag;
        EXPECT_EQ("", Differences(request.record, expected)) << c.name;
        if (c.logLine) {
            EXPECT_NE(std::string::npos, log.Added().find(c.logLine)) << c.name << "\n" << log.Added();
        }
    }
}

TEST_F(ServiceLinkTest, OutputsComeBackAsTheServiceWroteThem)
{
    struct Outputs {
        BYTE result;
        UINT64 before, after, percent;
        INT32 restorePointResult;
        LPCWSTR sequence;
    };
    // The responder's thread reads this through a reference. It is set before a request goes out
    // and left alone until the answer is back; before the first assignment sequence is null, so no
    // request may be sent earlier.
    Outputs written{};
    // All outputs are written whatever the result byte, so it is the client that decides what
    // reaches the caller.
    Responder responder([&](SERVICE_SHARED_BLOCK& r, size_t) {
        r.byResult = written.result;
        r.ullSizeBefore = written.before;
        r.ullSizeAfter = written.after;
        r.ullPercentSaved = written.percent;
        r.nRestorePointResult = written.restorePointResult;
        Put(r.szRestorePointSequence, written.sequence);
    });
    ASSERT_EQ("", responder.OpenFailures());

    struct Case {
        const char* name;
        Outputs service;
        UINT64 before, after, percent;   // what the caller holds afterwards
    } defragCases[] = {
        {"compacted", {1, 81920, 61440, 25, 0, L""}, 81920, 61440, 25},
        {"failed: the caller's values stay", {0, 81920, 61440, 25, 0, L""}, 7, 8, 9},
    };
    for (const Case& c : defragCases) {
        written = c.service;
        // 7, 8 and 9 differ from all the service's figures. With result 1 they become 81920, 61440
        // and 25, as 81920 - 61440 = 20480 is a quarter of 81920; with result 0 they stay though
        // the record holds the same figures.
        UINT64 before = 7, after = 8, percent = 9;
        EXPECT_EQ(c.service.result, m_link.DefragUsingService(&before, &after, &percent, 1)) << c.name;
        EXPECT_TRUE(m_link.LastRequestAnswered()) << c.name << ": an answer of 0 is the service's word too";
        EXPECT_EQ(c.before, before) << c.name;
        EXPECT_EQ(c.after, after) << c.name;
        EXPECT_EQ(c.percent, percent) << c.name;
    }

    // Restore points differ from defragmenting: the outputs are handed over with a result byte of
    // 0 too, here 5 and "0".
    for (Outputs service : {Outputs{1, 0, 0, 0, 0, L"117"}, Outputs{0, 0, 0, 0, 5, L"0"}}) {
        written = service;
        CString sequence = L"unset";
        int result = -1;
        EXPECT_EQ(service.result, m_link.RestorePointUsingService(L"Before cleaning", sequence, result));
        EXPECT_EQ(service.restorePointResult, result) << "whatever the result byte " << int(service.result);
        EXPECT_STREQ(service.sequence, sequence) << "whatever the result byte " << int(service.result);
    }
}

TEST_F(ServiceLinkTest, ALateAnswerDoesNotPassForTheNextRequest)
{
    WORD firstTag = 0;
    {
        // Nothing answers the first request in time.
        RCIPCMgr impatient(ServiceLinkTimeOuts{300, 300});
        // Opens the same named objects as m_link, which keeps them and the record alive when this
        // client is gone.
        impatient.Init();
        EXPECT_EQ(0, impatient.CommandUsingService(8));
        EXPECT_FALSE(impatient.LastRequestAnswered());
        // The tag of the abandoned request stays in the record; the late answer below carries it.
        firstTag = m_record->wRequestTag;
        HANDLE options = OpenRequestEvent(kServiceRequestOptions);
        EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(options, 0)) << "a request that timed out is withdrawn";
        CloseHandle(options);
    }
    HANDLE mutex = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, L"Global\\VTR_MUTEX");
    HANDLE result = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"Global\\VTR_RESULT_EVENT");
    HANDLE options = OpenRequestEvent(kServiceRequestOptions);
    ASSERT_TRUE(mutex && result && options);
    // An answer pending from before the second request...
    SetEvent(result);
    // ...and the first request's answer, given while the second one waits,
    // before the second one's own, which comes once the first is passed over.
    ProgramLogWatch log;
    std::thread service([&] {
        // Gives up after five seconds without a request, so the join below does not hang when none
        // comes.
        if (WaitForSingleObject(options, 5000) != WAIT_OBJECT_0)
            return;
        WaitForSingleObject(mutex, INFINITE);
        WORD ownTag = m_record->wRequestTag;
        m_record->byResult = 0x11;
        // The answer tag names the request being answered. With firstTag, 0x11 must be passed
        // over; with ownTag, 0x22 is the one accepted.
        m_record->wAnswerTag = firstTag;
        ReleaseMutex(mutex);
        SetEvent(result);
        // The record has room for one answer and an event does not count its signals, so the
        // second answer waits until the log shows the first was read. At 1000 pauses of 10 ms this
        // takes about 10 seconds at most, within the 20-second limit that backup codes have.
        for (int i = 0; i < 1000 && log.Added().find("ignored while waiting") == std::string::npos; ++i)
            Sleep(10);
        WaitForSingleObject(mutex, INFINITE);
        m_record->byResult = 0x22;
        m_record->wAnswerTag = ownTag;
        ReleaseMutex(mutex);
        SetEvent(result);
    });

    EXPECT_EQ(0x22, m_link.ProcessUsingService(L"C:\\Backups\\1", 9));
    EXPECT_TRUE(m_link.LastRequestAnswered());
    // The thread uses the three handles and the log, so it has to end before the handles are
    // closed and the lines counted.
    service.join();
    for (HANDLE handle : {mutex, result, options})
        CloseHandle(handle);

    std::string added = log.Added();
    size_t ignored = 0;
    for (size_t at = added.find("ignored while waiting"); at != std::string::npos; at = added.find("ignored while waiting", at + 1))
        ++ignored;
    // Of the two signals that did not bring the request's own answer, the pending one must be
    // dropped without a line; the one given during the wait is logged.
    EXPECT_EQ(1u, ignored) << "one late answer came while the request waited\n" << added;
}

TEST_F(UnansweredServiceLinkTest, WithoutTheServiceEveryRequestGivesZeroAfterItsKindsTimeOut)
{
    // operation is the name expected in the log text. The short limit goes to quarantine, recover
    // and option codes 2 and 8, the long one to defragmenting, backup codes 9 to 11 and restore
    // points.
    struct Case {
        const char* operation;
        ServiceRequestKind kind;
        bool longWork;
        std::function<BYTE()> send;
    } cases[] = {
        {"RCIPCMgr::ProcessUsingService", kServiceRequestQuarantine, false,
         [&] { return m_link.ProcessUsingService(L"HKEY_LOCAL_MACHINE\\Software\\X", L"", L"", L"Fonts", 0, L""); }},
        {"RCIPCMgr::RecoverUsingService", kServiceRequestRecover, false,
         [&] { return m_link.RecoverUsingService(L"HKEY_LOCAL_MACHINE\\Software\\X", L"", L"", REG_SZ, L""); }},
        {"RCIPCMgr::DefragUsingService", kServiceRequestDefragment, true,
         [&] { return m_link.DefragUsingService(nullptr, nullptr, nullptr, 0); }},
        {"RCIPCMgr::ProcessUsingService", kServiceRequestOptions, false, [&] { return m_link.ProcessUsingService(L"e", 2); }},
        {"RCIPCMgr::CommandUsingService", kServiceRequestOptions, false, [&] { return m_link.CommandUsingService(8); }},
        {"RCIPCMgr::ProcessUsingService", kServiceRequestOptions, true, [&] { return m_link.ProcessUsingService(L"C:\\B", 9); }},
        {"RCIPCMgr::ProcessUsingService", kServiceRequestOptions, true, [&] { return m_link.ProcessUsingService(L"C:\\B", 10); }},
        {"RCIPCMgr::ProcessUsingService", kServiceRequestOptions, true, [&] { return m_link.ProcessUsingService(L"C:\\B", 11); }},
        {"RCIPCMgr::RestorePointUsingService", kServiceRequestOptions, true,
         [&] {
             CString sequence;
             int result = 0;
             return m_link.RestorePointUsingService(L"d", sequence, result);
         }},
    };
    for (const Case& c : cases) {
        DWORD timeOut = c.longWork ? kUnansweredTimeOuts.dwLongMs : kUnansweredTimeOuts.dwShortMs;
        ProgramLogWatch log;
        ULONGLONG start = GetTickCount64();
        EXPECT_EQ(0, c.send()) << c.operation;
        EXPECT_FALSE(m_link.LastRequestAnswered()) << c.operation;
        ULONGLONG elapsed = GetTickCount64() - start;
        // The tick count moves in steps of roughly 10 to 16 ms, so 20 ms are allowed: for a limit
        // of 300, 280 measured passes and 279 fails. There is no upper bound, as a busy machine
        // may take longer.
        EXPECT_GE(elapsed + 20, timeOut) << c.operation << " gave up early";
        std::string line = std::string(c.operation) + ": the service's answer not signalled within " + std::to_string(timeOut) + " ms";
        EXPECT_NE(std::string::npos, log.Added().find(line)) << line << "\n" << log.Added();
        // With no service running nobody uses the signal up; left set, it would wake a service
        // that starts later for a request nobody waits for.
        HANDLE request = OpenRequestEvent(c.kind);
        EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(request, 0)) << c.operation << ": the request is withdrawn";
        CloseHandle(request);
    }
}

TEST_F(UnansweredServiceLinkTest, ATextTooLongForItsFieldIsRefusedBeforeAnythingIsSent)
{
    // Each text is one character over its field's limit: 501 against 500, 256 against 255, and
    // below 260, 2048 and 128 against 259, 2047 and 127.
    const CString text501 = Repeat(L'k', 501);
    const CString path256 = Repeat(L'p', 256);
    struct Case {
        const char* name;
        std::function<BYTE()> send;
        const char* logged;
    } cases[] = {
        {"quarantine key", [&] { return m_link.ProcessUsingService(text501, L"", L"", L"c", 0, L""); }, "501 characters refused, at most 500"},
        {"quarantine value", [&] { return m_link.ProcessUsingService(L"k", text501, L"", L"c", 0, L""); }, "501 characters refused, at most 500"},
        {"quarantine data", [&] { return m_link.ProcessUsingService(L"k", L"", text501, L"c", 0, L""); }, "501 characters refused, at most 500"},
        {"quarantine category", [&] { return m_link.ProcessUsingService(L"k", L"", L"", Repeat(L'c', 260), 0, L""); }, "260 characters refused, at most 259"},
        {"quarantine path", [&] { return m_link.ProcessUsingService(L"k", L"", L"", L"c", 0, path256); }, "256 characters refused, at most 255"},
        {"recover key", [&] { return m_link.RecoverUsingService(text501, L"", L"", REG_SZ, L""); }, "501 characters refused, at most 500"},
        {"recover data", [&] { return m_link.RecoverUsingService(L"k", L"", text501, REG_SZ, L""); }, "501 characters refused, at most 500"},
        {"recover backup file", [&] { return m_link.RecoverUsingService(L"k", L"", L"", REG_SZ, path256); }, "256 characters refused, at most 255"},
        {"startup entry", [&] { return m_link.ProcessUsingService(Repeat(L'e', 2048), 1); }, "2048 characters refused, at most 2047"},
        {"export file", [&] { return m_link.ProcessUsingService(path256, 3); }, "256 characters refused, at most 255"},
        {"backup folder", [&] { return m_link.ProcessUsingService(path256, 10); }, "256 characters refused, at most 255"},
        {"restore point description", [&] {
             CString sequence;
             int result = 0;
             return m_link.RestorePointUsingService(Repeat(L'r', 128), sequence, result);
         }, "128 characters refused, at most 127"},
    };
    // All four events are watched in each case, so a signal of the wrong kind would show as well.
    HANDLE requests[] = {OpenRequestEvent(kServiceRequestQuarantine), OpenRequestEvent(kServiceRequestRecover),
                         OpenRequestEvent(kServiceRequestOptions), OpenRequestEvent(kServiceRequestDefragment)};
    SERVICE_SHARED_BLOCK untouched;
    m_record.Fill(0xA5);
    // The snapshot includes the tag, so a refusal that had already stored a new tag would count as
    // a change.
    untouched = *m_record;
    for (const Case& c : cases) {
        ProgramLogWatch log;
        EXPECT_EQ(0, c.send()) << c.name;
        EXPECT_FALSE(m_link.LastRequestAnswered()) << c.name;
        EXPECT_EQ(std::string::npos, log.Added().find("not signalled within")) << c.name << ": refused without waiting";
        EXPECT_EQ("", Differences(*m_record, untouched)) << c.name << ": nothing written";
        for (HANDLE request : requests)
            EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(request, 0)) << c.name << ": nothing signalled";
        EXPECT_NE(std::string::npos, log.Added().find(c.logged)) << c.name << "\n" << log.Added();
    }
    for (HANDLE request : requests)
        CloseHandle(request);
}
