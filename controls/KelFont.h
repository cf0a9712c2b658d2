// CKelFont: the font factory of the suite's windows. A font is made for a font
// kind (which picks the face), a height (from a size table chosen by kind,
// screen DPI and Windows version, or a fixed value) and a style. Each static
// factory function makes one font of the user interface and hands it to the
// caller, who deletes it; it gives null when the font cannot be made.
//
// Initialize records the UI language index, the DPI and the Windows version
// text once for all the fonts made after it.
#pragma once
#include "classlib/Gdi.h"
#include "classlib/String.h"

class CKelFont : public CFont {
    DECLARE_DYNAMIC(CKelFont)
public:
    // Styles of CreateForKind; any other value is normal.
    enum Style { kNormal = 0, kBold = 1, kEmphasis = 2 };
    // Modes of CreateForKind: 1 takes the height in tenths of a point.
    enum Mode { kLogicalHeight = 0, kPointSize = 1 };

    explicit CKelFont(int kind) : m_nFontKind(kind) {}
    ~CKelFont() override = default;

    // Stores the language index, then the DPI and the version text that
    // CCPUInfo reports.
    static void Initialize(int languageIndex);
    // The same with DPI and version text given.
    static void Initialize(int languageIndex, int dpi, const CString& osVersionTag);

    // The factory functions (kind of the UI language unless said otherwise).
    static CKelFont* CreateHeight28BoldFont();
    static CKelFont* CreateHeight34Font();
    static CKelFont* CreateSize01BoldFont();
    static CKelFont* CreateSize02BoldFont();
    static CKelFont* CreateSize03Font();
    static CKelFont* CreateSize04Font();
    static CKelFont* CreateSize05Font();
    static CKelFont* CreateSize06Font();
    static CKelFont* CreateSize07Font();
    static CKelFont* CreateSize08Font();
    static CKelFont* CreateSize09Font();
    static CKelFont* CreateSize10Font();
    static CKelFont* CreateSize11Font();
    static CKelFont* CreateSize12Font();
    static CKelFont* CreateSize13Font();
    static CKelFont* CreateSize14Font();
    static CKelFont* CreateSize15Font();
    static CKelFont* CreateSize16Font();
    static CKelFont* CreateSize17Font();
    static CKelFont* CreateSize18Font();
    static CKelFont* CreateSize03BoldFont();
    static CKelFont* CreateSize04BoldFont();
    static CKelFont* CreateSize05BoldFont();
    static CKelFont* CreateSize06BoldFont();
    static CKelFont* CreateSize07BoldFont();
    static CKelFont* CreateSize08BoldFont();
    static CKelFont* CreateSize09BoldFont();
    static CKelFont* CreateSize10BoldFont();
    static CKelFont* CreateSize11BoldFont();
    static CKelFont* CreateSize12BoldFont();
    static CKelFont* CreateSize13BoldFont();
    static CKelFont* CreateSize14BoldFont();
    static CKelFont* CreateSize15BoldFont();
    static CKelFont* CreateSize16BoldFont();
    static CKelFont* CreateSize17BoldFont();
    static CKelFont* CreateSize18BoldFont();
    static CKelFont* CreateSize15UnderlineFont();
    static CKelFont* CreateSize15BoldUnderlineFont();
    static CKelFont* CreateSize17UnderlineFont();
    static CKelFont* CreateSize17BoldUnderlineFont();
    static CKelFont* CreateSize19Font();
    static CKelFont* CreateSize19BoldFont();
    static CKelFont* CreateSize19BoldFontAlt();
    static CKelFont* CreateSize19UnderlineFont();
    static CKelFont* CreateSize19EmphasisUnderlineFont();
    static CKelFont* CreateSize20BoldFont();
    static CKelFont* CreateSize21Font();
    static CKelFont* CreateSize21BoldFont();
    static CKelFont* CreateSize21BoldUnderlineFont();
    static CKelFont* CreateVersionFont();
    static CKelFont* CreateCaptionBoldFont();
    // Kind 8 always; height 16 at high DPI, else 14.
    static CKelFont* CreateDefaultFont();
    static CKelFont* CreateDefaultUnderlineFont();
    static CKelFont* CreateSize19BoldAliasFont();
    // Normal for language index 6 or 7, bold for every other index.
    static CKelFont* CreateLanguageButtonFont();

