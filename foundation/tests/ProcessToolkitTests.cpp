// The process toolkit of the service: ending one process, finding one by its
// path, its modules, the system's threads, suspending and resuming a
// process's threads, the first module's path on the debugger output, and the
// restore service's stop and start. Each works on sleeping probe copies of
// the test's own and on a service of its own under the restore service's name.
#include "foundation/processes/EnumProcess.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/processes/ProcessThreads.h"
#include "foundation/processes/RestoreServiceControl.h"
#include "foundation/handles/ServiceHandle.h"
#include "foundation/tests/ProcessProbeFixtures.h"
#include "foundation/tests/support/PlainFacts.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace testsupport;
using namespace proctest;

namespace {

const DWORD kEndMs = 10000;

CString Lower(CString text) { return text.MakeLower(); }

// How many times each thread of the process is suspended (its suspend count),
// found by suspending it once more and resuming it at once.
std::vector<DWORD> SuspendCounts(DWORD processId)
{
    std::vector<DWORD> counts;
    for (DWORD id : plain::ThreadIds(processId)) {
        // A thread that has ended since the ids were read does not open and is left out of the
        // counts.
        KernelHandle thread(OpenThread(THREAD_SUSPEND_RESUME, FALSE, id));
        if (!thread)
            continue;
        // SuspendThread returns the count from before the call, so this suspension is not in the
        // number: 0 for a running thread, 1 for one suspended once. The ResumeThread that follows
        // brings the thread back to that count.
        counts.push_back(SuspendThread(thread.Get()));
        ResumeThread(thread.Get());
    }
    return counts;
}

// A sleeping copy of the probe whose modules can be read.
class SleepingProbe {
public:
    // Waits until the probe has loaded what it loads: its module list the
    // same on three reads 100 ms apart.
    SleepingProbe() : m_program(m_copy.Command(L"sleep 60000"))
    {
        size_t last = 0;
        // same counts repeats, so two repeats make three equal reads: sizes 1, 5, 5, 5 give same
        // 0, 0, 1, 2 and end the loop after the fourth read. After 100 reads, about ten seconds,
        // the loop ends without a stable list.
        for (int tries = 0, same = 0; tries < 100 && same < 2; ++tries) {
            Sleep(100);
            const size_t now = plain::ModulePaths(m_program.Id()).size();
            // A list of fewer than two modules belongs to a process that is still starting and
            // does not count as stable, even when it repeats.
            same = now >= 2 && now == last ? same + 1 : 0;
            last = now;
        }
    }
    DWORD Id() const { return m_program.Id(); }
    const ProbeCopy& Copy() const { return m_copy; }
    const RunningProgram& Program() const { return m_program; }

private:
    // Declared before m_program because the program's command line is built from the copy's path;
    // members are also destroyed in reverse order, so the copy outlives the program object.
    ProbeCopy m_copy;
    RunningProgram m_program;
};

// The debugger output of this process while the object lives: the reader's
// side of the shared buffer through which OutputDebugString reaches a
// debugger that is not attached.
class DebugOutputCapture {
public:
    DebugOutputCapture()
    {
        // These four names are the fixed ones that OutputDebugString looks for, so they must not
        // be changed. The mutex only has to exist here: writers take it among themselves, and the
        // reader does not wait for it.
        m_mutex = CreateMutexW(nullptr, FALSE, L"DBWinMutex");
        m_mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBufferBytes,
                                       L"DBWIN_BUFFER");
        // Both events reset themselves, so one signal lets one wait through and each text is
        // handed over once.
        m_bufferReady = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY");
        m_dataReady = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY");
        m_view = static_cast<char*>(MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, kBufferBytes));
        // Started last, because Read uses the events and the view as soon as it runs.
        m_reader = std::thread([this] { Read(); });
    }
    ~DebugOutputCapture()
    {
        // The flag is set before the event: woken the other way round, the reader could still see
        // false, go back to waiting and leave join hanging. The view and the handles are given up
        // only after join, since the reader uses them until then.
        m_stop = true;
        SetEvent(m_dataReady);
        m_reader.join();
        UnmapViewOfFile(m_view);
        for (HANDLE handle : {m_dataReady, m_bufferReady, m_mapping, m_mutex})
            CloseHandle(handle);
    }
    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

    // Every text written by this process so far, in order.
    std::vector<std::string> Lines()
    {
        // The reader thread may be appending at this moment, so the list is copied under the lock.
        std::lock_guard<std::mutex> hold(m_lock);
        return m_lines;
    }

