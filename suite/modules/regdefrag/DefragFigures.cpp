/*
 * Turns two sizes in KB into display strings, taking the larger as the size before so that the
 * unsigned subtraction cannot go below zero.
 */
#include "suite/modules/regdefrag/DefragFigures.h"
#include <algorithm>
#include <cwchar>

namespace suite {

namespace {

std::wstring Kilobytes(uint64_t kilobytes)
{
    wchar_t text[48];
    swprintf(text, 48, L"%llu KB", static_cast<unsigned long long>(kilobytes));
    return text;
}

} // namespace

DefragFigures FiguresOf(uint64_t beforeKb, uint64_t afterKb)
{
    // With 800 before and 900 after, larger is 900 and freed is 0, so notRequired is set.
    const uint64_t larger = std::max(beforeKb, afterKb);
    const uint64_t freed = larger - afterKb;
    DefragFigures figures;
    figures.before = Kilobytes(larger);
    figures.after = Kilobytes(afterKb);
    figures.freed = Kilobytes(freed) + L" ";
    if (larger > 0) {
        wchar_t share[48];
        swprintf(share, 48, L" ( %.2lf %%)", static_cast<double>(freed) * 100.0 / static_cast<double>(larger));
        figures.freed += share;
    }
    figures.notRequired = freed < 1;
    return figures;
}

} // namespace suite
