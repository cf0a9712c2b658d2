// CDefragger: the two runs and their figures.
#include "engine/defrag/Defragger.h"
#include "foundation/logs/Guard.h"

CDefragger::~CDefragger()
{
    // Frees the list in memory only. The copies stay on the disk, because after a successful
    // Defrag the moves registered for the next start still need them.
    EngineGuarded({L"CDefragger::~CDefragger "}, [&] { m_hives.clear(); });
}

// Leaves m_byStopFlag as it is, so a stop set just before a run still ends that run. CleanUp is
// the method that clears the flag.
void CDefragger::Reset()
{
    m_nHiveCount = 0;
    m_drives.Clear();
    m_hives.clear();
    m_bListBuilt = false;
    m_figures.clear();
    m_nBeforeKB = m_nAfterKB = 0;
    m_strFailure.Empty();
}

BYTE CDefragger::MakeCopies()
{
    Reset();
    GetFragmentedFiles();
    if (!SearchFiles()) {
        m_strFailure = m_nHiveCount == 0 ? L"the system's hive list names no registry hive files"
                                         : L"none of the hive files the system lists exists";
        return 0;
    }
    const BYTE made = DefragFiles();
    if (!made && !m_byStopFlag)
        m_strFailure = L"not every registry hive could be copied";
    return made;
}

// The copies of an analysis are of no further use once they are measured.
BYTE CDefragger::Analyze()
{
    return EngineGuarded({L"CDefragger::Analyze "}, BYTE(0), [&]() -> BYTE {
        BYTE made = MakeCopies();
        // Must come before RemoveCopies, which empties the backup path and bSaved of each record;
        // after it no hive would be measured.
        TakeFigures();
        RemoveCopies();
        return made;
    });
}

BYTE CDefragger::Defrag()
{
    return EngineGuarded({L"CDefragger::Defrag "}, BYTE(0), [&]() -> BYTE {
        BYTE made = MakeCopies();
        TakeFigures();
        // Moves are registered only when MakeCopies succeeded. In each other case control falls
        // through to the removal, while the figures taken above stay readable.
        if (made && MoveNewFiles())
            return 1;
        // Nothing is registered now: the copies would only lie next to the hives.
        RemoveCopies();
        return 0;
    });
}

void CDefragger::TakeFigures()
{
    EngineGuarded({L"CDefragger::TakeFigures "}, [&] {
        if (!m_bListBuilt)
            return;
        m_figures.clear();
        m_nBeforeKB = m_nAfterKB = 0;
        for (const HIVE_RECORD& hive : m_hives) {
            // A stop ends the measuring between two hives, so the totals then cover just the hives
            // gone through so far.
            if (m_byStopFlag)
                break;
            // A hive without a copy is left out of both totals. Counting its size in "before"
            // alone would show the whole file as saved.
            if (!hive.bSaved)
                continue;
            HIVE_FIGURES figures;
            figures.strRootName = hive.strRootName;
            figures.strKeyName = hive.strKeyName;
            figures.nBeforeKB = GetFileSize(hive.strFilePath);
            figures.nAfterKB = GetFileSize(hive.strBackupPath);
            // Sums sizes already rounded down per file: two files of 1536 bytes add 1 + 1 = 2 KB,
            // not 3. The totals thus equal the sum of the figures listed per hive.
            m_nBeforeKB += figures.nBeforeKB;
            m_nAfterKB += figures.nAfterKB;
            m_figures.push_back(figures);
        }
    });
}

void CDefragger::GetAnalysisResult(UINT64* before, UINT64* after, UINT64* percent)
{
    EngineGuarded({L"CDefragger::GetAnalysisResult "}, [&] {
        if (!m_bListBuilt)
            return;
        if (before)
            *before = m_nBeforeKB;
        if (after)
            *after = m_nAfterKB;
        if (percent)
            *percent = PercentSaved(m_nBeforeKB, m_nAfterKB);
    });
}

std::vector<HIVE_FIGURES> CDefragger::GetHiveFigures() const
{
    return EngineGuarded({L"CDefragger::GetHiveFigures "}, std::vector<HIVE_FIGURES>(), [&] { return m_figures; });
}

UINT64 CDefragger::KilobytesOf(DWORD sizeHigh, DWORD sizeLow)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 0 give 4294967296 / 1024 = 4194304 KB; 1023 bytes give 0.
    return ((static_cast<UINT64>(sizeHigh) << 32) | sizeLow) / 1024;
}

// Copies larger than their hives save nothing; they are no negative saving
// that an unsigned subtraction would turn into a huge percentage.
UINT64 CDefragger::PercentSaved(UINT64 before, UINT64 after)
{
    if (before == 0 || after >= before)
        return 0;
    // Multiplies first, as dividing first would give 0 for every partial saving: 3000 KB before
    // and 2000 after give 1000 * 100 / 3000 = 33. The 128-bit product cannot overflow, whatever
    // the two sizes.
    return static_cast<UINT64>(static_cast<unsigned __int128>(before - after) * 100 / before);
}

UINT64 CDefragger::GetFileSize(LPCWSTR path)
{
    // Asks for the attributes instead of opening the file for reading, because Windows holds the
    // files of loaded hives open. A null or empty path gives 0, the same as an empty file.
    return EngineGuarded({L"CDefragger::GetFileSize "}, UINT64(0), [&]() -> UINT64 {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!path || !*path || !GetFileAttributesExW(path, GetFileExInfoStandard, &data))
            return 0;
        return KilobytesOf(data.nFileSizeHigh, data.nFileSizeLow);
    });
}

void CDefragger::RemoveCopies()
{
    EngineGuarded({L"CDefragger::RemoveCopies "}, [&] {
        for (HIVE_RECORD& hive : m_hives) {
            // A backup path is set only after CopyRegFile has written the copy, so a file that
            // this run did not write is not deleted. Emptying the path makes a second call do
            // nothing.
            if (!hive.strBackupPath.IsEmpty())
                DeleteFileW(hive.strBackupPath);
            hive.strBackupPath.Empty();
            hive.bSaved = 0;
        }
    });
}

void CDefragger::CleanUp()
{
    EngineGuarded({L"CDefragger::CleanUp "}, [&] {
        // Goes before Reset, which clears m_hives and with it the only record of where the copies
        // lie.
        RemoveCopies();
        m_byStopFlag = 0;
        Reset();
    });
}