private:
    static const DWORD kBufferBytes = 4096;
    void Read()
    {
        // Tells writers that the buffer is free; without this first signal a writer would find no
        // reader ready to take its text.
        SetEvent(m_bufferReady);
        while (WaitForSingleObject(m_dataReady, INFINITE) == WAIT_OBJECT_0 && !m_stop) {
            // The buffer starts with the writer's process id as a DWORD, and the text follows it.
            DWORD writer = *reinterpret_cast<const DWORD*>(m_view);
            // The length is bounded by what is left of the buffer, 4096 - 4 = 4092 bytes, so a
            // text without a terminator is not read past the view.
            std::string text(m_view + sizeof(DWORD), strnlen(m_view + sizeof(DWORD), kBufferBytes - sizeof(DWORD)));
            // The buffer is shared by the processes of the session, so texts of other writers are
            // dropped. The buffer is still handed back below for them, or the next writer would be
            // held up.
            if (writer == GetCurrentProcessId()) {
                std::lock_guard<std::mutex> hold(m_lock);
                m_lines.push_back(text);
            }
            SetEvent(m_bufferReady);
        }
    }
    HANDLE m_mutex, m_mapping, m_bufferReady, m_dataReady;
    char* m_view;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::vector<std::string> m_lines;
    std::thread m_reader;
};

// One call of the module callback, kept to be checked after the walk. Of the process handle only
// its presence is kept, as the value need not stay valid once the walk is over.
struct ModuleCall {
    DWORD processId;
    bool processHandle;
    CString context;
    CString path;
};

// Appends each call to the vector that the caller passed as the walk's object. The context text
// chooses the mode: "first only" sets the stop flag on the first call, and with another text the
// flag is written as 0. The return value is TRUE either way, so an early end comes from the flag
// alone.
BOOL CALLBACK RecordModule(DWORD processId, HANDLE process, LPCWSTR context, HMODULE, LPCWSTR longPath,
                           LPVOID object, int* stop)
{
    auto* calls = static_cast<std::vector<ModuleCall>*>(object);
    calls->push_back({processId, process != nullptr, context, longPath});
    *stop = calls->size() == 1 && CString(context) == L"first only";
    return TRUE;
}

struct ThreadCall {
    DWORD processId;
    DWORD threadId;
    CString path;
};

// What RecordThread gets through its context pointer: the calls so far, and whether the first one
// is to end the walk.
struct ThreadRecord {
    std::vector<ThreadCall> calls;
    bool stopAtFirst;
};

// Writes the stop flag on every call, so the walk does not depend on what the flag held before.
BOOL CALLBACK RecordThread(DWORD processId, DWORD threadId, LPCWSTR ownerPath, LPVOID context, int* stop)
{
    auto* record = static_cast<ThreadRecord*>(context);
    record->calls.push_back({processId, threadId, ownerPath});
    *stop = record->stopAtFirst;
    return TRUE;
}

} // namespace

TEST(ProcessToolkit, KillProcessEndsTheProcessWithExitCodeZeroOrAnswersZero)
{
    SleepingProbe probe;
    EXPECT_EQ(1, CEnumProcess().KillProcess(probe.Id()));
    // The probe would sleep for 60 seconds, so an exit within kEndMs, ten seconds, comes from
    // KillProcess and not from the probe's own end.
    EXPECT_EQ(0u, probe.Program().WaitForExit(kEndMs));

    for (DWORD none : {DWORD(0), DWORD(0xFFFFFFF0)})
        EXPECT_EQ(0, CEnumProcess().KillProcess(none)) << "no process opens under id " << none;
}

