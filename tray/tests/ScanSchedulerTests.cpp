// The scan scheduler, one check at a time at a clock the test sets, with a
// recorder of starts laid in as Veltrix.exe: which checks start the main
// program, with what, and what they write back.
#include "testsupport/TestSupport.h"
#include "testsupport/processes/ProgramsEnded.h"
#include "tray/ScanScheduler.h"
#include "tray/TrayLog.h"
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <thread>

using namespace testsupport;

namespace {

std::string Narrow(const CString& text) { return testing::PrintToString(std::wstring(text.GetString())); }

class FixedClock : public CSchedulerClock {
public:
    explicit FixedClock(CTime now) : m_now(now) {}
    CTime Now() const override { return m_now; }
    void Set(CTime now) { m_now = now; }

private:
    CTime m_now;
};

// The registry and folders of one scheduler: a product key of its own (HKLM)
// with Schedule_Info below it, a program folder with the recorder as
// Veltrix.exe, and the tray log in a folder of its own.
class SchedulerPlace {
public:
    SchedulerPlace() : m_key(HKEY_LOCAL_MACHINE)
    {
        const CString recorder = ProgramFolder() + L"KelLauncher.exe";
        EXPECT_TRUE(::CopyFileW(recorder, m_programs / L"Veltrix.exe", FALSE)) << Narrow(recorder);
        ::CreateDirectoryW(m_logs / L"Log", nullptr);
        SetTrayLogFolder(m_logs.Path());
        m_setup.productKey = m_key.Path();
        m_setup.programFolder = m_programs.Path();
        m_setup.clock = &m_clock;
    }
    ~SchedulerPlace() { SetTrayLogFolder(L""); }


    struct Schedule {
        std::optional<DWORD> day;
        LPCWSTR time = nullptr;  // null: no value
        std::optional<DWORD> hoursOrMins;
        LPCWSTR next = nullptr;
        LPCWSTR lastScan = nullptr;
    };
    void Store(const Schedule& schedule) const
    {
        m_key.SetDword(L"Schedule_Info", L"RC", 1);  // makes the key
        if (schedule.day)
            m_key.SetDword(L"Schedule_Info", L"Day", *schedule.day);
        if (schedule.time)
            m_key.SetString(L"Schedule_Info", L"Time", schedule.time);
        if (schedule.hoursOrMins)
            m_key.SetDword(L"Schedule_Info", L"HoursOrMins", *schedule.hoursOrMins);
        if (schedule.next)
            m_key.SetString(L"Schedule_Info", L"NextScheduleTime", schedule.next);
        if (schedule.lastScan)
            m_key.SetString(L"Schedule_Info", L"LastScanDate", schedule.lastScan);
    }
    void SetFlag(DWORD value) const { m_key.SetDword(L"", L"SystemTrayFlag", value); }

    void CheckAt(CTime now)
    {
        m_clock.Set(now);
        CheckScheduleTime(m_setup);
    }

    // The recorded starts, once the expected number came (or a minute passed)
    // and every recorder the checks started has ended: a start on its way is
    // never missed, and one more that should not come would be seen. Call it
    // once the checks that could start one are over (CheckAt returned, or the
    // thread stopped), or with the number still to come.
    std::vector<std::string> Starts(size_t expected) const
    {
        for (DWORD begin = ::GetTickCount(); ::GetTickCount() - begin < 60000; ::Sleep(50))
            if (Lines(m_programs / L"Veltrix.starts.txt").size() >= expected)
                break;
        EXPECT_TRUE(testsupport::WaitUntilNoneRuns(m_programs / L"Veltrix.exe")) << "a recorder did not end";
        return Lines(m_programs / L"Veltrix.starts.txt");
    }
    std::string ExpectedStart() const
    {
        const CString line = L"START\t" + m_programs.Path() + L"Veltrix.exe\t-SCHEDULAR";
        return ToUtf8(line);
    }

    std::optional<DWORD> Flag() const { return Dword(L"", L"SystemTrayFlag"); }
    std::optional<CString> Text(LPCWSTR name) const
    {
        DWORD type = 0;
        std::vector<BYTE> data;
        if (!m_key.Read(L"Schedule_Info", name, type, data))
            return std::nullopt;
        data.resize(data.size() + 2);
        return CString(reinterpret_cast<const wchar_t*>(data.data()));
    }
    std::vector<std::string> LogLines() const { return Lines(m_logs / L"Log\\ScanLog.txt"); }

