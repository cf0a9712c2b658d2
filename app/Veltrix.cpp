// Veltrix.exe: the application object. Its main window is, for now, the
// placeholder dialog.
#include "app/VantorelApp.h"
#include "app/placeholder/PlaceholderMainDialog.h"

CVantorelApp theApp(&RunPlaceholderMainDialog);