TEST(ProcessToolkit, GetProcIdFindsTheProcessByItsFullPathIgnoringCase)
{
    SleepingProbe probe;
    CEnumProcess processes;
    // MakeUpper below changes this copy in place, so the fixture's own path keeps its case.
    CString upper = probe.Copy().Path();
    EXPECT_EQ(probe.Id(), processes._GetProcID(upper.MakeUpper()));
    EXPECT_EQ(0u, processes._GetProcID(probe.Copy().Name())) << "a bare name is no path";
    EXPECT_EQ(0u, processes._GetProcID(probe.Copy().Folder() + L"\\no-such-program.exe"));
}

TEST(ProcessToolkit, ModuleListPassesEveryModuleButTheProgramUnlessAskedFor)
{
    SleepingProbe probe;
    // A separate walk of the same process gives the expected modules, so the toolkit is not
    // measured against itself.
    std::vector<std::wstring> plainPaths = plain::ModulePaths(probe.Id());
    ASSERT_GE(plainPaths.size(), 2u);
    std::set<CString> libraries;
    // The program is told from its libraries by the .exe ending. Paths are lowered before they are
    // compared, since two walks may spell the same file in different case.
    for (const std::wstring& path : plainPaths)
        if (Lower(path.c_str()).Right(4) != L".exe")
            libraries.insert(Lower(path.c_str()));

    struct Case {
        BYTE withProgram;
        size_t expected;
    } cases[] = {{0, libraries.size()}, {1, plainPaths.size()}};
    for (const Case& c : cases) {
        // A new object for each case, because m_strList is a member that is checked below and
        // names of the first case would otherwise be able to count in the second.
        CEnumProcess processes;
        std::vector<ModuleCall> calls;
        EXPECT_EQ(0u, processes.GetProcessModuleList(probe.Id(), L"ctx", RecordModule, &calls, c.withProgram))
            << "the walk's last step at its normal end";
        ASSERT_EQ(c.expected, calls.size()) << "with the program " << int(c.withProgram);
        std::set<CString> passed;
        for (const ModuleCall& call : calls) {
            EXPECT_EQ(probe.Id(), call.processId);
            EXPECT_TRUE(call.processHandle);
            EXPECT_EQ(CString(L"ctx"), call.context);
            passed.insert(Lower(call.path));
        }
        // Without the program the passed paths must equal the libraries exactly. With it, the
        // count above and the program's own path are checked.
        if (!c.withProgram) {
            EXPECT_EQ(libraries, passed);
        } else {
            EXPECT_EQ(1u, passed.count(Lower(probe.Copy().Path())));
        }
        EXPECT_EQ(c.withProgram ? static_cast<INT_PTR>(calls.size()) : 0, processes.m_strList.GetSize())
            << "the names are collected only with the program";
    }

    std::vector<ModuleCall> calls;
    CEnumProcess().GetProcessModuleList(probe.Id(), L"first only", RecordModule, &calls, 0);
    EXPECT_EQ(1u, calls.size()) << "the callback's stop flag ends the walk";
    // The same vector is passed again and still holds the one call from before, so a size that
    // stays 1 shows that the callback was not called.
    EXPECT_EQ(0u, CEnumProcess().GetProcessModuleList(0, L"", RecordModule, &calls, 1));
    EXPECT_EQ(1u, calls.size()) << "process id 0 walks nothing";
}

TEST(ProcessToolkit, ModuleNamesGiveEachModulesNameBeforeItsPath)
{
    SleepingProbe probe;
    const size_t modules = plain::ModulePaths(probe.Id()).size();
    CEnumProcess processes;
    CStringArray names;
    // An entry put in beforehand shows that the list is added to and not cleared. It takes index
    // 0, so the pairs start at 1: three modules give 1 + 2 * 3 = 7 entries, with names at 1, 3, 5
    // and paths at 2, 4, 6.
    names.Add(L"kept");
    EXPECT_EQ(1, processes.GetProcessModuleNames(probe.Id(), names, 1));
    ASSERT_EQ(static_cast<INT_PTR>(1 + 2 * modules), names.GetSize());
    EXPECT_EQ(CString(L"kept"), names[0]) << "appended to what the list held";
    bool programSeen = false;
    for (INT_PTR i = 1; i + 1 < names.GetSize(); i += 2) {
        CString name = Lower(names[i]), path = Lower(names[i + 1]);
        // The name must be what follows the last backslash of the path, which also shows that name
        // and path of a pair belong together.
        EXPECT_EQ(name, path.Mid(path.ReverseFind(L'\\') + 1)) << ToUtf8(path);
        programSeen = programSeen || path == Lower(probe.Copy().Path());
    }
    EXPECT_TRUE(programSeen);

    CStringArray libraries;
    processes.GetProcessModuleNames(probe.Id(), libraries, 0);
    // Without the program each module adds a single entry, so the size is the module count less
    // one and not a multiple of two.
    EXPECT_EQ(static_cast<INT_PTR>(modules - 1), libraries.GetSize()) << "paths alone, the program left out";
}

