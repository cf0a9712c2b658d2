// CAboutDlg: the updater's about box (dialog 100), opened from its window's
// system menu: the title, the version, the maker's line and a notice on a
// white box with a thin blue frame; any point drags it, OK ends it.
#pragma once
#include "classlib/Dialog.h"
#include "controls/ColorStatic.h"
#include "controls/SkinnedDialog.h"
#include "controls/xSkinButton.h"
#include <memory>

class CAboutDlg : public CSkinnedDialog {
    DECLARE_MESSAGE_MAP()
public:
    explicit CAboutDlg(CWnd* parent = nullptr);
    ~CAboutDlg() override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void AdjustControls();

    CxSkinButton m_ok;
    CColorStatic m_title, m_version, m_maker, m_notice;
};
