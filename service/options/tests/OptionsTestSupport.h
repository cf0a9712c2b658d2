// What the options tests share: the lines a test adds to the service log of
// the test program's folder (the service's log lies beside its program).
#pragma once
#include "testsupport/TestSupport.h"
#include "service/options/OptionsRefusal.h"
#include "foundation/sysinfo/ProductInfo.h"
#include <string>

class ServiceLogWatch {
public:
    ServiceLogWatch() : m_path(CProductInfo::GetInstallPath() + L"Log\\VeltrixLogService.Log")
    {
        CreateDirectoryW(CProductInfo::GetInstallPath() + L"Log", nullptr);
        m_before = testsupport::ReadFileText(m_path).size();
    }
    std::string Added() const
    {
        std::string text = testsupport::ReadFileText(m_path);
        return text.size() > m_before ? text.substr(m_before) : std::string();
    }
    // Whether exactly one line was added and it is the refusal of request for reason.
    bool OneRefusal(const std::string& request, const std::string& reason) const
    {
        std::string added = Added();
        std::string tail = "]Refused " + request + ": " + reason + "\n";
        return added.size() > tail.size() && added[0] == '[' && added.find('\n') == added.size() - 1 &&
               added.compare(added.size() - tail.size(), tail.size(), tail) == 0;
    }

private:
    CString m_path;
    size_t m_before;
};
