// The "htmllist" page's dialog and controls (ids 7560-7579).
#pragma once
#define IDD_HTMLLIST_PAGE 7560
#define IDC_HTMLLIST_LAST 7561
