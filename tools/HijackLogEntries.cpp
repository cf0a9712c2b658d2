// CHijackLog: writing one section, and the value each kind of entry carries.
#include "tools/HijackLog.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/Constants.h"
#include "foundation/logs/Guard.h"
#include "tools/HijackLogTexts.h"

using namespace hijack_log;

namespace {

bool FileExists(const CString& path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// The long form of a path, or the path as it is when Windows finds none.
CString LongPathOf(const CString& path)
{
    wchar_t longPath[MAX_PATH] = {};
    // GetLongPathNameW answers 0 on failure and the size it needs when the buffer is too small, so
    // only a length between 0 and MAX_PATH means that longPath was filled.
    DWORD length = GetLongPathNameW(path, longPath, MAX_PATH);
    return length > 0 && length < MAX_PATH ? CString(longPath) : path;
}

} // namespace

// The tag decides how a value is built: Run entries gain the signature of the program they start,
// Winlogon and uninstall entries are looked up in the registry by name, and the rest keep the
// value from m_arrValues. The Run tag is searched for as a part, since the tags of the Run
// sections continue it; the other tags must match whole.
void CHijackLog::WriteRegistryLog(LPCWSTR tag)
{
    Guarded({L"CHijackLog::WriteRegistryLog"}, [&] {
        const CString section(tag);
        const INT_PTR count = m_arrNames.GetSize();
        // Values belong to names by index, so when the counts differ the entries go out without
        // the stored values.
        const bool paired = count == m_arrValues.GetSize();
        bool wroteEntry = false;
        for (INT_PTR i = 0; i < count; ++i) {
            CString name = m_arrNames[i];
            CString value = paired ? m_arrValues[i] : CString();
            if (section.Find(kTagRunKeys) >= 0)
                value += kFieldSeparator + GetSignature(GetProgramOfCommand(value));
            else if (section == kTagWinlogon)
                value = GetWinlogonValue(name);
            else if (section == kTagUninstall)
                value = GetUninstallValue(name);
            // This test has to follow the branches above, because GetUninstallValue empties the
            // name to have its entry left out.
            if (name.IsEmpty())
                continue;
            m_objFile.WriteLog(L"\n" + section + kEntryArrow + name + kFieldSeparator + value);
            wroteEntry = true;
        }
        // The section ends with a line feed even when its last name was empty
        // (a process that ended during the walk), so the next one starts on a line of its own.
        if (wroteEntry)
            m_objFile.WriteLog(L"\n");
    });
}

// Cuts the arguments off behind the first .exe, so "notepad.exe /p a.txt" becomes "notepad.exe".
// Without one, the command may be a host and its library: "rundll32 c:\x\y.dll,Start" is cut to
// "rundll32 c:\x\y.dll" and, when no such file exists, to "c:\x\y.dll".
CString CHijackLog::GetProgramOfCommand(const CString& command)
{
    return Guarded({L"CHijackLog::GetProgramOfCommand"}, CString(), [&] {
        CString program = command;
        program.MakeLower();
        int exe = program.Find(L".exe");
        if (exe >= 0) {
            program = program.Left(exe + 4);
        } else {
            int dll = program.Find(L".dll");
            if (dll >= 0)
                program = program.Left(dll + 4);
            // The file test guards the cut at the blank, so an existing path with a blank in a
            // folder name stays whole.
            int blank = program.Find(L' ');
            if (blank >= 0 && !FileExists(program))
                program = program.Mid(blank + 1);
        }
        return FileExists(program) ? program : SearchSystemPath(program);
    });
}

CString CHijackLog::SearchSystemPath(const CString& program)
{
    return Guarded({L"CHijackLog::SearchSystemPath"}, program, [&] {
        CString folders;
        m_objRegistry.Get(kEnvironmentKey, kPathValue, folders);
        const CString windowsFolder = CCPUInfo().GetWindowsDir();
        // For "C:\A;C:\B" (9 characters) start goes 0, 5, 10, so the last folder is tried although
        // no semicolon follows it. An empty Path value or a trailing semicolon gives an empty
        // folder, which ends the walk.
        for (int start = 0; start <= folders.GetLength();) {
            int end = folders.Find(L';', start);
            if (end < 0)
                end = folders.GetLength();
            CString folder = folders.Mid(start, end - start);
            if (folder.IsEmpty())
                break;
            folder.Replace(kSystemRootPlaceholder, windowsFolder);
            CString candidate = folder + CSTR_BACKSLASH + program;
            if (FileExists(candidate))
                return candidate;
            start = end + 1;
        }
        return program;
    });
}

CString CHijackLog::GetWinlogonValue(const CString& name)
{
    return Guarded({L"CHijackLog::GetWinlogonValue"}, CString(), [&] {
        CString dllName;
        m_objRegistry.Get(CString(kNotifyKey) + CSTR_BACKSLASH + name, kDllNameValue, dllName);
        return dllName;
    });
}

CString CHijackLog::GetUninstallValue(CString& name)
{
    return Guarded({L"CHijackLog::GetUninstallValue"}, CString(), [&] {
        const CString key = CSTR_UNINSTALL_KEY + CSTR_BACKSLASH + name;
        CString displayName;
        m_objRegistry.Get(key, kDisplayNameValue, displayName);
        if (displayName.IsEmpty()) {
            name.Empty();
            return CString();
        }
        CString uninstall;
        m_objRegistry.Get(key, kUninstallStringValue, uninstall);
        // A program without an uninstall string is reported by its display name alone, with no
        // separator after it.
        if (uninstall.IsEmpty())
            return displayName;
        uninstall = LongPathOf(uninstall);
        return displayName + kFieldSeparator + uninstall + kFieldSeparator + GetSignature(uninstall);
    });
}

// The AppInit_DLLs text split at blanks and commas, each part in its long
// form; a part that names no existing file is kept as written.
CString CHijackLog::GetAppInitList()
{
    return Guarded({L"CHijackLog::GetAppInitList"}, CString(), [&] {
        CString list;
        // Tokenize sets position to -1 once no part is left, which ends the loop. Runs of
        // separators give no empty parts: "a.dll, b.dll" becomes "a.dll b.dll".
        int position = 0;
        for (CString part = m_strAppInitDlls.Tokenize(L" ,", position); position >= 0;
             part = m_strAppInitDlls.Tokenize(L" ,", position)) {
            if (!list.IsEmpty())
                list += L' ';
            list += LongPathOf(part);
        }
        return list;
    });
}
