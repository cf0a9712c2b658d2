/*
 * Sets up the surroundings the optimizer tests need and clears them away again: memory readings,
 * the library's recorded calls, the status file, the last report and the stored settings. Each
 * helper prepares its part in the constructor and undoes it in the destructor, so a test holds it
 * as a local or a member for as long as it is needed. The memory readings go through one plain
 * function and the globals beside it, so only one FakeMemory can be in use at a time. The recorder
 * passes its data through a registry key, the other helpers through the real files and values.
 */
#include "OptimizerTestSupport.h"
#include "foundation/state/ProgramState.h"
#include "foundation/files/LastScanReport.h"
#include "foundation/files/LastScanReport.h"
#include "tools/RamOptimizer.h"
#include "tools/RamOptimizerApp.h"
#include <shlwapi.h>
#include <atomic>
#include <mutex>

namespace optimizertests {

namespace {

// Guards the statuses and the planned action, as samples may be read on another thread than the
// test's. The read counter is atomic so that Reads() can do without the lock.
std::mutex g_fakeLock;
std::vector<FakeStatus> g_statuses;
std::atomic<int> g_reads{0};
// Reads are counted from 1, so 0 means that no action is planned.
int g_actionRead = 0;
void (*g_action)() = nullptr;
DWORD g_previousPause = 0;

// Answers the reads in the order of the list and then repeats the last entry: with four statuses,
// the sixth read gets index min(5, 3) = 3. An empty list gives zeros.
void FakeReader(MEMORYSTATUS* status)
{
    FakeStatus answer{};
    void (*action)() = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_fakeLock);
        int read = ++g_reads;
        // The check for an empty list has to come first, since size() - 1 would wrap round to a
        // huge index.
        if (!g_statuses.empty())
            answer = g_statuses[std::min<size_t>(read - 1, g_statuses.size() - 1)];
        if (read == g_actionRead)
            action = g_action;
    }
    // Called after the lock is released, because an action that calls OnRead would otherwise wait
    // for a lock its own thread holds.
    if (action)
        action();
    // The tests give megabytes, while MEMORYSTATUS counts in bytes.
    status->dwTotalPhys = answer.totalPhysMb * kBytesPerMegabyte;
    status->dwAvailPhys = answer.availPhysMb * kBytesPerMegabyte;
    status->dwTotalPageFile = answer.totalPageMb * kBytesPerMegabyte;
    status->dwAvailPageFile = answer.availPageMb * kBytesPerMegabyte;
}

CString RecorderPath()
{
    return testsupport::OwnKeyPath() + L"\\NetbriskRecorder";
}

} // namespace

FakeMemory::FakeMemory(std::vector<FakeStatus> statuses)
{
    {
        std::lock_guard<std::mutex> lock(g_fakeLock);
        g_statuses = std::move(statuses);
        g_reads = 0;
        g_actionRead = 0;
        g_action = nullptr;
    }
    // Installed only after the list and the counters are reset, so the first read already belongs
    // to this test.
    SetMemoryStatusReader(&FakeReader);
    g_previousPause = CRamOptimizerApp::SetBlockPause(0);
}

FakeMemory::~FakeMemory()
{
    SetMemoryStatusReader(nullptr);
    CRamOptimizerApp::SetBlockPause(g_previousPause);
}

int FakeMemory::Reads() const { return g_reads; }

// Runs action during the given read, counted from the making of the FakeMemory. The counter only
// grows, so it runs at most once, and not at all if that read has already passed. A second call
// replaces the first.
void FakeMemory::OnRead(int read, void (*action)())
{
    std::lock_guard<std::mutex> lock(g_fakeLock);
    g_actionRead = read;
    g_action = action;
}

