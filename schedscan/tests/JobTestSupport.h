// What the windowless job tests share: a host whose every answer is empty
// until a test gives one, and a status line that keeps what it was told.
#pragma once
#include "foundation/state/RunProgressSink.h"
#include "schedscan/ScheduledJobHost.h"
#include <mutex>
#include <string>
#include <vector>

namespace jobtests {

class TestHost : public schedscan::IScheduledJobHost {
public:
    DWORD ReadScheduleDword(const wchar_t*) const override { return 0; }
    std::wstring ReadScheduleString(const wchar_t*) const override { return L""; }
    std::wstring GetString(const wchar_t* key) const override { return key; }
    const std::wstring& EventPipeName() const override { return m_pipe; }
    bool SendToScanner(const void*, size_t) override { return false; }
    bool SendToScannerAwaitingAnswers(const void*, size_t) override { return false; }
    bool SendToServiceAwaitingAnswers(const std::vector<uint8_t>&) override { return false; }

private:
    std::wstring m_pipe = L"\\\\.\\pipe\\{11111111-2222-3333-4444-555555555555}";
};

class TestLines : public IRunProgressSink {
public:
    void ShowRunText(RunLine, const CString& text) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_lines.push_back(text.GetString());
    }
    std::vector<std::wstring> Lines()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_lines;
    }
    std::wstring Last()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_lines.empty() ? L"" : m_lines.back();
    }

private:
    std::mutex m_lock;
    std::vector<std::wstring> m_lines;
};

} // namespace jobtests
