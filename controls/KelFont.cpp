/*
 * Creates the program's GDI fonts from a kind, a height and a style. For most creators the UI
 * language index selects the kind, the kind selects a face from a table and, through a height
 * table, the size; the default and Crystal fonts use a set kind instead. Creation runs through
 * CreateKindFont into CreateForKind, which switches to another kind when the face is not
 * installed. Language and DPI are static state that Initialize must set before fonts are created;
 * existing fonts do not follow a later change. The creators return a new object that the caller
 * owns, or null on failure.
 */
#include "controls/KelFont.h"
#include "classlib/Dc.h"
#include "foundation/CPUInfo.h"
#include <new>

IMPLEMENT_DYNAMIC(CKelFont, CFont)

int CKelFont::s_nLanguageIndex = 0;
// Stays 0 until Initialize runs, and the default fonts then take the smaller height.
int CKelFont::s_nDpi = 0;
CString CKelFont::s_strOSVersionTag;
// CreateForKind and FindFallbackKind ask through this pointer, so another check can be put in its
// place. It is called without a test and must not be null.
bool (*CKelFont::s_pfnIsFontInstalled)(LPCWSTR face) = &CKelFont::IsFontInstalled;

namespace {

using HeightTable = int (*)(int kind);

// The kind for language index 0 and for indices out of range, and also the offset that GetFontKind
// adds to the others.
constexpr int kDefaultKind = 8;
constexpr int kCrystalKind = 5;
// The kinds tried when a face is missing. In the table below they name just two faces, Calibri
// and, for kind 5, Crystal.
constexpr int kFirstFallbackKind = 1;
constexpr int kLastFallbackKind = 7;

// Both ends of the range belong to the row.
struct FaceRow {
    int firstKind, lastKind;
    LPCWSTR face;
};

// Covers kinds 1 to 23 without overlap. Languages 1 to 15 use kinds 9 to 23, so language 6 gets
// kind 14, Mangal. A new language needs a row here, a wider range in GetFontKind and heights in
// the tables.
constexpr FaceRow kFaces[] = {
    {1, 4, L"Calibri"},
    {5, 5, L"Crystal"},
    {6, 9, L"Calibri"},
    {10, 13, L"Arial"},
    {14, 15, L"Mangal"},
    {16, 16, L"Saumil_guj2"},
    {17, 17, L"BRH Telugu RN"},
    {18, 18, L"TAMLKamban"},
    {19, 19, L"BRH Amerikannada"},
    {20, 20, L"Kalpurush"},
    {21, 23, L"Arial"},
};

// A font of the UI language's kind with the height its table gives that kind.
CKelFont* CreateLanguageFont(HeightTable table, int style, BOOL underline = FALSE)
{
    // The height is looked up for the language's kind and stays the same if CreateForKind falls
    // back to another face.
    const int kind = CKelFont::GetFontKind(CKelFont::GetLanguageIndex());
    return CKelFont::CreateKindFont(kind, table(kind), style, CKelFont::kLogicalHeight, underline);
}

// Ignores the kind; it has the parameter only to fit HeightTable, so the height is the same in
// every language.
int Fixed28(int) { return 28; }
int Fixed34(int) { return 34; }

// GDI calls this only for a font that matches the query, so a single call proves the face is
// there. Returning nonzero lets the enumeration go on, which merely sets the flag again.
int CALLBACK NoteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 1;
}

} // namespace

// Reads the DPI and OS tag from the machine and passes them to the overload below, which takes
// them as given.
void CKelFont::Initialize(int languageIndex)
{
    CCPUInfo info;
    Initialize(languageIndex, info.GetDpiValue(), info.GetOSVerTag());
}

// Checks nothing: a language index outside 1 to 15 is stored as it is and becomes the default kind
// in GetFontKind.
void CKelFont::Initialize(int languageIndex, int dpi, const CString& osVersionTag)
{
    s_nLanguageIndex = languageIndex;
    s_nDpi = dpi;
    s_strOSVersionTag = osVersionTag;
}

