// Stand-ins of the module pages, until the modules build their own: each is a
// small page on its own dialog template with its texts, its done event and
// stop flag where the module's page has them, its Start (the module's first
// request to the scanner) and Stop buttons, and, for the pages that take the
// scanner's records, a list of the records it took. Records reach a page only
// on the user-interface thread (the view posts them there).
#pragma once
#include "suite/foundation/frame/PageDialog.h"
#include <cstdint>
#include <string>

namespace suite {

class CStandInPage : public CPageDialog {
public:
    struct Description {
        UINT dialogId;
        const wchar_t* titleKey;   // its text in the language file
        int32_t startRequest;      // 0: none
        bool hasDoneEvent;
    };
    explicit CStandInPage(const Description& description);
    ~CStandInPage() override;

    BOOL CreatePage(CWnd* view) { return Create(m_description.dialogId, view); }
    UINT DialogId() const { return m_description.dialogId; }
    // Sets the page's texts from the current language.
    virtual void RefreshStrings();
    // A record of the scanner for this page, on the user-interface thread.
    virtual void OnScannerRecord(const BYTE* record);
    // Sets the stop flag; the registry scan page also asks the scanner to stop.
    virtual BOOL OnBnClickedBtnStop();

    HANDLE DoneEvent() const { return m_doneEvent; }
    void SetStopFlag(bool stop) { m_stop = stop ? 1 : 0; }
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
    HANDLE m_doneEvent = nullptr;
    volatile LONG m_stop = 0;
    std::wstring m_records;
    DWORD m_uiThread = 0;
};

// The pages by class, as the view creates them by command.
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

} // namespace suite
