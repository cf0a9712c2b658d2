// CNetbriskApp: the library's one application object. It holds the restore
// file of the running call and the user whose HKEY_CURRENT_USER settings the
// call changes, runs the nine setting routines and finds the cache index files.
// It handles no messages and makes no windows, so it is no CWinApp: the
// library loads no window or control library into its callers (the service).
#pragma once
#include "classlib/Types.h"
#include "foundation/files/InternetOptimizerFile.h"
#include <string>
#include <vector>

class CNetbriskApp {
public:

    // The restore file's path (at most 254 characters; false for a longer one,
    // which leaves no file to read or write).
    bool InitiateFile(const std::string& path) { return m_restoreFile.SetPath(path); }
    const std::string& RestoreFilePath() const { return m_restoreFile.Path(); }
    std::string ReadString(LPCSTR section, LPCSTR key, LPCSTR defaultText);
    bool WriteString(LPCSTR section, LPCSTR key, LPCSTR text);
    int ReadInteger(LPCSTR section, LPCSTR key, int defaultValue);
    bool WriteInteger(LPCSTR section, LPCSTR key, int value);

    // The text SID of the logged-on user, taken anew by each export call;
    // empty when there is none.
    void SetUserSid(std::string sid) { m_userSid = std::move(sid); }
    const std::string& UserSid() const { return m_userSid; }

    // The setting routines (their table: SettingRoutines.cpp).
    enum class Routine {
        TcpWindowSize, Tcp1323Opts, DefaultTTL, BlackHoleDetect, SackOpts, TcpMaxDupAck, HTTPPatch,
        DNSErrorCaching, HostResolutionPriority, MTUSize
    };
    // Optimise (true) or restore (false). True when the routine's values all
    // reached the asked state; a routine that could not optimise every value
    // puts back the ones it changed and records nothing.
    bool RunRoutine(Routine routine, bool is9x, bool optimise);

    // Depth first below pattern (a folder followed by "\*.*"): the full paths
    // of the files (never folders) named soughtName, ignoring case, appended
    // to paths. Entries that are reparse points are neither entered nor taken.
    // True when the pattern matched anything.
    bool SearchFile(LPCWSTR soughtName, std::vector<std::wstring>& paths, const std::wstring& pattern, bool recurse);

private:
    // The MTU of every interface, each saved on its own.
    bool SetMTUSize(bool is9x, bool optimise);

    CInternetOptimizerFile m_restoreFile;
    std::string m_userSid;
};

CNetbriskApp& TheNetbriskApp();
