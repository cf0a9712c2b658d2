// The "styledlist" page's dialog and controls (ids 7580-7599).
#pragma once
#define IDD_STYLEDLIST_PAGE 7580
#define IDC_STYLEDLIST_LIST 7581