// Returns null both when memory runs out and when the font cannot be made; a half-built object is
// deleted here and never reaches the caller.
CKelFont* CKelFont::CreateKindFont(int kind, int height, int style, int mode, BOOL underline)
{
    CKelFont* font = new (std::nothrow) CKelFont(kind);
    if (font && !font->CreateForKind(kind, height, style, mode, underline)) {
        delete font;
        font = nullptr;
    }
    return font;
}

CKelFont* CKelFont::CreateHeight28BoldFont() { return CreateLanguageFont(Fixed28, kBold); }
CKelFont* CKelFont::CreateHeight34Font() { return CreateLanguageFont(Fixed34, kNormal); }
// From here on the creators differ only in height table, weight and underline. Each call makes a
// new font, so callers should keep the result rather than ask again for every drawing.
CKelFont* CKelFont::CreateSize01BoldFont() { return CreateLanguageFont(GetHeight01, kBold); }
CKelFont* CKelFont::CreateSize02BoldFont() { return CreateLanguageFont(GetHeight02, kBold); }
CKelFont* CKelFont::CreateSize03Font() { return CreateLanguageFont(GetHeight03, kNormal); }
CKelFont* CKelFont::CreateSize04Font() { return CreateLanguageFont(GetHeight04, kNormal); }
CKelFont* CKelFont::CreateSize05Font() { return CreateLanguageFont(GetHeight05, kNormal); }
CKelFont* CKelFont::CreateSize06Font() { return CreateLanguageFont(GetHeight06, kNormal); }
CKelFont* CKelFont::CreateSize07Font() { return CreateLanguageFont(GetHeight07, kNormal); }
CKelFont* CKelFont::CreateSize08Font() { return CreateLanguageFont(GetHeight08, kNormal); }
CKelFont* CKelFont::CreateSize09Font() { return CreateLanguageFont(GetHeight09, kNormal); }
CKelFont* CKelFont::CreateSize10Font() { return CreateLanguageFont(GetHeight10, kNormal); }
CKelFont* CKelFont::CreateSize11Font() { return CreateLanguageFont(GetHeight11, kNormal); }
CKelFont* CKelFont::CreateSize12Font() { return CreateLanguageFont(GetHeight12, kNormal); }
CKelFont* CKelFont::CreateSize13Font() { return CreateLanguageFont(GetHeight13, kNormal); }
CKelFont* CKelFont::CreateSize14Font() { return CreateLanguageFont(GetHeight14, kNormal); }
CKelFont* CKelFont::CreateSize15Font() { return CreateLanguageFont(GetHeight15, kNormal); }
CKelFont* CKelFont::CreateSize16Font() { return CreateLanguageFont(GetHeight16, kNormal); }
CKelFont* CKelFont::CreateSize17Font() { return CreateLanguageFont(GetHeight17, kNormal); }
CKelFont* CKelFont::CreateSize18Font() { return CreateLanguageFont(GetHeight18, kNormal); }
CKelFont* CKelFont::CreateSize03BoldFont() { return CreateLanguageFont(GetHeight03, kBold); }
CKelFont* CKelFont::CreateSize04BoldFont() { return CreateLanguageFont(GetHeight04, kBold); }
CKelFont* CKelFont::CreateSize05BoldFont() { return CreateLanguageFont(GetHeight05, kBold); }
CKelFont* CKelFont::CreateSize06BoldFont() { return CreateLanguageFont(GetHeight06, kBold); }
CKelFont* CKelFont::CreateSize07BoldFont() { return CreateLanguageFont(GetHeight07, kBold); }
CKelFont* CKelFont::CreateSize08BoldFont() { return CreateLanguageFont(GetHeight08, kBold); }
CKelFont* CKelFont::CreateSize09BoldFont() { return CreateLanguageFont(GetHeight09, kBold); }
CKelFont* CKelFont::CreateSize10BoldFont() { return CreateLanguageFont(GetHeight10, kBold); }
CKelFont* CKelFont::CreateSize11BoldFont() { return CreateLanguageFont(GetHeight11, kBold); }
CKelFont* CKelFont::CreateSize12BoldFont() { return CreateLanguageFont(GetHeight12, kBold); }
CKelFont* CKelFont::CreateSize13BoldFont() { return CreateLanguageFont(GetHeight13, kBold); }
CKelFont* CKelFont::CreateSize14BoldFont() { return CreateLanguageFont(GetHeight14, kBold); }
CKelFont* CKelFont::CreateSize15BoldFont() { return CreateLanguageFont(GetHeight15, kBold); }
CKelFont* CKelFont::CreateSize16BoldFont() { return CreateLanguageFont(GetHeight16, kBold); }
CKelFont* CKelFont::CreateSize17BoldFont() { return CreateLanguageFont(GetHeight17, kBold); }
CKelFont* CKelFont::CreateSize18BoldFont() { return CreateLanguageFont(GetHeight18, kBold); }
CKelFont* CKelFont::CreateSize15UnderlineFont() { return CreateLanguageFont(GetHeight15, kNormal, TRUE); }
CKelFont* CKelFont::CreateSize15BoldUnderlineFont() { return CreateLanguageFont(GetHeight15, kBold, TRUE); }
CKelFont* CKelFont::CreateSize17UnderlineFont() { return CreateLanguageFont(GetHeight17, kNormal, TRUE); }
CKelFont* CKelFont::CreateSize17BoldUnderlineFont() { return CreateLanguageFont(GetHeight17, kBold, TRUE); }
CKelFont* CKelFont::CreateSize19Font() { return CreateLanguageFont(GetHeight19, kNormal); }
CKelFont* CKelFont::CreateSize19BoldFont() { return CreateLanguageFont(GetHeight19, kBold); }
// Gives the same font as CreateSize19BoldFont.
CKelFont* CKelFont::CreateSize19BoldFontAlt() { return CreateLanguageFont(GetHeight19, kBold); }
CKelFont* CKelFont::CreateSize19UnderlineFont() { return CreateLanguageFont(GetHeight19, kNormal, TRUE); }
// CreateStyledFont underlines the emphasis style by itself, so the TRUE changes nothing.
CKelFont* CKelFont::CreateSize19EmphasisUnderlineFont() { return CreateLanguageFont(GetHeight19, kEmphasis, TRUE); }
CKelFont* CKelFont::CreateSize20BoldFont() { return CreateLanguageFont(GetHeight20, kBold); }
CKelFont* CKelFont::CreateSize21Font() { return CreateLanguageFont(GetHeight21, kNormal); }
CKelFont* CKelFont::CreateSize21BoldFont() { return CreateLanguageFont(GetHeight21, kBold); }
CKelFont* CKelFont::CreateSize21BoldUnderlineFont() { return CreateLanguageFont(GetHeight21, kBold, TRUE); }
CKelFont* CKelFont::CreateVersionFont() { return CreateLanguageFont(GetVersionHeight, kNormal); }
CKelFont* CKelFont::CreateCaptionBoldFont() { return CreateLanguageFont(GetCaptionHeight, kBold); }

