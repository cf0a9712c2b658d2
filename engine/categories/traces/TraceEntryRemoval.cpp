/*
 * Deletes one entry from the disk, choosing by the attributes read at opening: a file goes through
 * the open handle, a folder through the item's DeleteFolder once the handle is closed.
 */
#include "engine/categories/traces/TraceEntryRemoval.h"
#include "engine/undo/CheckedDelete.h"

BYTE RemoveTraceEntry(CWorm& item, const CString& path)
{
    CCheckedEntry entry;
    if (!entry.Open(path))
        return 0;
    if (entry.OriginalAttributes() & FILE_ATTRIBUTE_DIRECTORY) {
        entry.Close();
        // DeleteFolder answers 1 even when something in the folder stayed.
        return item.DeleteFolder(path, 1) && GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES ? 1 : 0;
    }
    return entry.SetArchiveOnly() && entry.Delete() ? 1 : 0;
}
