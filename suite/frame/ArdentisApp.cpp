/*
 * Starts and ends the application object behind the module frames, and serves the fonts, texts and
 * scanner requests they share. DoModalADTDailog runs InitInstance while m_started is false;
 * ExitInstance releases what that start took and clears the flag, so a later call can start again
 * on the same object. Fonts and the resource library are owned here, while UiContext() holds plain
 * copies of their handles that must be renewed or cleared with them. Requests go through one link,
 * made by the first send and guarded by m_scannerLock.
 */
#include "suite/frame/ArdentisApp.h"
#include "foundation/xp/LaterFunction.h"
#include "suite/foundation/CrashDump.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/foundation/SuiteUiContext.h"
#include "suite/foundation/SystemInfo.h"
#include "suite/frame/FrameIds.h"
#include <commctrl.h>
#include <cstdlib>
#include <cstring>

namespace suite {

namespace {

// Returning lets the run-time function fail with its error value instead of ending the host's
// process.
void OnInvalidParameter(const wchar_t*, const wchar_t*, const wchar_t*, unsigned, uintptr_t)
{
    AddLogEntry(L"Invalid parameter passed to a run-time function");
}

} // namespace

CArdentisDLLApp::CArdentisDLLApp() : CWinApp(L"Ardentis") {}

CArdentisDLLApp::~CArdentisDLLApp() = default;

BOOL CArdentisDLLApp::InitInstance()
{
    xp::LoadSystemLibrary(L"riched20.dll");
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    CWinApp::InitInstance();
    _set_invalid_parameter_handler(OnInvalidParameter);
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    InstallCrashHandlers();
    LoadColorCodes();
    m_strings = std::make_unique<CResourceManager>();
    // COM belongs to the thread's owner: a thread its host put in the
    // multi-threaded apartment stays there (the frame needs no more), and only
    // a start made here is ended here.
    const HRESULT ole = ::OleInitialize(nullptr);
    m_oleStarted = SUCCEEDED(ole);
    // A failed start leaves m_started false, so the next export call runs InitInstance from the
    // top.
    if (FAILED(ole) && ole != RPC_E_CHANGED_MODE) {
        AfxMessageBox(IDS_OLE_INIT_FAILED);
        return FALSE;
    }
    m_exitSent = false;
    const std::wstring resources = CProductInfo().GetInstallPath() + L"KelTQResourceDll.dll";
    // A failed load does not stop the start: the handle stays null, and ExitInstance checks it
    // before freeing.
    m_hResourceLibrary = ::LoadLibraryExW(resources.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    m_hOwnModule = m_hInstance;
    UiContext().resourceLibrary = m_hResourceLibrary;
    UiContext().ownModule = m_hOwnModule;
    ReadCurrentLanguage();
    // Kept apart from the fonts of CreateFonts, so DeleteFonts leaves it alone and it lasts until
    // ExitInstance.
    m_defaultBoldFont.reset(CKelFont::NewFont(2, 16, CKelFont::kBold, FALSE));
    UiContext().defaultBoldFont = m_defaultBoldFont ? static_cast<HFONT>(m_defaultBoldFont->m_hObject) : nullptr;
    m_started = true;
    return TRUE;
}

int CArdentisDLLApp::ExitInstance()
{
    ::OutputDebugStringW(L"\n**** Calling ExitInstnce ***********\n");
    // The close handshake told the scanner already, unless the frame ended
    // without it.
    if (!m_exitSent) {
        // Must come before CloseScannerLink, since a send after that would build a new link.
        ExitRecord exit{};
        exit.code = kExitRequest;
        SendToScanner(&exit, sizeof(exit));
    }
    DeleteFonts();
    m_strings.reset();
    m_defaultBoldFont.reset();
    UiContext().defaultBoldFont = nullptr;
    CloseScannerLink();
    if (m_pMainWnd && ::IsWindow(m_pMainWnd->m_hWnd))
        m_pMainWnd->DestroyWindow();
    m_pMainWnd = nullptr;
    if (m_parentWindow && ::IsWindow(m_parentWindow)) {
        ::EnableWindow(m_parentWindow, TRUE);
        ::SetActiveWindow(m_parentWindow);
    }
    if (m_hResourceLibrary)
        ::FreeLibrary(m_hResourceLibrary);
    m_hResourceLibrary = nullptr;
    UiContext().resourceLibrary = nullptr;
    // OleInitialize also succeeds with S_FALSE when the thread had OLE already, and that call
    // needs its matching end too.
    if (m_oleStarted)
        ::OleUninitialize();
    m_oleStarted = false;
    m_started = false;
    return CWinApp::ExitInstance();
}

void CArdentisDLLApp::LoadColorCodes()
{
    UiContext().SetDefaultColours();
    UiContext().ReadColours(CCPUInfo().GetProdInstallPath() + L"setting\\CurrentSettings.ini");
}

void CArdentisDLLApp::ReadCurrentLanguage()
{
    const std::wstring file = CProductInfo().GetRCInstallPath() + L"setting\\CurrentSettings.ini";
    // Room for five characters and the terminator: "1033" gives 1033, "1234567" is cut to 12345,
    // and a missing file, missing key or non-number gives 0.
    wchar_t text[6] = {};
    ::GetPrivateProfileStringW(L"Language", L"CurrentLanguage", L"", text, 6, file.c_str());
    m_languageNumber = static_cast<int>(std::wcstol(text, nullptr, 10));
}

namespace {

HFONT HandleOf(const std::unique_ptr<CKelFont>& font)
{
    return font ? static_cast<HFONT>(font->m_hObject) : nullptr;
}

} // namespace

void CArdentisDLLApp::CreateFonts()
{
    DeleteFonts();
    m_boldDialogFont.reset(CKelFont::NewFont(2, 14, CKelFont::kBold, FALSE));
    if (m_languageNumber != 0) {
        m_secondDialogFont.reset(CKelFont::NewFont(3, 18, CKelFont::kNormal, FALSE));
        m_underlinedDialogFont.reset(CKelFont::NewFont(3, 16, CKelFont::kNormal, TRUE));
    } else {
        m_secondDialogFont.reset(CKelFont::NewFont(2, 14, CKelFont::kNormal, FALSE));
        m_underlinedDialogFont.reset(CKelFont::NewFont(2, 14, CKelFont::kNormal, TRUE));
    }
    UiContext().boldDialogFont = HandleOf(m_boldDialogFont);
    UiContext().secondDialogFont = HandleOf(m_secondDialogFont);
    UiContext().underlinedDialogFont = HandleOf(m_underlinedDialogFont);
}

void CArdentisDLLApp::DeleteFonts()
{
    // The context lets the handles go before their fonts do.
    UiContext().boldDialogFont = UiContext().secondDialogFont = UiContext().underlinedDialogFont = nullptr;
    m_boldDialogFont.reset();
    m_secondDialogFont.reset();
    m_underlinedDialogFont.reset();
}

bool CArdentisDLLApp::SendToScanner(const void* payload, size_t size)
{
    // Held from making the link to noting the request, so CloseScannerLink on another thread
    // cannot destroy the link during a send.
    CAutoCriticalSection hold(&m_scannerLock);
    if (!m_scanner)
        m_scanner = std::make_unique<CScannerLink>();
    const bool sent = m_scanner->SendToScanner(payload, size);
    int32_t code = 0;
    // The request code is the payload's first four bytes, so a payload must be at least that long.
    std::memcpy(&code, payload, 4);
    if (sent)
        m_requests.Sent(code, m_scanner->ServerProcessId());
    // Set even when the send failed, so ExitInstance does not try a second time.
    if (code == kExitRequest)
        m_exitSent = true;
    return sent;
}

void CArdentisDLLApp::CloseScannerLink()
{
    CAutoCriticalSection hold(&m_scannerLock);
    m_scanner.reset();
    m_requests.Clear();
}

// Gives an empty text when no manager exists or the lookup throws, so callers need no handler.
std::wstring CArdentisDLLApp::GetString(const wchar_t* key) const
{
    try {
        return m_strings ? m_strings->GetString(key) : std::wstring();
    } catch (...) {
        return L"";
    }
}

void CArdentisDLLApp::ReplaceStringManager() { m_strings = std::make_unique<CResourceManager>(); }

CArdentisDLLApp& TheArdentisApp()
{
    static CArdentisDLLApp app;
    return app;
}

void PumpWaitingMessages()
{
    CArdentisDLLApp& app = TheArdentisApp();
    MSG waiting;
    // Only looks, because PumpMessage takes the message itself; removing it here would lose it.
    while (::PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE)) {
        // PumpMessage returns false after taking WM_QUIT, so the quit is posted again for the
        // outer loop to end on.
        if (!app.PumpMessage()) {
            ::PostQuitMessage(18);
            return;
        }
    }
    // Idle work repeats with a rising count, 0, 1, 2, until OnIdle reports nothing left.
    for (LONG count = 0; app.OnIdle(count); ++count) {
    }
}

} // namespace suite
