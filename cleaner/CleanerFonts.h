// The UI fonts of the registry cleaner's windows: one set made for the
// process the first time a window asks, kept until the process ends.
#pragma once
#include "controls/UIFontSet.h"

const CUIFontSet& CleanerFonts();
