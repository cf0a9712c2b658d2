// Ids of the window tests' dialog templates and their controls.
#pragma once

#define IDD_DATA 100
#define IDD_EMPTY 101
#define IDD_PAGE 102
#define IDD_PARTS_WHOLE 103
#define IDD_PARTS_FIRST 104
#define IDD_PARTS_REST 105

#define IDB_PART_PICTURE 300

#define IDS_PROMPT 200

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
#define IDC_PART_ALWAYS 1011
#define IDC_PART_BUTTON 1012
#define IDC_PART_PICTURE 1013
#define IDC_PART_EDIT 1014
#define IDC_PART_LIST 1015
#define IDC_PART_ODD 1016
