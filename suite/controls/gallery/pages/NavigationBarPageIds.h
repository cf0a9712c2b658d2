// The "navbar" page's dialog and controls (ids 7500-7519).
#pragma once
#define IDD_NAVBAR_PAGE 7500
#define IDC_NAVBAR_OPENED 7501