    // The shape of every factory function, all values given: a new font of
    // kind, or null.
    static CKelFont* CreateKindFont(int kind, int height, int style, int mode, BOOL underline);
    // Kind 5 ("Crystal"), height 18.
    static CKelFont* CreateCrystalFont();
    static CKelFont* CreateCrystalBoldFont();
    // A face and a height for the UI language without making a font; the
    // result is the height.
    static int GetFaceAndHeight(CString& face, int& height);
    // "Arial" and 16; the result is the height.
    static int GetDefaultFaceAndHeight(CString& face, int& height);

    // Makes the font: the kind's face, or the face of the first installed
    // fallback kind (which becomes the object's kind) when it is missing.
    // 1 when made, 0 when not.
    int CreateForKind(int kind, int height, int style, int mode, BOOL underline);
    // Makes the font of that face with a LOGFONT height and a style (bold,
    // emphasis: bold, italic and underlined whatever underline says).
    BOOL CreateStyledFont(LPCWSTR face, int height, int style, BOOL underline);

    int GetKind() const { return m_nFontKind; }
    void SetKind(int kind) { m_nFontKind = kind; }

    // The factory settings that Initialize stored.
    static int GetLanguageIndex() { return s_nLanguageIndex; }
    static int GetDpi() { return s_nDpi; }
    static CString GetOSVersionTag() { return s_strOSVersionTag; }

    // Language index 1 to 15 gives kind index + 8; every other index kind 8.
    static int GetFontKind(int languageIndex);
    // The face of kind 1 to 23; empty for any other kind.
    static CString GetFaceName(int kind);
    // 400 normal, 700 bold, 1 emphasis (which CreateForKind makes 700, italic
    // and underlined).
    static int GetWeight(int style);

    // The size tables: kind to height at the stored DPI and version text.
    static int GetHeight01(int kind);
    static int GetHeight02(int kind);
    static int GetHeight03(int kind) { return GetBaseShapedHeight(3, kind); }
    static int GetHeight04(int kind) { return GetBaseShapedHeight(4, kind); }
    static int GetHeight05(int kind) { return GetBaseShapedHeight(5, kind); }
    static int GetHeight06(int kind) { return GetBaseShapedHeight(6, kind); }
    static int GetHeight07(int kind) { return GetBaseShapedHeight(7, kind); }
    static int GetHeight08(int kind) { return GetBaseShapedHeight(8, kind); }
    static int GetHeight09(int kind) { return GetBaseShapedHeight(9, kind); }
    static int GetHeight10(int kind) { return GetBaseShapedHeight(10, kind); }
    static int GetHeight11(int kind) { return GetBaseShapedHeight(11, kind); }
    static int GetHeight12(int kind) { return GetBaseShapedHeight(12, kind); }
    static int GetHeight13(int kind) { return GetBaseShapedHeight(13, kind); }
    static int GetHeight14(int kind) { return GetBaseShapedHeight(14, kind); }
    static int GetHeight15(int kind) { return GetBaseShapedHeight(15, kind); }
    static int GetHeight16(int kind) { return GetBaseShapedHeight(16, kind); }
    static int GetHeight17(int kind) { return GetBaseShapedHeight(17, kind); }
    static int GetHeight18(int kind) { return GetBaseShapedHeight(18, kind); }
    static int GetHeight19(int kind) { return GetBaseShapedHeight(19, kind); }
    static int GetHeight20(int kind) { return GetBaseShapedHeight(20, kind); }
    static int GetHeight21(int kind) { return GetBaseShapedHeight(21, kind); }
    static int GetVersionHeight(int kind);
    static int GetCaptionHeight(int kind);

    // Whether a font family of that face is installed (any character set).
    static bool IsFontInstalled(LPCWSTR face);
    // The first of kinds 1 to 7, other than this object's, whose face is
    // installed; 0 when there is none.
    int FindFallbackKind() const;

    // The installed-face test that making a font asks; IsFontInstalled unless
    // a test puts its own in.
    static bool (*s_pfnIsFontInstalled)(LPCWSTR face);

private:
    // Column of the size tables: low or high DPI (above 96), older or modern
    // Windows (Vista, 7 or 8).
    static int HeightColumn();
    // Tables 3 to 21 share one shape around a base height.
    static int GetBaseShapedHeight(int table, int kind);

    static int s_nLanguageIndex;
    static int s_nDpi;
    static CString s_strOSVersionTag;

    int m_nFontKind;
};
