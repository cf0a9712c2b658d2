// The "statics" page's dialog and controls (ids 7100-7119).
#pragma once
#define IDD_STATICS_PAGE 7100
#define IDC_STATICS_LEFT 7101
#define IDC_STATICS_CENTER 7102
#define IDC_STATICS_RIGHT 7103
#define IDC_STATICS_ELLIPSIS 7104
#define IDC_STATICS_WRAPPED 7105
