// CEditBlockedCompDlg: the rule dialog of the blocked computers page (dialog
// 9551): an IPv4 address and the action, allow (0) or block (1). OK closes
// only with a whole address. It is painted as the suite's small dialogs are,
// by its skin painter, and dragged by any point that is not a control.
#pragma once
#include "classlib/Afx.h"
#include "suite/controls/ColorStatic.h"
#include "suite/controls/LoomwatchDlgBitmaps.h"
#include "suite/controls/xSkinButton.h"
#include <cstdint>

namespace suite {

class CEditBlockedCompDlg : public CDialog {
public:
    explicit CEditBlockedCompDlg(CWnd* parent = nullptr);
    ~CEditBlockedCompDlg() override;

    CString m_addressText;   // "%d.%d.%d.%d", empty when no whole address was entered
    uint32_t m_address = 0;  // 0: none
    CString m_actionText;
    int m_actionIndex = 0;   // 0 allow, 1 block

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    LRESULT OnNcHitTest(CPoint point);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnBnClickedOk();
    void OnBnClickedCancel() { OnCancel(); }
    // Enter checks the address as OK does.
    void OnOK() override { OnBnClickedOk(); }
    DECLARE_MESSAGE_MAP()

private:
    void PlaceFrame();

    CLoomwatchDlgBitmaps m_painter;
    CColorStatic m_title;
    CxSkinButton m_ok, m_cancel;
    HBRUSH m_whiteBrush = nullptr;
};

} // namespace suite
