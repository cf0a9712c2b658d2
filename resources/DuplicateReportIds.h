// Resource ids of the duplicate report window (tools/duplicates/DublicateReport.h).
// Programs that show it include DuplicateReport.rc.
#pragma once
#include "SharedPictureIds.h"

#define IDD_DUPLICATE_REPORT 617
#define IDC_DUPLICATE_REPORT_LIST 1328
#define IDC_DUPLICATE_REPORT_TITLE 1329
#define IDC_DUPLICATE_REPORT_CAPTION 1289
#define IDB_DUPLICATE_REPORT_CANCEL IDB_WINDOW_CLOSE
#define IDB_DUPLICATE_REPORT_CANCEL_OVER IDB_WINDOW_CLOSE_OVER
