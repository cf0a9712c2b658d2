/*
 * Deletes the ticked duplicates and keeps a report of what went. PrepareClean must run first: it
 * names the report and freezes the list of paths and the counts, which CleanDublicateFiles then
 * consumes. Each path goes through DeleteToRecycleBin, and its record is copied from the finder's
 * temporary database while that database still exists. Only then is the database deleted and the
 * folders compared again.
 */
#include "tools/duplicates/DuplicateCleaner.h"
#include "tools/duplicates/DuplicateReportFile.h"
#include "foundation/logs/Guard.h"
#include <shellapi.h>

namespace {

bool FileExists(const CString& path)
{
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Only the two not-found errors prove that the file is gone. Another failure, such as denied
// access, counts as still there, so the file is not reported as cleaned.
bool FileGone(const CString& path)
{
    if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

} // namespace

CDuplicateCleaner::CDuplicateCleaner(CDuplicateFinder& finder, const CString& programFolder,
                                     PermanentDeleteQuestion question)
    : m_finder(finder), m_programFolder(programFolder), m_question(std::move(question))
{
}

void CDuplicateCleaner::PrepareClean(const CTime& when)
{
    CDuplicateReportFile::CreateDuplicateReportName(m_programFolder, CDuplicateReportFile::kReportFolderName, when);
    m_pathsToClean.clear();
    m_rowCount = static_cast<int>(m_finder.Rows().size());
    m_untickedCount = 0;
    // A ticked row whose file has vanished is neither counted as unticked nor queued. With 5 rows,
    // 2 unticked and 1 ticked but missing, 2 paths are queued and nothingTicked later stays false.
    for (const auto& row : m_finder.Rows()) {
        if (!row.ticked)
            ++m_untickedCount;
        else if (FileExists(row.record.filePath))
            m_pathsToClean.push_back(row.record.filePath);
    }
}

DUPLICATE_CLEAN_RESULT CDuplicateCleaner::CleanDublicateFiles()
{
    DUPLICATE_CLEAN_RESULT result;
    Guarded({L"CleanDublicateFileThread"}, [&] {
        m_finder.ClearStop();
        for (const auto& path : m_pathsToClean) {
            if (DeleteToRecycleBin(path)) {
                // This has to happen before DeleteDuplicateTempDB below, which discards the record
                // being copied.
                CopyTempRecordToReport(path);
                result.cleaned.push_back(path);
            } else {
                result.notCleaned.push_back(path);
            }
        }
        // An empty list also counts as nothing ticked, since 0 equals 0.
        result.nothingTicked = m_untickedCount == m_rowCount;
        if (!result.nothingTicked) {
            // The records must go before the rescan, or it would skip the paths already recorded
            // and the rows of deleted files would return.
            m_finder.DeleteDuplicateTempDB();
            m_finder.RescanDuplicates();
        }
    });
    m_pathsToClean.clear();
    return result;
}

bool CDuplicateCleaner::DriveHasRecycleBin(const CString& path)
{
    // The volume root is asked for instead of the drive letter, so a volume mounted in a folder is
    // judged by its own type. A failure or a type other than fixed, such as a removable stick,
    // answers false and leads to the question.
    wchar_t root[MAX_PATH + 1] = {};
    if (!GetVolumePathNameW(path, root, MAX_PATH))
        return false;
    return GetDriveTypeW(root) == DRIVE_FIXED;
}

bool CDuplicateCleaner::DeleteToRecycleBin(const CString& path)
{
    // Without a question function the answer is no, and the file stays.
    if (!DriveHasRecycleBin(path)) {
        // The shell would delete it for good without a word.
        if (!m_question || !m_question(path))
            return false;
        return DeleteFileW(path) || FileGone(path);
    }
    std::wstring source = path.str();
    source.push_back(L'\0'); // the list ends in two zeros
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = source.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    const int status = SHFileOperationW(&operation);
    // A zero status alone is not enough: the shell can report an aborted operation separately, and
    // the file's absence is checked last.
    return status == 0 && !operation.fAnyOperationsAborted && FileGone(path);
}

void CDuplicateCleaner::CopyTempRecordToReport(const CString& path)
{
    for (const auto& record : m_finder.TempDB().FindByPath(path))
        CDuplicateReportFile::AppendDuplicateReportRecord(record);
}
