// The words of a command line after the command's name, and the category ids
// the commands take.
#pragma once
#include "classlib/String.h"
#include <vector>

using CommandArguments = std::vector<CString>;

// What a command answers when its arguments are wrong; the driver then prints
// its usage text.
constexpr int kUsageExitCode = 2;
// A command that ran but did not do all it was asked (an entry not removed or
// not recovered, a database that could not be read or rewritten).
constexpr int kNotDoneExitCode = 1;

// A category id: a decimal number from 0 to 21 and nothing else.
bool ParseCategoryId(const CString& text, int& id);
// The words from first on, each a category id; false at the first that is not.
bool ParseCategoryIds(const CommandArguments& words, size_t first, std::vector<int>& ids);

// The display name of a category id, as the scanner's operations take it.
CString CategoryName(int id);
