// CVantorelApp: Veltrix.exe's application object, the one global instance the
// windows reach directly. Its start-up reads the product number, builds the
// shared fonts, opens the service link on Windows Vista and later, keeps a
// second start from running beside the first (handing its request to the
// running window) and runs the main window. While the
// program runs it owns the service link and forwards the windows' privileged
// requests to it. The tray program starts once the main window has painted
// itself (or at once, when no window opens).
//
// The program-wide stop flag, language base and message pump live in
// foundation/state/ProgramState.h, which the modules built into the program share.
#pragma once
#include "classlib/Afx.h"
#include "controls/UIFontSet.h"
#include "foundation/servicelink/QRDIPCMgr.h"
#include "foundation/servicelink/RCIPCMgr.h"

class CVantorelApp : public CWinApp, public CUIFontSet {
public:
    // Runs the main window modally; it calls SetMainWindow while it is open.
    using MainWindowRunner = void (*)(CVantorelApp& app);

    explicit CVantorelApp(MainWindowRunner runMainWindow);
    ~CVantorelApp() override;

    // The start-up; always FALSE, so the program ends when it returns.
    BOOL InitInstance() override;
    // Closes the service link; 0 after a failure.
    int ExitInstance() override;
    // Pumps the calling thread's pending messages (DoEvents of ProgramState.h).
    void DoEvents();

    // The window the application treats as its main one (null: none); a
    // quarantine request carries its handle to the service.
    void SetMainWindow(CWnd* window);

    // The suite edition: product number "63" with the suite installed.
    bool IsSuiteEdition() const;

    // Starts the tray program of the program folder, the first time only:
    // the main window calls it once it has painted itself, the start-up
    // when no window opens.
    void StartTrayProgram();

    // Service request forwarders. Each asks the service control manager
    // first and answers 0 at once when the service is not installed or not
    // running; otherwise it returns the link's result byte (nonzero: done).
    BYTE CheckBackupSpaceUsingService();
    BYTE DefragUsingService(UINT64* sizeBefore, UINT64* sizeAfter, UINT64* percentSaved, BYTE mode);
    BYTE RecoverUsingService(LPCWSTR key, LPCWSTR valueName, LPCWSTR data, int valueType, LPCWSTR backupFile);
    BYTE CreateRestorePointUsingService(LPCWSTR description, CString& sequence, int& result);
    BYTE InsertStartupEntryUsingService(LPCWSTR entry);
    BYTE DeleteStartupEntryUsingService(LPCWSTR entry);
    BYTE ExportStartupEntriesUsingService(LPCWSTR file);
    BYTE StartBackupUsingService(LPCWSTR folder);
    BYTE RestoreBackupUsingService(LPCWSTR folder);
    BYTE DeleteBackupUsingService(LPCWSTR folder);
    // Points the registry cleaner pages' service requests at the forwarders above.
    void RouteCleanerPagesThroughForwarders();

    // The application font: "Calibri (Body)", bold, 18 high at 96 DPI or
    // less, 14 above.
    CFont m_fontApp;
    static LOGFONTW AppFontDescription(int dpi);
    RCIPCMgr m_ipcMgr;
    QRDIPCMgr m_qrdMgr;
    CString m_strProductNum;
    BYTE m_bSuiteInstalled = 0;

private:
    BOOL StartUp();
    // Hands a second start's request to the running main window.
    void ForwardToRunningInstance(bool scheduled);
    // The request when the service is there to answer it, else 0 (logged).
    template <class Request>
    BYTE ForwardToService(LPCWSTR operation, Request&& request);

    MainWindowRunner m_runMainWindow;
    BYTE m_bTrayStarted = 0;
};

// The program's one application object (Veltrix.cpp), which the windows and
// modules of Veltrix.exe reach directly.
extern CVantorelApp theApp;

// The messages a second start sends the running main window (no parameters).
inline constexpr UINT WM_VELTRIX_SCHEDULED_SCAN = 0x8078;   // posted for "SCHEDULAR"
inline constexpr UINT WM_VELTRIX_RESTORE = 0x807B;          // sent otherwise
// The main window's class and title, by which a second start finds it.
inline constexpr const wchar_t* kMainWindowClass = L"#32770";
inline constexpr const wchar_t* kMainWindowTitle = L"Kel Veltrix";
// The window property that marks the running main window among the windows of
// that class and title.
inline constexpr const wchar_t* kMainWindowMark = L"VeltrixMainWindow";
