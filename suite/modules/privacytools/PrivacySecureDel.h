// CPrivacySecureDel: the privacy module's secure delete page (command and
// dialog 219), a view of the secure delete's run (CSecureDeleteRun). The
// person ticks drives of the computer (only drives the prefix really has;
// CD-ROM drives and drives of unknown type are left out) and has the
// drive-wiping server wipe their free space. The run works on the window
// thread, in an apartment of its own; while the server wipes, the box
// "Wiping in Progress" stands over the frame, and what the run ended with is
// shown in a message box after it.
#pragma once
#include "foundation/state/StopToken.h"
#include "suite/controls/ColorStatic.h"
#include "suite/controls/DrivePickerListCtrl.h"
#include "suite/controls/xSkinButton.h"
#include "suite/frame/ModulePage.h"
#include "suite/modules/privacytools/SecureDeleteRun.h"
#include "suite/modules/privacytools/WipeProgressDlg.h"
#include "classlib/Gdi.h"
#include <string>
#include <vector>

namespace suite {

class CPrivacySecureDel : public CModulePage {
    DECLARE_MESSAGE_MAP()
public:
    CPrivacySecureDel() = default;
    ~CPrivacySecureDel() override;

    BOOL CreatePage(CWnd* view) override;
    void RefreshStrings() override;
    // The frame's close: a run that has not started its wipe yet does not start it.
    void SetStopFlag(bool stop) override;

    // The drives of the ticked rows, "C:" each, in list order.
    std::vector<std::wstring> CheckedDrives() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnBnClickedStart();
    void OnBnClickedEnable();

private:
    // The run's status line: what it wipes, then how it ended.
    class CStatusLine : public IRunProgressSink {
    public:
        void ShowRunText(RunLine line, const CString& text) override;
        std::wstring m_text;
    };
    // The run's wait: the box over the frame.
    class CWipeBox : public IWipeWaiter {
    public:
        CWipeBox(const CPrivacySecureDel& page) : m_page(page) {}
        void WaitForEnd(const std::function<bool()>& ended) override;

    private:
        const CPrivacySecureDel& m_page;
    };

    // One run over the drives; its end shown to the user.
    void ShredderDetectedData(const std::vector<std::wstring>& names);
    void ShowSystemBox(const std::wstring& text) const;
    HWND FrameWindow() const;

    CColorStatic m_title, m_heading, m_info, m_info2, m_enableLabel, m_listLabel;
    CButton m_enable;
    CDrivePickerListCtrl m_drives;
    CxSkinButton m_start;
    CBrush m_whiteBrush;
    CStopToken m_stop;
    CStatusLine m_statusLine;
    CWipeBox m_wipeBox{*this};
};

} // namespace suite
