// The texts CCPUInfo makes of what Windows reports, kept apart from the asking
// so that each can be made from given values.
#pragma once
#include "classlib/String.h"

// The Windows version tag of a version record: "Windows 7", "Windows XP 64 bit",
// "Windows .Net Enterprise Server" ...; empty for a record no tag fits.
CString OsVersionTag(const OSVERSIONINFOEXW& version);

// "[7/4/2013 09-05-31]": month/day/year and the time as hours-minutes-seconds.
CString FormatDateStamp(const SYSTEMTIME& time);

// "January" to "December" for 1 to 12, empty otherwise.
CString MonthName(int month);

// "[0000-ABCD]": the high and the low word of a volume serial number.
CString FormatVolumeSerial(DWORD serial);

// "AMD 64Level = 6 Revision = 10759": the architecture text, level and revision.
CString FormatProcessorName(const SYSTEM_INFO& info);

// The three memory lines of the system report (sizes in bytes, load in percent).
CString FormatMemoryStatus(SIZE_T totalPhysical, SIZE_T availablePhysical, DWORD memoryLoad);

// One drive's block of the disk status, the sizes in decimal gigabytes.
CString FormatDriveSpace(LPCWSTR drive, double availableGB, double totalGB, double totalFreeGB);

// The characters of identify words firstWord..lastWord (high byte, then low
// byte of each), ending at a NUL, trailing blanks cut but a blank in the first
// position kept.
CString IdentifyWordsText(const WORD* identify, int firstWord, int lastWord);
