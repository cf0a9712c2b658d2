// The tray program taking the dialogs it shares with the main program
// (allowed) and the main window.
#include "app/dialogs/Planted.h"
#include "app/mainwin/Planted.h"
