// CFileOperations: the small text-file writer of the exported logs. The file
// keeps what it held; each write goes to its end.
#pragma once
#include "classlib/StdioFile.h"

class CFileOperations {
public:
    BOOL OpenLogFile(LPCWSTR path);
    void WriteLog(LPCWSTR text);
    // A line of 76 hyphens and a line feed.
    void WriteLine();
    BOOL CloseLogFile();

private:
    CStdioFile m_objFile;
};
