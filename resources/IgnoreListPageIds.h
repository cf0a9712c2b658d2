// Resource ids of the registry cleaner's ignore list page
// (cleaner/RecoverIgnoreList.h). Programs that show it include
// IgnoreListPage.rc, DialogButtons.rc, PictureOptions.rc and MessageBox.rc.
#pragma once

#define IDD_IGNORE_LIST_PAGE 103
#define IDC_IGNORE_LIST_TREE 1269
#define IDC_IGNORE_LIST_SELECT_ALL 1010
#define IDC_IGNORE_LIST_SELECT_ALL_LABEL 1338
#define IDC_IGNORE_LIST_RECOVER 1003
#define IDC_IGNORE_LIST_INFORMATION 1096
