// Veltrix.exe: the application object, which runs the main window.
#include "app/VantorelApp.h"
#include "app/mainwin/VantorelDlg.h"

CVantorelApp theApp(&RunMainWindow);
