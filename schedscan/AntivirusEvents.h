// The scheduled antivirus job's records: the scan request to the privileged
// service, and the entry text and report row of a threat event of the
// scanner process.
#pragma once
#include "suite/foundation/PipeRecords.h"
#include <string>
#include <vector>

namespace schedscan {

struct AntivirusOptions {
    bool full = false, virus = false, rootkit = false, deep = false, quarantine = false;
    std::wstring drives;
};

// The 3776-byte scan request: the option bits of bytes 4-6, the drive list at
// 1051 and, in the text field at 1575, the run's event pipe, on which the
// scan's events are to come.
std::vector<uint8_t> AntivirusScanRequest(const AntivirusOptions& options, const std::wstring& eventPipe);
// The drive list of a quick scan: the Windows folder's drive and a comma.
std::wstring QuickScanDrives(const std::wstring& windowsFolder);

// The entry text of an event (key, value, data by the event's code); a key's
// trailing backslash is dropped where the code's format asks for it.
std::wstring FormatEntryText(suite::ThreatRecord& event);
// The report row of a threat: name, "File", entry text, the action; the texts escaped.
std::wstring AntivirusReportRow(const std::wstring& threatName, const std::wstring& entryText, int32_t action);

} // namespace schedscan
