// The UI fonts the optimizer windows give their controls: the application's
// font set (the font factory's, for the UI language) and its caption font,
// made once for the process on first use and kept until it ends.
#pragma once
#include "controls/KelFont.h"
#include <memory>

struct OptimizerFonts {
    std::unique_ptr<CKelFont> size12Bold{CKelFont::CreateSize12BoldFont()};
    std::unique_ptr<CKelFont> size15{CKelFont::CreateSize15Font()};
    std::unique_ptr<CKelFont> size17{CKelFont::CreateSize17Font()};
    // "Calibri (Body)", height 18 below 97 DPI, else 14; width 7, bold.
    CFont caption;
    OptimizerFonts();
};

const OptimizerFonts& SharedOptimizerFonts();
