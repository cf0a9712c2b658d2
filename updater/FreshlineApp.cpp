/*
 * Starts and ends the process around one modal dialog. InitInstance makes the fonts, claims the
 * single instance, sets the registry mark and reads the command line before it builds the dialog,
 * which takes its mode and fonts from theApp. It returns FALSE on every path, so no second message
 * loop follows the dialog; ExitInstance clears the mark.
 */
#include "updater/FreshlineApp.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/registry/Registry.h"
#include "updater/FreshlineCommand.h"
#include "updater/FreshlineDlg.h"
#include "updater/FreshlineLog.h"

int g_nFreshlineDpi = 96;

namespace {

CFreshlineApp theApp;

// Uses the 64-bit view, as the dialog does for the same key.
void SetUpdating(DWORD value)
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    registry.Set(L"SOFTWARE\\Veltrix", L"IsUpdating", value);
}

}  // namespace

CFreshlineApp& FreshlineApp()
{
    return theApp;
}

CFreshlineApp::CFreshlineApp() : CWinApp(L"VTRUpdate")
{
}

void CFreshlineApp::WriteToLog(LPCWSTR text)
{
    freshline::WriteToLog(text);
}

void CFreshlineApp::CreateUIFonts()
{
    CKelFont::Initialize(0);
    // The order must match the UIFont enum, whose values index m_pUIFonts: Size16 is 2, the third
    // entry here.
    CKelFont* (*const factories[8])() = {
        CKelFont::CreateSize17Font, CKelFont::CreateSize17BoldFont, CKelFont::CreateSize16Font,
        CKelFont::CreateSize16BoldFont, CKelFont::CreateSize15Font, CKelFont::CreateSize15BoldFont,
        CKelFont::CreateSize14Font, CKelFont::CreateSize14BoldFont};
    for (int i = 0; i < 8; ++i) m_pUIFonts[i].reset(factories[i]());
}

BOOL CFreshlineApp::InitInstance()
{
    return freshline::Guarded(L"CFreshlineApp::InitInstance", FALSE, [&] {
        CWinApp::InitInstance();
        AfxInitCommonControls();
        CreateUIFonts();
        g_nFreshlineDpi = CCPUInfo().GetDpiValue();
        LOGFONTW title{};
        // A positive lfHeight is a cell height: 96 DPI gives 18, 120 DPI gives 14.
        title.lfHeight = g_nFreshlineDpi <= 96 ? 18 : 14;
        title.lfWidth = 7;
        title.lfWeight = FW_BOLD;
        ::lstrcpynW(title.lfFaceName, L"Calibri (Body)", LF_FACESIZE);
        m_fontTitle.CreateFontIndirect(&title);

        if (!Create(kInstanceName)) {
            if (HWND first = ::FindWindowW(L"#32770", L"Freshline - Kel Veltrix"))
                ::SendMessageW(first, kShowMessage, 0, 0);
            return FALSE;
        }
        SetUpdating(1);
        // Set only past the instance check, so a second updater's ExitInstance leaves the first
        // one's mark alone.
        m_bOwnsUpdatingFlag = TRUE;
        m_bAutoRun = freshline::IsAutomaticRun(::GetCommandLineW());
        m_nLanguageIndex = 0;

        CFreshlineDlg dialog;
        m_pMainWnd = &dialog;
        dialog.DoModal();
        m_pMainWnd = nullptr;
        return FALSE;
    });
}

int CFreshlineApp::ExitInstance()
{
    return freshline::Guarded(L"CFreshlineApp::ExitInstance", -1, [&] {
        if (m_bOwnsUpdatingFlag) SetUpdating(0);
        return CWinApp::ExitInstance();
    });
}
