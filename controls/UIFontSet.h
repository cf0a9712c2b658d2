// CUIFontSet: the main program's shared fonts, made once at start-up by the
// font factory (CKelFont) for the UI language index 0 and kept until the
// program ends. The application object holds the set (its members are the
// application's own); every window sets them on its controls and never
// changes or deletes them. A member whose font could not be made is null,
// and a control given it draws with the system font.
#pragma once
#include "controls/KelFont.h"

class CUIFontSet {
public:
    CUIFontSet() = default;
    ~CUIFontSet();
    CUIFontSet(const CUIFontSet&) = delete;
    CUIFontSet& operator=(const CUIFontSet&) = delete;

    // Initialises the factory for language index 0 (reading the screen DPI
    // and the Windows version once), then replaces each member by a new
    // font of its factory, deleting the font it held.
    void CreateUIFonts();

    CKelFont* m_pSize18Font = nullptr;
    CKelFont* m_pSize17Font = nullptr;
    CKelFont* m_pSize16Font = nullptr;
    CKelFont* m_pSize16BoldFont = nullptr;
    CKelFont* m_pSize15Font = nullptr;
    CKelFont* m_pSize15BoldFont = nullptr;
    CKelFont* m_pSize13Font = nullptr;
    CKelFont* m_pSize12BoldFont = nullptr;
    CKelFont* m_pSize11Font = nullptr;
    CKelFont* m_pSize08Font = nullptr;

private:
    // Each member with its factory, in declaration order.
    template <class Visit>
    void ForEachMember(Visit&& visit);
};

// The fonts a window gives its controls: the running application's set when
// the application object is one (Veltrix.exe), else a set made for the
// process on first use and kept until it ends (a program that runs a window
// alone: a test host, a picture probe).
const CUIFontSet& SharedUIFonts();
