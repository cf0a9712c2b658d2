/* The privacy guard page's template (dialog 164, the page command's id) and
   its controls; the Previous and Next pictures are the library's own. Plain
   defines: the resource script includes this file too. */
#pragma once
#define IDD_PRIVACY_GUARD 164
#define IDC_PRIVACY_TREE 1015
#define IDC_PRIVACY_RESULTS 9334
#define IDC_PRIVACY_CLEAN 1012
#define IDC_PRIVACY_SELECT_ALL 9319
#define IDC_PRIVACY_PROGRESS 1014
#define IDC_PRIVACY_PREVIOUS 1075
#define IDC_PRIVACY_NEXT 1055
#define IDC_PRIVACY_TITLE 1053
#define IDC_PRIVACY_SECOND_BUTTON 1052
#define IDC_PRIVACY_SECOND_TITLE 1013
#define IDB_PRIVACY_PREVIOUS 9428
#define IDB_PRIVACY_PREVIOUS_SELECTED 9423
#define IDB_PRIVACY_NEXT 9425
#define IDB_PRIVACY_NEXT_SELECTED 9544
