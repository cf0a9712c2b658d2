// CArdentisDLLApp: the suite library's one application object. It starts when
// the library is loaded and ends when it is unloaded; between, the host opens
// module frames through the export (ArdentisEntry.cpp). It holds what the
// frame and the pages share: the resource library and colour table (through
// suite::UiContext()), the language texts, the scanner link, the host window,
// the frame size measured by CCalcSizeDlg, and the module type.
#pragma once
#include "classlib/Afx.h"
#include "suite/foundation/KelCommunicator.h"
#include "suite/foundation/ResourceManager.h"
#include "suite/controls/KelFont.h"
#include "suite/foundation/ScannerRequests.h"
#include <memory>

namespace suite {

// The module types the export opens.
enum ModuleType : int {
    kRegistryCleanerModule = 0,
    kPrivacyGuardModule = 1,
    kOptimizerModule = 2,
    kVirtualKeyboardModule = 3,
    kSchedulerModule = 4,
    kBlockedComputersModule = 5,
};

class CArdentisDLLApp : public CWinApp {
public:
    CArdentisDLLApp();
    ~CArdentisDLLApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    void LoadColorCodes();
    void ReadCurrentLanguage();
    // The shared dialog fonts (bold, second, underlined), made anew by each
    // call and published in suite::UiContext().
    void CreateFonts();
    void DeleteFonts();

    // Every request to the scanner goes here: sent through the one link, and
    // remembered as outstanding so that the scanner's answers are let through.
    bool SendToScanner(const void* payload, size_t size);
    void CloseScannerLink();
    CScannerRequests& Requests() { return m_requests; }

    // The language texts of the current language (replaced by each export call).
    std::wstring GetString(const wchar_t* key) const;
    void ReplaceStringManager();

    HINSTANCE m_hResourceLibrary = nullptr;
    HINSTANCE m_hOwnModule = nullptr;
    int m_languageNumber = 0;
    HWND m_parentWindow = nullptr;
    RECT m_frameRect{};
    RECT m_measuredClientRect{};
    int m_moduleType = kRegistryCleanerModule;
    bool m_started = false;

private:
    bool m_oleStarted = false;  // this library started OLE on the frame's thread
    bool m_exitSent = false;    // the scanner was asked to exit since the start
    std::unique_ptr<CResourceManager> m_strings;
    std::unique_ptr<CKelFont> m_boldDialogFont, m_secondDialogFont, m_underlinedDialogFont, m_defaultBoldFont;
    std::unique_ptr<CScannerLink> m_scanner;
    CKelCriticalSection m_scannerLock;
    CScannerRequests m_requests;
};

CArdentisDLLApp& TheArdentisApp();

// Serves the messages waiting in the thread's queue, then the idle work, so
// that a window stays responsive inside a long loop.
void PumpWaitingMessages();

} // namespace suite
