/*
 * Checks a path and then each parent folder for a reparse point, cutting one name off the end per
 * round.
 */
#include "foundation/files/PathLinks.h"
#include <windows.h>
#include <algorithm>

bool HasLinkOnPath(const CString& path, int trustedLength)
{
    CString walked = path;
    while (walked.GetLength() > trustedLength) {
        const DWORD attributes = GetFileAttributesW(walked);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return true;
        const int slash = std::max(walked.ReverseFind(L'\\'), walked.ReverseFind(L'/'));
        // Stops at the drive root: "C:\a" has its slash at index 2.
        if (slash <= 2)
            break;
        walked = walked.Left(slash);
    }
    return false;
}
