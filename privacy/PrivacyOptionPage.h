// CPrivacyOptionPage: what the privacy cleaner's option pages share. A page
// shows one picture check box per option (bitmap 517 selected, 518 not; the
// label beside it carries the text), loads its flags from its stored mask when
// its window is made, toggles a flag per click and stores them all on its OK
// button, then confirms with the suite's message box ("Settings has been
// saved."). The Windows, Start menu and messenger pages (the traces look)
// paint a pale blue page with a button band and swallow Esc, and Enter acts on
// the focused option or OK; the browsers' pages are white and leave the keys
// to the dialog. Each page class gives its table and its layout.
#pragma once
#include "classlib/Dialog.h"
#include "controls/BitmapButtonXP.h"
#include "controls/ColorStatic.h"
#include "controls/DialogRectHolder.h"
#include "controls/LoomwatchDlgBitmaps.h"
#include "controls/xSkinButton.h"
#include "privacy/PrivacyPageOptions.h"
#include <memory>
#include <vector>

struct PrivacyPageLook {
    LPCWSTR className;          // for the log lines of caught exceptions
    UINT okButton;              // 1026 on the traces pages, IDOK on the browsers'
    bool tracesLook;
    UINT description;           // the description static, 0 for none
    UINT descriptionString;     // its string-table text
    bool descriptionSize18;     // the size-18 font in place of size 17
    std::vector<UINT> labels;   // size-15 texts
    std::vector<UINT> headings; // size-15 bold texts
    std::vector<UINT> hiddenButtons;   // skinned buttons that are never shown
    bool allSelectedBeforeLoading;     // the Chrome and Firefox pages
};

class CPrivacyOptionPage : public CDialog {
    DECLARE_DYNAMIC(CPrivacyOptionPage)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr COLORREF kTextColor = RGB(9, 8, 8);
    static constexpr COLORREF kButtonTextColor = RGB(95, 95, 95);
    static constexpr LPCWSTR kSavedText = L"\n\n\nSettings has been saved.";

    CPrivacyOptionPage(UINT templateId, CWnd* parent, const PrivacyPageOptions& options, PrivacyPageLook look);
    ~CPrivacyOptionPage() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    void GetSettings();
    void SaveSettings();
    void OnBnClickedOk();
    // A click on the option of row: its flag and picture change, nothing is stored.
    void ToggleOption(int row);
    bool IsSelected(int row) const { return m_choice.selected.at(row); }
    int RowOf(UINT checkBox) const;
    DWORD Mask() const { return m_choice.mask; }
    const PrivacyPageOptions& Options() const { return m_options; }
    // The confirmation box shows and waits unless the tests turn it off.
    static bool s_bConfirmSaves;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    // Places the page's controls; the base moves nothing.
    virtual void AdjustControls() {}
    void ShowPicture(int row);
    // Moves control id to (x, y) of the client area within batch, keeping its size.
    void Place(CDeferWindowPos& batch, UINT id, int x, int y);

    const PrivacyPageOptions& m_options;
    PrivacyPageLook m_look;
    PrivacyPageChoice m_choice;
    std::vector<std::unique_ptr<CBitmapButtonXP>> m_checkBoxes;
    std::vector<std::unique_ptr<CColorStatic>> m_texts;
    std::vector<std::unique_ptr<CxSkinButton>> m_hiddenButtons;
    CxSkinButton m_okButton;
    std::unique_ptr<CLoomwatchDlgBitmaps> m_pDlgBitmaps;
    std::unique_ptr<CDialogRectHolder> m_pRectHolder;
};
