// Resource ids of the suite's message box (controls/MessageBox.h). Programs
// that show it include MessageBox.rc and DialogButtons.rc.
#pragma once

#define IDD_MESSAGE_BOX 158
#define IDC_MESSAGE_TEXT 1039
#define IDC_MESSAGE_CAPTION 1047
// A command that ends the box as OK does.
#define ID_MESSAGE_BOX_ACCEPT 1031
