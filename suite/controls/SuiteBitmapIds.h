// The ids of the skin bitmaps that the suite library's controls load from the
// resource library "KelTQResourceDll.dll" (standins/resourcedll/SuiteCaption.rc
// and SuiteControls.rc name the same ids). Plain defines: the resource
// scripts include this file too.
#pragma once

// The caption pictures the frame and the message boxes share.
#define IDB_SUITE_EMBLEM 539
#define IDB_SUITE_TITLE_STRIP 540
#define IDB_SUITE_TITLE_STRIP_END 589
#define IDB_SUITE_BOTTOM_LEFT 614
#define IDB_SUITE_BOTTOM_RIGHT 616
#define IDB_SUITE_EDGE_1 568
#define IDB_SUITE_EDGE_2 569
#define IDB_SUITE_EDGE_3 570
#define IDB_SUITE_EDGE_4 571
#define IDB_SUITE_CLOSE 11057
#define IDB_SUITE_CLOSE_PRESSED 11058

// The message box's OK button.
#define IDB_SUITE_OK_NORMAL 542
#define IDB_SUITE_OK_DOWN 543
#define IDB_SUITE_OK_FOCUS 547
#define IDB_SUITE_OK_DISABLED 548
#define IDB_SUITE_OK_MASK 680

// The yes/no box's buttons.
#define IDB_SUITE_YESNO_NORMAL 145
#define IDB_SUITE_YESNO_DISABLED 146
#define IDB_SUITE_YESNO_FOCUS 147
#define IDB_SUITE_YESNO_MASK 148
#define IDB_SUITE_YESNO_DOWN 149
