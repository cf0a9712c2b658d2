// CBrowserPage: the "&Browsers" tab: a row of five browser choices (picture
// radio buttons) over the chosen browser's option page, and a description.
// The choice only decides which option page shows; it is stored nowhere and
// starts at Netscape whenever the tab's window is made.
#pragma once
#include "classlib/Dialog.h"
#include "controls/BitmapButtonXP.h"
#include "controls/ColorStatic.h"
#include "controls/DialogRectHolder.h"
#include "controls/LoomwatchDlgBitmaps.h"
#include "controls/TGroupBox.h"
#include "privacy/BrowserOptionPages.h"
#include <memory>

class CBrowserPage : public CDialog {
    DECLARE_DYNAMIC(CBrowserPage)
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = 496 };
    // The choices in their row's order.
    enum Choice { kIEAOL, kNetscape, kOpera, kChrome, kFirefox, kChoiceCount };
    static constexpr UINT kChoiceIds[kChoiceCount] = {1059, 1060, 1061, 1235, 1236};
    static constexpr UINT kNameIds[kChoiceCount] = {1213, 1214, 1215, 1237, 1238};

    explicit CBrowserPage(CWnd* parent);
    ~CBrowserPage() override;

    void OnBnClickedRadioIeaol() { Choose(kIEAOL); }
    void OnBnClickedRadioNetscape() { Choose(kNetscape); }
    void OnBnClickedRadioOpera() { Choose(kOpera); }
    void OnBnClickedRadioChrome() { Choose(kChrome); }
    void OnBnClickedRadioFirefox() { Choose(kFirefox); }

    bool IsChosen(Choice choice) const { return m_bChosen[choice]; }
    CBrowserOptionPage* OptionPage(Choice choice) const { return m_pages[choice].get(); }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void AdjustControls();
    void Choose(Choice choice);

    CTGroupBox m_groupBox;
    std::unique_ptr<CBrowserOptionPage> m_pages[kChoiceCount];
    CBitmapButtonXP m_choices[kChoiceCount];
    bool m_bChosen[kChoiceCount] = {};
    CColorStatic m_names[kChoiceCount];
    CColorStatic m_description;
    std::unique_ptr<CDialogRectHolder> m_pRectHolder;
    std::unique_ptr<CLoomwatchDlgBitmaps> m_pDlgBitmaps;
};
