#include "tray/ScanScheduler.h"
#include "app/dialogs/ScheduleRecord.h"
#include "foundation/registry/Registry.h"
#include "foundation/servicelink/ServiceLinkSecurity.h"
#include "tray/TrayLog.h"
#include <shellapi.h>
#include <stdexcept>

namespace {

const wchar_t kMainProgram[] = L"Veltrix.exe";
const wchar_t kScheduledWord[] = L"-SCHEDULAR";

CString ScheduleKeyOf(const SchedulerSetup& setup) { return setup.productKey + L"\\Schedule_Info"; }

// The longest interval a schedule may have: a year, in hours or in tens of
// minutes. A longer one is no schedule (its moment would not fit the clock).
constexpr DWORD kMostHours = 366 * 24, kMostTensOfMinutes = 366 * 24 * 6;

// The interval of an interval schedule; zero for an interval of 0, which is
// never due. An interval above the longest is malformed.
CTimeSpan IntervalOf(DWORD day, DWORD count)
{
    if (count > (day == kScheduleDayHourly ? kMostHours : kMostTensOfMinutes)) {
        CString number;
        number.Format(L"%lu", count);
        AddTrayLogEntry(L"The schedule's interval is out of range: %s", number);
        throw std::runtime_error("HoursOrMins");
    }
    return day == kScheduleDayHourly ? CTimeSpan(0, LONG(count), 0, 0) : CTimeSpan(0, 0, LONG(count) * 10, 0);
}

// Marks the coming start as the scheduler's and starts the main program;
// false, logged and the mark taken back, when it could not be started: the
// run is then still due at the next check.
bool StartScheduledRun(const SchedulerSetup& setup)
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    registry.Set(setup.productKey, L"SystemTrayFlag", DWORD(1));
    const CString program = setup.programFolder + kMainProgram;
    const INT_PTR started =
        reinterpret_cast<INT_PTR>(::ShellExecuteW(nullptr, L"open", program, kScheduledWord, nullptr, SW_SHOW));
    if (started > 32)
        return true;
    CString error;
    error.Format(L"%d", int(started));
    AddTrayLogEntry(L"The scheduled scan could not be started: %s (error %s)", program, error);
    registry.Set(setup.productKey, L"SystemTrayFlag", DWORD(0));
    return false;
}

void CheckIntervalSchedule(const SchedulerSetup& setup, const CScheduleRecord& record,
                           const ScheduleRecordValues& values, CTime now)
{
    CTime next;
    if (!ParseNextScheduleTime(values.nextScheduleTime, next))
        throw std::runtime_error("NextScheduleTime");
    const CTimeSpan interval = IntervalOf(values.day, values.hoursOrMins);
    if (values.hoursOrMins == 0 || next > now)
        return;
    if (StartScheduledRun(setup))
        record.WriteNextScheduleTime(NextScheduleTimeText(now + interval));
}

void CheckTimeOfDaySchedule(const SchedulerSetup& setup, const CScheduleRecord& record,
                            const ScheduleRecordValues& values, CTime now)
{
    const CString today = ScanDateText(now);
    if (values.lastScanDate == today)
        return;
    int hour = 0, minute = 0;
    ParseScheduleTime(values.time, hour, minute);
    if (hour < now.GetHour() || (hour == now.GetHour() && minute <= now.GetMinute())) {
        if (StartScheduledRun(setup))
            record.WriteLastScanDate(today);
    }
}

// The machine's one lock of the schedule: the trays of every logon check it
// one at a time, so a due run is started once and its moment written before
// the next tray reads it.
HANDLE ScheduleLock()
{
    static const HANDLE lock = [] {
        CServiceLinkSecurity security;
        HANDLE made = ::CreateMutexW(security.Attributes(), FALSE, kScheduleLockName);
        if (!made)
            made = ::OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, kScheduleLockName);
        return made;
    }();
    return lock;
}

// The check itself, under the lock.
void CheckScheduleTimeLocked(const SchedulerSetup& setup)
{
    TrayGuarded({L"CheckScheduleTime"}, [&] {
        const CScheduleRecord record(ScheduleKeyOf(setup));
        ScheduleRecordValues values;
        if (!record.Read(values))
            return;
        if (values.time.IsEmpty())
            throw std::runtime_error("Time");
        const CSchedulerClock localClock;
        const CTime now = (setup.clock ? setup.clock : &localClock)->Now();
        if (values.day == kScheduleDayHourly || values.day == kScheduleDayMinutes)
            CheckIntervalSchedule(setup, record, values, now);
        else if (values.day == kScheduleDayDaily || values.day == DWORD(now.GetDayOfWeek()))
            CheckTimeOfDaySchedule(setup, record, values, now);
    });
}

} // namespace

DWORD SchedulerPeriodMs()
{
    wchar_t text[16] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"VTR_TEST_SCHEDULER_PERIOD_MS", text, 16);
    if (length == 0 || length >= 16)
        return SchedulerSetup::kPeriodMs;
    wchar_t* end = nullptr;
    const unsigned long ms = wcstoul(text, &end, 10);
    return end && *end == L'\0' && ms > 0 && ms < SchedulerSetup::kPeriodMs ? DWORD(ms) : SchedulerSetup::kPeriodMs;
}

bool CheckScheduleTime(const SchedulerSetup& setup, HANDLE stop)
{
    const HANDLE lock = ScheduleLock();
    if (!lock) {
        AddTrayLogEntry(L"The schedule's lock could not be made: no check");
        return false;
    }
    const HANDLE waits[2] = {lock, stop};
    const DWORD waited = ::WaitForMultipleObjects(stop ? 2 : 1, waits, FALSE, kScheduleLockWaitMs);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED_0)
        return false;  // stopped, or another tray's check did not end in time
    CheckScheduleTimeLocked(setup);
    ::ReleaseMutex(lock);
    return true;
}

bool CSchedulerThread::Start(const SchedulerSetup& setup)
{
    if (m_thread)
        return true;
    m_setup = setup;
    m_stop.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!m_stop)
        return false;
    m_thread.Reset(AfxBeginOwnedThread(&CSchedulerThread::Main, this));
    return static_cast<bool>(m_thread);
}

void CSchedulerThread::Stop()
{
    if (!m_thread)
        return;
    ::SetEvent(m_stop.Get());
    ::WaitForSingleObject(m_thread.Get(), INFINITE);
    m_thread.Reset();
}

UINT CSchedulerThread::Main(LPVOID self)
{
    static_cast<CSchedulerThread*>(self)->Loop();
    return 0;
}

void CSchedulerThread::Loop()
{
    TrayGuarded({L"SchedulerThread"}, [&] {
        while (::WaitForSingleObject(m_stop.Get(), m_setup.periodMs) == WAIT_TIMEOUT) {
            CRegistry registry;
            HKEY key = nullptr;
            if (!registry.Open(ScheduleKeyOf(m_setup), key, HKEY_LOCAL_MACHINE,
                               KEY_READ | KEY_WRITE | KEY_WOW64_64KEY))
                continue;
            registry.CloseKey(key);
            CheckScheduleTime(m_setup, m_stop.Get());
        }
    });
}
