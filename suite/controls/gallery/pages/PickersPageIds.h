// The "pickers" page's dialog and controls (ids 7520-7539).
#pragma once
#define IDD_PICKERS_PAGE 7520
#define IDC_PICKERS_DRIVES 7521
#define IDC_PICKERS_TIPPED 7522
#define IDC_PICKERS_FONT_BOLD 7523
#define IDC_PICKERS_FONT_EMPHASIS 7524
#define IDC_PICKERS_FONT_LIST 7525