// The module walk of Windows NT 4.0 and 2000 (PSAPI), in a probe copy under
// Windows 2000, against the tool help walk of a probe copy under Windows 7:
// PSAPI passes over the program's first module whatever the flag and names
// the modules in lower case.
TEST(ProcessToolkit, ModuleNamesThroughPsapiLeaveOutTheProgramInEitherMode)
{
    SleepingProbe probe;
    std::set<CString> libraries;
    for (const std::wstring& path : plain::ModulePaths(probe.Id()))
        if (Lower(path.c_str()).Right(4) != L".exe")
            libraries.insert(Lower(path.c_str()));
    // The walker is a second copy with a file name of its own, and the Windows version is set for
    // that name, not for the sleeping probe it looks at.
    ProbeCopy walker;
    ProgramWindowsVersion windows2000(walker.Name(), L"win2k");
    for (int withProgram : {0, 1}) {
        CString arguments;
        arguments.Format(L"modules %lu %d", probe.Id(), withProgram);
        ProbeAnswer answer = RunProbe(walker.Path(), arguments);
        EXPECT_EQ("1", answer["RESULT"]) << "a PSAPI walk that ran";
        std::set<CString> paths;
        std::vector<CString> entries;
        CString all(answer["MODULES"].c_str());
        // Splits the answer at the bars. For "a|b" the bar at 1 gives "a" and start 2; from there
        // no bar is found, the length 3 stands in for it, "b" is taken and start 4 ends the loop.
        for (int start = 0; start <= all.GetLength();) {
            int bar = all.Find(L'|', start);
            if (bar < 0)
                bar = all.GetLength();
            entries.push_back(all.Mid(start, bar - start));
            start = bar + 1;
        }
        // With the flag the entries are name and path in turn, so paths stand at 1, 3, 5; without
        // it every entry is a path.
        for (size_t i = withProgram ? 1 : 0; i < entries.size(); i += withProgram ? 2 : 1)
            paths.insert(Lower(entries[i]));
        EXPECT_EQ(libraries, paths) << "with the program " << withProgram;
        if (!withProgram)
            continue;
        for (size_t i = 0; i + 1 < entries.size(); i += 2) {
            // Only the path is lowered here, not the name, so a capital letter in the name fails
            // the comparison. Lowering keeps the length, and the backslash's position from the
            // original path fits the lowered one.
            EXPECT_EQ(Lower(entries[i + 1]).Mid(entries[i + 1].ReverseFind(L'\\') + 1), entries[i])
                << "the name in lower case before its path";
        }
    }
}

TEST(ProcessToolkit, ThreadWalkReportsEveryThreadWithItsOwnersPath)
{
    SleepingProbe probe;
    ThreadRecord all{{}, false};
    EXPECT_EQ(1, CEnumProcess().EnumAllThreadsInSystem(RecordThread, &all, 0));
    std::vector<DWORD> seen;
    for (const ThreadCall& call : all.calls)
        if (call.processId == probe.Id()) {
            seen.push_back(call.threadId);
            EXPECT_EQ(Lower(probe.Copy().Path()), Lower(call.path));
        }
    // The two walks may list threads in different orders, so both lists are sorted before they are
    // compared.
    std::vector<DWORD> expected = plain::ThreadIds(probe.Id());
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    // Two empty lists would also be equal, so the expected one must hold something.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(expected, seen);
    // The walk covers the whole system: the thread running this test has to be among the calls
    // too.
    EXPECT_TRUE(std::any_of(all.calls.begin(), all.calls.end(), [](const ThreadCall& call) {
        return call.processId == GetCurrentProcessId() && call.threadId == GetCurrentThreadId();
    }));

    ThreadRecord first{{}, true};
    EXPECT_EQ(1, CEnumProcess().EnumAllThreadsInSystem(RecordThread, &first, 0));
    EXPECT_EQ(1u, first.calls.size()) << "the callback's stop flag ends the walk";
}

