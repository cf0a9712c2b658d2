// CPathExpander: construction, the folders, the fixed drives and the ignore
// paths, and the two public tests.
#include "engine/pathexpander/PathExpander.h"
#include "engine/ignore/IgnoreLines.h"
#include "engine/scan/EngineBuild.h"
#include "foundation/logs/Guard.h"
#include "foundation/sysinfo/ProductKeys.h"
#include "foundation/registry/Registry.h"
#include <shlobj.h>

// The folders come first, and the drives and the ignore paths each have a guard of their own, so a
// failure while listing drives does not keep the ignore paths from being read.
CPathExpander::CPathExpander(LPCWSTR installFolder)
{
    EngineGuarded({L"CPathExpander::CPathExpander"}, [&] {
        _LoadFolders();
        _LoadFixedDrives();
        _LoadIgnorePathList(installFolder);
    });
}

// Differs from CheckPath in the file mode alone. The recognised flag is cleared first so that
// nothing from the previous text remains, and a check that throws answers 1.
BYTE CPathExpander::CheckFilePath(LPCWSTR text)
{
    return EngineGuarded({L"CPathExpander::CheckFilePath : ", text}, BYTE(1), [&] {
        m_bPathRecognised = 0;
        m_bFileMode = 1;
        return _CheckRemembered(text);
    });
}

BYTE CPathExpander::CheckPath(LPCWSTR text)
{
    return EngineGuarded({L"CPathExpander::CheckPath : ", text}, BYTE(1), [&] {
        m_bPathRecognised = 0;
        m_bFileMode = 0;
        return _CheckRemembered(text);
    });
}

// A stop makes every answer present: answers given while stopped are not kept.
BYTE CPathExpander::_CheckRemembered(const CString& text)
{
    BYTE answer = 0;
    // The two modes are part of the question, as the same text can have different answers in them.
    // The recognised flag is kept beside the answer, so a remembered answer sets it as a fresh
    // check would.
    if (!m_bStopFlag && m_objAnswers.FindTest(text, m_bFileMode, m_bFontMode, answer, m_bPathRecognised))
        return answer;
    answer = _CheckPath(text);
    // Tested again because a stop may have come while _CheckPath was running.
    if (!m_bStopFlag)
        m_objAnswers.KeepTest(text, m_bFileMode, m_bFontMode, answer, m_bPathRecognised);
    return answer;
}

CString CPathExpander::_GetSpecialFolder(int csidl)
{
    return EngineGuarded({L"CPathExpander::_GetSpecialFolder"}, CString(), [&] {
        wchar_t path[MAX_PATH + 1] = {};
        // S_FALSE, a known folder that does not exist, is refused like an error and gives an empty
        // text.
        if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
            return CString();
        return CString(path).MakeLower();
    });
}

void CPathExpander::_LoadFolders()
{
    m_strProgramFiles = _GetSpecialFolder(CSIDL_PROGRAM_FILES);
    // The order matters from here on: several folders are built from ones loaded above them.
    // "c:\program files" gives "c:\program files (x86)", and that gives its "common files".
    m_strProgramFilesX86 = m_strProgramFiles + L" (x86)";
    m_strCommonFiles = _GetSpecialFolder(CSIDL_PROGRAM_FILES_COMMON);
    m_strCommonFilesX86 = m_strProgramFilesX86 + L"\\common files";
    m_strWindows = _GetSpecialFolder(CSIDL_WINDOWS);
    m_strSystem = _GetSpecialFolder(CSIDL_SYSTEM);
    m_strSysWow64 = m_strWindows + L"\\syswow64";
    m_strAppData = _GetSpecialFolder(CSIDL_APPDATA);
    m_strLocalAppData = _GetSpecialFolder(CSIDL_LOCAL_APPDATA);
    m_strResources = m_strWindows + L"\\resources";
    // "c:\program files" gives "c:", without a backslash.
    const int colon = m_strProgramFiles.Find(L':');
    m_strSystemDrive = colon >= 0 ? m_strProgramFiles.Left(colon + 1) : CString();
    m_strStartMenu = _GetSpecialFolder(CSIDL_STARTMENU);
    m_strCommonStartMenu = _GetSpecialFolder(CSIDL_COMMON_STARTMENU);
    m_strInternetCache = _GetSpecialFolder(CSIDL_INTERNET_CACHE);
    m_strTemporary = m_strInternetCache;
    // The match relies on the lower case from _GetSpecialFolder: "...\temporary internet files"
    // becomes "...\temp" beside it.
    m_strTemporary.Replace(L"\\temporary internet files", L"\\temp");
    m_strWeb = m_strWindows + L"\\web";
    m_strProfile = _GetSpecialFolder(CSIDL_PROFILE);
    // The parent of the common start menu: "c:\documents and settings\all users\start menu" gives
    // "c:\documents and settings\all users".
    const int lastBackslash = m_strCommonStartMenu.ReverseFind(L'\\');
    m_strAllUsers = lastBackslash >= 0 ? m_strCommonStartMenu.Left(lastBackslash) : CString();
}

void CPathExpander::_LoadFixedDrives()
{
    EngineGuarded({L"CPathExpander::_LoadFixedDrives"}, [&] {
        m_arrFixedDrives.RemoveAll();
        // Bit 0 stands for A, so a mask of 0xC yields "C:\" and "D:\". These roots are in upper
        // case, unlike the folders.
        const DWORD mask = GetLogicalDrives();
        for (int letter = 0; letter < 26; ++letter) {
            if (!(mask & (1u << letter)))
                continue;
            const CString root = CString(wchar_t(L'A' + letter)) + L":\\";
            if (GetDriveTypeW(root) == DRIVE_FIXED)
                m_arrFixedDrives.Add(root);
        }
    });
}

// The lines are read as the scanner reads its ignore lines (IgnoreLines.h).
void CPathExpander::_LoadIgnorePathList(LPCWSTR installFolder)
{
    EngineGuarded({L"CPathExpander::_LoadIgnorePathList"}, [&] {
        if (engine::kScanLibraryBuild && !installFolder) {
            // The scan library's expander reads the IgnoreKeys.ini of its lists.
            AppendIgnoreLinesOf(InFolder(engine::IgnoreListFolder(), L"IgnoreKeys.ini"), m_arrIgnorePaths);
            return;
        }
        CString folder(installFolder);
        if (!installFolder) {
            CRegistry registry;
            // Without the 64-bit view, a 32-bit process would be redirected to the 32-bit branch
            // of the registry.
            registry.Set64BitView(TRUE);
            registry.Get(CSTR_PRODUCT_KEY, CSTR_VALUE_APP_FOLDER, folder, HKEY_LOCAL_MACHINE);
        }
        // An empty folder would leave a bare file name, looked up in the current directory. The
        // name is appended directly, so the folder must end with a backslash.
        if (!folder.IsEmpty())
            AppendIgnoreLinesOf(folder + L"IgnorePath.ini", m_arrIgnorePaths);
    });
}
