/*
 * Prepares the surroundings of a driver run, starts the driver and turns its output into records
 * the tests can query. A test first creates the folder and setting fixtures, then calls Run, then
 * reads the records through Tagged or Find and compares them with the registry and the files. The
 * fixtures share the product key in HKEY_LOCAL_MACHINE and the current directory of the process,
 * so tests using them must run one after another.
 */
#include "cleaner/tests/ModuleTestSupport.h"
#include "testsupport/DriverOutput.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <sstream>

using namespace testsupport;

namespace moduletest {

namespace {

const LPCWSTR kProductKey = L"SOFTWARE\\Veltrix";

CString ProductSubKey(LPCWSTR subKey) { return CString(kProductKey) + L"\\" + subKey; }

} // namespace

std::string Utf8(const CString& text) { return ToUtf8(text); }

CString FromUtf8(const std::string& text)
{
    // Given an explicit size, the call neither needs nor counts a terminator; for empty text it
    // returns 0 and the result is empty.
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return CString(wide);
}

std::vector<Record> DriverRun::Tagged(const std::string& tag) const { return testsupport::TaggedRecords(records, tag); }

const Record* DriverRun::Find(const std::string& tag, size_t index, const std::string& text) const
{
    for (const Record& r : records)
        if (r[0] == tag && r.size() > index && r[index] == text)
            return &r;
    return nullptr;
}

DriverFolder::DriverFolder(Rights rights)
    : m_path(ProgramFolder() + (rights == Administrator ? L"admin\\" : L"user\\"))
{
    Clear();
    // NewBackupDB is left for the module to create; the test without a backup store relies on this
    // when it puts a file in its place.
    for (LPCWSTR folder : {L"IgnoreData", L"Backup", L"Log"})
        CreateDirectoryW(m_path + folder, nullptr);
}

DriverFolder::~DriverFolder() { Clear(); }

void DriverFolder::Clear() const
{
    for (LPCWSTR folder : {L"IgnoreData", L"Backup", L"NewBackupDB", L"Log"})
        RemoveTree(m_path + folder);
    for (LPCWSTR file : {L"LastScanReport.db", L"NewRecoverDB.db", L"RecoverDB.db"})
        DeleteFileW(m_path + file);
}

DriverRun DriverFolder::Run(LPCWSTR arguments, DWORD timeoutMs) const
{
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    SetCurrentDirectoryW(m_path);
    // The log lies in AppFolder's folder, without it in the current one.
    ProgramLogWatch log;
    DriverRun run;
    CString line = L"\"" + m_path + L"RegistryModuleDriver.exe\" " + arguments;
    run.exitCode = RunProgram(line, &run.output, timeoutMs);
    run.log = log.Added();
    run.log.erase(std::remove(run.log.begin(), run.log.end(), '\r'), run.log.end());
    SetCurrentDirectoryW(previous);
    run.records = SplitDriverOutput(run.output);
    return run;
}

// Members are built in the order of their declaration: scratch folder, report path, then the
// registry values. m_reportFile must stay ahead of m_reportName, which stores it.
ModuleSettings::ModuleSettings(LPCWSTR scanOptions, LPCWSTR homeDetails)
    : m_reportFile(m_folder / L"27_12_2026 06-00-00"),
      m_scanOptions(HKEY_LOCAL_MACHINE, ProductSubKey(L"RC_Scan_Settings"), L"ScanOptions", scanOptions),
      m_reportName(HKEY_LOCAL_MACHINE, ProductSubKey(L"Home_Settings"), L"Report_Fname", m_reportFile),
      m_homeDetails(HKEY_LOCAL_MACHINE, ProductSubKey(L"Home_Settings"), L"Home_RC_Details", homeDetails)
{
}

PlantedStartupValue::PlantedStartupValue(const CString& name)
    : m_name(name), m_data(L"C:\\Missing Programs\\" + name + L".exe"),
      m_value(HKEY_CURRENT_USER, kRunKey, m_name, m_data)
{
}

bool PlantedStartupValue::Exists() const
{
    return RegGetValueW(HKEY_CURRENT_USER, kRunKey, m_name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

CString ReadProductText(LPCWSTR subKey, LPCWSTR name)
{
    wchar_t buffer[1024] = {};
    // Holding back 2 of the 2048 bytes keeps a zero at the end. A text that does not fit reads as
    // empty, like a missing one.
    DWORD size = sizeof(buffer) - sizeof(wchar_t);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, ProductSubKey(subKey), name, RRF_RT_REG_SZ, nullptr,
                     buffer, &size) != ERROR_SUCCESS)
        return CString();
    return buffer;
}

DWORD ReadProductDword(LPCWSTR subKey, LPCWSTR name)
{
    DWORD data = 0xFFFFFFFF;
    DWORD size = sizeof(data);
    RegGetValueW(HKEY_LOCAL_MACHINE, ProductSubKey(subKey), name, RRF_RT_REG_DWORD, nullptr,
                 &data, &size);
    return data;
}

std::vector<BYTE> ExpectedRecordBytes(const CString& key, const CString& value, const CString& data, int id, int kind)
{
    // 259 characters take 518 bytes, so the key leaves bytes 518 and 519 zero before the value at
    // 520, and the value leaves 1038 and 1039 zero before the data at 1040. The data's 16 bytes
    // end at 1056, with zeros up to the id at 1060; the kind at 1064 ends the record at 1068.
    std::vector<BYTE> bytes(1068, 0);
    auto put = [&](size_t offset, const CString& text, size_t characters) {
        size_t n = std::min<size_t>(text.GetLength(), characters);
        std::memcpy(bytes.data() + offset, text.GetString(), n * 2);
    };
    put(0, key, 259);
    put(520, value, 259);
    put(1040, data, 8);
    std::memcpy(bytes.data() + 1060, &id, 4);
    std::memcpy(bytes.data() + 1064, &kind, 4);
    return bytes;
}

} // namespace moduletest
