/* Resource ids of the blocked computers page (dialog 9550) and its rule
   dialog (9551). Plain defines: the resource script includes this file too. */
#pragma once

#define IDD_BLOCKED_COMPUTERS 9550
#define IDC_BLOCKED_NETWORK_BLOCK 9418
#define IDC_BLOCKED_LIST 9409
#define IDC_BLOCKED_ADD 9411
#define IDC_BLOCKED_EDIT 9412
#define IDC_BLOCKED_DELETE 9413
#define IDC_BLOCKED_SAVE 9410

#define IDD_EDIT_BLOCKED_COMPUTER 9551
#define IDC_EDIT_RULE_TITLE 9024
#define IDC_EDIT_RULE_ADDRESS_LABEL 9413
#define IDC_EDIT_RULE_ACTION_LABEL 9414
#define IDC_EDIT_RULE_ADDRESS 9411
#define IDC_EDIT_RULE_ACTION 9412
#define IDC_EDIT_RULE_OK 9416
#define IDC_EDIT_RULE_CANCEL 9417
#define IDC_EDIT_RULE_CLOSE 9415
