// The scan scheduler of the tray program: every period (58 s) one check of the
// schedule record Schedule_Info (CScheduleRecord) against the local clock;
// when a run is due it marks the start as a scheduled one (SystemTrayFlag = 1
// below the product key), starts "Veltrix.exe -SCHEDULAR" from the program
// folder and writes back when that run was made (LastScanDate, weekly and
// daily runs) or when the next one is due (NextScheduleTime, interval runs).
//
// The flag is left at 1 for the main program, which reads and clears it when
// its scheduled run begins: clearing it here at the next check would turn a
// main program that took longer than one period to start into a manual run.
//
// The trays of all logons share the schedule: each check runs under one
// machine-wide lock, so a due run starts once per due moment. A start that
// fails is logged and leaves the run due.
#pragma once
#include "classlib/String.h"
#include "tray/ScheduleLockName.h"
#include "classlib/Time.h"
#include "classlib/Thread.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/sysinfo/ProductKeys.h"
#include <memory>

// The scheduler's clock: the local time, or a test's.
class CSchedulerClock {
public:
    virtual ~CSchedulerClock() = default;
    virtual CTime Now() const { return CTime::GetCurrentTime(); }
};

struct SchedulerSetup {
    static constexpr DWORD kPeriodMs = 58000;
    // Below HKEY_LOCAL_MACHINE: SystemTrayFlag in it, Schedule_Info below it.
    CString productKey = CSTR_PRODUCT_KEY;
    // The folder Veltrix.exe is started from, ending with a backslash.
    CString programFolder;
    const CSchedulerClock* clock = nullptr;  // null: the local clock
    DWORD periodMs = kPeriodMs;
};

// The period of the program's scheduler: 58 s, or for tests a shorter one in
// milliseconds from VTR_TEST_SCHEDULER_PERIOD_MS.
DWORD SchedulerPeriodMs();

// The machine-wide lock every tray's check takes (kScheduleLockName), and how
// long a check waits for it before it leaves the period out.
inline constexpr DWORD kScheduleLockWaitMs = 30000;

// One check of the schedule (the scheduler thread's work each period), under
// the machine's lock; false when the lock was not had (stop set meanwhile).
bool CheckScheduleTime(const SchedulerSetup& setup, HANDLE stop = nullptr);

// The scheduler thread: waits one period, then checks when Schedule_Info opens
// for reading and writing, and so on until Stop.
class CSchedulerThread {
public:
    CSchedulerThread() = default;
    ~CSchedulerThread() { Stop(); }
    CSchedulerThread(const CSchedulerThread&) = delete;
    CSchedulerThread& operator=(const CSchedulerThread&) = delete;

    bool Start(const SchedulerSetup& setup);
    // Ends the thread and waits for it (a check under way is finished first).
    void Stop();
    bool Running() const { return static_cast<bool>(m_thread); }

private:
    static UINT Main(LPVOID self);
    void Loop();

    SchedulerSetup m_setup;
    KernelHandle m_stop;
    KernelHandle m_thread;
};
