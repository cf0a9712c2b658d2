// CPrivacySecureDel: the privacy module's secure delete page (command and
// dialog 219). The person ticks drives of the computer (only drives the
// prefix really has; CD-ROM drives and drives of unknown type are left out)
// and has the drive-wiping server wipe their free space. One run is one
// apartment on the window thread: COM is started, the server and the
// coordinator are made, handed the drives and started, the box "Wiping in
// Progress" waits for the wipe's end, what the server says it did is shown,
// and both objects are released and COM ended, all on that thread.
#pragma once
#include "classlib/ComPtr.h"
#include "suite/controls/ColorStatic.h"
#include "suite/controls/DrivePickerListCtrl.h"
#include "suite/controls/xSkinButton.h"
#include "suite/frame/ModulePage.h"
#include "suite/modules/privacytools/DriveWipeServer.h"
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

    // The drives of the ticked rows, "C:" each, in list order.
    std::vector<std::wstring> CheckedDrives() const;
    // The text shown after a run that did not wipe every drive chosen.
    static std::wstring NotWipedText(const WipeOutcome& outcome, size_t chosen);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnBnClickedStart();
    void OnBnClickedEnable();

private:
    // One run over the drives: make the objects, hand over, start, wait, report, release.
    void ShredderDetectedData(const VARIANT& drives, const std::vector<std::wstring>& names);
    bool InitializeBackend();
    void DeInitializeBackEnd();
    void ShowSystemBox(const std::wstring& text) const;
    HWND FrameWindow() const;

    CColorStatic m_title, m_heading, m_info, m_info2, m_enableLabel, m_listLabel;
    CButton m_enable;
    CDrivePickerListCtrl m_drives;
    CxSkinButton m_start;
    CBrush m_whiteBrush;
    CComPtr<IDriveWipeServer> m_server;
    CComPtr<IUnknown> m_coordinator;
    bool m_comStarted = false;
};

} // namespace suite