TEST(ProcessToolkit, SuspendAndResumeEveryThreadOfTheProcess)
{
    SleepingProbe probe;
    // Made before the first call, so that the line of each suspend and resume below can be caught.
    DebugOutputCapture output;
    // The loops below check nothing when no thread can be opened, so that case ends the test here.
    ASSERT_FALSE(SuspendCounts(probe.Id()).empty());
    EXPECT_EQ(1, SuspendProcessThreads(probe.Id()));
    // Exactly 1 means that each thread was suspended once. Reading the counts leaves them as they
    // were, so the resume that follows still finds 1 to take back.
    for (DWORD count : SuspendCounts(probe.Id()))
        EXPECT_EQ(1u, count);
    EXPECT_EQ(1, ResumeProcessThreads(probe.Id()));
    for (DWORD count : SuspendCounts(probe.Id()))
        EXPECT_EQ(0u, count);

    // Ids for which the call must leave threads alone, with the answer expected of both suspend
    // and resume: 0 for the ids 4, 0 and 7, but 1 for the test's own process.
    struct Case {
        DWORD id;
        BYTE result;
    } untouched[] = {{4, 0}, {0, 0}, {7, 0}, {GetCurrentProcessId(), 1}};
    std::atomic<bool> counting{true};
    std::atomic<long> ticks{0};
    // A second thread of this process that counts about once a millisecond; it gives the test's
    // own process a thread whose progress can be seen.
    std::thread counter([&] {
        while (counting)
            ++ticks, Sleep(1);
    });
    for (const Case& c : untouched) {
        EXPECT_EQ(c.result, SuspendProcessThreads(c.id)) << c.id;
        EXPECT_EQ(c.result, ResumeProcessThreads(c.id)) << c.id;
    }
    // Read after the last pair of calls: a counter that was left suspended would not move during
    // the 100 ms.
    const long before = ticks;
    Sleep(100);
    EXPECT_GT(ticks, before) << "the calling process's other threads keep running";
    // The loop of the counter ends only on this flag, so it has to be cleared before join.
    counting = false;
    counter.join();

    std::vector<std::string> lines = output.Lines();
    const std::string id = std::to_string(probe.Id());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("======> Suspending Process ID: " + id, lines[0]);
    EXPECT_EQ("======> Resuming Process ID: " + id, lines[1]);
    // Two lines for the probe and two for each of the four ids make 2 + 2 * 4 = 10; calls that
    // answer 0 write their line as well.
    EXPECT_EQ(2u + 2 * std::size(untouched), lines.size()) << "one line for each call";
}

TEST(ProcessToolkit, PrintProcessModulePathWritesTheProgramsPathOrWhy)
{
    SleepingProbe probe;
    DebugOutputCapture output;
    CEnumProcess processes;
    processes.PrintProcessModulePath(probe.Id());
    // The second id opens no process, so the reason is written in place of a path, and the order
    // of the two calls is the order of the lines.
    processes.PrintProcessModulePath(0xFFFFFFF0);
    std::vector<std::string> lines = output.Lines();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(ToUtf8(Lower(probe.Copy().Path())), ToUtf8(Lower(CString(lines[0].c_str()))));
    EXPECT_EQ("OpenProcess failed\n", lines[1]);
}

