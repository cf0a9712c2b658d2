/*
 * Collects the non-blank lines of two ignore files in lower case, appending to whatever the
 * caller's array already holds.
 */
#include "engine/IgnoreLines.h"
#include "classlib/StdioFile.h"
#include "foundation/CPUInfo.h"
#include "foundation/Guard.h"

namespace {

const GuardSite kSite{L"CSystemScanner::_LoadIgnoreIniList"};

// A missing file adds nothing.
void AppendLinesOf(const CString& path, CStringArray& lines)
{
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
        return;
    CString line;
    while (file.ReadString(line)) {
        // Trim changes the string it is called on, so a copy is tested and the stored line keeps
        // its outer spaces.
        if (CString(line).Trim().IsEmpty())
            continue;
        lines.Add(line.MakeLower());
    }
    file.Close();
}

} // namespace

void LoadIgnoreLines(const CString& folder, CStringArray& lines) noexcept
{
    EngineGuarded(kSite, [&] {
        // The name is appended directly, so folder must end in a backslash.
        AppendLinesOf(folder + L"IgnoreKeys.ini", lines);
        AppendLinesOf(folder + L"IgnorePath.ini", lines);
    });
}

void LoadIgnoreLines(CStringArray& lines) noexcept
{
    EngineGuarded(kSite, [&] { LoadIgnoreLines(CCPUInfo().GetInstallPath(), lines); });
}
