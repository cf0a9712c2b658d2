// CCleanerPage: what the registry cleaner window's own pages share: the white
// page in the thin skin frame over the button band, texts and the picture box
// drawn without a background of their own, their skinned push buttons, Esc
// swallowed and Enter on a chosen control sent as its click, and the one way
// they tell the user something (ShowMessage).
#pragma once
#include "classlib/Dialog.h"
#include "classlib/Gdi.h"
#include "controls/BitmapButtonXP.h"
#include "controls/ColorStatic.h"
#include "controls/DialogRectHolder.h"
#include "controls/LoomwatchDlgBitmaps.h"
#include "controls/xSkinButton.h"
#include <functional>
#include <initializer_list>

class CCleanerPage : public CDialog {
    DECLARE_DYNAMIC(CCleanerPage)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr COLORREF kTextColor = RGB(9, 8, 8);
    static constexpr COLORREF kButtonTextColor = RGB(95, 95, 95);
    // The select-all box's pictures.
    static constexpr UINT kBoxTicked = 517;
    static constexpr UINT kBoxClear = 518;

    CCleanerPage(UINT templateId, CWnd* parent);
    ~CCleanerPage() override;

    // Every message the pages show goes here; a test may take them instead of
    // the modal message box (the hook then answers IDOK or IDCANCEL).
    static std::function<INT_PTR(const CString& text, bool okCancel)> s_messageHook;
    static INT_PTR ShowMessage(const CString& text, bool okCancel = false);

protected:
    // The string-table text base + id in the UI language.
    CString UiString(UINT id);
    // A push button in the page's skin with the string-table caption id.
    void SkinPushButton(CxSkinButton& button, UINT captionId);
    // A text in the page's colour and font.
    void StyleText(CColorStatic& text, CFont* font, LPCWSTR caption = nullptr);
    // The select-all box ticked or not, sized to its picture and redrawn.
    void ShowBox(CBitmapButtonXP& box, bool ticked);
    // Where a window (this page or one of its controls) lies, in the page's
    // client coordinates.
    CRect RectInPage(CWnd& wnd);
    // Key-downs: Esc swallowed; Enter while one of enterIds has the focus
    // sends this page that control's command.
    BOOL TranslatePageKeys(MSG* msg, std::initializer_list<int> enterIds);
    // Texts and boxes of these ids see-through (the box gets the white brush).
    HBRUSH PageCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor, std::initializer_list<int> textIds, int boxId);
    // The close button of the registry cleaner window (the page's container's
    // parent), disabled while a page's worker runs.
    void EnableWindowClose(BOOL enable);
    // The page's background and frame.
    BOOL OnEraseBkgnd(CDC* dc);
    void PaintPage(CDC& dc);

    CLoomwatchDlgBitmaps m_skin;
    CDialogRectHolder m_band;
    CBrush m_whiteBrush;
};
