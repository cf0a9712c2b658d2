// Resource ids of the dialogs' standard push-button skins (115 x 28): the
// default button's normal and pressed faces and mask, and the other buttons'.
// Programs include DialogButtons.rc.
#pragma once

#define IDB_DIALOG_BUTTON_NORMAL 522
#define IDB_DIALOG_BUTTON_PRESSED 521
#define IDB_DIALOG_BUTTON_MASK 303
#define IDB_DIALOG_BUTTON_PLAIN_NORMAL 546
#define IDB_DIALOG_BUTTON_PLAIN_PRESSED 545
#define IDB_DIALOG_BUTTON_PLAIN_MASK 547

// The caption of the dialogs' Cancel buttons, "&Cancel".
#define IDS_DIALOG_CANCEL 131
