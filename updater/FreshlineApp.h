// CFreshlineApp: the updater VTRUpdate.exe. One updater runs at a time (a
// second one shows the first one's window and ends); it marks the update as
// running (IsUpdating under SOFTWARE\Veltrix), decides from its command line
// whether this is an automatic run ("-AUTO": hidden, ending by itself), makes
// its windows' fonts and runs the updater window modally.
#pragma once
#include "classlib/WinApp.h"
#include "controls/KelFont.h"
#include "foundation/processes/SingleInstance.h"
#include <memory>

class CFreshlineApp : public CWinApp, public CSingleInstance {
public:
    static constexpr const wchar_t* kInstanceName = L"{3ACDE77F-3059-4d51-9728-1B5E2700EF9E}";
    // The message a second updater sends the first one's window: show yourself.
    static constexpr UINT kShowMessage = 0x8079;

    CFreshlineApp();
    BOOL InitInstance() override;
    int ExitInstance() override;
    // Appends text, unchanged, to the progress log.
    void WriteToLog(LPCWSTR text);

    BYTE m_bAutoRun = FALSE;
    int m_nLanguageIndex = 0;
    CFont m_fontTitle;
    std::unique_ptr<CKelFont> m_pUIFonts[8];  // sizes 17, 16, 15, 14: normal, then bold
    enum UIFont { Size17, Size17Bold, Size16, Size16Bold, Size15, Size15Bold, Size14, Size14Bold };

private:
    void CreateUIFonts();
    // Only the updater that set IsUpdating to 1 sets it back to 0.
    BOOL m_bOwnsUpdatingFlag = FALSE;
};

CFreshlineApp& FreshlineApp();
// The screen DPI read at start.
extern int g_nFreshlineDpi;
