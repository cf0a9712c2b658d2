/*
 * Turns a face index into a finished font. NewFont looks up the name with FaceName, checks that it
 * is installed, tries one substitute if it is not, and only then creates the font.
 */
#include "suite/controls/KelFont.h"
#include "suite/foundation/SuiteGuard.h"
#include <memory>

namespace suite {

namespace {

struct FaceRow {
    int first, last;
    LPCWSTR face;
};

// Both ends of a range are included: index 7 falls in 6 to 13 and gives Calibri.
constexpr FaceRow kFaces[] = {
    {1, 1, L"Calibri"},   {2, 3, L"Arial"},         {4, 4, L"Calibri"},       {5, 5, L"Crystal"},
    {6, 13, L"Calibri"},  {14, 15, L"Kiran"},       {16, 16, L"Saumil_guj2"}, {17, 17, L"BRH Telugu RN"},
    {18, 18, L"TAMLKamban"}, {19, 19, L"BRH Amerikannada"}, {20, 20, L"Kalpurush"}, {21, 23, L"Calibri"},
};

}  // namespace

CString CKelFont::FaceName(int face)
{
    for (const FaceRow& row : kFaces)
        if (face >= row.first && face <= row.last)
            return row.face;
    return CString();
}

CKelFont* CKelFont::NewFont(int face, int height, int kind, BOOL underline)
{
    return SuiteGuarded({L"CKelFont::NewFont"}, (CKelFont*)nullptr, [&]() -> CKelFont* {
        // Held by a unique_ptr so that the early returns below delete it.
        auto font = std::make_unique<CKelFont>(face);
        CString name = FaceName(face);
        if (name.IsEmpty())
            return nullptr;
        if (!s_pfnIsFontInstalled(name)) {
            CString notice = L"Font is not Installed on your System :" + name;
            ::OutputDebugStringW(notice);
            // Face 5, Crystal, falls back to face 1, Calibri; if that is missing too the result is
            // null, and Arial is not tried.
            const int fallback = FallbackFace(face);
            name = FaceName(fallback);
            if (!s_pfnIsFontInstalled(name))
                return nullptr;
            font->SetKind(fallback);
        }
        if (!font->CreateStyledFont(name, height, kind, underline))
            return nullptr;
        return font.release();
    });
}

}  // namespace suite