CKelFont* CKelFont::CreateDefaultFont()
{
    // Always kind 8, whatever the language. At 96 DPI the height is 14, at 120 DPI it is 16.
    return CreateKindFont(kDefaultKind, s_nDpi > 96 ? 16 : 14, kNormal, kLogicalHeight, FALSE);
}

CKelFont* CKelFont::CreateDefaultUnderlineFont()
{
    return CreateKindFont(kDefaultKind, s_nDpi > 96 ? 16 : 14, kNormal, kLogicalHeight, TRUE);
}

CKelFont* CKelFont::CreateSize19BoldAliasFont() { return CreateSize19BoldFont(); }

CKelFont* CKelFont::CreateLanguageButtonFont()
{
    // Languages 6 and 7 map to kinds 14 and 15, both Mangal, and get normal weight; the others get
    // bold.
    return s_nLanguageIndex == 6 || s_nLanguageIndex == 7 ? CreateSize19Font() : CreateSize19BoldFont();
}

// Independent of the language. Without Crystal installed, the fallback search gives Calibri at the
// same height, if that is present.
CKelFont* CKelFont::CreateCrystalFont() { return CreateKindFont(kCrystalKind, 18, kNormal, kLogicalHeight, FALSE); }

CKelFont* CKelFont::CreateCrystalBoldFont() { return CreateKindFont(kCrystalKind, 18, kBold, kLogicalHeight, FALSE); }

