/*
 * Exchanges fixed-size records with the threat database server through the one buffer m_record: a
 * call clears it, writes a code and its fields at byte offsets, sends it and reads the answer from
 * the same bytes. StartServer connects or, failing that, has the service launch the server and
 * connects again; InitializeDatabase then opens the database. The members that touch the buffer or
 * the client hold m_lock, and the private helpers rely on their caller holding it.
 */
#include "schedscan/ThreatDatabaseClient.h"
#include "schedscan/ProcessEnding.h"
#include "schedscan/SchedulerLog.h"
#include "suite/foundation/SystemInfo.h"
#include <cstring>
#include <vector>

namespace schedscan {

int CKelDSrvWrapper::s_pingAttempts = 10;
DWORD CKelDSrvWrapper::s_pingPauseMs = 2000;

namespace {

constexpr int32_t kPing = 3017, kPong = 3018, kOpen = 3000, kClose = 3001, kExclusion = 3003, kThreatInfo = 3006;
constexpr size_t kNameOffset = 11, kEntryOffset = 1051, kSuccessOffset = 1575, kDescriptionOffset = 1691,
                 kExcludedOffset = 2736;

void PutText(BYTE* record, size_t offset, const std::wstring& text)
{
    // With its terminator a text takes at most 520 bytes, so an entry text at 1051 ends at 1570,
    // short of the success word at 1575. Longer texts are cut.
    const size_t units = std::min<size_t>(text.size(), 259);
    std::memcpy(record + offset, text.c_str(), units * 2);
    std::memset(record + offset + units * 2, 0, 2);
}

std::wstring TextAt(const BYTE* record, size_t offset, size_t units)
{
    std::wstring text;
    // Stops at a NUL, after units characters or at the end of the record, so an unterminated
    // answer cannot lead the read out of the buffer. The copy by memcpy is needed because offsets
    // such as 11 are not aligned for wchar_t.
    for (size_t i = 0; i < units && offset + 2 * i + 1 < suite::kRequestRecordSize; ++i) {
        wchar_t unit = 0;
        std::memcpy(&unit, record + offset + 2 * i, 2);
        if (!unit)
            break;
        text += unit;
    }
    return text;
}

uint16_t WordAt(const BYTE* record, size_t offset)
{
    uint16_t word = 0;
    std::memcpy(&word, record + offset, 2);
    return word;
}

} // namespace

CKelDSrvWrapper::CKelDSrvWrapper() = default;

CKelDSrvWrapper::~CKelDSrvWrapper()
{
    // The close request travels over the client, so the database must be closed before the client
    // is dropped.
    DeInitializeDatabase();
    DisconnectServer();
}

bool CKelDSrvWrapper::ProductWithoutServer() const { return suite::CSystemInfo::m_csProductNum == L"73"; }

std::wstring CKelDSrvWrapper::GetModuleFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    // Keeps the trailing backslash, so a file name can be appended directly. Without a backslash
    // npos + 1 wraps to 0 and the folder is empty.
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

void CKelDSrvWrapper::NewRecord(int32_t code)
{
    std::memset(m_record, 0, sizeof(m_record));
    std::memcpy(m_record, &code, 4);
}

bool CKelDSrvWrapper::Exchange()
{
    // The answer overwrites the request, so results must be read before the next NewRecord. If
    // there is no client or the send fails, nothing is read and the request is still in the
    // buffer.
    return m_client && m_client->SendData(m_record) && m_client->ReadData(m_record, 5000);
}

bool CKelDSrvWrapper::StartServer()
{
    // Counts as started without a client; InitializeDatabase agrees. Unless ConnectServer is
    // called, IsExcluded then says false and GetThreatInfo gives its fallback.
    if (ProductWithoutServer())
        return true;
    if (ConnectServer())
        return true;
    const std::wstring server = GetModuleFolder() + L"KelDBServer.exe";
    EndProcessesAt(server);
    AddLogEntry(L"Re-Launch KelDBServer: %s", server.c_str());
    // The service starts the suite's own server of the install folder, whatever a request names.
    const std::vector<BYTE> launch = ServiceLaunchRequest(suite::CSystemInfo::m_csProductNum, server);
    suite::CKelCommunicator service(suite::kSuiteServicePipe);
    service.SendData(launch.data(), launch.size());
    service.Close();
    // The pings of this second attempt also give the new server time to come up: ten tries with
    // 2000 ms pauses by default.
    return ConnectServer();
}

std::vector<BYTE> CKelDSrvWrapper::ServiceLaunchRequest(const std::wstring& productNumber, const std::wstring& path)
{
    const int32_t code = 413;
    if (productNumber == L"39") {
        // Product 39's service reads a longer record: code 0, then 413 and the path further on.
        std::vector<BYTE> launch(kLongLaunchRequestSize, 0);
        std::memcpy(launch.data() + 1048, &code, 4);
        PutText(launch.data(), 1059, path);
        return launch;
    }
    std::vector<BYTE> launch(suite::kRequestRecordSize, 0);
    std::memcpy(launch.data(), &code, 4);
    PutText(launch.data(), 1051, path);
    return launch;
}

bool CKelDSrvWrapper::ConnectServer()
{
    // The mutex is not recursive, so no member holding it may call this one; StartServer takes no
    // lock for that reason.
    std::lock_guard<std::mutex> hold(m_lock);
    return SchedulerGuarded(L"Exception in CKelDSrvWrapper::ConnectServer!", false, [&] {
        if (m_client)
            return true;
        m_client = std::make_unique<suite::CKelCommunicator>(kThreatDatabasePipe);
        for (int attempt = 0; attempt < s_pingAttempts; ++attempt) {
            // Built anew for each attempt, since an unexpected answer may have replaced the ping
            // in the buffer.
            NewRecord(kPing);
            int32_t answer = 0;
            if (Exchange())
                std::memcpy(&answer, m_record, 4);
            if (answer == kPong) {
                m_connected = true;
                break;
            }
            AddLogEntry(L"DBServer not found, hence waiting for 2 seconds to try again");
            Sleep(s_pingPauseMs);
        }
        if (!m_connected) {
            AddLogEntry(L"DBServer not found, db server not connected");
            // Without this the next ConnectServer would find a client and report success without a
            // ping, and lookups would try a dead pipe.
            m_client.reset();
        }
        return m_connected;
    });
}

bool CKelDSrvWrapper::InitializeDatabase()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return SchedulerGuarded(L"Exception in CKelDSrvWrapper::InitializeDatabase!", false, [&] {
        if (ProductWithoutServer() || m_initialised)
            return true;
        if (!m_connected || !m_client) {
            AddLogEntry(L"DBServer not found, initialize database failed");
            return false;
        }
        NewRecord(kOpen);
        m_initialised = Exchange() && WordAt(m_record, kSuccessOffset) == 1;
        return m_initialised;
    });
}

