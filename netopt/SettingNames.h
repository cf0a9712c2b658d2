// The library's registry paths, routine names and tuned texts.
#pragma once

// Gives the setting routines their fixed texts. The paths carry no root and no backslash at either
// end: the root travels beside them, and SetMTUSize appends a backslash and a subkey name to
// kInterfacesKey or kNetTransKey.
constexpr const char* kTcpipParametersKey = "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters";
constexpr const char* kInterfacesKey = "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces";
constexpr const char* kTcpipServiceProviderKey = "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\ServiceProvider";
constexpr const char* kDnscacheParametersKey = "SYSTEM\\CurrentControlSet\\Services\\Dnscache\\Parameters";
// The one path here that is used under HKEY_CURRENT_USER, hence only with a logged-on user.
constexpr const char* kInternetSettingsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr const char* kMstcpKey = "SYSTEM\\CurrentControlSet\\Services\\VxD\\MSTCP";
constexpr const char* kMstcpServiceProviderKey = "SYSTEM\\CurrentControlSet\\Services\\VxD\\MSTCP\\ServiceProvider";
constexpr const char* kNetTransKey = "SYSTEM\\CurrentControlSet\\Services\\Class\\NetTrans";

// The routines' names, which are also their entries in "Optimization".
constexpr const char* kSetTcpWindowSize = "SetTcpWindowSize";
// These names are stored in restore files, so renaming one would lose touch with the entries
// already written.
constexpr const char* kSetDefaultTTL = "SetDefaultTTL";
constexpr const char* kSetBlackHoleDetect = "SetBlackHoleDetect";
constexpr const char* kSetSackOpts = "SetSackOpts";
constexpr const char* kSetTcpMaxDupAck = "SetTcpMaxDupAck";
constexpr const char* kSetHTTPPatch = "SetHTTPPatch";
constexpr const char* kSetDNSErrorCaching = "SetDNSErrorCaching";
constexpr const char* kSetHostResolutionPriority = "SetHostResolutionPriority";
constexpr const char* kSetMTUSize = "SetMTUSize";

// The tuned texts of the Windows 98/ME column.
constexpr const char* kText64240 = "64240";
constexpr const char* kText1 = "1";
constexpr const char* kText0 = "0";
constexpr const char* kText64 = "64";
constexpr const char* kText2 = "2";
constexpr const char* kText4 = "4";
// Goes with the number 1500 in SetMTUSize: the text is written on Windows 98/ME, the number
// otherwise.
constexpr const char* kText1500 = "1500";
