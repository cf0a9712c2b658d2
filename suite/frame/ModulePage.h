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
    // The page's Stop button.
    virtual BOOL OnBnClickedBtnStop() { return TRUE; }
    // The page's done event (auto-reset, signalled while no work runs), or null.
    virtual HANDLE DoneEvent() const { return nullptr; }
    virtual void SetStopFlag(bool stop) { (void)stop; }

    // The work contract the frame's close holds every page to: ask the work
    // under way to stop (its Stop handler and its stop flag), then look,
    // without waiting, whether it has ended (its done event signalled, or none).
    void AskToStop()
    {
        OnBnClickedBtnStop();
        SetStopFlag(true);
    }
    bool WorkEnded() const;
    // Another page changed what this page lists: its rows are cleared and its
    // timer 999 set to delayMs, so that it reads its list again.
    virtual void ReloadList(UINT delayMs) { (void)delayMs; }
    // Whether the page awaits an ignore listing it asked for itself (the
    // listing's records then come to it rather than to the ignore list page).
    virtual bool AwaitsIgnoreListing() const { return false; }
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
