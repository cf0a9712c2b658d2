// CDuplicateCleaner: the duplicate finder's clean, without the page. The Clean
// button names a new report file and takes the ticked rows whose files still
// exist; the clean moves each to the Recycle Bin, writes the record of each
// file that is really gone into the report, and searches the same folders
// again. A file on a drive without a Recycle Bin is deleted for good only
// when the question (the page's message box) answers yes.
#pragma once
#include "tools/duplicates/DuplicateFinder.h"
#include "classlib/Time.h"

struct DUPLICATE_CLEAN_RESULT {
    bool nothingTicked = false;     // "Please select the option(s) to delete."
    std::vector<CString> cleaned;   // gone, and written into the report
    std::vector<CString> notCleaned; // still where they were
};

class CDuplicateCleaner {
public:
    // Asked with the path of a file whose drive has no Recycle Bin: true
    // deletes it for good, false keeps it.
    using PermanentDeleteQuestion = std::function<bool(const CString& path)>;

    CDuplicateCleaner(CDuplicateFinder& finder, const CString& programFolder, PermanentDeleteQuestion question);

    // The Clean button: a new report name for the moment given, the paths
    // of the ticked rows whose files a search still finds, and the counts.
    void PrepareClean(const CTime& when);
    const std::vector<CString>& PathsToClean() const { return m_pathsToClean; }

    // CleanDublicateFileThread's work; clears the stop flag first, since a
    // stop pressed during the search must not cut short the search after the clean.
    DUPLICATE_CLEAN_RESULT CleanDublicateFiles();

    // Moves one file to the Recycle Bin (or, on a drive without one, deletes
    // it when the question allows); true when the file is gone.
    bool DeleteToRecycleBin(const CString& path);
    static bool DriveHasRecycleBin(const CString& path);
    // Appends the file's DuplicateTempDB record to the current report.
    void CopyTempRecordToReport(const CString& path);

private:
    CDuplicateFinder& m_finder;
    CString m_programFolder;
    PermanentDeleteQuestion m_question;
    std::vector<CString> m_pathsToClean;
    int m_rowCount = 0;
    int m_untickedCount = 0;
};