// TestService.exe registered under a restore service's name, stopped and
// deleted with the object; nothing when the prefix has such a service itself.
class OwnRestoreService {
public:
    // Registers the service only when the name is free. The value after "binPath=" stands apart
    // from it, as sc.exe demands, and TestService.exe gets the service name as its argument.
    // Creation counts as done only when sc.exe exits with 0.
    explicit OwnRestoreService(LPCWSTR name) : m_name(name)
    {
        ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
        m_preexisting = ServiceHandle(OpenServiceW(manager.Get(), m_name, SERVICE_QUERY_STATUS)).Get() != nullptr;
        if (!m_preexisting)
            m_created = RunProgram(L"sc.exe create " + m_name + L" binPath= \"" + ProgramFolder() +
                                       L"TestService.exe " + m_name + L"\"",
                                   nullptr, 30000) == 0;
    }
    ~OwnRestoreService()
    {
        // A service that was there before, or that could not be created, is left alone.
        if (!m_created)
            return;
        // Windows only marks a running service for deletion and removes it later, so the service
        // is stopped and waited for before it is deleted; otherwise its name could still be taken.
        if (State() != SERVICE_STOPPED) {
            RunProgram(L"sc.exe stop " + m_name, nullptr, 30000);
            WaitForState(SERVICE_STOPPED);
        }
        RunProgram(L"sc.exe delete " + m_name, nullptr, 30000);
    }
    OwnRestoreService(const OwnRestoreService&) = delete;
    OwnRestoreService& operator=(const OwnRestoreService&) = delete;

    bool Preexisting() const { return m_preexisting; }
    bool Created() const { return m_created; }
    DWORD State() const
    {
        SERVICE_STATUS status{};
        ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
        ServiceHandle service(manager ? OpenServiceW(manager.Get(), m_name, SERVICE_QUERY_STATUS) : nullptr);
        // 0 is no service state, as the states start at 1, so it stands for a service that could
        // not be opened or queried.
        return service && QueryServiceStatus(service.Get(), &status) ? status.dwCurrentState : 0;
    }
    // Polls up to 500 times with 20 ms between, about ten seconds, and gives the last state seen.
    // A timeout is not reported apart: the caller has to compare the result with what it wanted.
    DWORD WaitForState(DWORD wanted) const
    {
        DWORD state = State();
        for (int tries = 0; tries < 500 && state != wanted; ++tries, Sleep(20))
            state = State();
        return state;
    }

private:
    CString m_name;
    bool m_preexisting = false;
    bool m_created = false;
};

TEST(RestoreService, StartsAndStopsTheServiceOfTheWindowsVersion)
{
    // The flag chooses the service: 1 stands for srservice and 0 for VSS.
    struct Case {
        BYTE xpService;
        LPCWSTR name;
    } cases[] = {{1, L"srservice"}, {0, L"VSS"}};
    for (const Case& c : cases) {
        OwnRestoreService service(c.name);
        if (service.Preexisting()) {
            ADD_FAILURE() << "the prefix has a service " << ToUtf8(c.name) << " of its own; not touched";
            // The other case can still be tested, so the loop goes on although the test has
            // failed.
            continue;
        }
        ASSERT_TRUE(service.Created()) << ToUtf8(c.name);
        ASSERT_EQ(static_cast<DWORD>(SERVICE_STOPPED), service.State());
        StopRestoreService(c.xpService);
        EXPECT_EQ(static_cast<DWORD>(SERVICE_STOPPED), service.State()) << "a stopped service stays stopped";
        StartRestoreService(c.xpService);
        // Waited for, because a service can still be starting when the call that started it
        // returns.
        EXPECT_EQ(static_cast<DWORD>(SERVICE_RUNNING), service.WaitForState(SERVICE_RUNNING)) << ToUtf8(c.name);
        StartRestoreService(c.xpService);
        EXPECT_EQ(static_cast<DWORD>(SERVICE_RUNNING), service.State()) << "a second start changes nothing";
        // With the flag turned round both calls are meant for the other name, so this service has
        // to keep running through a start and a stop.
        StartRestoreService(!c.xpService);
        StopRestoreService(!c.xpService);
        EXPECT_EQ(static_cast<DWORD>(SERVICE_RUNNING), service.State()) << "the other version's service is another";
        StopRestoreService(c.xpService);
        EXPECT_EQ(static_cast<DWORD>(SERVICE_STOPPED), service.WaitForState(SERVICE_STOPPED)) << ToUtf8(c.name);
    }
}
