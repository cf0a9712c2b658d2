/*
 * Cuts driver output into lines, then each line into fields, and picks records by their first
 * field. SplitAtTabs gives at least one field even for an empty line, which lets TaggedRecords
 * read record[0] unchecked when the records come from SplitDriverOutput.
 */
#include "testsupport/DriverOutput.h"
#include <sstream>

namespace testsupport {

namespace {

DriverRecord SplitAtTabs(const std::string& line)
{
    DriverRecord fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    // The text after the last tab counts even when empty: "a\t" gives "a" and "".
    fields.push_back(line.substr(start));
    return fields;
}

} // namespace

std::vector<DriverRecord> SplitDriverOutput(const std::string& output)
{
    std::vector<DriverRecord> records;
    std::istringstream lines(output);
    for (std::string text; std::getline(lines, text);) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        records.push_back(SplitAtTabs(text));
    }
    return records;
}

std::vector<DriverRecord> TaggedRecords(const std::vector<DriverRecord>& records, const std::string& tag)
{
    std::vector<DriverRecord> tagged;
    for (const DriverRecord& record : records)
        if (record[0] == tag)
            tagged.push_back(record);
    return tagged;
}

} // namespace testsupport
