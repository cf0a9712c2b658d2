/*
 * Sets up the registry keys, settings file and folders of a scheduled run, starts its programs and
 * reads back what they leave behind. Key names come from the running program's own file name, so
 * test programs with different names keep separate settings. Prepare has to run before SetDword
 * and SetString, because it deletes the schedule key they write to. Results are then polled from
 * the window and from files below Folder(), and nothing is cached between calls.
 */
#include "schedscan/tests/ScheduledRun.h"
#include <shlwapi.h>
#include <fstream>
#include <sstream>

namespace scheduledrun {

namespace {

// C:\t\RunTests.exe gives Software\VeltrixTests\RunTests: the text after the last backslash, cut
// at its last dot.
std::wstring OwnKey()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path);
    name = name.substr(name.rfind(L'\\') + 1);
    return L"Software\\VeltrixTests\\" + name.substr(0, name.rfind(L'.'));
}

// Creates the key when it is absent, in the 64-bit registry view whatever the bitness of the
// caller. If the key cannot be opened, nothing is written and the caller is not told.
void WriteValue(const std::wstring& key, const wchar_t* name, DWORD type, const void* data, DWORD size)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExW(handle, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(handle);
}

} // namespace

std::wstring Folder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

std::wstring ScheduleKey() { return OwnKey() + L"\\Schedule"; }
std::wstring ProductKey() { return OwnKey() + L"\\Product"; }

void Prepare()
{
    const std::wstring folder = Folder();
    for (const wchar_t* sub : {L"Log", L"reports", L"Data", L"setting"})
        CreateDirectoryW((folder + sub).c_str(), nullptr);
    const std::wstring settings = folder + L"setting\\CurrentSettings.ini";
    WritePrivateProfileStringW(L"Settings", L"PRODUCT_REG", ProductKey().c_str(), settings.c_str());
    WritePrivateProfileStringW(L"Settings", L"ADTSCHEDULEKEY", ScheduleKey().c_str(), settings.c_str());
    WriteValue(ProductKey(), L"AppFolder", REG_SZ, folder.c_str(), DWORD((folder.size() + 1) * 2));
    SHDeleteKeyW(HKEY_LOCAL_MACHINE, ScheduleKey().c_str());
    // A report left from an earlier run would satisfy WaitForText at once.
    for (const wchar_t* file : {L"reports\\rc_log.htm", L"reports\\av_log.htm", L"reports\\pg_log.htm",
                                L"Log\\ADTRC.txt", L"Log\\ADTOptimizer.txt", L"Log\\Log.txt",
                                L"ScannerStandIn.records.txt", L"ScannerStandIn.script.txt", L"Memvane.calls.txt"})
        DeleteFileW((folder + file).c_str());
    // The first write creates the deleted key again; a test then switches on just the jobs it
    // wants.
    for (const wchar_t* name : {L"dwAvschedule", L"dwPgschedule", L"dwRcschedule", L"dwRoschedule"})
        SetDword(name, 0);
}

void SetDword(const wchar_t* name, DWORD value) { WriteValue(ScheduleKey(), name, REG_DWORD, &value, 4); }

void SetString(const wchar_t* name, const std::wstring& value)
{
    WriteValue(ScheduleKey(), name, REG_SZ, value.c_str(), DWORD((value.size() + 1) * 2));
}

std::wstring WindowTitle()
{
    wchar_t text[260] = {};
    GetPrivateProfileStringW(L"Strings", L"IDS_TITLE_SCHEDULED_SCAN_ADT", L"", text, 260,
                             (Folder() + L"setting\\English_Strings.ini").c_str());
    return text;
}

bool PartsOnly()
{
    wchar_t text[4] = {};
    // The call returns the length without the terminator, so 1 means a single character; an unset
    // variable gives 0.
    return GetEnvironmentVariableW(L"VTR_PARTS_ONLY", text, 4) == 1 && text[0] == L'1';
}

std::wstring StandInArguments(const std::wstring& arguments)
{
    return PartsOnly() ? arguments + L" --parts-only" : arguments;
}

HANDLE Start(const std::wstring& program, const std::wstring& arguments)
{
    // The quotes keep a folder with spaces in one piece; CreateProcessW needs a writable buffer
    // for this line.
    std::wstring line = L"\"" + Folder() + program + L"\" " + arguments;
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, Folder().c_str(), &startup,
                        &process))
        return nullptr;
    CloseHandle(process.hThread);
    // The caller owns this handle and must close it.
    return process.hProcess;
}

HWND WaitForWindow(DWORD timeoutMs)
{
    const std::wstring title = WindowTitle();
    // A timeout of 0 still looks once, which suits a check that no window is there.
    for (DWORD waited = 0; waited <= timeoutMs; waited += 100) {
        HWND window = FindWindowW(L"#32770", title.c_str());
        if (window && IsWindowVisible(window))
            return window;
        Sleep(100);
    }
    return nullptr;
}

std::wstring ControlText(HWND window, int id)
{
    wchar_t text[1024] = {};
    GetDlgItemTextW(window, id, text, 1024);
    return text;
}

std::string FileText(const std::wstring& name)
{
    // A file that does not exist reads as empty text.
    std::ifstream in((Folder() + name).c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WaitForText(const std::wstring& name, const std::string& text, DWORD timeoutMs)
{
    for (DWORD waited = 0; waited <= timeoutMs; waited += 200) {
        if (FileText(name).find(text) != std::string::npos)
            return true;
        Sleep(200);
    }
    return false;
}

// Each line is one request in hex pairs: 84030000 becomes the bytes 84 03 00 00, little-endian
// 0x384, code 900. A negative code selects every request.
std::vector<std::vector<BYTE>> RecordedRequests(int code)
{
    std::vector<std::vector<BYTE>> requests;
    std::istringstream lines(FileText(L"ScannerStandIn.records.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<BYTE> bytes;
        // An unpaired last character, such as a carriage return, is left out.
        for (size_t i = 0; i + 1 < line.size(); i += 2)
            bytes.push_back(static_cast<BYTE>(std::stoi(line.substr(i, 2), nullptr, 16)));
        int32_t recorded = 0;
        if (bytes.size() >= 4)
            memcpy(&recorded, bytes.data(), 4);
        // RecordedRequestCodes copies four bytes from each result without checking, so shorter
        // records must be dropped here.
        if (bytes.size() >= 4 && (code < 0 || recorded == code))
            requests.push_back(bytes);
    }
    return requests;
}

std::vector<int> RecordedRequestCodes()
{
    std::vector<int> codes;
    for (const std::vector<BYTE>& request : RecordedRequests(-1)) {
        int32_t code = 0;
        memcpy(&code, request.data(), 4);
        codes.push_back(code);
    }
    return codes;
}

} // namespace scheduledrun
