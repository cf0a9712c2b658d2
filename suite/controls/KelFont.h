// CKelFont of the suite library: a font made from a face index of the
// suite's face table, a LOGFONT height, a weight kind and an underline flag.
// A face that is not installed falls back once: "Calibri" (face 1) to
// "Arial" (face 2), any other face to "Calibri"; the font's face index
// becomes the fallback's. The kit's CKelFont makes the LOGFONT; the face
// table and the fallback rule are the suite's own.
#pragma once
#include "controls/KelFont.h"

namespace suite {

class CKelFont : public ::CKelFont {
public:
    // Weight kinds: bold 700; bold, italic and underlined whatever the
    // underline flag; anything else normal (400).
    enum Kind { kNormal = 0, kBold = 1, kBoldItalicUnderlined = 2 };

    explicit CKelFont(int face) : ::CKelFont(face) {}

    // A new font the caller deletes, or null: for a face index outside the
    // table, a face and fallback both missing, or a font that cannot be made.
    static CKelFont* NewFont(int face, int height, int kind, BOOL underline);

    // The suite's face table: 1 to 23; empty for any other index.
    static CString FaceName(int face);
    // The face tried when face is not installed.
    static int FallbackFace(int face) { return face == 1 ? 2 : 1; }
};

}  // namespace suite
