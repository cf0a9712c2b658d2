// What the scheduled registry job makes of its values and of the scanner's
// records: the categories of `RCScanOption`, the report row of an entry, the
// log line and status line of a progress code.
#pragma once
#include "suite/foundation/PipeRecords.h"
#include <string>
#include <vector>

namespace schedscan {

// The category ids 0-19 of an `RCScanOption` text ("0,3,17,"): pieces between
// commas, white space around them allowed; a piece that is not a whole
// decimal number (a letter, "3x", an empty piece) is skipped, and so is a
// number outside 0-19. Each id once, in the order first named.
std::vector<int> ChosenCategories(const std::wstring& option);

// The report row of one entry; key, value name and data are escaped.
std::wstring RegistryReportRow(const suite::RCPipeRecord& entry, const std::wstring& label);

// The log text of a progress code, empty for codes without one.
std::wstring ProgressLogText(int code);
// The current category a progress code leaves: the code for 0-19, 38 and 39, else -1.
int CategoryAfterProgress(int code);
// The status line for the current category and the entry count.
std::wstring RegistryStatusLine(int currentCategory, int entryCount);

} // namespace schedscan
