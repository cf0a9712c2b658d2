// The font factory's size tables. Each row gives the heights of a set of
// kinds in four columns: DPI 96 or less on older Windows, DPI 96 or less on
// Windows Vista, 7 or 8, above 96 on older Windows, above 96 on Vista, 7 or 8.
// The last row of a table holds every other kind. A negative height is a
// character height, a positive one a cell height.
#include "controls/KelFont.h"
#include <array>
#include <cstdint>
#include <span>

namespace {

using KindSet = std::uint32_t;

constexpr KindSet Kinds(int first, int last)
{
    KindSet set = 0;
    for (int kind = first; kind <= last; ++kind)
        set |= KindSet(1) << kind;
    return set;
}

constexpr KindSet Kind(int kind) { return Kinds(kind, kind); }

constexpr KindSet kOtherKinds = ~KindSet(0);

struct HeightRow {
    KindSet kinds;
    int heights[4];
};

bool Holds(KindSet kinds, int kind)
{
    return kinds == kOtherKinds || (kind >= 0 && kind < 32 && ((kinds >> kind) & 1));
}

int Lookup(std::span<const HeightRow> table, int kind, int column)
{
    for (const HeightRow& row : table)
        if (Holds(row.kinds, kind))
            return row.heights[column];
    return 0;
}

constexpr HeightRow kTable01[] = {
    {Kinds(8, 13) | Kinds(21, 22), {16, 16, 18, 18}},
    {Kinds(14, 15), {-16, 22, 18, 22}},
    {Kind(16), {18, 18, 18, 22}},
    {Kind(17), {24, 24, 28, 28}},
    {Kind(18), {16, 16, 16, 18}},
    {Kind(19), {24, 24, 24, 28}},
    {Kind(20), {18, 18, 20, 20}},
    {kOtherKinds, {16, 16, 16, 16}},
};

constexpr HeightRow kTable02[] = {
    {Kinds(8, 13) | Kind(16), {24, 24, 24, 24}},
    {Kinds(14, 15), {22, 24, 22, 24}},
    {Kind(17), {24, 24, 28, 28}},
    {Kind(18) | Kind(20), {22, 22, 22, 22}},
    {Kind(19), {24, 24, 24, 28}},
    {Kinds(21, 23), {20, 20, 20, 20}},
    {kOtherKinds, {21, 21, 21, 21}},
};

constexpr HeightRow kVersionTable[] = {
    {Kinds(14, 15), {-12, 15, -12, 15}},
    {kOtherKinds, {13, 13, 13, 13}},
};

constexpr HeightRow kCaptionTable[] = {
    {Kinds(8, 13), {21, 21, 22, 22}},
    {Kinds(14, 15), {-18, 24, 20, 24}},
    {Kind(16), {18, 18, 18, 24}},
    {Kind(17), {24, 24, 28, 28}},
    {Kind(18), {20, 20, 20, 22}},
    {Kind(19), {24, 24, 24, 28}},
    {Kinds(20, 22), {22, 22, 24, 24}},
    {kOtherKinds, {21, 21, 21, 21}},
};

// The heights that the updater's texts are measured with.
constexpr HeightRow kFaceAndHeightTable[] = {
    {Kinds(8, 13) | Kinds(21, 22), {-11, -11, -12, -12}},
    {Kinds(14, 15), {-11, -11, 17, 16}},
    {Kind(16), {15, -16, 17, -17}},
    {Kind(17) | Kind(19), {15, -15, 17, -17}},
    {Kind(18), {-11, -15, 17, -17}},
    {Kind(20), {16, 16, 18, 18}},
    {Kind(23), {14, 14, 16, 16}},
    {kOtherKinds, {-11, -11, -12, -12}},
};

// Tables 3 to 21: base height B for the Calibri and Arial kinds, and the
// height of the kinds no row names.
struct ShapedTable {
    int base;
    int otherKinds;
};

constexpr ShapedTable ShapeOf(int table)
{
    if (table == 20)
        return {18, 14};
    if (table == 21)
        return {16, 14};
    return {33 - table, 33 - table};
}

std::array<HeightRow, 8> ShapedRows(ShapedTable shape)
{
    const int b = shape.base;
    const int other = shape.otherKinds;
    return {{
        {Kinds(8, 13) | Kind(23), {b, b, b + 2, b + 2}},
        {Kinds(14, 15), {-15, 18, 17, 20}},
        {Kind(16), {-15, -15, 16, -16}},
        {Kind(17) | Kind(19), {-16, -18, -18, 24}},
        {Kind(18), {-15, -15, 16, 18}},
        {Kind(20), {18, 18, 20, 20}},
        {Kinds(21, 22), {14, 14, 18, 18}},
        {kOtherKinds, {other, other, other, other}},
    }};
}

} // namespace

int CKelFont::HeightColumn()
{
    const bool highDpi = s_nDpi > 96;
    const bool modern = s_strOSVersionTag.Find(L"Windows Vista") != -1 ||
                        s_strOSVersionTag.Find(L"Windows 7") != -1 || s_strOSVersionTag.Find(L"Windows 8") != -1;
    return (highDpi ? 2 : 0) + (modern ? 1 : 0);
}

int CKelFont::GetHeight01(int kind) { return Lookup(kTable01, kind, HeightColumn()); }

int CKelFont::GetHeight02(int kind) { return Lookup(kTable02, kind, HeightColumn()); }

int CKelFont::GetBaseShapedHeight(int table, int kind)
{
    return Lookup(ShapedRows(ShapeOf(table)), kind, HeightColumn());
}

int CKelFont::GetVersionHeight(int kind) { return Lookup(kVersionTable, kind, HeightColumn()); }

int CKelFont::GetCaptionHeight(int kind) { return Lookup(kCaptionTable, kind, HeightColumn()); }

int CKelFont::GetFaceAndHeight(CString& face, int& height)
{
    const int kind = GetFontKind(s_nLanguageIndex);
    face = kind == 20 ? L"Kalpurush" : L"Arial";
    height = Lookup(kFaceAndHeightTable, kind, HeightColumn());
    return height;
}
