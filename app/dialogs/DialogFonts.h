// The fonts the dialogs give their controls: the application's font set when
// the running application holds one (Veltrix.exe), else one made for the
// process on first use and kept until it ends (a program that runs a dialog
// alone).
#pragma once
#include "controls/UIFontSet.h"

const CUIFontSet& DialogFonts();
