// The scan library's 20 categories (ids 0-19) and the engine's ids: the
// engine's numbering without the shortcut and clipboard categories, which the
// library does not have. The engine id of a library id is the id's bit in the
// registry cleaner's category mask.
#pragma once
#include "classlib/String.h"

namespace hivecomb {

inline constexpr int kCategoryCount = 20;
// -1 for an id outside 0-19.
int EngineCategoryOf(int libraryId);
// -1 for the shortcut and clipboard categories and any id the engine lacks.
int LibraryCategoryOf(int engineId);
// The library id of a display name (exact, case included); -1 for any other,
// "Windows/MSDOS Shortcut" and "Clipboard" included.
int LibraryCategoryOfName(const CString& name);
// The display name of a library id; empty outside 0-19.
CString LibraryCategoryName(int libraryId);

} // namespace hivecomb