// Gives the height twice, in the parameter and as the result, and does not check that the face is
// installed.
int CKelFont::GetDefaultFaceAndHeight(CString& face, int& height)
{
    face = L"Arial";
    height = 16;
    return height;
}

// Returns 1 on success and 0 for an unknown kind, for no installed fallback or when GDI refuses
// the font. In point-size mode style and underline have no effect.
int CKelFont::CreateForKind(int kind, int height, int style, int mode, BOOL underline)
{
    CString face = GetFaceName(kind);
    // A kind outside the table fails at once; the fallback is only for known faces that are not
    // installed.
    if (face.IsEmpty())
        return 0;
    if (!s_pfnIsFontInstalled(face)) {
        const int fallback = FindFallbackKind();
        if (fallback == 0)
            return 0;
        // Keeps the object's kind in step with the face it really gets.
        m_nFontKind = fallback;
        face = GetFaceName(fallback);
    }
    if (mode == kPointSize)
        return CreatePointFont(height, face) ? 1 : 0;
    return CreateStyledFont(face, height, style, underline) ? 1 : 0;
}

BOOL CKelFont::CreateStyledFont(LPCWSTR face, int height, int style, BOOL underline)
{
    // The fields left at zero are defaults; a width of 0 lets GDI choose one that suits the
    // height.
    LOGFONTW logFont{};
    // A positive value is the height of the character cell, with internal leading; a negative one
    // would mean the character height alone and give larger text.
    logFont.lfHeight = height;
    logFont.lfWeight = GetWeight(style);
    logFont.lfUnderline = underline ? 1 : 0;
    // Replaces the weight of 1 that GetWeight gives for this style, and underlines even if the
    // caller passed FALSE.
    if (style == kEmphasis) {
        logFont.lfWeight = FW_BOLD;
        logFont.lfItalic = 1;
        logFont.lfUnderline = 1;
    }
    ::lstrcpynW(logFont.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirect(&logFont);
}

// Index 1 gives kind 9 and 15 gives 23; 0, 16 or a negative index gives 8.
int CKelFont::GetFontKind(int languageIndex)
{
    return languageIndex >= 1 && languageIndex <= 15 ? languageIndex + kDefaultKind : kDefaultKind;
}

// An empty string means that no row holds the kind; CreateForKind relies on that to fail.
CString CKelFont::GetFaceName(int kind)
{
    for (const FaceRow& row : kFaces)
        if (kind >= row.firstKind && kind <= row.lastKind)
            return row.face;
    return CString();
}

int CKelFont::GetWeight(int style)
{
    switch (style) {
    case kBold: return FW_BOLD;
    // Not the weight the font ends up with: CreateStyledFont puts bold in its place.
    case kEmphasis: return 1;
    default: return FW_NORMAL;
    }
}

// An empty face would enumerate every family: no face is installed under it.
bool CKelFont::IsFontInstalled(LPCWSTR face)
{
    if (!face || !*face)
        return false;
    LOGFONTW query{};
    // Accepts the face in any character set. The zero left by the initialiser would be
    // ANSI_CHARSET and restrict the search to that set.
    query.lfCharSet = DEFAULT_CHARSET;
    ::lstrcpynW(query.lfFaceName, face, LF_FACESIZE);
    // The enumeration finishes before the call returns, so passing the address of a local is fine.
    bool found = false;
    CClientDC screen(nullptr);
    ::EnumFontFamiliesExW(screen.m_hDC, &query, NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// Returns the lowest usable kind, or 0, which is no kind in the table. If Mangal is missing but
// Calibri is installed, the answer is 1; with only Crystal installed, kinds 1 to 4 fail and it is
// 5.
int CKelFont::FindFallbackKind() const
{
    // The object's own kind is skipped because CreateForKind has just found its face missing.
    for (int kind = kFirstFallbackKind; kind <= kLastFallbackKind; ++kind)
        if (kind != m_nFontKind && s_pfnIsFontInstalled(GetFaceName(kind)))
            return kind;
    return 0;
}
