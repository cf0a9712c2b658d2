// CDefragger: the hive list, the compacted copies and their registration for
// the next start.
#include "engine/defrag/Defragger.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include "foundation/backups/PendingMoves.h"

void CDefragger::GetFragmentedFiles()
{
    EngineGuarded({L"CDefragger::GetFragmentedFiles "}, [&] {
        CreateDriveMapping();
        m_hives = ReadHiveList(m_drives, &m_byStopFlag);
        m_nHiveCount = static_cast<INT64>(m_hives.size());
        m_bListBuilt = true;
        if (m_nHiveCount == 0)
            OutputDebugStringW(L"HIVE_LIST Array is empty");
    });
}

void CDefragger::CreateDriveMapping()
{
    EngineGuarded({L"CDefragger::CreateDriveMapping "}, [&] { m_drives.Build(); });
}

BYTE CDefragger::SearchFiles()
{
    return EngineGuarded({L"CDefragger::SearchFiles "}, BYTE(0), [&]() -> BYTE {
        bool any = false;
        for (HIVE_RECORD& hive : m_hives) {
            if (m_byStopFlag)
                return 0;
            hive.bExists = IsHiveFile(hive.strFilePath) ? 1 : 0;
            any = any || hive.bExists;
        }
        return any ? 1 : 0;
    });
}

BYTE CDefragger::DefragFiles()
{
    return EngineGuarded({L"CDefragger::DefragFiles "}, BYTE(0), [&]() -> BYTE {
        for (HIVE_RECORD& hive : m_hives) {
            if (m_byStopFlag)
                return 0;
            if (hive.bExists) {
                hive.bSaved = CopyRegFile(hive);
            } else {
                hive.bSaved = 0;
                hive.strFilePath.Empty();
            }
        }
        return 1;
    });
}

BYTE CDefragger::CopyRegFile(HIVE_RECORD& hive)
{
    return EngineGuarded({L"CDefragger::CopyRegFile "}, BYTE(0), [&]() -> BYTE {
        CString copy = GetNewFilePath(hive.strFilePath, hive.strKeyName);
        if (m_byStopFlag || copy.IsEmpty())
            return 0;
        // The copy's name must be no file of the run's own: a hive file named
        // like it would be deleted, and a copy written over another hive's
        // copy would put that hive's keys in place of this one at the next start.
        for (const HIVE_RECORD& other : m_hives) {
            if (!copy.CompareNoCase(other.strFilePath) || !copy.CompareNoCase(other.strBackupPath)) {
                engine::AddLogEntry(L"Error caught in CDefragger::CopyRegFile > " + copy + L" is taken");
                return 0;
            }
        }
        if (!SaveHiveCopy(hive.strRootName, hive.strKeyName, copy))
            return 0;
        hive.strBackupPath = copy;
        return 1;
    });
}

CString CDefragger::GetNewFilePath(const CString& filePath, const CString& keyName)
{
    return EngineGuarded({L"CDefragger::GetNewFilePath "}, CString(), [&] {
        int slash = filePath.ReverseFind(L'\\');
        if (slash < 0 || keyName.IsEmpty())
            return CString();
        return filePath.Left(slash) + L"\\" + keyName + L".bk";
    });
}

// One move per hive, the copy replacing the hive file in a single step, so
// that no start of Windows finds a hive deleted and not yet replaced. All
// stand or none: a failed registration takes back those made before it.
BYTE CDefragger::MoveNewFiles()
{
    return EngineGuarded({L"CDefragger::MoveNewFiles "}, BYTE(0), [&]() -> BYTE {
        CPendingMoveBatch batch;
        for (const HIVE_RECORD& hive : m_hives) {
            if (m_byStopFlag)
                return 0;
            if (!hive.bSaved)
                continue;
            if (!MoveAFile(hive.strBackupPath, hive.strFilePath))
                return 0;
            batch.Registered(hive.strBackupPath, hive.strFilePath);
        }
        if (batch.IsEmpty())
            return 0;
        batch.Commit();
        return 1;
    });
}

BOOL CDefragger::MoveAFile(LPCWSTR existing, LPCWSTR newName)
{
    return EngineGuarded({L"CDefragger::MoveAFile "}, FALSE, [&]() -> BOOL {
        if (m_moveFile(existing, newName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_DELAY_UNTIL_REBOOT))
            return TRUE;
        CString code;
        code.Format(L"Error Code : %lu", GetLastError());
        engine::AddLogEntry(CString(L"Error caught in CDefragger::MoveAFile > ") + existing);
        engine::AddLogEntry(code);
        return FALSE;
    });
}
