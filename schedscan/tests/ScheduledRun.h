// A scheduled run laid out as the suite installs it: KelSchScanner.exe and its
// companions in the folder of the running test program, which is the install
// folder of a product key of its own (AppFolder), with the settings file
// naming that key and a schedule key of its own, both below HKLM's key of the
// running program. The schedule values are written as the suite's scheduler
// pages write them.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace scheduledrun {

std::wstring Folder();                 // with its trailing backslash
std::wstring ScheduleKey();            // below HKEY_LOCAL_MACHINE
std::wstring ProductKey();
// Settings file, product key, the folders Log, reports and Data; every report,
// log and record file of an earlier run removed; the schedule key emptied.
void Prepare();
void SetDword(const wchar_t* name, DWORD value);
void SetString(const wchar_t* name, const std::wstring& value);

// The window's title (the language file's text).
std::wstring WindowTitle();
// The stand-ins' arguments of a test: with VTR_PARTS_ONLY=1 in the
// environment (the second run of the tests) " --parts-only" is added, so that
// the stand-in scanner and service speak only the suite's own records.
std::wstring StandInArguments(const std::wstring& arguments = L"");
bool PartsOnly();
// A program of the folder started with arguments; its process, or null.
HANDLE Start(const std::wstring& program, const std::wstring& arguments = L"");
// The scheduled scanner's window once shown, or null.
HWND WaitForWindow(DWORD timeoutMs);
std::wstring ControlText(HWND window, int id);
std::string FileText(const std::wstring& name);   // below Folder()
// Waits until the file below Folder() holds text.
bool WaitForText(const std::wstring& name, const std::string& text, DWORD timeoutMs);
// The requests the stand-in scanner recorded: each line's message code.
std::vector<int> RecordedRequestCodes();
// The recorded requests of one code, as their bytes.
std::vector<std::vector<BYTE>> RecordedRequests(int code);

} // namespace scheduledrun
