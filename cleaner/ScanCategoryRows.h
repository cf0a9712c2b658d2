// How the registry cleaner shows the categories it scans (ids 0-14): the
// category text of a row, the tree image of its rows, the kind of a recover
// row's parent, the label after "Current Scan: " and the log texts of a
// category's start and finish.
#pragma once
#include "classlib/Types.h"

struct ScanCategoryRow {
    LPCWSTR name;
    int image;
    int kind;
    LPCWSTR label;
    LPCWSTR startLog;
    LPCWSTR finishLog;
};

// The ids the registry cleaner scans.
inline constexpr int kFirstScanCategory = 0;
inline constexpr int kLastScanCategory = 14;

// The row of the id; null outside 0-14.
const ScanCategoryRow* FindScanCategoryRow(int id);
// The category text of the id's rows; empty outside 0-14.
LPCWSTR ScanCategoryText(int id);
// The tree image of the id's rows; -1 outside 0-14.
int ScanCategoryImage(int id);
