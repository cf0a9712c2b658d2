// The answers of the probe programs: "NAME=value" lines, read into a map.
#pragma once
#include <map>
#include <sstream>
#include <string>

namespace probetest {

using ProbeAnswer = std::map<std::string, std::string>;

// The "NAME=value" lines of text (line ends LF or CR LF); other lines are skipped.
inline ProbeAnswer ParseProbeAnswer(const std::string& text)
{
    ProbeAnswer answer;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t equals = line.find('=');
        if (equals != std::string::npos)
            answer[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return answer;
}

} // namespace probetest
