// CHijackLog: the file, the order of the sections and what fills each one.
#include "tools/HijackLog.h"
#include "foundation/Constants.h"
#include "foundation/processes/EnumProcess.h"
#include "foundation/logs/Guard.h"
#include "tools/HijackLogTexts.h"
#include <vector>

using namespace hijack_log;

namespace {

// One autostart key to read and the heading of its section. The tag points at a string literal, so
// copies of the struct can share it.
struct RunKeySection {
    HKEY root;
    CString subKey;
    LPCWSTR tag;
};

// The Run keys in the order their sections are written.
std::vector<RunKeySection> RunKeySections()
{
    const CString policiesRun = CSTR_WINDOWS_CURRENT_VERSION_KEY + L"\\Policies\\Explorer\\Run";
    // The order here is the order in the log: five keys of the current user, then the same five of
    // the machine and RunOnceEx, which is listed for the machine alone. The Once variants are
    // formed by appending to the base key, so a change to a base constant moves both.
    return {
        {HKEY_CURRENT_USER, CSTR_RUN_KEY, L" | TQ4 | HKCU-Run :"},
        {HKEY_CURRENT_USER, CSTR_RUN_SERVICES_KEY + L"Once", L" | TQ4 | HKCU-RunServicesOnce :"},
        {HKEY_CURRENT_USER, CSTR_RUN_SERVICES_KEY, L" | TQ4 | HKCU-RunServices :"},
        {HKEY_CURRENT_USER, CSTR_RUN_KEY + L"Once", L" | TQ4 | HKCU-RunOnce :"},
        {HKEY_CURRENT_USER, policiesRun, L" | TQ4 | HKCU-Policies\\Explorer\\Run :"},
        {HKEY_LOCAL_MACHINE, CSTR_RUN_KEY, L" | TQ4 | HKLM-Run :"},
        {HKEY_LOCAL_MACHINE, CSTR_RUN_SERVICES_KEY + L"Once", L" | TQ4 | HKLM-RunServicesOnce :"},
        {HKEY_LOCAL_MACHINE, CSTR_RUN_SERVICES_KEY, L" | TQ4 | HKLM-RunServices :"},
        {HKEY_LOCAL_MACHINE, CSTR_RUN_KEY + L"Once", L" | TQ4 | HKLM-RunOnce :"},
        {HKEY_LOCAL_MACHINE, policiesRun, L" | TQ4 | HKLM-Policies\\Explorer\\Run :"},
        {HKEY_LOCAL_MACHINE, CSTR_RUN_KEY + L"OnceEx", L" | TQ4 | HKLM-RunOnceEx :"},
    };
}

} // namespace

// The 64-bit view is chosen before anything is read, because the sections share this one registry
// object.
CHijackLog::CHijackLog() { m_objRegistry.Set64BitView(TRUE); }

CHijackLog::~CHijackLog() = default;

void CHijackLog::SetHijackFileName(LPCWSTR path)
{
    Guarded({L"CHijackLog::SetHijackFileName"}, [&] { m_strFileName = path; });
}

// Needs the path from SetHijackFileName first. The sections are written in call order to the one
// open file. They also share m_arrNames and m_arrValues: each fills them, has WriteRegistryLog
// write them under its tag and empties them for the next, so a new section must leave them empty
// too.
void CHijackLog::GetHijackLog()
{
    Guarded({L"CHijackLog::GetHijackLog"}, [&] {
        if (!m_objFile.OpenLogFile(m_strFileName))
            return;
        GetTQ4();
        GetTQ20();
        GetTQ24();
        GetTQ25();
        m_objFile.WriteLine();
        m_objFile.WriteLog(kEndText);
        m_objFile.WriteLine();
        m_objFile.CloseLogFile();
    });
}

void CHijackLog::GetTQ4()
{
    Guarded({L"CHijackLog::GetTQ4"}, [&] {
        for (const RunKeySection& section : RunKeySections()) {
            // A key that does not exist gets no section at all, not even its tag.
            if (m_objRegistry.KeyExists(section.subKey, section.root)) {
                m_objRegistry.QueryDataValue(section.subKey, m_arrNames, m_arrValues, section.root);
                WriteRegistryLog(section.tag);
            }
            // Emptied on each pass, whether or not the key existed, so that no entry of one key is
            // left over for the next tag.
            m_arrNames.RemoveAll();
            m_arrValues.RemoveAll();
        }
    });
}

void CHijackLog::GetTQ20()
{
    Guarded({L"CHijackLog::GetTQ20"}, [&] {
        m_objRegistry.Get(kWindowsKey, kAppInitValue, m_strAppInitDlls);
        // An empty value leaves this section out, whereas the Winlogon section below is written
        // without such a test.
        if (!m_strAppInitDlls.IsEmpty()) {
            CString list = GetAppInitList();
            // The same text goes into both arrays, so that the single entry has a name and a value
            // at index 0.
            m_arrNames.Add(list);
            m_arrValues.Add(list);
            WriteRegistryLog(kTagAppInit);
            m_arrNames.RemoveAll();
            m_arrValues.RemoveAll();
        }
        // Only names are collected here; the values were emptied above or never filled, so the
        // names alone are cleared afterwards.
        m_objRegistry.EnumSubKeys(kNotifyKey, m_arrNames);
        WriteRegistryLog(kTagWinlogon);
        m_arrNames.RemoveAll();
    });
}

void CHijackLog::GetTQ24()
{
    Guarded({L"CHijackLog::GetTQ24"}, [&] {
        m_objRegistry.EnumSubKeys(CSTR_UNINSTALL_KEY, m_arrNames);
        WriteRegistryLog(kTagUninstall);
        m_arrNames.RemoveAll();
    });
}

// Relies on GetRunningProcess having filled both arrays by the time it returns, since they are
// written straight afterwards.
void CHijackLog::GetTQ25()
{
    Guarded({L"CHijackLog::GetTQ25"}, [&] {
        GetRunningProcess();
        WriteRegistryLog(kTagProcess);
        m_arrNames.RemoveAll();
        m_arrValues.RemoveAll();
    });
}

void CHijackLog::GetRunningProcess()
{
    Guarded({L"CHijackLog::GetRunningProcess"}, [&] {
        CEnumProcess processes;
        // The callback is static and has no object of its own, so this log travels along as the
        // context pointer.
        processes.EnumRunningProcesses(&CHijackLog::ProcHandler, this);
    });
}

BOOL CALLBACK CHijackLog::ProcHandler(LPCWSTR name, LPCWSTR path, DWORD id, HANDLE process, LPVOID context,
                                      int* stop)
{
    return Guarded({L"CHijackLog::ProcHandler"}, BOOL(TRUE), [&]() -> BOOL {
        CHijackLog* log = static_cast<CHijackLog*>(context);
        // The full path, not the short name, is stored as the entry's name, and its signature as
        // the value. Both are added together, so equal indexes belong to the same process.
        log->m_arrNames.Add(path);
        log->m_arrValues.Add(log->GetSignature(path));
        return TRUE;
    });
}
