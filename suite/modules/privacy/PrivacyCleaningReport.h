// Where the privacy guard's own cleaning steps write what they did: rows of
// the result list (text, kind, colours), the progress display, and the
// found-items store. The page writes into its list; another caller can write
// a report of its own. No window code here.
#pragma once
#include "suite/modules/privacy/PrivacyFoundItems.h"
#include <windows.h>
#include <string>

namespace suite::privacy {

// The kinds of the list's hidden second column.
inline constexpr wchar_t kRowOption[] = L"OPTION";
inline constexpr wchar_t kRowSubOption[] = L"SUBOPTION";

struct PrivacyRowLook {
    COLORREF background;
    COLORREF text;
    DWORD style;
};

class IPrivacyCleaningReport {
public:
    virtual ~IPrivacyCleaningReport() = default;
    // A row at the end of the list; look null for the list's own colours.
    virtual void AddRow(const std::wstring& text, const wchar_t* kind, const PrivacyRowLook* look) = 0;
    // An empty row after a heading or a summary.
    virtual void AddSpacer() = 0;
    // The progress display at a position of 0-100, or repainted as it is (-1).
    virtual void Progress(int position) = 0;
    virtual CPrivacyFoundItems& Store() = 0;
};

} // namespace suite::privacy
