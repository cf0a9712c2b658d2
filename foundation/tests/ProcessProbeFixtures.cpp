/*
 * Locates, copies and runs the probe program and parses what it prints into a ProbeAnswer, while
 * the waits for a file and for a named mutex share one polling loop.
 */
#include "foundation/tests/ProcessProbeFixtures.h"
#include "foundation/handles/KernelHandle.h"
#include <gtest/gtest.h>

using namespace testsupport;

namespace proctest {

namespace {

const DWORD kPollMs = 50;

template <class Test>
bool WaitFor(Test test, DWORD timeoutMs)
{
    for (DWORD waited = 0;; waited += kPollMs) {
        if (test())
            return true;
        // The test runs before the time is looked at, so a timeout of 0 still tries once, and 120
        // ms tries at 0, 50, 100 and 150 ms.
        if (waited >= timeoutMs)
            return false;
        Sleep(kPollMs);
    }
}

} // namespace

CString ProbePath() { return ProgramFolder() + L"ProcessProbe.exe"; }

CString Quoted(const CString& path) { return L"\"" + path + L"\""; }

ProbeAnswer RunProbe(const CString& program, const CString& arguments, int* exitCode)
{
    std::string output;
    int code = RunProgram(Quoted(program) + L" " + arguments, &output);
    if (exitCode)
        *exitCode = code;
    return probetest::ParseProbeAnswer(output);
}

ProbeCopy::ProbeCopy(LPCWSTR fileName) : m_name(fileName ? CString(fileName) : UniqueName(L"probe-") + L".exe")
{
    m_path = m_folder.Path() + m_name;
    EXPECT_TRUE(CopyFileW(ProbePath(), m_path, FALSE)) << "copy to " << ToUtf8(m_path) << ", error " << GetLastError();
}

bool WaitForFile(LPCWSTR path, DWORD timeoutMs)
{
    return WaitFor([&] { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }, timeoutMs);
}

bool WaitForMutex(LPCWSTR name, DWORD timeoutMs)
{
    // The temporary KernelHandle closes the opened mutex at once, so waiting for it does not keep
    // it alive.
    return WaitFor([&] { return static_cast<bool>(KernelHandle(OpenMutexW(SYNCHRONIZE, FALSE, name))); }, timeoutMs);
}

} // namespace proctest
