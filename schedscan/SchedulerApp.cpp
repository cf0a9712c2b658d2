/*
 * Carries one scheduled run from start to teardown. InitInstance claims both instance mutexes,
 * gives up when no job is switched on, notifies the service, opens the event pipes and holds the
 * run inside the window's modal loop; it returns FALSE on every path, and ExitInstance releases
 * what was made. Pipe records arrive on listener threads and reach the window through s_window,
 * guarded by s_windowLock. Requests that expect answers are entered in m_answers under
 * m_answerLock, which IsAwaitedAnswer consults for an incoming record.
 */
#include "schedscan/SchedulerApp.h"
#include "schedscan/SchedulerDlg.h"
#include "schedscan/SchedulerLog.h"
#include "classlib/Thread.h"
#include "suite/controls/KelFont.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/SuiteRegistry.h"
#include "suite/foundation/SystemInfo.h"
#include <commctrl.h>
#include <objbase.h>
#include <cstring>

namespace schedscan {

std::mutex CKelSchScannerApp::s_windowLock;
CKelSchScannerDlg* CKelSchScannerApp::s_window = nullptr;

namespace {

// The shared values of the product (schedule key, product key, install
// folder, product number), filled before the application starts.
const suite::CSystemInfo g_systemInfo;

std::wstring NewEventPipeName()
{
    // A GUID's text is 38 characters with its braces, plus the terminator, so 64 leaves room.
    GUID guid{};
    CoCreateGuid(&guid);
    wchar_t text[64] = {};
    StringFromGUID2(guid, text, 64);
    return std::wstring(L"\\\\.\\pipe\\") + text;
}

// Whether a server of the suite's event pipe exists: it answers a client, or
// all its instances are busy.
bool EventPipeHeld()
{
    const KernelHandle probe(
        CreateFileW(suite::kScannerEventPipe, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (probe)
        return true;
    // Only "not found" means the name is free. Any other failure counts as held, so in doubt the
    // pipe is left to its owner.
    return GetLastError() != ERROR_FILE_NOT_FOUND;
}

} // namespace

CKelSchScannerApp::CKelSchScannerApp() = default;

CKelSchScannerApp::~CKelSchScannerApp()
{
    // ExitInstance leaves the mutexes open, so another copy cannot start while this one is still
    // shutting down its pipes.
    for (KernelHandle& mutex : m_mutexes)
        mutex.Close();
}

std::wstring CKelSchScannerApp::ScheduleKey() const { return suite::CSystemInfo::m_csADTScheduleKey; }

DWORD CKelSchScannerApp::ReadScheduleDword(const wchar_t* name) const
{
    DWORD value = 0;
    // A missing value reads as 0, whatever the failed call left behind; callers cannot tell it
    // from a stored 0.
    if (!suite::CRegistry().Get(ScheduleKey(), name, value, HKEY_LOCAL_MACHINE))
        value = 0;
    return value;
}

std::wstring CKelSchScannerApp::ReadScheduleString(const wchar_t* name) const
{
    std::wstring value;
    if (!suite::CRegistry().Get(ScheduleKey(), name, value, HKEY_LOCAL_MACHINE))
        value.clear();
    return value;
}

// Only exactly 1 switches a job on. StartShceduleScan tests the same four values, and the two must
// stay in step.
bool CKelSchScannerApp::AnyJobScheduled(CKelSchScannerApp& app)
{
    for (const wchar_t* name : {L"dwAvschedule", L"dwPgschedule", L"dwRcschedule", L"dwRoschedule"})
        if (app.ReadScheduleDword(name) == 1)
            return true;
    return false;
}

bool CKelSchScannerApp::CreateInstanceMutex(const wchar_t* name)
{
    // For a name already taken Windows still returns a valid handle, and only the last error tells
    // the difference, so it is read before any other system call. The local handle closes itself
    // on refusal.
    KernelHandle mutex(CreateMutexW(nullptr, TRUE, name));
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS)
        return false;
    (m_mutexes[0] ? m_mutexes[1] : m_mutexes[0]) = std::move(mutex);
    return true;
}

void CKelSchScannerApp::RegisterWithSelfProtection()
{
    // The suite's self-protection drivers do not exist on this system: the
    // registration is a logged step that does nothing.
    AddLogEntry(L"Self-protection registration skipped: no self-protection driver on this system");
}

void CKelSchScannerApp::CreateFonts()
{
    struct Spec {
        int face, kind;
        BOOL underline;
    } specs[3] = {{2, suite::CKelFont::kBold, FALSE}, {3, suite::CKelFont::kBold, FALSE},
                  {2, suite::CKelFont::kNormal, TRUE}};
    for (int i = 0; i < 3; ++i) {
        suite::CKelFont* font = suite::CKelFont::NewFont(specs[i].face, 14, specs[i].kind, specs[i].underline);
        // Detach hands the font handle to m_fonts, so deleting the wrapper leaves it alive until
        // DeleteFonts.
        m_fonts[i] = font ? static_cast<HFONT>(font->Detach()) : nullptr;
        delete font;
    }
}

void CKelSchScannerApp::DeleteFonts()
{
    for (HFONT& font : m_fonts) {
        if (font)
            DeleteObject(font);
        font = nullptr;
    }
}

HFONT CKelSchScannerApp::Font(int which) const
{
    // Numbers start at 1: Font(1) is m_fonts[0], while 0 and 4 give null.
    return which >= 1 && which <= 3 ? m_fonts[which - 1] : nullptr;
}

void CKelSchScannerApp::ReadColourScheme()
{
    const std::wstring settings = suite::CProductInfo().GetSettingsFilePath();
    // The default 7434354 is 0x717072, which as a COLORREF is RGB(114, 112, 113), the colour
    // m_stopColour starts with.
    m_stopColour = static_cast<COLORREF>(
        GetPrivateProfileIntW(L"colorcode", L"INNER_UI_BUTTON_TEXT", 7434354, settings.c_str()));
}

void CKelSchScannerApp::ScannerRecordCallback(const BYTE* record)
{
    if (!record)
        return;
    // Held through the whole call, so the window cannot be withdrawn while a record is inside it.
    // The order is this lock, then m_answerLock; taking them the other way round could deadlock.
    // With no window the record is dropped.
    std::lock_guard<std::mutex> hold(s_windowLock);
    if (s_window)
        s_window->OnScannerRecord(record);
}

bool CKelSchScannerApp::CreateScannerServer()
{
    m_server = std::make_unique<suite::CKelCommunicatorServer>(m_eventPipeName.c_str(), &ScannerRecordCallback,
                                                               static_cast<int>(suite::kSchedulerEventRecordSize));
    return m_server->Run();
}

void CKelSchScannerApp::ServeSharedEventPipe()
{
    // The event exists before the thread that waits on it, and is manual-reset so that it stays
    // signalled once the run ends.
    m_runEnded.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    m_sharedPipeWatcher.Reset(AfxBeginOwnedThread(
        [](LPVOID self) -> UINT {
            auto& app = *static_cast<CKelSchScannerApp*>(self);
            // A continue in this loop jumps to the wait at its foot, so a held pipe is looked at
            // again after five seconds, not at once.
            do {
                // Held by another process (the suite's window): not ours to
                // serve. Windows refuses a second first instance, but not
                // every system does: the name is looked for first, by a
                // client that leaves at once.
                if (EventPipeHeld())
                    continue;
                auto server = std::make_unique<suite::CKelCommunicatorServer>(
                    suite::kScannerEventPipe, &ScannerRecordCallback, static_cast<int>(suite::kSchedulerEventRecordSize));
                if (server->Run()) {
                    // Written on the watcher's thread; ExitInstance joins that thread before it
                    // touches the member.
                    app.m_sharedServer = std::move(server);
                    return 0;
                }
            } while (WaitForSingleObject(app.m_runEnded.Get(), 5000) == WAIT_TIMEOUT);
            return 0;
        },
        this));
}

bool CKelSchScannerApp::SendAwaitingAnswers(int32_t code,
                                            const std::function<bool(std::vector<DWORD>& processes)>& send)
{
    // Held across the send, so an early answer waits in IsAwaitedAnswer until its process is
    // entered. The send must therefore never call back into either method. A failed send enters
    // nothing.
    std::lock_guard<std::mutex> hold(m_answerLock);
    std::vector<DWORD> processes;
    if (!send(processes))
        return false;
    for (DWORD process : processes)
        m_answers.Sent(code, process);
    return true;
}

bool CKelSchScannerApp::SendToScannerAwaitingAnswers(const void* payload, size_t size)
{
    int32_t code = 0;
    // The code is the first four bytes of the payload, which must be at least that long.
    std::memcpy(&code, payload, 4);
    return SendAwaitingAnswers(code, [&](std::vector<DWORD>& processes) {
        const bool sent = SendToScanner(payload, size);
        // Read after the send, because SendToScanner creates m_link on first use.
        processes.push_back(m_link->ServerProcessId());
        return sent;
    });
}

bool CKelSchScannerApp::SendToServiceAwaitingAnswers(const std::vector<uint8_t>& request)
{
    return SendAwaitingAnswers(suite::kAntivirusScanRequest, [&](std::vector<DWORD>& processes) {
        suite::CKelCommunicator scanner(suite::kScannerRequestPipe);
        // This connection only learns the scanner's process id; nothing is written on it. With no
        // scanner running, just the service is awaited.
        if (scanner.Connect() && scanner.ServerProcessId())
            processes.push_back(scanner.ServerProcessId());
        scanner.Close();
        suite::CKelCommunicator service(suite::kSuiteServicePipe);
        const bool written = service.SendData(request.data());
        processes.push_back(service.ServerProcessId());
        service.Close();
        return written;
    });
}

bool CKelSchScannerApp::IsAwaitedAnswer(int32_t code)
{
    const DWORD sender = suite::CKelCommunicatorServer::CallingClientProcessId();
    std::lock_guard<std::mutex> hold(m_answerLock);
    return m_answers.Accept(code, sender);
}

bool CKelSchScannerApp::SendToScanner(const void* payload, size_t size)
{
    if (!m_link)
        m_link = std::make_unique<suite::CScannerLink>(suite::kScannerRequestPipe);
    // Set before the write, so even a failed request leads ExitInstance to send the exit request.
    m_usedScanner = true;
    return m_link->SendToScanner(payload, size);
}

BOOL CKelSchScannerApp::InitInstance()
{
    INITCOMMONCONTROLSEX classes{sizeof(classes), 0xFF};
    InitCommonControlsEx(&classes);
    CWinApp::InitInstance();
    RegisterWithSelfProtection();
    m_eventPipeName = NewEventPipeName();
    OutputDebugStringW((L"MAINUI GUID is: " + m_eventPipeName).c_str());
    if (!CreateInstanceMutex(kFirstInstanceMutex) || !CreateInstanceMutex(kSecondInstanceMutex))
        return FALSE;

    CreateFonts();
    const std::wstring library = suite::CProductInfo().GetInstallPath() + L"KelTQResourceDll.dll";
    m_resourceLibrary = LoadLibraryW(library.c_str());
    // Nobody may be at the screen: a missing library is logged, never asked about.
    if (!m_resourceLibrary)
        AddLogEntry(L"Failed To Load Resourcedll");
    // Leaves before any pipe is opened; the fonts and library loaded above are released in
    // ExitInstance.
    if (!AnyJobScheduled(*this))
        return FALSE;

    // The start-up notice: code 0, bit 1 of byte 5.
    BYTE notice[suite::kRequestRecordSize] = {};
    notice[5] = 0x02;
    suite::CKelCommunicator service(suite::kSuiteServicePipe);
    // The result is not looked at: the run goes on without the service.
    service.SendData(notice);

    if (!CreateScannerServer())
        AddLogEntry(L"_NAMED_PIPE_SCANNER_TO_UI: Create NamedPipe Communication Failed!");
    ServeSharedEventPipe();
    Sleep(2000);
    ReadColourScheme();
    {
        CKelSchScannerDlg window(*this);
        m_pMainWnd = &window;
        {
            std::lock_guard<std::mutex> hold(s_windowLock);
            s_window = &window;
        }
        window.DoModal();
        {
            // Taking the lock waits out a listener still inside OnScannerRecord; only then may the
            // window be destroyed.
            std::lock_guard<std::mutex> hold(s_windowLock);
            s_window = nullptr;
        }
        m_pMainWnd = nullptr;
    }
    service.Close();
    return FALSE;
}

int CKelSchScannerApp::ExitInstance()
{
    if (m_resourceLibrary)
        FreeLibrary(m_resourceLibrary);
    m_resourceLibrary = nullptr;
    // Only a run that asked the scanner for work tells it to exit: after a
    // RAM or privacy run alone the scanner serves the suite's window as before.
    if (m_usedScanner) {
        // Sent while m_link still exists; it is reset further down.
        suite::ExitRecord exit{};
        exit.code = suite::kExitRequest;
        SendToScanner(&exit, sizeof(exit));
    }
    if (m_sharedPipeWatcher) {
        // Cuts the watcher's five-second wait short. The join must come before the event is closed
        // and m_sharedServer reset, since the watcher uses both.
        SetEvent(m_runEnded.Get());
        WaitForSingleObject(m_sharedPipeWatcher.Get(), INFINITE);
        m_sharedPipeWatcher.Close();
    }
    m_runEnded.Close();
    m_sharedServer.reset();
    m_server.reset();
    m_link.reset();
    DeleteFonts();
    return CWinApp::ExitInstance();
}

} // namespace schedscan
