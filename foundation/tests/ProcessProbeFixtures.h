// Fixtures of the process and session tests: the probe program beside the
// test program, copies of it under names of their own, and its answers.
#pragma once
#include "testsupport/TestSupport.h"
#include "foundation/tests/support/ProbeAnswer.h"
#include <string>

namespace proctest {

using probetest::ProbeAnswer;

// ProcessProbe.exe beside the test program.
CString ProbePath();

// "path" in quotes, for command lines.
CString Quoted(const CString& path);

// Runs a probe (ProbePath() or a copy) with the arguments and gives its
// "NAME=value" lines; the exit code goes to exitCode when given.
ProbeAnswer RunProbe(const CString& program, const CString& arguments, int* exitCode = nullptr);

// A copy of the probe in a scratch folder under a file name of its own, so
// that the processes of that name are the test's own.
class ProbeCopy {
public:
    explicit ProbeCopy(LPCWSTR fileName = nullptr);
    const CString& Path() const { return m_path; }
    const CString& Name() const { return m_name; }
    const CString& Folder() const { return m_folder.Path(); }
    // A command line that runs the copy with the arguments.
    CString Command(const CString& arguments) const { return Quoted(m_path) + L" " + arguments; }

private:
    testsupport::ScratchFolder m_folder;
    CString m_name;
    CString m_path;
};

// True once the file exists, waiting at most timeoutMs.
bool WaitForFile(LPCWSTR path, DWORD timeoutMs);

// True once a mutex of that name exists, waiting at most timeoutMs.
bool WaitForMutex(LPCWSTR name, DWORD timeoutMs);

} // namespace proctest
