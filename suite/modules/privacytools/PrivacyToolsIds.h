/* Resource ids of the privacy module's secure delete page and schedule
   dialog: the page's own ids, and those of this module's range (34000-34999)
   for what the page adds. Plain defines: the resource script includes this. */
#pragma once

/* The secure delete page (dialog 219, the command's id). */
#define IDC_SECURE_DELETE_HEADING 1139
#define IDC_SECURE_DELETE_INFO 1140
#define IDC_SECURE_DELETE_INFO2 1141
#define IDC_SECURE_DELETE_ENABLE 1018
#define IDC_SECURE_DELETE_ENABLE_LABEL 1142
#define IDC_SECURE_DELETE_LIST_LABEL 1143
#define IDC_SECURE_DELETE_DRIVES 1144
#define IDC_SECURE_DELETE_START 9070

/* The box shown while a wipe runs; its title is what a second wipe looks for. */
#define IDD_WIPE_PROGRESS 34000
#define IDC_WIPE_PROGRESS_TEXT 34001
#define IDC_WIPE_PROGRESS_BAR 34002

/* The privacy schedule dialog; its frame pictures, title, message and close
   button are those of the kit's boxes (suite/controls/MessageBoxIds.h). */
#define IDD_PRIVACY_SCHEDULE 9487
#define IDC_PRIVACY_SCHEDULE_TREE 1018
#define IDC_PRIVACY_SCHEDULE_SELECT_ALL 9319
#define IDC_PRIVACY_SCHEDULE_SAVE 1063
