// Firefox's places.sqlite keeps the visited history and what was typed in the
// address bar together with the bookmarks and the annotations. These are the
// rows each option erases there; every bookmark, keyword and annotation stays
// as it was, and so does every page one of them refers to (less its visits).
#pragma once
#include "privacy/servers/DatabaseRows.h"

namespace places {

// The visits, the pages no bookmark, keyword or annotation refers to (with
// their origins and the history's metadata), and the visit counts and dates
// of the pages that stay.
extern const DatabaseRows kVisitedHistory;
// What was typed in the address bar: the input history, and the mark of the
// pages whose address was typed.
extern const DatabaseRows kTypedInput;

} // namespace places
