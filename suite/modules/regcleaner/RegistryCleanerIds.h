/* The controls of the registry cleaner's scan page (dialog 218) and the
   pictures of its buttons. */
#pragma once
#define IDD_REGISTRY_CLEANER 218

#define IDC_RC_SCAN 1
#define IDC_RC_NEXT 1052
#define IDC_RC_STATUS 1066
#define IDC_RC_PREVIOUS 1075
#define IDC_RC_RESULTS_SELECT_ALL 1117
#define IDC_RC_CATEGORY_LIST 1124
#define IDC_RC_DELETE 9070
#define IDC_RC_RESULTS_FRAME 9144
#define IDC_RC_OPTIONS_SELECT_ALL 9319
#define IDC_RC_STOP 9320
#define IDC_RC_IGNORE 9321
#define IDC_RC_OPTIONS_SELECT_ALL_LABEL 9322
#define IDC_RC_OPTIONS_HEADING 9323
#define IDC_RC_PROGRESS 9324
#define IDC_RC_RESULTS_SELECT_ALL_LABEL 9325

/* Faces of the resource library: Scan, Stop and Delete share the yes/no
   box's faces (145-149); Ignore has its own. */
#define IDB_RC_BUTTON_NORMAL 145
#define IDB_RC_BUTTON_DISABLED 146
#define IDB_RC_BUTTON_FOCUS 147
#define IDB_RC_BUTTON_MASK 148
#define IDB_RC_BUTTON_DOWN 149
#define IDB_RC_IGNORE_NORMAL 544
#define IDB_RC_IGNORE_DOWN 545
#define IDB_RC_IGNORE_MASK 546
#define IDB_RC_IGNORE_DISABLED 551
#define IDB_RC_IGNORE_FOCUS 552

/* Pictures of the library itself: Previous and Next. */
#define IDB_RC_PREVIOUS 9428
#define IDB_RC_PREVIOUS_SELECTED 9423
#define IDB_RC_NEXT 9425
#define IDB_RC_NEXT_SELECTED 9544
