// A run's status lines as a page's sink would show them, kept for a test;
// the run may tell them from a thread of its own.
#pragma once
#include "foundation/state/RunProgressSink.h"
#include <mutex>
#include <string>
#include <vector>

class KeptStatusLines : public IRunProgressSink {
public:
    void ShowRunText(RunLine line, const CString& text) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (line == RunLine::Status)
            m_lines.push_back(text.GetString());
    }
    std::vector<std::wstring> Lines()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_lines;
    }

private:
    std::mutex m_lock;
    std::vector<std::wstring> m_lines;
};
