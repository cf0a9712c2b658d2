// The Recycle Bin of the user on every fixed drive: "$Recycle.Bin\<SID>"
// (Vista and later), "RECYCLER\<SID>" (XP on NTFS) and "RECYCLED" (FAT).
#pragma once
#include "privacy/servers/OptionSweep.h"

// Reports the files in the bins and, in delete mode, removes them and has
// the shell empty what it keeps elsewhere; when the bins hold nothing but
// the shell counts items (its bin lies elsewhere), those are reported as one. The bins' own files (desktop.ini,
// the index INFO2) are the shell's and stay.
void SweepRecycleBin(COptionSweep& sweep);