StatusText::StatusText()
{
    // A message-only window is never shown but still holds a text. It belongs to the thread that
    // creates it, which has to handle messages while another thread sets the text.
    m_hwnd = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

StatusText::~StatusText()
{
    if (m_hwnd)
        ::DestroyWindow(m_hwnd);
}

void StatusText::ShowRunText(RunLine line, const CString& text)
{
    // Other lines of the run are dropped, so Text() gives the last status line alone.
    if (line == RunLine::Status)
        ::SetWindowTextW(m_hwnd, text);
}

CString StatusText::Text() const
{
    wchar_t text[1024] = {};
    ::GetWindowTextW(m_hwnd, text, 1024);
    return text;
}

// The key is deleted first so that calls recorded by an earlier test are not counted again.
NetbriskRecorder::NetbriskRecorder(DWORD answer, bool markStatus)
{
    ::SHDeleteKeyW(HKEY_CURRENT_USER, RecorderPath());
    HKEY key = nullptr;
    ::RegCreateKeyExW(HKEY_CURRENT_USER, RecorderPath(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    DWORD mark = markStatus ? 1 : 0;
    ::RegSetValueExW(key, L"Answer", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&answer), sizeof(answer));
    ::RegSetValueExW(key, L"MarkStatus", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mark), sizeof(mark));
    ::RegCloseKey(key);
}

NetbriskRecorder::~NetbriskRecorder()
{
    ::SHDeleteKeyW(HKEY_CURRENT_USER, RecorderPath());
}

// The constructor writes no "Calls" value, so until one is recorded the read fails and the result
// stays 0.
int NetbriskRecorder::Calls() const
{
    DWORD calls = 0, size = sizeof(calls);
    ::RegGetValueW(HKEY_CURRENT_USER, RecorderPath(), L"Calls", RRF_RT_REG_DWORD, nullptr, &calls, &size);
    return static_cast<int>(calls);
}

// Ten bytes are expected: nine flags and the one that tells tuning from rollback. With no call
// recorded, or a longer value, the result is empty.
std::vector<BYTE> NetbriskRecorder::LastCall() const
{
    std::vector<BYTE> call(10);
    DWORD size = 10;
    if (::RegGetValueW(HKEY_CURRENT_USER, RecorderPath(), L"LastCall", RRF_RT_REG_BINARY, nullptr, call.data(),
                       &size) != ERROR_SUCCESS)
        return {};
    // The registry call has set size to the number of bytes stored, so a shorter record is not
    // padded with zeros.
    call.resize(size);
    return call;
}

CString StatusFile::Path() { return testsupport::ProgramFolder() + L"InternetOptimizer.ini"; }

// A null entry leaves its key out, while an empty text writes the key with no value. The old file
// is deleted first, so no other key survives.
StatusFile::StatusFile(const std::array<LPCWSTR, kInternetSettingCount>& statuses)
{
    ::DeleteFileW(Path());
    for (int i = 0; i < kInternetSettingCount; ++i)
        if (statuses[i])
            ::WritePrivateProfileStringW(L"Optimization", kInternetSettings[i].statusKey, statuses[i], Path());
}

StatusFile::~StatusFile() { ::DeleteFileW(Path()); }

// A missing key and an empty one both read as an empty text.
CString StatusFile::Read(int index) const
{
    wchar_t text[256] = {};
    ::GetPrivateProfileStringW(L"Optimization", kInternetSettings[index].statusKey, L"", text, 256, Path());
    return text;
}

namespace {
CString ReportPath() { return testsupport::ProgramFolder() + L"LastScanReport.db"; }
} // namespace

// Deleted at both ends, so Exists() tells whether the test itself caused a report to be written.
ReportFile::ReportFile() { ::DeleteFileW(ReportPath()); }
ReportFile::~ReportFile() { ::DeleteFileW(ReportPath()); }
CString ReportFile::Details(LPCWSTR section) const { return CLastScanReport(ReportPath()).ReadDetails(section); }
CString ReportFile::Date(LPCWSTR section) const { return CLastScanReport(ReportPath()).ReadDate(section); }
bool ReportFile::Exists() const { return ::GetFileAttributesW(ReportPath()) != INVALID_FILE_ATTRIBUTES; }

OptimizerSettings::OptimizerSettings()
{
    // Each value as it stands is kept (a TemporaryValue of its own number puts it back).
    for (const InternetSetting& setting : kInternetSettings)
        m_kept.push_back(std::make_unique<testsupport::TemporaryValue>(HKEY_LOCAL_MACHINE, kIoSettingsKey,
                                                                        setting.registryValue, Choice(&setting - kInternetSettings.data())));
    // The present value is read and handed over as the one to keep, the same way as for the nine
    // settings above.
    for (LPCWSTR name : {kMemoryToFreeValue, kPrevPhysMemValue})
        m_kept.push_back(std::make_unique<testsupport::TemporaryValue>(HKEY_LOCAL_MACHINE, kRamSettingsKey, name, Ram(name)));
}

OptimizerSettings::~OptimizerSettings() = default;

namespace {
// A value that is missing or is not a DWORD gives an empty optional, which keeps it apart from a
// stored 0.
std::optional<DWORD> ReadDword(LPCWSTR key, LPCWSTR name)
{
    DWORD value = 0, size = sizeof(value);
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_DWORD, nullptr, &value,
                       &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

// An empty optional removes the value, so what ReadDword returned can be written back as it was. A
// missing key is created on the way.
void WriteDword(LPCWSTR keyPath, LPCWSTR name, std::optional<DWORD> value)
{
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr,
                          &key, nullptr) != ERROR_SUCCESS)
        return;
    if (value)
        ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*value), sizeof(DWORD));
    else
        ::RegDeleteValueW(key, name);
    ::RegCloseKey(key);
}
} // namespace

void OptimizerSettings::Choose(const std::array<std::optional<DWORD>, kInternetSettingCount>& values)
{
    for (int i = 0; i < kInternetSettingCount; ++i)
        WriteDword(kIoSettingsKey, kInternetSettings[i].registryValue, values[i]);
}

std::optional<DWORD> OptimizerSettings::Choice(int index) const
{
    return ReadDword(kIoSettingsKey, kInternetSettings[index].registryValue);
}

void OptimizerSettings::SetRam(LPCWSTR name, std::optional<DWORD> value) { WriteDword(kRamSettingsKey, name, value); }

std::optional<DWORD> OptimizerSettings::Ram(LPCWSTR name) const { return ReadDword(kRamSettingsKey, name); }

// Starts with each row off, so OnlyRows({7}) is a choice with row 7 alone. The rows have to lie
// between 0 and 8.
InternetChoice OnlyRows(std::initializer_list<int> rows)
{
    InternetChoice choice{};
    for (int row : rows)
        choice[row] = true;
    return choice;
}

} // namespace optimizertests
