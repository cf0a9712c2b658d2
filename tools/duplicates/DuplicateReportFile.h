// CDuplicateReportFile: the one reader and writer of the duplicate report
// files, one per clean, in the folder "DuplicateFileScanReportDB" of the
// program folder: 1240-byte records (file name, path, creation date, size at
// the offsets of DuplicateTempDB), one per cleaned file in the order cleaned.
// The current report's path is the REG_SZ value Dublicate_Fname under
// HKLM\SOFTWARE\Veltrix\Home_Settings.
#pragma once
#include "tools/duplicates/DuplicateTempDB.h"
#include "classlib/Time.h"

class CDuplicateReportFile {
public:
    static constexpr size_t kRecordSize = 1240;
    static constexpr LPCWSTR kReportFolderName = L"DuplicateFileScanReportDB";

    // Names the report of a new clean "<folder>\DD-MM-YYYY_HH-MM-SS" after
    // the moment given, creates the folder when missing and stores the path
    // as Dublicate_Fname. Gives the path.
    static CString CreateDuplicateReportName(const CString& programFolder, LPCWSTR folderName, const CTime& when);
    // The path that Dublicate_Fname holds; empty without the key or value.
    static CString CurrentReportPath();
    // Appends one record to the current report; false when nothing was written.
    static bool AppendDuplicateReportRecord(const DUPLICATE_FILE_RECORD& record);
    // The records of a report file in file order (md5 empty).
    static std::vector<DUPLICATE_FILE_RECORD> ReadReport(const CString& path);
};
