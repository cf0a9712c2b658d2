/*
 * Shows a message in the suite's skin with an OK button and, when m_bOkCancel is set, a Cancel
 * button. OnInitDialog reads the texts and that flag once, so they must be set before the window
 * is made. Painting first places the controls through AdjustControls and then lets the skin
 * painter draw the background, while OnCtlColor keeps the two text controls transparent above it.
 * The dialog result is IDOK or IDCANCEL.
 */
#include "controls/MessageBox.h"
#include "classlib/DataExchange.h"
#include "controls/KelFont.h"
#include "foundation/logs/Guard.h"
#include "resources/DialogButtonIds.h"
#include "resources/MessageBoxIds.h"

BEGIN_MESSAGE_MAP(CMessageBox, CSkinnedDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_COMMAND(IDOK, &CMessageBox::OnOK)
    ON_COMMAND(ID_MESSAGE_BOX_ACCEPT, &CMessageBox::OnOK)
    ON_COMMAND(IDCANCEL, &CMessageBox::OnCancel)
END_MESSAGE_MAP()

namespace {

const wchar_t kProductName[] = L"Kel Veltrix";

// The UI fonts the box takes, made once for the process and kept until it ends.
struct MessageBoxFonts {
    std::unique_ptr<CKelFont> title{CKelFont::CreateSize12BoldFont()};
    std::unique_ptr<CKelFont> message{CKelFont::CreateSize15Font()};
    std::unique_ptr<CKelFont> button{CKelFont::CreateSize13Font()};
};

// The fonts are made at the first call. The controls receive plain pointers to them, so the fonts
// have to outlive the boxes that use them.
const MessageBoxFonts& SharedFonts()
{
    static const MessageBoxFonts fonts;
    return fonts;
}

} // namespace

CMessageBox::CMessageBox(CWnd* parent) : CSkinnedDialog(IDD_MESSAGE_BOX, parent, kNoFramePicturesZero)
{
}

CMessageBox::~CMessageBox() = default;

void CMessageBox::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_MESSAGE_TEXT, m_message);
    DDX_Control(dx, IDOK, m_okButton);
    DDX_Control(dx, IDCANCEL, m_cancelButton);
    DDX_Control(dx, IDC_MESSAGE_CAPTION, m_caption);
}

BOOL CMessageBox::OnInitDialog()
{
    return Guarded({L"CMessageBox::OnInitDialog"}, FALSE, [&] {
        // This must come first: it runs DoDataExchange, which ties the control members to their
        // windows, and the calls below need those windows.
        CDialog::OnInitDialog();
        const MessageBoxFonts& fonts = SharedFonts();
        m_caption.SetFont(fonts.title.get());
        m_message.SetFont(fonts.message.get());
        m_message.SetTextColor(kMessageColor);
        m_caption.SetTextColor(RGB(255, 255, 255));
        // An empty caption falls back to kProductName; the chosen text goes to both the caption
        // label and the window title.
        const LPCWSTR caption = m_strCaption.IsEmpty() ? kProductName : m_strCaption.GetString();
        m_caption.SetWindowText(caption);
        SetWindowText(caption);
        if (m_bOkCancel) {
            m_cancelButton.SetSkin(IDB_DIALOG_BUTTON_PLAIN_NORMAL, IDB_DIALOG_BUTTON_PLAIN_PRESSED,
                                   IDB_DIALOG_BUTTON_PLAIN_PRESSED, 0, IDB_DIALOG_BUTTON_PLAIN_PRESSED,
                                   IDB_DIALOG_BUTTON_PLAIN_MASK, 0, 0, 0);
            m_cancelButton.m_bDrawText = TRUE;
            m_cancelButton.SetFont(fonts.button.get());
            m_cancelButton.ShowWindow(SW_SHOW);
        }
        m_okButton.SetSkin(IDB_DIALOG_BUTTON_NORMAL, IDB_DIALOG_BUTTON_PRESSED, IDB_DIALOG_BUTTON_PRESSED, 0,
                           IDB_DIALOG_BUTTON_PRESSED, IDB_DIALOG_BUTTON_MASK, 0, 0, 0);
        m_okButton.m_bDrawText = TRUE;
        m_okButton.SetFont(fonts.button.get());
        m_okButton.SetTextColorA(kButtonTextColor, kButtonTextColor, kButtonTextColor);
        m_okButton.ShowWindow(SW_SHOW);
        m_message.SetWindowText(m_strMessage);
        CenterWindow();
        return TRUE;
    });
}

// Measures the OK button and places the buttons from the lower right corner. In a client area 400
// wide with buttons of 80, Cancel starts at 320 less kButtonMargin and OK at 240 less
// kButtonMargin and kButtonGap, which leaves kButtonGap between them. Without Cancel, OK takes the
// right-hand place.
void CMessageBox::AdjustControls(CDC*)
{
    Guarded({L"CMessageBox::AdjustControls"}, [&] {
        CRect client;
        GetClientRect(&client);
        if (m_pDlgBitmaps)
            m_pDlgBitmaps->OnSize();
        CRect ok;
        m_okButton.GetWindowRect(&ok);
        int w = ok.Width(), h = ok.Height();
        int buttonsTop = client.bottom - h - kButtonMargin;
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        CDeferWindowPos batch(5);
        batch.Move(&m_caption, nullptr, client.left + 20, client.top + 5, 0, 0, keep);
        batch.Move(&m_message, nullptr, client.left + 30, client.top + 2, 0, 0, keep);
        if (m_bOkCancel) {
            batch.Move(&m_okButton, nullptr, client.right - 2 * w - kButtonMargin - kButtonGap, buttonsTop, 0, 0, keep);
            // Cancel is given the OK button's width and height as well, so SWP_NOSIZE is left out
            // here.
            batch.Move(&m_cancelButton, nullptr, client.right - w - kButtonMargin, buttonsTop, w, h,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            batch.Move(&m_okButton, nullptr, client.right - w - kButtonMargin, buttonsTop, 0, 0, keep);
        }
        batch.End();
    });
}

void CMessageBox::OnPaint()
{
    Guarded({L" CMessageBox::OnPaint"}, [&] {
        // Made even when there is no skin painter, because it marks the window as painted; without
        // it Windows would keep sending WM_PAINT.
        CPaintDC dc(this);
        AdjustControls(&dc);
        if (m_pDlgBitmaps) {
            m_pDlgBitmaps->OnSize();
            m_pDlgBitmaps->DoGradientFill(&dc, 1);
        }
    });
}

BOOL CMessageBox::OnEraseBkgnd(CDC* dc)
{
    return Guarded({L"CMessageBox::OnEraseBkgnd"}, FALSE, [&] {
        if (m_pDlgBitmaps)
            m_pDlgBitmaps->DoGradientFill(dc, 1);
        // TRUE tells Windows that the background is done, so it does not erase it with the class
        // brush.
        return TRUE;
    });
}

HBRUSH CMessageBox::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    int id = wnd ? wnd->GetDlgCtrlID() : 0;
    // The message and caption texts are drawn without a background and with an empty brush, so the
    // skin shows through behind them. The stock brush needs no deletion. Other controls keep the
    // brush from the base class.
    if (id == IDC_MESSAGE_TEXT || id == IDC_MESSAGE_CAPTION) {
        dc->SetBkMode(TRANSPARENT);
        return (HBRUSH)::GetStockObject(NULL_BRUSH);
    }
    return brush;
}

void CMessageBox::OnOK() { EndDialog(IDOK); }

void CMessageBox::OnCancel() { EndDialog(IDCANCEL); }
