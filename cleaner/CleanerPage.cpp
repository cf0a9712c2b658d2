/*
 * Gives the registry cleaner's pages their common look and input handling. Erasing draws the
 * button band and PaintPage the white ground and frame, while PageCtlColor keeps the listed texts
 * from painting over them. Derived pages call the helpers from their own handlers, since the erase
 * handler is the only one in the message map here. Messages to the user pass through ShowMessage,
 * which asks the replaceable hook first.
 */
#include "cleaner/CleanerPage.h"
#include "foundation/state/ProgramState.h"
#include "classlib/Thread.h"
#include "controls/MessageBox.h"
#include "resources/DialogButtonIds.h"

IMPLEMENT_DYNAMIC(CCleanerPage, CDialog)

BEGIN_MESSAGE_MAP(CCleanerPage, CDialog)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

std::function<INT_PTR(const CString&, bool)> CCleanerPage::s_messageHook;

CCleanerPage::CCleanerPage(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_skin(this, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1), m_band(this)
{
    m_whiteBrush.CreateSolidBrush(RGB(255, 255, 255));
}

CCleanerPage::~CCleanerPage() = default;

INT_PTR CCleanerPage::ShowMessage(const CString& text, bool okCancel)
{
    if (s_messageHook)
        return s_messageHook(text, okCancel);
    CMessageBox box;
    box.m_strMessage = text;
    if (okCancel)
        box.SetOkCancel();
    return box.DoModal();
}

CString CCleanerPage::UiString(UINT id)
{
    CString text;
    m_skin.LoadStringFromTable(nullptr, g_nLanguageBase, (int)id, text);
    return text;
}

void CCleanerPage::SkinPushButton(CxSkinButton& button, UINT captionId)
{
    button.SetSkin(IDB_DIALOG_BUTTON_PLAIN_NORMAL, IDB_DIALOG_BUTTON_PLAIN_PRESSED, IDB_DIALOG_BUTTON_PLAIN_PRESSED, 0,
                   IDB_DIALOG_BUTTON_PLAIN_PRESSED, IDB_DIALOG_BUTTON_PLAIN_MASK, 0, 0, 0);
    button.SetTextColorA(kButtonTextColor, kButtonTextColor, kButtonTextColor);
    button.SetWindowText(UiString(captionId));
}

void CCleanerPage::StyleText(CColorStatic& text, CFont* font, LPCWSTR caption)
{
    text.SetTextColor(kTextColor);
    text.SetFont(font);
    // A null caption keeps the text the control already has.
    if (caption)
        text.SetWindowText(caption);
}

void CCleanerPage::ShowBox(CBitmapButtonXP& box, bool ticked)
{
    const UINT picture = ticked ? kBoxTicked : kBoxClear;
    // The pictures must be loaded before SizeToContent, which takes the size from them.
    box.LoadBitmaps(picture, picture, picture, 0);
    box.SizeToContent();
    box.Invalidate();
    box.ShowWindow(SW_SHOW);
}

BOOL CCleanerPage::TranslatePageKeys(MSG* msg, std::initializer_list<int> enterIds)
{
    if (msg->message != WM_KEYDOWN)
        return CDialog::PreTranslateMessage(msg);
    // Without this, the dialog's own key handling would turn Esc into IDCANCEL, the id that a
    // page's Cancel button may carry.
    if (msg->wParam == VK_ESCAPE)
        return TRUE;
    if (msg->wParam == VK_RETURN) {
        // A key message goes to the window with the focus.
        HWND focus = msg->hwnd;
        for (int id : enterIds) {
            HWND control = ::GetDlgItem(m_hWnd, id);
            if (control && control == focus) {
                // Sent, not posted, so the click's handler has finished before the key is reported
                // as handled.
                SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)control);
                return TRUE;
            }
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

HBRUSH CCleanerPage::PageCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor, std::initializer_list<int> textIds, int boxId)
{
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    if (!wnd)
        return brush;
    const int id = wnd->GetDlgCtrlID();
    if (id == boxId) {
        dc->SetBkMode(TRANSPARENT);
        return (HBRUSH)m_whiteBrush.GetSafeHandle();
    }
    for (int textId : textIds)
        if (id == textId) {
            dc->SetBkMode(TRANSPARENT);
            // The hollow brush leaves what is already drawn on the page visible behind the text.
            return (HBRUSH)::GetStockObject(NULL_BRUSH);
        }
    return brush;
}

BOOL CCleanerPage::OnEraseBkgnd(CDC* dc)
{
    m_band.PaintDialogBand(dc);
    return FALSE;
}

void CCleanerPage::PaintPage(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    // The white fill comes first because it covers the whole client area and would wipe out the
    // frame.
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    m_skin.DoGradientFillForVeltrixPrivacyCleaner(&dc, 1);
}

void CCleanerPage::EnableWindowClose(BOOL enable)
{
    constexpr int kCloseButtonOfWindow = 3;
    // The page sits in a container inside the window, so the button is two parents up; if either
    // is absent, nothing happens.
    CWnd* container = GetParent();
    CWnd* window = container ? container->GetParent() : nullptr;
    if (window)
        if (HWND close = ::GetDlgItem(window->m_hWnd, kCloseButtonOfWindow))
            ::EnableWindow(close, enable);
}

CRect CCleanerPage::RectInPage(CWnd& wnd)
{
    CRect rect;
    wnd.GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
}
