// Where the registry module keeps its settings: values under the product key
// of HKEY_LOCAL_MACHINE, in the 64-bit view.
#pragma once
#include "foundation/sysinfo/ProductKeys.h"
#include "foundation/registry/Registry.h"

inline constexpr LPCWSTR kScanSettingsKey = L"SOFTWARE\\Veltrix\\RC_Scan_Settings";
inline constexpr LPCWSTR kScanOptionsValue = L"ScanOptions";
inline constexpr LPCWSTR kReportWrittenValue = L"Report_RC_Setting";
inline constexpr LPCWSTR kBackupStoreNameValue = L"FileNAme_RC_Setting";

inline constexpr LPCWSTR kHomeRegistryDetailsValue = L"Home_RC_Details";

// The folder of the program folder holding the clean's backup stores.
inline constexpr LPCWSTR kNewBackupFolder = L"NewBackupDB";

// A registry helper in the 64-bit view, for the values above.
class CProductRegistry : public CRegistry {
public:
    CProductRegistry() { Set64BitView(TRUE); }
};

// The registry module's status text after the user stopped a scan or clean.
inline constexpr LPCWSTR kStoppedByUserText = L"Registry Cleaning Stopped by User!";

// The log's separator line: 72 equals signs, no time stamp.
void LogSeparatorLine();
// " No Entries to delete" and the separator line.
void LogNoEntriesToDelete();
