// CProductInfoDlg: the product information box (dialog 561): the installed
// version (ProductVersionNo) and the date of the last update (LastFreshline)
// from the product key. No caption bar: any point of it drags it; the small
// close button ends it. (The program's settings file is read by
// CProductInfo of the foundation.)
#pragma once
#include "classlib/Dialog.h"
#include "controls/ColorStatic.h"
#include "controls/SkinnedDialog.h"
#include "controls/xSkinButton.h"
#include <memory>

class CProductInfoDlg : public CSkinnedDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr const wchar_t* kDefaultProductKey = L"SOFTWARE\\Veltrix";
    explicit CProductInfoDlg(CWnd* parent = nullptr, LPCWSTR productKey = kDefaultProductKey);
    ~CProductInfoDlg() override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    void OnCloseButton() { OnCancel(); }
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    BOOL OnEraseBkgnd(CDC* dc);

    CString m_productKey;
    CColorStatic m_versionLabel, m_updateLabel, m_title, m_version, m_update;
    CxSkinButton m_close;
};
