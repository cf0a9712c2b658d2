// The removal of a trace file or folder that a scan found (recycle-bin
// entries, temporary files, browser cache files): no backup is taken, a trace
// is not put back. The entry is deleted through a checked handle
// (CheckedDelete.h), never through a link put in its place.
#pragma once
#include "engine/scan/Worm.h"

// Clears read-only, hidden and system and deletes the file, or the folder with
// everything in it (the item's DeleteFolder). 1 when the entry is gone
// afterwards; 0 when it was not there, is a link, is in use or could not be
// emptied.
BYTE RemoveTraceEntry(CWorm& item, const CString& path);
