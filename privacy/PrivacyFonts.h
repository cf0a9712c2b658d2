// The UI fonts of the privacy cleaner's windows, made once for the process by
// the font factory and kept until it ends; the windows only set them.
#pragma once
#include "controls/KelFont.h"
#include <memory>

struct PrivacyFonts {
    std::unique_ptr<CKelFont> size12Bold{CKelFont::CreateSize12BoldFont()};
    std::unique_ptr<CKelFont> size13{CKelFont::CreateSize13Font()};
    std::unique_ptr<CKelFont> size15{CKelFont::CreateSize15Font()};
    std::unique_ptr<CKelFont> size15Bold{CKelFont::CreateSize15BoldFont()};
    std::unique_ptr<CKelFont> size17{CKelFont::CreateSize17Font()};
    std::unique_ptr<CKelFont> size18{CKelFont::CreateSize18Font()};
    std::unique_ptr<CKelFont> mainUi{CKelFont::CreateDefaultFont()};
};

const PrivacyFonts& SharedPrivacyFonts();
