/*
 * Makes the caption font for the screen's DPI (96 gives height 18, 120 gives 14) and shares one
 * font set, created on first use.
 */
#include "tools/OptimizerFonts.h"
#include "foundation/sysinfo/CPUInfo.h"

OptimizerFonts::OptimizerFonts()
{
    int height = CCPUInfo().GetDpiValue() < 97 ? 18 : 14;
    caption.CreateFont(height, 7, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Calibri (Body)");
}

const OptimizerFonts& SharedOptimizerFonts()
{
    static const OptimizerFonts fonts;
    return fonts;
}
