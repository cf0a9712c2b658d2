// Resource ids of the registry cleaner's recover and ignore list pages.
#pragma once

#define IDD_RC_RECOVER 9331
#define IDD_RC_IGNORE_LIST 9332

#define IDC_RC_TITLE 1051
#define IDC_RC_RECOVER 1
#define IDC_RC_HIDDEN 2
#define IDC_RC_DELETE 9070
#define IDC_RC_TREE_PLACEHOLDER 9327
#define IDC_RC_SELECT_ALL 9319
#define IDC_RC_SELECT_ALL_LABEL 9322
