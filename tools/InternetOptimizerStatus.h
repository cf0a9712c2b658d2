// The internet optimizer's reading of InternetOptimizer.ini in the program
// folder, which Netbrisk writes: section "Optimization", one key per setting,
// "YES" once the library tuned it, "NO" once it restored it, missing while it
// never touched it. The status pictures of the rows follow from it.
#pragma once
#include "classlib/String.h"
#include "tools/InternetSettings.h"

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
    explicit CInternetOptimizerStatus(const CString& path) : m_path(path) {}

    // The key's text (at most 254 characters), or fallback when it is missing.
    CString Read(LPCWSTR key, LPCWSTR fallback) const;

    // The picture of a row from its key: mode 1 (opening) gives the triangle
    // for a missing key, the tick for "YES", the cross for "NO" and keeps
    // current for any other text; mode 0 (after Scan, Rollback or a run) the
    // tick for "YES" and the cross for anything else. Exact, case-sensitive.
    int PictureFor(LPCWSTR key, int mode, int current) const;

    // Whether SetAllProperties in that mode has anything to change for the
    // choice: a chosen setting not "YES" (mode 1) or not "NO" (mode 0, a
    // missing key reading "NO").
    bool NeedsChange(const InternetChoice& choice, BYTE mode) const;

    const CString& Path() const { return m_path; }

private:
    CString m_path;
};
