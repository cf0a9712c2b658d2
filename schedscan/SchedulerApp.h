// CKelSchScannerApp: the scheduled scanner's start-up. One copy runs at a
// time (two mutexes); with a job switched on it tells the service it started,
// serves its own event pipe, shows its window until the user closes it, and
// at the end tells the scanner process to exit when it sent it a request. A
// copy that ran no jobs sends nothing to anyone.
#pragma once
#include "classlib/WinApp.h"
#include "schedscan/ThreatStore.h"
#include "suite/foundation/KelCommunicator.h"
#include "suite/foundation/KelCommunicatorServer.h"
#include "suite/foundation/ResourceManager.h"
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace schedscan {

class CKelSchScannerDlg;

inline constexpr wchar_t kFirstInstanceMutex[] = L"{A17DC50C-4600-43a7-AC64-2CD5C7BBE5E1}";
inline constexpr wchar_t kSecondInstanceMutex[] = L"{08A2F70A-1005-4cc2-9138-0E86E47AFE7B}";

class CKelSchScannerApp : public CWinApp {
public:
    CKelSchScannerApp();
    ~CKelSchScannerApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // One request to the scanner process, padded to the envelope, under the
    // link's lock; a failed write is tried once more after a second (not 323).
    bool SendToScanner(const void* payload, size_t size);
    // The pipe this run's events come on: "\\.\pipe\{<new GUID>}".
    const std::wstring& EventPipeName() const { return m_eventPipeName; }
    std::wstring GetString(const wchar_t* key) const { return m_strings.GetString(key); }
    HINSTANCE ResourceLibrary() const { return m_resourceLibrary; }
    HFONT Font(int which) const;
    COLORREF StopButtonColour() const { return m_stopColour; }
    std::wstring ScheduleKey() const;
    DWORD ReadScheduleDword(const wchar_t* name) const;
    std::wstring ReadScheduleString(const wchar_t* name) const;

    static bool AnyJobScheduled(CKelSchScannerApp& app);

private:
    bool CreateInstanceMutex(const wchar_t* name);
    bool CreateScannerServer();
    void CreateFonts();
    void DeleteFonts();
    void ReadColourScheme();
    void RegisterWithSelfProtection();
    static void ScannerRecordCallback(const BYTE* record);

    CThreatInfo m_threatInfo;
    suite::CResourceManager m_strings;
    HINSTANCE m_resourceLibrary = nullptr;
    HANDLE m_mutexes[2] = {};
    HFONT m_fonts[3] = {};
    COLORREF m_stopColour = RGB(114, 112, 113);
    std::wstring m_eventPipeName;
    std::unique_ptr<suite::CKelCommunicatorServer> m_server;
    std::unique_ptr<suite::CScannerLink> m_link;
    std::atomic<bool> m_usedScanner{false};

    static std::mutex s_windowLock;
    static CKelSchScannerDlg* s_window;
};


} // namespace schedscan
