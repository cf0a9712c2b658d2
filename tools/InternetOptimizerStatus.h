// The internet optimizer's view of InternetOptimizer.ini in the program
// folder, which Netbrisk writes (foundation/files/InternetOptimizerFile.h reads it):
// per setting, "YES" once the library tuned it, "NO" once it restored it,
// missing while it never touched it. The status pictures of the rows follow.
#pragma once
#include "classlib/String.h"
#include "foundation/files/InternetOptimizerFile.h"

// The image indexes of the status pictures (bitmaps 139, 138, 137).
enum StatusPicture : int {
    kPictureNotScanned = 0,
    kPictureOptimized = 1,
    kPictureNotOptimized = 2,
};

class CInternetOptimizerStatus {
public:
    // The file in the program folder of the running executable.
    CInternetOptimizerStatus();
    explicit CInternetOptimizerStatus(const CString& path);

    // The picture of a row from its key: mode 1 (opening) gives the triangle
    // for a missing (or empty) key, the tick for "YES", the cross for "NO" and
    // keeps current for any other text; mode 0 (after Scan, Rollback or a run)
    // the tick for "YES" and the cross for anything else. Exact, case-sensitive.
    int PictureFor(LPCWSTR key, int mode, int current) const;
    // The key is exactly "YES".
    bool IsOptimized(LPCWSTR key) const;

private:
    CInternetOptimizerFile m_file;
};
