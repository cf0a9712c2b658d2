// Resource ids of the registry cleaner's two recover dialogs: the recover
// pop-up of the backup list page (cleaner/RecoverBKPopUp.h) and the details
// and recover dialog (cleaner/RCDetailsDlg.h). Programs that show them
// include RecoverDialogs.rc with RegistryCleaner.rc (the close pictures),
// ControlKit.rc, DialogButtons.rc, PictureOptions.rc and MessageBox.rc.
#pragma once

#define IDD_RECOVER_POPUP 254
#define IDC_RECOVER_POPUP_CLOSE 3
#define IDC_RECOVER_POPUP_RECOVER 1018
#define IDC_RECOVER_POPUP_CANCEL 1041
#define IDC_RECOVER_POPUP_SELECT_ALL 1051
#define IDC_RECOVER_POPUP_SELECT_ALL_LABEL 1237

#define IDD_RC_DETAILS 500
#define IDC_RC_DETAILS_CLOSE 2
#define IDC_RC_DETAILS_RECOVER 1003
#define IDC_RC_DETAILS_IGNORE 1208
#define IDC_RC_DETAILS_SELECT_ALL 1010
#define IDC_RC_DETAILS_SELECT_ALL_LABEL 1338
#define IDC_RC_DETAILS_IGNORE_MODE 1046
#define IDC_RC_DETAILS_IGNORE_MODE_LABEL 1339

// Shared by both.
#define IDC_RECOVER_TITLE 1198
#define IDC_RECOVER_TREE 1268
#define IDC_RECOVER_FRAME_CAPTION 1194
#define IDC_RECOVER_FRAME_CLOSE 1195
#define IDC_RECOVER_FRAME_BOTTOM_LEFT 1196
#define IDC_RECOVER_FRAME_BOTTOM_RIGHT 1197
