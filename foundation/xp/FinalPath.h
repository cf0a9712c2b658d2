// The path of an open file or folder: GetFinalPathNameByHandleW (kernel32,
// Windows Vista); on XP x64 the handle's object name from NtQueryObject
// ("\Device\HarddiskVolume1\..."), mapped back to a drive with QueryDosDeviceW
// and put in its long form.
#pragma once
#include <windows.h>
#include <string>

namespace xp {

// What GetFinalPathNameByHandleW gives with FILE_NAME_NORMALIZED and
// VOLUME_NAME_DOS: "\\?\C:\..." or "\\?\UNC\server\share\..."; empty on failure.
std::wstring FinalPathOf(HANDLE file);

// The "\\?\" form of an object manager name: a device that a drive letter
// names ("\Device\HarddiskVolume1\x" -> "\\?\C:\x"), a network redirector
// ("\Device\Mup\server\share\x" -> "\\?\UNC\server\share\x") or a name of the
// "\??\" folder ("\??\C:\x", as Wine gives); empty when none matches.
std::wstring DosPathOfObjectName(const std::wstring& objectName);

} // namespace xp
