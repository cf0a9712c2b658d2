// CKelSchScannerApp: the scheduled scanner's start-up. One copy runs at a
// time (two mutexes); with a job switched on it tells the service it started,
// serves its own event pipe, shows its window until the user closes it, and
// at the end tells the scanner process to exit when it sent it a request. A
// copy that ran no jobs sends nothing to anyone.
#pragma once
#include "classlib/WinApp.h"
#include "foundation/handles/KernelHandle.h"
#include "schedscan/ScheduledJobHost.h"
#include "schedscan/ThreatStore.h"
#include "suite/foundation/KelCommunicator.h"
#include "suite/foundation/KelCommunicatorServer.h"
#include "suite/foundation/ResourceManager.h"
#include "suite/foundation/ScannerRequests.h"
#include <functional>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace schedscan {

class CKelSchScannerDlg;

inline constexpr wchar_t kFirstInstanceMutex[] = L"{A17DC50C-4600-43a7-AC64-2CD5C7BBE5E1}";
inline constexpr wchar_t kSecondInstanceMutex[] = L"{08A2F70A-1005-4cc2-9138-0E86E47AFE7B}";

class CKelSchScannerApp : public CWinApp, public IScheduledJobHost {
public:
    CKelSchScannerApp();
    ~CKelSchScannerApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // One request to the scanner process, padded to the envelope, under the
    // link's lock; a failed write is tried once more after a second (not 323).
    bool SendToScanner(const void* payload, size_t size) override;
    // A request the run waits for answers to: send(processes) writes it and
    // names the processes whose answers count. Until it returns no record is
    // taken as an answer, so none is lost before the request is known.
    bool SendAwaitingAnswers(int32_t code, const std::function<bool(std::vector<DWORD>& processes)>& send);
    // The scanner's request: sent as SendToScanner does, its answers awaited.
    bool SendToScannerAwaitingAnswers(const void* payload, size_t size) override;
    // The scan's events come from the service or from the suite's scanner
    // process, which scans for it: both are awaited.
    bool SendToServiceAwaitingAnswers(const std::vector<uint8_t>& request) override;
    // On a listener thread: whether the record of code comes from a process
    // a request went to and answers a request outstanding.
    bool IsAwaitedAnswer(int32_t code);
    // The pipe this run's events come on: "\\.\pipe\{<new GUID>}".
    const std::wstring& EventPipeName() const override { return m_eventPipeName; }
    std::wstring GetString(const wchar_t* key) const override { return m_strings.GetString(key); }
    HINSTANCE ResourceLibrary() const { return m_resourceLibrary; }
    HFONT Font(int which) const;
    COLORREF StopButtonColour() const { return m_stopColour; }
    std::wstring ScheduleKey() const;
    DWORD ReadScheduleDword(const wchar_t* name) const override;
    std::wstring ReadScheduleString(const wchar_t* name) const override;

    static bool AnyJobScheduled(CKelSchScannerApp& app);

private:
    bool CreateInstanceMutex(const wchar_t* name);
    bool CreateScannerServer();
    // Serves the suite's event pipe too, whenever no other process holds it,
    // until the run ends: a scanner that answers there is heard.
    void ServeSharedEventPipe();
    void CreateFonts();
    void DeleteFonts();
    void ReadColourScheme();
    void RegisterWithSelfProtection();
    static void ScannerRecordCallback(const BYTE* record);

    CThreatInfo m_threatInfo;
    suite::CResourceManager m_strings;
    HINSTANCE m_resourceLibrary = nullptr;
    KernelHandle m_mutexes[2];
    HFONT m_fonts[3] = {};
    COLORREF m_stopColour = RGB(114, 112, 113);
    std::wstring m_eventPipeName;
    std::unique_ptr<suite::CKelCommunicatorServer> m_server;
    std::unique_ptr<suite::CKelCommunicatorServer> m_sharedServer;
    KernelHandle m_runEnded;
    KernelHandle m_sharedPipeWatcher;
    std::mutex m_answerLock;
    suite::CScannerRequests m_answers;
    std::unique_ptr<suite::CScannerLink> m_link;
    std::atomic<bool> m_usedScanner{false};

    static std::mutex s_windowLock;
    static CKelSchScannerDlg* s_window;
};


} // namespace schedscan