    SchedulerSetup& Setup() { return m_setup; }
    CString ScheduleKey() const { return m_key.Sub(L"Schedule_Info"); }
    const ScratchRegKey& Key() const { return m_key; }

private:
    std::optional<DWORD> Dword(LPCWSTR subKey, LPCWSTR name) const
    {
        DWORD type = 0;
        std::vector<BYTE> data;
        if (!m_key.Read(subKey, name, type, data) || type != REG_DWORD || data.size() != 4)
            return std::nullopt;
        return *reinterpret_cast<const DWORD*>(data.data());
    }
    static std::vector<std::string> Lines(LPCWSTR path)
    {
        std::vector<std::string> lines;
        const std::string text = ReadFileText(path);
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    ScratchRegKey m_key;
    ScratchFolder m_programs, m_logs;
    FixedClock m_clock{CTime(2013, 3, 7, 0, 0, 0)};
    SchedulerSetup m_setup;
};

using Schedule = SchedulerPlace::Schedule;
const char kCaughtLine[] = R"(\[\d\d:\d\d:\d\d\] Exception caught in CheckScheduleTime)";

} // namespace

// 7 March 2013 was a Thursday (weekday 5).
TEST(ScanScheduler, StartsWhatIsDueAndWritesWhenItRan)
{
    const struct {
        const char* what;
        Schedule schedule;
        CTime now;
        bool started;
        LPCWSTR next, lastScan;  // afterwards; null: no value
        bool logged;
    } cases[] = {
        {"daily 9:30, ten seconds before", {8, L"9:30", 0, nullptr, L""}, CTime(2013, 3, 7, 9, 29, 50), false,
         nullptr, L"", false},
        {"daily 9:30, at the minute", {8, L"9:30", 0, nullptr, L""}, CTime(2013, 3, 7, 9, 30, 0), true, nullptr,
         L"3/7/2013", false},
        {"daily 9:30, already run today", {8, L"9:30", 0, nullptr, L"3/7/2013"}, CTime(2013, 3, 7, 9, 31, 0), false,
         nullptr, L"3/7/2013", false},
        {"daily 9:30 at start-up at 14:00, last run yesterday: caught up",
         {8, L"9:30", 0, nullptr, L"3/6/2013"}, CTime(2013, 3, 7, 14, 0, 0), true, nullptr, L"3/7/2013", false},
        {"daily 9:30 at 8:59", {8, L"9:30", 0, nullptr, L""}, CTime(2013, 3, 7, 8, 59, 0), false, nullptr, L"",
         false},
        {"daily at 7 without a minute, at 7:00", {8, L"7", 0, nullptr, L""}, CTime(2013, 3, 7, 7, 0, 0), true,
         nullptr, L"3/7/2013", false},
        {"daily at ' 23 : 59 ', on New Year's Eve", {8, L" 23 : 59 ", 0, nullptr, L"12/30/2013"},
         CTime(2013, 12, 31, 23, 59, 30), true, nullptr, L"12/31/2013", false},
        {"weekly on Thursday 9:30, on Thursday 10:00", {5, L"9:30", 0, nullptr, L""}, CTime(2013, 3, 7, 10, 0, 0),
         true, nullptr, L"3/7/2013", false},
        {"weekly on Monday, on Thursday", {2, L"9:30", 0, nullptr, L""}, CTime(2013, 3, 7, 10, 0, 0), false,
         nullptr, L"", false},
        {"every 3 hours, due", {9, L"0:0", 3, L"14:5:7:3:2013", nullptr}, CTime(2013, 3, 7, 14, 5, 20), true,
         L"17:5:7:3:2013", nullptr, false},
        {"every 3 hours, a second early", {9, L"0:0", 3, L"14:5:7:3:2013", nullptr}, CTime(2013, 3, 7, 14, 4, 59),
         false, L"14:5:7:3:2013", nullptr, false},
        {"every 3 hours at 22:30: the next day", {9, L"0:0", 3, L"22:0:7:3:2013", nullptr},
         CTime(2013, 3, 7, 22, 30, 0), true, L"1:30:8:3:2013", nullptr, false},
        {"every 10 minutes at 23:55 on 28 February: the next month", {10, L"0:0", 1, L"23:50:28:2:2013", nullptr},
         CTime(2013, 2, 28, 23, 55, 0), true, L"0:5:1:3:2013", nullptr, false},
        {"every 20 minutes at 23:55 on 31 December: the next year", {10, L"0:0", 2, L"23:55:31:12:2013", nullptr},
         CTime(2013, 12, 31, 23, 55, 0), true, L"0:15:1:1:2014", nullptr, false},
        {"every 0 hours is never due", {9, L"0:0", 0, L"14:5:7:3:2013", nullptr}, CTime(2013, 3, 7, 15, 0, 0),
         false, L"14:5:7:3:2013", nullptr, false},
        {"every 0 minutes is never due", {10, L"0:0", 0, L"14:5:7:3:2013", nullptr}, CTime(2013, 3, 7, 15, 0, 0),
         false, L"14:5:7:3:2013", nullptr, false},
        {"an interval without its next moment", {9, L"0:0", 3, L"", nullptr}, CTime(2013, 3, 7, 15, 0, 0), false,
         L"", nullptr, true},
        {"an interval whose next moment is short", {9, L"0:0", 3, L"14:5:7:3", nullptr}, CTime(2013, 3, 7, 15, 0, 0),
         false, L"14:5:7:3", nullptr, true},
        {"an interval whose next month is 13", {9, L"0:0", 3, L"14:5:7:13:2013", nullptr},
         CTime(2013, 3, 7, 15, 0, 0), false, L"14:5:7:13:2013", nullptr, true},
        {"an interval whose next moment the clock cannot hold (1900)", {9, L"0:0", 3, L"14:5:7:3:1900", nullptr},
         CTime(2013, 3, 7, 15, 0, 0), false, L"14:5:7:3:1900", nullptr, true},
        {"daily without a time", {8, nullptr, 0, nullptr, L""}, CTime(2013, 3, 7, 15, 0, 0), false, nullptr, L"",
         true},
        {"no kind of schedule (Day 0)", {0, L"9:30", 0, nullptr, L""}, CTime(2013, 3, 7, 15, 0, 0), false, nullptr,
         L"", false},
        {"an unknown kind (Day 11)", {11, L"9:30", 3, L"14:5:7:3:2013", L""}, CTime(2013, 3, 7, 15, 0, 0), false,
         L"14:5:7:3:2013", L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SchedulerPlace place;
        place.Store(c.schedule);
        place.SetFlag(0);
        place.CheckAt(c.now);
        const auto starts = place.Starts(c.started ? 1 : 0);
        ASSERT_EQ(starts.size(), c.started ? 1u : 0u);
        if (c.started) {
            EXPECT_EQ(starts[0], place.ExpectedStart());
        }
        EXPECT_EQ(place.Flag(), std::optional<DWORD>(c.started ? 1 : 0));
        for (auto [name, expected] : {std::pair{L"NextScheduleTime", c.next}, std::pair{L"LastScanDate", c.lastScan}}) {
            const auto value = place.Text(name);
            EXPECT_EQ(value.has_value(), expected != nullptr) << Narrow(name);
            if (value && expected) {
                EXPECT_EQ(Narrow(*value), Narrow(expected)) << Narrow(name);
            }
        }
        const auto log = place.LogLines();
        EXPECT_EQ(log.size(), c.logged ? 1u : 0u);
        if (c.logged && !log.empty()) {
            EXPECT_TRUE(std::regex_match(log[0], std::regex(kCaughtLine))) << log[0];
        }
    }
}

// The main program reads the flag when its scheduled run begins, and clears it
// then; one that takes longer than a period to get there is still told.
TEST(ScanScheduler, LeavesTheFlagForASlowMainProgram)
{
    SchedulerPlace place;
    place.Store({8, L"9:30", 0, nullptr, L""});
    place.SetFlag(0);
    place.CheckAt(CTime(2013, 3, 7, 9, 30, 0));
    place.CheckAt(CTime(2013, 3, 7, 9, 30, 58));
    place.CheckAt(CTime(2013, 3, 7, 9, 31, 56));
    EXPECT_EQ(place.Starts(1).size(), 1u) << "one start for the day";
    EXPECT_EQ(place.Flag(), std::optional<DWORD>(1));
    // What the main program does at the start of its run.
    place.SetFlag(0);
    place.CheckAt(CTime(2013, 3, 7, 9, 32, 54));
    EXPECT_EQ(place.Flag(), std::optional<DWORD>(0)) << "a later check starts nothing and writes nothing";
}

TEST(ScanScheduler, EveryCheckOfABrokenScheduleIsLogged)
{
    SchedulerPlace place;
    place.Store({9, L"0:0", 3, L"", nullptr});
    for (int minute = 0; minute < 3; ++minute)
        place.CheckAt(CTime(2013, 3, 7, 15, minute, 0));
    const auto log = place.LogLines();
    ASSERT_EQ(log.size(), 3u);
    for (const auto& line : log)
        EXPECT_TRUE(std::regex_match(line, std::regex(kCaughtLine))) << line;
}

TEST(ScanScheduler, WithoutAScheduleNothingIsTouched)
{
    SchedulerPlace place;
    place.SetFlag(7);
    place.CheckAt(CTime(2013, 3, 7, 15, 0, 0));
    EXPECT_EQ(place.Flag(), std::optional<DWORD>(7));
    EXPECT_FALSE(place.Key().Exists(L"Schedule_Info"));
    EXPECT_TRUE(place.Starts(0).empty());
    EXPECT_TRUE(place.LogLines().empty());
}

// The thread checks once a period, at once with a short one, and ends on Stop.
TEST(ScanScheduler, TheThreadChecksEachPeriodAndEndsOnStop)
{
    SchedulerPlace place;
    place.Store({9, L"0:0", 1, L"14:0:7:3:2013", nullptr});
    FixedClock clock(CTime(2013, 3, 7, 14, 0, 0));
    place.Setup().clock = &clock;
    place.Setup().periodMs = 50;
    CSchedulerThread thread;
    ASSERT_TRUE(thread.Start(place.Setup()));
    EXPECT_EQ(place.Starts(1).size(), 1u);
    // Stop returns once the thread has ended.
    thread.Stop();
    EXPECT_FALSE(thread.Running());
    EXPECT_EQ(Narrow(place.Text(L"NextScheduleTime").value_or(L"")), Narrow(L"15:0:7:3:2013"));
    // Stopped: no more checks, even when due again.
    clock.Set(CTime(2013, 3, 7, 16, 0, 0));
    EXPECT_EQ(place.Starts(1).size(), 1u);
}

// Values of another type than the record's read as missing: a Day or an
// interval stored as text is no schedule, a Time stored as a number none.
TEST(ScanScheduler, ValuesOfAnotherTypeReadAsMissing)
{
    const struct {
        const char* what;
        Schedule schedule;
        LPCWSTR name;
        bool text;  // stored as text, else as a number
        bool logged;
    } cases[] = {
        {"Day as text", {std::nullopt, L"9:30", 0, nullptr, L""}, L"Day", true, false},
        {"HoursOrMins as text", {9, L"0:0", std::nullopt, L"14:0:7:3:2013", nullptr}, L"HoursOrMins", true, false},
        {"Time as a number", {8, nullptr, 0, nullptr, L""}, L"Time", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SchedulerPlace place;
        place.Store(c.schedule);
        if (c.text)
            place.Key().SetString(L"Schedule_Info", c.name, L"8");
        else
            place.Key().SetDword(L"Schedule_Info", c.name, 930);
        place.SetFlag(0);
        place.CheckAt(CTime(2013, 3, 7, 15, 0, 0));
        EXPECT_TRUE(place.Starts(0).empty());
        EXPECT_EQ(place.Flag(), std::optional<DWORD>(0));
        EXPECT_EQ(place.LogLines().size(), c.logged ? 1u : 0u);
    }
}

// An interval above a year is no schedule: nothing starts, the value is
// logged, and the check is logged as failed (no overflow into the past).
TEST(ScanScheduler, AnIntervalAboveTheRangeIsMalformedAndLogged)
{
    for (const auto& [day, count] : {std::pair<DWORD, DWORD>{9, 0xFFFFFFFFu}, {9, 366 * 24 + 1}, {10, 0x80000000u}}) {
        SchedulerPlace place;
        place.Store({day, L"0:0", count, L"14:5:7:3:2013", nullptr});
        place.SetFlag(0);
        place.CheckAt(CTime(2013, 3, 7, 15, 0, 0));
        EXPECT_TRUE(place.Starts(0).empty()) << count;
        EXPECT_EQ(place.Flag(), std::optional<DWORD>(0));
        EXPECT_EQ(Narrow(place.Text(L"NextScheduleTime").value_or(L"")), Narrow(L"14:5:7:3:2013"));
        const auto log = place.LogLines();
        ASSERT_EQ(log.size(), 2u) << count;
        EXPECT_NE(log[0].find("The schedule's interval is out of range: " + std::to_string(count)), std::string::npos)
            << log[0];
        EXPECT_TRUE(std::regex_match(log[1], std::regex(kCaughtLine))) << log[1];
    }
    SchedulerPlace longest;
    longest.Store({9, L"0:0", 366 * 24, L"14:5:7:3:2013", nullptr});
    longest.CheckAt(CTime(2013, 3, 7, 15, 0, 0));
    EXPECT_EQ(longest.Starts(1).size(), 1u);
}

// A start that fails (no main program) is logged; the run stays due and is
// started at the next check once the program is there.
TEST(ScanScheduler, AFailedStartIsLoggedAndLeavesTheRunDue)
{
    for (const Schedule& schedule : {Schedule{8, L"9:30", 0, nullptr, L""}, Schedule{9, L"0:0", 3, L"9:0:7:3:2013", nullptr}}) {
        SchedulerPlace place;
        place.Store(schedule);
        const CString program = place.Setup().programFolder + L"Veltrix.exe";
        const CString kept = place.Setup().programFolder + L"Veltrix.kept";
        ASSERT_TRUE(::MoveFileW(program, kept));
        place.CheckAt(CTime(2013, 3, 7, 10, 0, 0));
        EXPECT_EQ(place.Flag(), std::optional<DWORD>(0));
        EXPECT_EQ(Narrow(place.Text(L"LastScanDate").value_or(L"")), Narrow(schedule.lastScan ? schedule.lastScan : L""));
        EXPECT_EQ(Narrow(place.Text(L"NextScheduleTime").value_or(L"")), Narrow(schedule.next ? schedule.next : L""));
        const auto log = place.LogLines();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("The scheduled scan could not be started: " + ToUtf8(program)), std::string::npos) << log[0];
        ASSERT_TRUE(::MoveFileW(kept, program));
        place.CheckAt(CTime(2013, 3, 7, 10, 1, 0));
        EXPECT_EQ(place.Starts(1).size(), 1u);
        EXPECT_EQ(place.Flag(), std::optional<DWORD>(1));
    }
}

// The trays of two logons check the same schedule at the same moment: the
// due run starts once.
TEST(ScanScheduler, TwoTraysCheckingAtOnceStartTheDueRunOnce)
{
    for (const Schedule& schedule : {Schedule{8, L"9:30", 0, nullptr, L""}, Schedule{9, L"0:0", 3, L"9:0:7:3:2013", nullptr}}) {
        SchedulerPlace place;
        place.Store(schedule);
        FixedClock clock(CTime(2013, 3, 7, 10, 0, 0));
        SchedulerSetup setup = place.Setup();
        setup.clock = &clock;
        const HANDLE go = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::vector<std::thread> trays;
        for (int tray = 0; tray < 4; ++tray)
            trays.emplace_back([&] {
                ::WaitForSingleObject(go, INFINITE);
                CheckScheduleTime(setup);
            });
        ::SetEvent(go);
        for (std::thread& tray : trays)
            tray.join();
        ::CloseHandle(go);
        EXPECT_EQ(place.Starts(1).size(), 1u);
    }
}

// Exit while a check waits for another tray's check: the thread ends at once,
// while the other still holds the lock.
TEST(ScanScheduler, StopDoesNotWaitForAnotherTraysCheck)
{
    SchedulerPlace place;
    place.Store({9, L"0:0", 1, L"14:0:7:3:2013", nullptr});
    place.Setup().periodMs = 10;
    const HANDLE held = ::CreateMutexW(nullptr, TRUE, kScheduleLockName);
    ASSERT_NE(nullptr, held);
    CSchedulerThread thread;
    ASSERT_TRUE(thread.Start(place.Setup()));
    thread.Stop();
    EXPECT_FALSE(thread.Running());
    EXPECT_TRUE(place.Starts(0).empty());
    ::ReleaseMutex(held);
    ::CloseHandle(held);
}
