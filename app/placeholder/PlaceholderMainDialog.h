// The dialog Veltrix.exe runs as its main window until the main window is
// built: of the dialog class and titled "Kel Veltrix", so a second start finds
// it, it answers the two messages of a second start and shows how many of
// each it got.
#pragma once
#include "app/VantorelApp.h"

// Runs the dialog modally as the application's main window.
void RunPlaceholderMainDialog(CVantorelApp& app);
