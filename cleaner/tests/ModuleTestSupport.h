// Fixtures of the registry module's tests: the test driver run from a program
// folder of its own (admin\ next to Calderin.dll, user\ next to its
// standard-user double), the module's settings set for one test, a startup
// entry planted for the scan, and the bytes a report record must hold.
#pragma once
#include "testsupport/TestSupport.h"
#include <string>
#include <vector>

namespace moduletest {

using Record = std::vector<std::string>;

struct DriverRun {
    int exitCode = -1;
    std::string output;
    std::vector<Record> records;
    // What the run added to the program log, lines ending in line feeds alone.
    std::string log;
    std::vector<Record> Tagged(const std::string& tag) const;
    // The first record of the tag whose field at index is text (UTF-8); null when none.
    const Record* Find(const std::string& tag, size_t index, const std::string& text) const;
};

// The driver's folder and everything the module keeps there, emptied before
// and after the test: IgnoreData, Backup, NewBackupDB, Log, LastScanReport.db
// and the recover databases.
class DriverFolder {
public:
    enum Rights { Administrator, StandardUser };
    explicit DriverFolder(Rights rights);
    ~DriverFolder();
    DriverFolder(const DriverFolder&) = delete;
    DriverFolder& operator=(const DriverFolder&) = delete;

    const CString& Path() const { return m_path; }
    // Runs the driver with its folder as the current folder.
    DriverRun Run(LPCWSTR arguments, DWORD timeoutMs = 120000) const;
    CString LastScanReport() const { return m_path + L"LastScanReport.db"; }

private:
    void Clear() const;
    CString m_path;
};

// ScanOptions, Report_Fname and Home_RC_Details for one test; the report file
// lies in a scratch folder of its own.
class ModuleSettings {
public:
    explicit ModuleSettings(LPCWSTR scanOptions, LPCWSTR homeDetails = L"0");
    const CString& ReportFile() const { return m_reportFile; }

private:
    testsupport::ScratchFolder m_folder;
    CString m_reportFile;
    testsupport::TemporaryValue m_scanOptions, m_reportName, m_homeDetails;
};

// A REG_SZ value under HKCU\...\CurrentVersion\Run naming a missing program.
class PlantedStartupValue {
public:
    explicit PlantedStartupValue(const CString& name);
    static constexpr LPCWSTR kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    const CString& Name() const { return m_name; }
    const CString& Data() const { return m_data; }
    bool Exists() const;

private:
    CString m_name, m_data;
    testsupport::TemporaryValue m_value;
};

// A value of the product key's subkey, as text; empty when missing.
CString ReadProductText(LPCWSTR subKey, LPCWSTR name);
DWORD ReadProductDword(LPCWSTR subKey, LPCWSTR name);

// The 1068 bytes of a report record, laid out field by field here.
std::vector<BYTE> ExpectedRecordBytes(const CString& key, const CString& value, const CString& data, int id,
                                      int kind);

std::string Utf8(const CString& text);
CString FromUtf8(const std::string& text);

} // namespace moduletest
