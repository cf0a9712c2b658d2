// The scheduled RAM job's values in the suite's schedule key (HKEY_LOCAL_MACHINE,
// the key [Settings] ADTSCHEDULEKEY of the settings file names): the chosen
// entry of the amount list (RamOnTimeCursel, 0-19) and the megabytes the job
// frees (RAMOnTimeRelease = 10 x entry + 10), with the companion values the
// schedule dialog seeds. Every write is checked: each call says whether all
// it wrote reached the registry.
#pragma once
#include <windows.h>
#include <optional>
#include <string>

namespace suite {

class CRamScheduleValues {
public:
    static constexpr int kEntries = 20;   // "10" ... "200"
    static constexpr const wchar_t* kChosenEntry = L"RamOnTimeCursel";
    static constexpr const wchar_t* kRelease = L"RAMOnTimeRelease";
    static constexpr const wchar_t* kCheckTimer = L"CheckTimer";
    static constexpr const wchar_t* kTimerValue = L"RAMTimerValue";
    static constexpr const wchar_t* kTimerEntry = L"RAMTimerCursel";
    static constexpr const wchar_t* kEventChecker = L"RAMEventChecker";

    // The schedule key of the settings file, when it lies inside the
    // product's own key (PRODUCT_REG) and names no "." or ".." part; empty
    // otherwise, so that nothing is written anywhere else.
    static std::wstring ScheduleKey();
    explicit CRamScheduleValues(std::wstring key) : m_key(std::move(key)) {}

    // What the dialog writes when it opens: CheckTimer 1, RAMTimerValue 5 and
    // RAMOnTimeRelease 50 when CheckTimer is missing; RAMTimerCursel 0 and
    // RamOnTimeCursel 4 when missing; RAMEventChecker 0 always.
    bool Seed();
    // The stored entry when it is one of the list's (0-19).
    std::optional<int> ChosenEntry();
    // Stores an entry of the list and its amount, both or neither counted done.
    bool Choose(int entry);
    static DWORD MegabytesOf(int entry) { return static_cast<DWORD>(entry) * 10 + 10; }

private:
    bool Set(const wchar_t* name, DWORD value);
    bool Exists(const wchar_t* name);

    std::wstring m_key;
};

} // namespace suite
