// CKelDSrvWrapper: the antivirus job's client of the suite's threat database
// server (KelDBServer.exe of the program's folder) on its pipe: names, levels
// and descriptions of threat ids and whether an entry is excluded. When the
// server does not answer, the privileged service is asked to start it again.
// One object serves one antivirus event; its members run one at a time.
#pragma once
#include "suite/foundation/KelCommunicator.h"
#include <windows.h>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace schedscan {

inline constexpr wchar_t kThreatDatabasePipe[] = L"\\\\.\\pipe\\{44DAC4D7-A83D-4ae9-88F8-D7E625711579}";
inline constexpr wchar_t kFallbackThreatName[] = L"Malware.Generic.512";

class CKelDSrvWrapper {
public:
    CKelDSrvWrapper();
    virtual ~CKelDSrvWrapper();
    CKelDSrvWrapper(const CKelDSrvWrapper&) = delete;
    CKelDSrvWrapper& operator=(const CKelDSrvWrapper&) = delete;

    bool StartServer();
    bool ConnectServer();
    bool InitializeDatabase();
    void DeInitializeDatabase();
    bool IsExcluded(int32_t threatId, const std::wstring& threatName, const std::wstring& entryText);
    // Without a server the fallback name, level '2' and description (true).
    bool GetThreatInfo(int32_t threatId, std::wstring& name, BYTE& level, std::wstring& description,
                       const std::wstring& prefix, int32_t messageCode);
    void DisconnectServer();
    static std::wstring GetModuleFolder();
    // The request that asks the service to start the server at path, in the
    // form the product's service reads (product "39": 5357 bytes).
    static std::vector<BYTE> ServiceLaunchRequest(const std::wstring& productNumber, const std::wstring& path);
    static constexpr size_t kLongLaunchRequestSize = 5357;

    // How often and how far apart a missing server is pinged (10 x 2000 ms).
    static int s_pingAttempts;
    static DWORD s_pingPauseMs;

private:
    bool Exchange();
    void NewRecord(int32_t code);
    bool ProductWithoutServer() const;

    std::unique_ptr<suite::CKelCommunicator> m_client;
    BYTE m_record[suite::kRequestRecordSize] = {};
    bool m_connected = false;
    bool m_initialised = false;
    std::mutex m_lock;  // taken by every member for its length
};

} // namespace schedscan
