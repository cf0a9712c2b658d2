// Stand-ins of the module pages, for a command no page library offers: each is
// a small page on its own dialog template (the page's dialog id plus
// kStandInTemplateOffset, so a module's real template never clashes with it) with its texts, its done event and
// stop flag where the module's page has them, its Start (the module's first
// request to the scanner) and Stop buttons, and, for the pages that take the
// scanner's records, a list of the records it took. Records reach a page only
// on the user-interface thread (the view posts them there).
#pragma once
#include <atomic>
#include "foundation/handles/KernelHandle.h"
#include "suite/frame/ModulePage.h"
#include <cstdint>
#include <string>

namespace suite {

inline constexpr UINT kStandInTemplateOffset = 20000;

class CStandInPage : public CModulePage {
public:
    struct Description {
        UINT dialogId;
        const wchar_t* titleKey;   // its text in the language file
        int32_t startRequest;      // 0: none
        bool hasDoneEvent;
    };
    explicit CStandInPage(const Description& description);
    ~CStandInPage() override;

    BOOL CreatePage(CWnd* view) override { return Create(kStandInTemplateOffset + m_description.dialogId, view); }
    UINT DialogId() const { return m_description.dialogId; }
    // Sets the page's texts from the current language.
    void RefreshStrings() override;
    // A record of the scanner for this page, on the user-interface thread.
    void OnScannerRecord(const BYTE* record) override;
    // Sets the stop flag; the registry scan page also asks the scanner to stop.
    BOOL OnBnClickedBtnStop() override;

    HANDLE DoneEvent() const override { return m_doneEvent.Get(); }
    void SetStopFlag(bool stop) override { m_stop = stop ? 1 : 0; }
    LONG StopFlag() const { return m_stop; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT id, UINT code, void* extra) override;
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnStart();
    // Appends a line to the page's list of records.
    void Note(const std::wstring& line);
    // Ends the page's long work: the done event is set.
    void WorkDone();
    DECLARE_MESSAGE_MAP()

private:
    Description m_description;
    KernelHandle m_doneEvent;
    std::atomic<LONG> m_stop{0};
    std::wstring m_records;
    DWORD m_uiThread = 0;
};

// The stand-in pages by class; the view makes the one of a command.
namespace standin {

class CRegistryCleaner : public CStandInPage {
public:
    CRegistryCleaner();
    void OnScannerRecord(const BYTE* record) override;
    BOOL OnBnClickedBtnStop() override;
};
class CRCRecoverDlg : public CStandInPage {
public:
    CRCRecoverDlg();
};
class CRCIgnoreListDlg : public CStandInPage {
public:
    CRCIgnoreListDlg();
    void OnScannerRecord(const BYTE* record) override;
};
class CRegDefrag : public CStandInPage {
public:
    CRegDefrag();
    void OnScannerRecord(const BYTE* record) override;
};
class CRamOptimizerDlg : public CStandInPage {
public:
    CRamOptimizerDlg();
};
class CInternetOptimizerDlg : public CStandInPage {
public:
    CInternetOptimizerDlg();
    void OnScannerRecord(const BYTE* record) override;
};
class CPrivacyGuardDlg : public CStandInPage {
public:
    CPrivacyGuardDlg();
};
class CPrivacySecureDel : public CStandInPage {
public:
    CPrivacySecureDel();
};
class CVirtualKeyboard : public CStandInPage {
public:
    CVirtualKeyboard();
};
class CComnSchedulerDlg : public CStandInPage {
public:
    CComnSchedulerDlg();
};
class CBlockedCompDlg : public CStandInPage {
public:
    CBlockedCompDlg();
};

} // namespace standin

// The stand-in page of a command, or null for a command with none.
CModulePage* MakeStandInPage(UINT command);

} // namespace suite