void CKelDSrvWrapper::DeInitializeDatabase()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_initialised || !m_client)
        return;
    // Cleared before the exchange, so the database counts as closed even when the server does not
    // answer.
    m_initialised = false;
    NewRecord(kClose);
    Exchange();
}

bool CKelDSrvWrapper::IsExcluded(int32_t threatId, const std::wstring& threatName, const std::wstring& entryText)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // A missing client, a failed exchange and an exception all read as not excluded.
    return SchedulerGuarded(L"Exception in CKelDSrvWrapper::IsExcluded", false, [&] {
        if (!m_client)
            return false;
        NewRecord(kExclusion);
        std::memcpy(m_record + 7, &threatId, 4);
        PutText(m_record, kNameOffset, threatName);
        PutText(m_record, kEntryOffset, entryText);
        return Exchange() && m_record[kExcludedOffset] == 1;
    });
}

bool CKelDSrvWrapper::GetThreatInfo(int32_t threatId, std::wstring& name, BYTE& level, std::wstring& description,
                                    const std::wstring& prefix, int32_t messageCode)
{
    std::lock_guard<std::mutex> hold(m_lock);
    return SchedulerGuarded(L"Exception in CKelDSrvWrapper::GetThreatInfo", false, [&] {
        if (!m_client) {
            level = '2';
            name = kFallbackThreatName;
            description = L"Malicious software designed to infiltrate a computer system without the owner's "
                          L"informed consent.";
            return true;
        }
        NewRecord(kThreatInfo);
        std::memcpy(m_record + 7, &threatId, 4);
        const bool answered = Exchange();
        // The outputs are filled even when the exchange failed, so with a client they mean
        // something only if the result is true. The prefix is put in front for message code 158
        // and ignored for others.
        name = (messageCode == 158 ? prefix : std::wstring()) + TextAt(m_record, kNameOffset, 260);
        level = m_record[1051];
        description = TextAt(m_record, kDescriptionOffset, 520);
        return answered && WordAt(m_record, kSuccessOffset) == 1;
    });
}

void CKelDSrvWrapper::DisconnectServer()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_client.reset();
}

} // namespace schedscan
