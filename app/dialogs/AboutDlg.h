// CAbout: the program's about box (dialog 332): the installed version
// (ProductVersionNo, when stored), a notice and a closing line. No caption
// bar: any point of it drags it; OK, the close button and Esc end it.
#pragma once
#include "classlib/Dialog.h"
#include "controls/ColorStatic.h"
#include "controls/KelFont.h"
#include "controls/SkinnedDialog.h"
#include "controls/xSkinButton.h"
#include <memory>

class CAbout : public CSkinnedDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr const wchar_t* kDefaultProductKey = L"SOFTWARE\\Veltrix";
    explicit CAbout(CWnd* parent = nullptr, LPCWSTR productKey = kDefaultProductKey);
    ~CAbout() override;
    BOOL OnInitDialog() override;
    void AdjustControls(CDC* dc);

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();

    CString m_productKey;
    std::unique_ptr<CKelFont> m_pSize17Font, m_pSize15Font, m_pSize13Font, m_pSize12BoldFont;
    CColorStatic m_title, m_version, m_notice, m_thirdLine;
    CxSkinButton m_close, m_ok;
    CFont m_versionFont;
};
