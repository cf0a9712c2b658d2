// What Netbrisk.dll (and the service's copy Netbriskx64.dll) exports, for the
// programs that load it at run time.
#pragma once
#include <windows.h>

constexpr WORD kClearIndexDatFileOrdinal = 1;
constexpr WORD kSetAllPropertiesOrdinal = 2;

// SetAllProperties(TcpWindowSize, DefaultTTL, BlackHoleDetect, SackOpts,
// TcpMaxDupAck, HTTPPatch, DNSErrorCaching, HostResolutionPriority, MTUSize,
// mode): each flag 0 off, anything else on; mode non-zero optimises, 0 restores.
typedef BOOL(WINAPI* SetAllPropertiesFn)(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE);
// ClearIndexDatFile(): schedules the Internet Explorer cache index files of the
// user profiles for deletion at the next start of Windows.
typedef BOOL(WINAPI* ClearIndexDatFileFn)();

// The results of SetAllProperties.
constexpr BOOL kNetbriskNothingToDo = 0;   // every chosen group was already in the asked state
constexpr BOOL kNetbriskChanged = 1;       // at least one group ran, and every group that ran succeeded
constexpr BOOL kNetbriskFailed = 2;        // a group failed: it left its values as they were; when
                                           // optimising, the groups after it did not run and groups
                                           // before it stay changed; when restoring, every other
                                           // group was restored

// The results of ClearIndexDatFile.
constexpr BOOL kIndexDatScheduled = 1;     // every index file found was scheduled (or none was found)
constexpr BOOL kIndexDatNotAllScheduled = 0;   // at least one could not be ("MoveFileEx failed" in the log)
