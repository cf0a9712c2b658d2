// The privacy run driver's tests against the recording cleaning servers
// (tests/servers/RecordingCleaningServer.dll, laid next to the test and
// registered under the servers' ProgIDs in the test's own prefix): the stored
// masks and run mode set per test, the status line and the servers' calls
// collected.
#pragma once
#include "testsupport/TestSupport.h"
#include "foundation/state/RunProgressSink.h"
#include "privacy/CleaningServer.h"
#include "privacy/PrivacySettings.h"
#include "privacy/tests/servers/RecordingCleaningServer.h"
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace privacytest {

// The recorder's exports.
struct Recorder {
    HMODULE module = nullptr;
    RecorderCallsFn calls = nullptr;
    RecorderResetFn reset = nullptr;
    RecorderScriptFn script = nullptr;
    RecorderProfilesFn profiles = nullptr;
    RecorderHookFn hook = nullptr;
    RecorderAdvisedFn advised = nullptr;
    void (*unregister)(int kind) = nullptr;
    HRESULT(STDAPICALLTYPE* registerServer)() = nullptr;

    // Loaded and registered; false when the DLL is missing.
    bool Load();
    std::vector<RecordedServerCall> Calls() const;
    void Script(CleaningServerKind kind, std::vector<LPCWSTR> messages) const
    {
        script((int)kind, messages.data(), (int)messages.size());
    }
};

// One stored value of the privacy settings for a test.
using Stored = std::unique_ptr<testsupport::TemporaryValue>;
Stored StoreDword(LPCWSTR subKey, LPCWSTR name, std::optional<DWORD> value);
Stored StoreText(LPCWSTR subKey, LPCWSTR name, LPCWSTR text);

// A DWORD of the 64-bit view as the registry holds it; nothing when missing
// or of another type.
std::optional<DWORD> StoredDword(LPCWSTR key, LPCWSTR name);

// The masks the pages leave when nothing of theirs is selected (Windows ...
// Firefox order).
inline constexpr DWORD kNothingSelected[kPrivacyMaskCount] = {0xFFFFF800, 0xFFFFFF80, 0xFFFFFFFC, 0xFFFFFF80,
                                                              0xFFFFFFB4, 0xFFFFFF34, 0, 1};

// The status line's texts since the fixture began, and the sink that collects
// them (for the runs of the test).
std::vector<CString>& StatusTexts();
IRunProgressSink& CollectedStatus();

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // All eight masks (Windows ... Firefox order) and the run mode.
    void StoreMasks(const DWORD (&masks)[kPrivacyMaskCount]);
    // Nothing selected but the masks given; a scan (checkDel 0) without a
    // report name.
    void StoreScanOf(std::initializer_list<std::pair<PrivacyMask, DWORD>> selected);
    void StoreRunMode(std::optional<DWORD> checkDel) { m_values.push_back(StoreDword(kPrivacySettingsKey, kCheckDelValue, checkDel)); }
    void StoreReportName(LPCWSTR base) { m_values.push_back(StoreText(kHomeSettingsKey, kReportFileNameValue, base)); }
    void StoreNoReportName()
    {
        m_values.push_back(std::make_unique<testsupport::TemporaryValue>(HKEY_LOCAL_MACHINE, kHomeSettingsKey,
                                                                        kReportFileNameValue, std::nullopt));
    }
    // The calls of one server, or of all, after the recorder was last reset.
    std::vector<RecordedServerCall> CallsOf(CleaningServerKind kind) const;
    // The positions of Execute that were called, as server kinds in order.
    std::vector<int> ExecutedServers() const;

    Recorder m_recorder;
    std::vector<Stored> m_values;
};

}
