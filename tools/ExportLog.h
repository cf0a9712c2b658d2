// CExportLog: the two reports of the main window's Export button, written
// anew into the folder Log of the install folder: "Log\SystemLog.txt" with the
// hardware, Windows, memory, drive, folder and network facts, and
// "Log\RegistryInfo.txt", a short header to which the system information log
// (CHijackLog) appends the registry part.
//
// A file that cannot be opened (no folder Log) is skipped without a word.
#pragma once

class CExportLog {
public:
    CExportLog();
    ~CExportLog();

    void AddSystemLogEntry();
    // Writes the header, closes the file and has a CHijackLog append to it.
    void AddHijackLogEntry();
};
