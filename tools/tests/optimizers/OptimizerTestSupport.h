// Fixtures of the optimizer tests: a memory status of the test's choosing (the
// host's 24 GB would make every claim huge), the status text a step writes
// into, Netbrisk's recorder, the status file and the report file
// of the program folder, and the optimizers' settings put back after a test.
#pragma once
#include "classlib/Afx.h"
#include "foundation/state/RunProgressSink.h"
#include "testsupport/TestSupport.h"
#include "tools/InternetSettings.h"
#include "foundation/sysinfo/MemoryStatus.h"
#include <array>
#include <memory>
#include <ostream>
#include <optional>
#include <vector>

namespace optimizertests {

// Memory statuses in megabytes, given out one per read in order; the last
// one stays. Pauses between blocks are cut to 0 while it lasts.
struct FakeStatus {
    ULONGLONG totalPhysMb, availPhysMb, totalPageMb, availPageMb;
};
class FakeMemory {
public:
    explicit FakeMemory(std::vector<FakeStatus> statuses);
    ~FakeMemory();
    FakeMemory(const FakeMemory&) = delete;
    FakeMemory& operator=(const FakeMemory&) = delete;
    int Reads() const;
    // Called at the read of that number (1 = first), before it is answered.
    void OnRead(int read, void (*action)());
};

// A text control the steps' status goes into: a message-only STATIC (no
// display needed), set at once on the step's thread.
class StatusText : public IRunProgressSink {
public:
    StatusText();
    ~StatusText() override;
    void ShowRunText(RunLine line, const CString& text) override;
    HWND Handle() const { return m_hwnd; }
    CString Text() const;

private:
    HWND m_hwnd = nullptr;
};

// The recorder Netbrisk.dll of the program folder: what it answers, what it was given.
class NetbriskRecorder {
public:
    explicit NetbriskRecorder(DWORD answer, bool markStatus = false);
    ~NetbriskRecorder();
    int Calls() const;
    // The ten bytes of the last call (nine flags, mode); empty without a call.
    std::vector<BYTE> LastCall() const;
};

// InternetOptimizer.ini of the program folder with the given status keys (a
// null text: key left out); removed at the end.
class StatusFile {
public:
    explicit StatusFile(const std::array<LPCWSTR, kInternetSettingCount>& statuses = {});
    ~StatusFile();
    CString Read(int index) const;
    static CString Path();
};

// LastScanReport.db of the program folder, removed before and after.
class ReportFile {
public:
    ReportFile();
    ~ReportFile();
    CString Details(LPCWSTR section) const;
    CString Date(LPCWSTR section) const;
    bool Exists() const;
};

// The nine IO_Settings values and both RAM_Settings values, put back as they
// were; Choose sets the nine (nullopt: the value removed).
class OptimizerSettings {
public:
    OptimizerSettings();
    ~OptimizerSettings();
    void Choose(const std::array<std::optional<DWORD>, kInternetSettingCount>& values);
    std::optional<DWORD> Choice(int index) const;
    void SetRam(LPCWSTR name, std::optional<DWORD> value);
    std::optional<DWORD> Ram(LPCWSTR name) const;

private:
    std::vector<std::unique_ptr<testsupport::TemporaryValue>> m_kept;
};

// The choice of only those rows.
InternetChoice OnlyRows(std::initializer_list<int> rows);

} // namespace optimizertests

// Texts in failure messages, as UTF-8.
inline void PrintTo(const CString& text, std::ostream* out)
{
    int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        ::WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    *out << '"' << narrow << '"';
}
