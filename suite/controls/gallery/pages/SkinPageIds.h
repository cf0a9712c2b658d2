// The "skin" page's dialog and controls (ids 7100-7119).
#pragma once
#define IDD_SKIN_PAGE 7100
#define IDC_SKIN_ETCHED 7101
#define IDC_SKIN_FLAT 7102
#define IDC_SKIN_RIGHT 7103
#define IDC_SKIN_DISABLED 7104
#define IDC_SKIN_LEFT 7105
#define IDC_SKIN_CENTER 7106
#define IDC_SKIN_ELLIPSIS 7107
#define IDC_SKIN_WRAPPED 7108
#define IDC_SKIN_BUTTON 7109
