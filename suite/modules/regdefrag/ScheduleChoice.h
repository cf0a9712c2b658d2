// The registry cleaner's scheduled scan choice as the schedule key stores it:
// RCScanOption, the checked category ids each followed by a comma
// ("0,3,17,"), and RCScanType, 0 report only, 1 delete what is found.
#pragma once
#include <string>
#include <vector>

namespace suite {

// The categories the schedule dialog offers: ids 0-17.
inline constexpr int kScheduleCategoryCount = 18;

inline constexpr wchar_t kScanOptionValue[] = L"RCScanOption";
inline constexpr wchar_t kScanTypeValue[] = L"RCScanType";

// The offered ids a stored list names, ascending without repeats. A piece
// that is not a decimal number (empty, damaged, signed) names nothing, and
// nor does a number beyond the offered ids.
std::vector<int> ParseScanOption(const std::wstring& stored);
// The ids of the checked rows, ascending, each followed by a comma.
std::wstring FormatScanOption(const std::vector<bool>& checked);

} // namespace suite
