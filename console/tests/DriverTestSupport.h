// Fixtures of the driver's tests: running VeltrixScan.exe from the test's own
// folder (its program folder too), reading its records, and the folders of
// the program folder that the commands use.
#pragma once
#include "testsupport/TestSupport.h"
#include <string>
#include <vector>

namespace drivertest {

// One output line split at its tabs; the fields stay escaped.
using Record = std::vector<std::string>;

struct DriverRun {
    int exitCode = -1;
    std::string output;
    std::vector<Record> records;

    // The records whose first field is tag.
    std::vector<Record> Tagged(const std::string& tag) const;
    // The first record of the tag whose field at index, unescaped, is text; null when none is.
    const Record* Find(const std::string& tag, size_t index, const CString& text) const;
};

// Runs VeltrixScan.exe with the arguments, each quoted as the C run time
// splits a command line.
DriverRun RunDriver(const std::vector<CString>& arguments, DWORD timeoutMs = 120000);
// The same with the command line's arguments as written.
DriverRun RunDriverLine(LPCWSTR arguments, DWORD timeoutMs = 60000);

// The text of an escaped UTF-8 field (control characters as \xHH).
CString Unescape(const std::string& field);

// The program folder as the installer leaves it for one test: IgnoreData and
// Backup made and empty; NewBackupDB and the recover databases absent. All of
// them are removed afterwards.
class ProgramFolderState {
public:
    ProgramFolderState();
    ~ProgramFolderState();
    ProgramFolderState(const ProgramFolderState&) = delete;
    ProgramFolderState& operator=(const ProgramFolderState&) = delete;

    static CString BackupIndexFolder() { return testsupport::ProgramFolder() + L"NewBackupDB\\"; }

private:
    void Clear();
};

// A REG_SZ value under HKCU\...\CurrentVersion\Run whose data names a missing
// program: what the startup category reports. Removed with the object.
class PlantedRunValue {
public:
    PlantedRunValue();
    PlantedRunValue(const PlantedRunValue&) = delete;
    PlantedRunValue& operator=(const PlantedRunValue&) = delete;

    static constexpr LPCWSTR kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    const CString& Name() const { return m_name; }
    const CString& Data() const { return m_data; }

private:
    CString m_name, m_data;
    testsupport::TemporaryValue m_value;
};

} // namespace drivertest
