// CModulePage: what the view and the frame's close path ask of every module
// page, and the table through which each module's page library offers its
// pages. A page library registers each page class for its command with
// SUITE_MODULE_PAGE; a command no library registered gets its stand-in page.
#pragma once
#include "suite/frame/PageDialog.h"

namespace suite {

class CModulePage : public CPageDialog {
public:
    ~CModulePage() override = default;

    // Creates the page's window, from its dialog resource, as the view's child.
    virtual BOOL CreatePage(CWnd* view) = 0;
    // Takes the page's texts from the language file and reloads what it shows.
    virtual void RefreshStrings() {}
    // A record of the scanner for this page, on the user-interface thread.
    virtual void OnScannerRecord(const BYTE* record) { (void)record; }
    // Stops the page's running work (the close path's first step).
    virtual BOOL OnBnClickedBtnStop() { return TRUE; }
    // The page's done event (auto-reset, signalled while no work runs), or null.
    virtual HANDLE DoneEvent() const { return nullptr; }
    virtual void SetStopFlag(bool stop) { (void)stop; }
    // Another page changed what this page lists: its rows are cleared and its
    // timer 999 set to delayMs, so that it reads its list again.
    virtual void ReloadList(UINT delayMs) { (void)delayMs; }
};

using ModulePageFactory = CModulePage* (*)();

// Offers the page of a command; a later registration for the same command wins.
void RegisterModulePage(UINT command, ModulePageFactory make);
// The registered page of a command, or null.
ModulePageFactory RegisteredModulePage(UINT command);

template <class Page>
CModulePage* MakeModulePage()
{
    return new Page;
}

struct CModulePageRegistration {
    CModulePageRegistration(UINT command, ModulePageFactory make) { RegisterModulePage(command, make); }
};

} // namespace suite

// In the page's own source file, at namespace scope: the view makes Class for
// its command. The page libraries are linked whole into the library.
#define SUITE_MODULE_PAGE(command, Class)                                                                      \
    static const ::suite::CModulePageRegistration g_modulePage_##Class(command, &::suite::MakeModulePage<Class>)
