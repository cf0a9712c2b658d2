// File information through an open handle: GetFileInformationByHandleEx and
// SetFileInformationByHandle (kernel32, Windows Vista); on XP x64 the same
// classes through NtQueryInformationFile, NtSetInformationFile and
// NtQueryDirectoryFile of ntdll. Each call fails with the thread's last error
// set, as the kernel32 functions do.
#pragma once
#include <windows.h>

namespace xp {

bool QueryAttributeTag(HANDLE file, FILE_ATTRIBUTE_TAG_INFO& tag);
bool SetBasicInfo(HANDLE file, const FILE_BASIC_INFO& basic);
// Marks the entry for deletion when its last handle closes (a folder only
// when it is empty).
bool SetDeleteDisposition(HANDLE file, bool deleteFile);
// The next entries of an open folder as FILE_FULL_DIR_INFO records, from the
// first entry when restart is set; false at the end.
bool QueryFullDirectoryEntries(HANDLE folder, bool restart, void* buffer, DWORD size);

} // namespace xp
