// The output of the suite's console test drivers (VeltrixScan.exe,
// RegistryModuleDriver.exe): one record per line, its fields split at tabs
// and left escaped as the driver wrote them.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

using DriverRecord = std::vector<std::string>;

// The lines of output ("\r\n" or "\n" ended), each split at its tabs.
std::vector<DriverRecord> SplitDriverOutput(const std::string& output);
// The records whose first field is tag.
std::vector<DriverRecord> TaggedRecords(const std::vector<DriverRecord>& records, const std::string& tag);

} // namespace testsupport
