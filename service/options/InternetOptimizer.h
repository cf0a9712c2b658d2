// CInternetOptimizer (the service's): options codes 4 and 5 through the
// network settings library "Netbriskx64.dll", loaded once by its full path in
// the service program's own folder and kept for the service's life.
#pragma once
#include "classlib/Types.h"
#include "foundation/ProgramFolderLibrary.h"
#include "netopt/NetbriskExports.h"

class CInternetOptimizer {
public:
    // The ten bytes of the request at 0x382C: the nine setting flags
    // (TcpWindowSize, DefaultTTL, BlackHoleDetect, SackOpts, TcpMaxDupAck,
    // HTTPPatch, DNSErrorCaching, HostResolutionPriority, MTUSize), then the
    // clear-index.dat flag.
    static constexpr int kFlagCount = 10;

    CInternetOptimizer();
    virtual ~CInternetOptimizer() = default;
    CInternetOptimizer(const CInternetOptimizer&) = delete;
    CInternetOptimizer& operator=(const CInternetOptimizer&) = delete;

    // Code 4: tunes the chosen settings and, once per process when asked,
    // schedules the index.dat files for deletion. 1 only when something was
    // asked and every step asked for did it (settings that were tuned already
    // answer 0: nothing was changed).
    BYTE Optimize(const BYTE (&flags)[kFlagCount]);
    // Code 5: restores the chosen settings; 1 when the library changed them back.
    BYTE Rollback(const BYTE (&flags)[kFlagCount]);

private:
    // Whether SetAllProperties changed the chosen settings and none failed.
    bool SetAll(const BYTE (&flags)[kFlagCount], BYTE mode);

    CProgramFolderLibrary m_library;
    SetAllPropertiesFn m_setAllProperties;
};
