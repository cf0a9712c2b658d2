// Ids of the window tests' dialog templates and their controls.
#pragma once

// Ids of dialog templates; each names a template as a whole, while the IDC_ values below name
// controls.
#define IDD_DATA 100
#define IDD_EMPTY 101
#define IDD_PAGE 102
#define IDD_PARTS_WHOLE 103
#define IDD_PARTS_FIRST 104
#define IDD_PARTS_REST 105

#define IDB_PART_PICTURE 310

#define IDS_PROMPT 200
#define IDR_TEST_FRAME 300

#define IDC_NAME 1001
#define IDC_COUNT 1002
#define IDC_FLAG 1003
#define IDC_RADIO1 1004
#define IDC_RADIO2 1005
#define IDC_RADIO3 1006
#define IDC_RATIO 1007
#define IDC_LIST 1008
#define IDC_PLAIN 1009
#define IDC_PAGE_EDIT 1010
#define IDC_BAR_GO 1011
#define IDC_BAR_MARK 1012
// Commands share the number range of the controls because WM_COMMAND carries either kind in the
// same word of wParam; a value used twice would reach the wrong entry.
#define ID_VIEW_ONLY 1013
#define ID_FRAME_ONLY 1014
#define ID_BOTH 1015
#define IDC_PART_ALWAYS 1021
#define IDC_PART_BUTTON 1022
#define IDC_PART_PICTURE 1023
#define IDC_PART_EDIT 1024
#define IDC_PART_LIST 1025
#define IDC_PART_ODD 1026
