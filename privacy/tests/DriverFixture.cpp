/*
 * Runs the privacy driver's tests against a recording DLL and turns what it recorded into lists
 * the tests can compare. SetUp loads and registers the DLL, then empties its record, the status
 * texts and the privacy records, so each test starts afresh. A test stores its masks and run mode
 * as temporary registry values, held in the fixture until TearDown. Afterwards CallsOf and
 * ExecutedServers filter the recorder's calls, while the status texts gather in one list shared by
 * the whole process.
 */
#include "privacy/tests/DriverFixture.h"
#include "privacy/PrivacyRecord.h"
#include <algorithm>

using namespace testsupport;

namespace privacytest {

namespace {

class CollectingSink : public IRunProgressSink {
public:
    void ShowRunText(RunLine line, const CString& text) override
    {
        if (line == RunLine::Status)
            StatusTexts().push_back(text.GetString());
    }
};

// Indexed by server kind: a call counts as Execute when its position equals the entry, such as 10
// for kind 3. Kinds 6, 7 and 8 share 15, so a position means nothing without its server. Entry 0
// is a filler.
const int kExecutePositions[kCleaningServerCount] = {-1, 33, 21, 10, 19, 17, 15, 15, 15, 11};

}

std::optional<DWORD> StoredDword(LPCWSTR key, LPCWSTR name)
{
    HKEY handle;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | KEY_WOW64_64KEY, &handle) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0, value = 0, size = sizeof(value);
    const LSTATUS status = RegQueryValueExW(handle, name, nullptr, &type, (BYTE*)&value, &size);
    RegCloseKey(handle);
    // The type is checked too, because four bytes of binary data would also be read successfully.
    if (status != ERROR_SUCCESS || type != REG_DWORD)
        return std::nullopt;
    return value;
}

std::vector<CString>& StatusTexts()
{
    static std::vector<CString> texts;
    return texts;
}

IRunProgressSink& CollectedStatus()
{
    static CollectingSink sink;
    return sink;
}

template <class Fn>
Fn Export(HMODULE module, LPCSTR name)
{
    // A name the module doesn't export gives null, which Load tests for.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

bool Recorder::Load()
{
    module = LoadLibraryW(ProgramFolder() + L"RecordingCleaningServer.dll");
    if (!module)
        return false;
    calls = Export<RecorderCallsFn>(module, "RecorderCalls");
    reset = Export<RecorderResetFn>(module, "RecorderReset");
    script = Export<RecorderScriptFn>(module, "RecorderScript");
    profiles = Export<RecorderProfilesFn>(module, "RecorderProfiles");
    hook = Export<RecorderHookFn>(module, "RecorderHook");
    advised = Export<RecorderAdvisedFn>(module, "RecorderAdvised");
    unregister = Export<void (*)(int)>(module, "RecorderUnregister");
    registerServer = Export<HRESULT(STDAPICALLTYPE*)()>(module, "DllRegisterServer");
    // Registration comes last in the chain, so it is called only when every export was found; its
    // failure makes Load fail as well.
    return calls && reset && script && profiles && hook && advised && unregister && registerServer &&
           SUCCEEDED(registerServer());
}

std::vector<RecordedServerCall> Recorder::Calls() const
{
    // The first call, without a buffer, gives the size to allocate; the second fills it, and its
    // return value sets the final length.
    std::vector<RecordedServerCall> all(calls(nullptr, 0));
    all.resize(calls(all.data(), (int)all.size()));
    return all;
}

Stored StoreDword(LPCWSTR subKey, LPCWSTR name, std::optional<DWORD> value)
{
    return std::make_unique<TemporaryValue>(HKEY_LOCAL_MACHINE, subKey, name, value);
}

Stored StoreText(LPCWSTR subKey, LPCWSTR name, LPCWSTR text)
{
    return std::make_unique<TemporaryValue>(HKEY_LOCAL_MACHINE, subKey, name, text);
}

void DriverTest::SetUp()
{
    // A failure here leaves SetUp at once and skips the test body, but TearDown still runs.
    ASSERT_TRUE(m_recorder.Load()) << "RecordingCleaningServer.dll next to the test";
    m_recorder.reset();
    StatusTexts().clear();
    FreePrivacyRecords();
}

void DriverTest::TearDown()
{
    // The pointer is null when the DLL was not loaded.
    if (m_recorder.reset)
        m_recorder.reset();
    FreePrivacyRecords();
    m_values.clear();
}

void DriverTest::StoreMasks(const DWORD (&masks)[kPrivacyMaskCount])
{
    for (int mask = 0; mask < kPrivacyMaskCount; ++mask)
        m_values.push_back(StoreDword(kPrivacySettingsKey, kPrivacyMaskValues[mask], masks[mask]));
}

void DriverTest::StoreScanOf(std::initializer_list<std::pair<PrivacyMask, DWORD>> selected)
{
    DWORD masks[kPrivacyMaskCount];
    std::copy(std::begin(kNothingSelected), std::end(kNothingSelected), masks);
    // A given value replaces the whole mask and is not combined with the unselected bits, so
    // callers pass the complete value. If a mask is given twice, the last one wins.
    for (const auto& [mask, value] : selected)
        masks[mask] = value;
    StoreMasks(masks);
    StoreRunMode(0);
    StoreNoReportName();
}

std::vector<RecordedServerCall> DriverTest::CallsOf(CleaningServerKind kind) const
{
    std::vector<RecordedServerCall> selected;
    for (const RecordedServerCall& call : m_recorder.Calls())
        if (call.server == (int)kind)
            selected.push_back(call);
    return selected;
}

std::vector<int> DriverTest::ExecutedServers() const
{
    std::vector<int> servers;
    // The check for a kind above 0 comes before the table lookup and keeps a negative one from
    // indexing it. A server executed twice appears twice, in call order.
    for (const RecordedServerCall& call : m_recorder.Calls())
        if (call.server > 0 && call.position == kExecutePositions[call.server])
            servers.push_back(call.server);
    return servers;
}

}
