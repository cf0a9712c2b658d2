// The suite library's message box templates (SuiteMessageBoxes.rc) and their
// controls. Plain defines: the resource script includes this file too.
#pragma once

#define IDD_SUITE_MESSAGE_BOX 138
#define IDD_SUITE_YES_NO_BOX 398

#define IDC_SUITE_BOX_TITLE 9024
#define IDC_SUITE_BOX_MESSAGE 1014
#define IDC_SUITE_BOX_CLOSE 1010

// The message box's strip pictures.
#define IDC_SUITE_MSG_TOP_LEFT 1013
#define IDC_SUITE_MSG_TOP_STRIP 1015
#define IDC_SUITE_MSG_BOTTOM_LEFT 9199
#define IDC_SUITE_MSG_BOTTOM_RIGHT 9200
#define IDC_SUITE_MSG_TOP_RIGHT 9178
#define IDC_SUITE_MSG_EDGE_1 1017
#define IDC_SUITE_MSG_EDGE_2 1022
#define IDC_SUITE_MSG_EDGE_3 1016
#define IDC_SUITE_MSG_EDGE_4 1021
// Ids the message box's painter is given that its template lacks.
#define IDC_SUITE_MSG_NO_TOP_RIGHT 9228
#define IDC_SUITE_MSG_NO_BOTTOM_LEFT 9229
#define IDC_SUITE_MSG_NO_BOTTOM_RIGHT 9230

// The yes/no box's strip pictures.
#define IDC_SUITE_YN_TOP_LEFT 9152
#define IDC_SUITE_YN_TOP_STRIP 9153
#define IDC_SUITE_YN_TOP_RIGHT 9179
#define IDC_SUITE_YN_BOTTOM_LEFT 9199
#define IDC_SUITE_YN_BOTTOM_RIGHT 9200
#define IDC_SUITE_YN_EDGE_1 9202
#define IDC_SUITE_YN_EDGE_2 9201
#define IDC_SUITE_YN_EDGE_3 9203
#define IDC_SUITE_YN_EDGE_4 9204
