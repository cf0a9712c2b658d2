/*
 * Asks for one address and whether to allow or block it, in a dialog that draws its own frame. The
 * caller may set m_address and m_actionIndex before DoModal; OnInitDialog puts them in the
 * controls. OnBnClickedOk reads them back and ends with IDOK only when the address is complete.
 * m_painter draws the frame and is told of each size change through PlaceFrame.
 */
#include "suite/modules/netblock/EditBlockedCompDlg.h"
#include "suite/controls/MessageBox.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/SuiteUiContext.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/modules/netblock/BlockedComputerRules.h"
#include "suite/modules/netblock/NetBlockIds.h"
#include <commctrl.h>

namespace suite {

BEGIN_MESSAGE_MAP(CEditBlockedCompDlg, CDialog)
    ON_WM_CTLCOLOR()
    ON_WM_NCHITTEST()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_EDIT_RULE_OK, &CEditBlockedCompDlg::OnBnClickedOk)
    ON_BN_CLICKED(IDC_EDIT_RULE_CANCEL, &CEditBlockedCompDlg::OnBnClickedCancel)
    ON_BN_CLICKED(IDC_EDIT_RULE_CLOSE, &CEditBlockedCompDlg::OnBnClickedCancel)
END_MESSAGE_MAP()

namespace {

// The frame pictures and the resource library's bitmaps they show.
constexpr struct {
    int id;
    UINT bitmap;
} kFramePictures[] = {{9152, 539}, {9153, 540}, {9179, 589}, {9199, 614}, {9200, 616},
                      {9201, 569}, {9202, 568}, {9203, 570}, {9204, 571}};

} // namespace

CEditBlockedCompDlg::CEditBlockedCompDlg(CWnd* parent)
    : CDialog(IDD_EDIT_BLOCKED_COMPUTER, parent), m_painter(this, 9152, 9153, 9179, 9199, 9200)
{
}

CEditBlockedCompDlg::~CEditBlockedCompDlg()
{
    if (m_whiteBrush)
        ::DeleteObject(m_whiteBrush);
}

void CEditBlockedCompDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // The controls are attached before the action is exchanged. m_actionIndex is the position in
    // the combo box, so 0 is allow and 1 is block, in the order OnInitDialog adds them.
    DDX_Control(dx, IDC_EDIT_RULE_TITLE, m_title);
    DDX_Control(dx, IDC_EDIT_RULE_OK, m_ok);
    DDX_Control(dx, IDC_EDIT_RULE_CANCEL, m_cancel);
    DDX_CBIndex(dx, IDC_EDIT_RULE_ACTION, m_actionIndex);
    DDX_CBString(dx, IDC_EDIT_RULE_ACTION, m_actionText);
}

BOOL CEditBlockedCompDlg::OnInitDialog()
{
    // The two entries are added before the base call, because its data exchange selects the one at
    // m_actionIndex and an empty combo box has none to select.
    CArdentisDLLApp& app = TheArdentisApp();
    ::SendDlgItemMessageW(m_hWnd, IDC_EDIT_RULE_ACTION, CB_ADDSTRING, 0, (LPARAM)app.GetString(L"IDS_ALLOW_EN").c_str());
    ::SendDlgItemMessageW(m_hWnd, IDC_EDIT_RULE_ACTION, CB_ADDSTRING, 0, (LPARAM)app.GetString(L"IDS_BLOCK_EN").c_str());
    CDialog::OnInitDialog();
    m_whiteBrush = ::CreateSolidBrush(RGB(255, 255, 255));
    CRect client;
    GetClientRect(&client);
    // The region cuts the window slightly smaller than its client area: 400 x 300 gives 397 x 297
    // with square corners. After SetWindowRgn the system owns the region, so it must not be
    // deleted here.
    HRGN region = CProductInfo().IsSquareCorners()
                      ? ::CreateRectRgn(0, 0, client.Width() - 3, client.Height() - 3)
                      : ::CreateRoundRectRgn(0, 0, client.Width() - 2, client.Height() - 2, 11, 11);
    ::SetWindowRgn(m_hWnd, region, TRUE);
    for (const auto& picture : kFramePictures)
        if (HBITMAP bitmap = ::LoadBitmapW(UiContext().resourceLibrary, MAKEINTRESOURCEW(picture.bitmap)))
            ::SendDlgItemMessageW(m_hWnd, picture.id, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap);
    PlaceFrame();
    m_title.SetFont(&m_painter.m_captionFont, FALSE);
    m_title.SetTextColor(UiContext().Colour(SuiteColour::TitleColorAdt));
    m_title.SetWindowText(L"Blocked Computers");
    ::SetWindowTextW(m_hWnd, L"Blocked Computers");
    const SuiteUiContext& context = UiContext();
    const COLORREF text = context.Colour(SuiteColour::InnerUiButtonTextAdt);
    const COLORREF over = context.Colour(SuiteColour::InnerUiButtonOverTextAdt);
    for (CxSkinButton* button : {&m_ok, &m_cancel}) {
        button->SetSkin(context.resourceLibrary, 145, 149, 149, 146, 147, 148);
        button->SetTextColors(text, over, over);
    }
    m_ok.SetWindowText(app.GetString(L"IDS_OK_EN").c_str());
    m_cancel.SetWindowText(app.GetString(L"IDS_CANCEL_EN").c_str());
    // An address of 0 stands for a new rule and leaves the address fields blank.
    if (m_address)
        ::SendDlgItemMessageW(m_hWnd, IDC_EDIT_RULE_ADDRESS, IPM_SETADDRESS, 0, (LPARAM)m_address);
    UpdateData(FALSE);
    return TRUE;
}

HBRUSH CEditBlockedCompDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT)
{
    const int id = wnd ? ::GetDlgCtrlID(wnd->m_hWnd) : 0;
    if (id == IDC_EDIT_RULE_ADDRESS_LABEL || id == IDC_EDIT_RULE_ACTION_LABEL) {
        ::SetBkMode(dc->m_hDC, TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
    }
    return m_whiteBrush;
}

// The gradient goes first, as the panel is drawn over it. TRUE tells Windows that the background
// is done.
BOOL CEditBlockedCompDlg::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    m_painter.DoGradientFill(dc);
    m_painter.DrawInnerPanel(dc, client, 9203, 9204, 9202, 9201);
    return TRUE;
}

void CEditBlockedCompDlg::OnSize(UINT type, int cx, int cy)
{
    Default();
    PlaceFrame();
}

// The title is raised each time after the painter has laid out the frame, without being moved,
// resized or activated.
void CEditBlockedCompDlg::PlaceFrame()
{
    m_painter.OnSize();
    // The title stands over the caption strip.
    ::SetWindowPos(::GetDlgItem(m_hWnd, IDC_EDIT_RULE_TITLE), HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Reporting the bare client area as the caption lets the user drag the window by it. A maximized
// window is left alone.
LRESULT CEditBlockedCompDlg::OnNcHitTest(CPoint point)
{
    const LRESULT hit = Default();
    return hit == HTCLIENT && !::IsZoomed(m_hWnd) ? HTCAPTION : hit;
}

void CEditBlockedCompDlg::OnBnClickedOk()
{
    m_addressText.Empty();
    DWORD address = 0;
    // The control returns how many of its four fields are filled. With three, m_addressText stays
    // empty, the message appears and the dialog stays open. The address has its first octet in the
    // highest byte, the same order as in a rule.
    const int filled = static_cast<int>(::SendDlgItemMessageW(m_hWnd, IDC_EDIT_RULE_ADDRESS, IPM_GETADDRESS, 0,
                                                              (LPARAM)&address));
    m_address = address;
    if (filled == 4)
        m_addressText = AddressText(address).c_str();
    CString trimmed = m_addressText;
    trimmed.Trim();
    if (trimmed.IsEmpty()) {
        CMessageBox box(this);
        box.m_strMessage = TheArdentisApp().GetString(L"IDS_PLEASE_ENTER_IP_ADDRESS").c_str();
        box.DoModal();
        return;
    }
    // Copies the chosen action into m_actionIndex while the controls still exist; the caller reads
    // it after DoModal, when the window is gone.
    UpdateData(TRUE);
    EndDialog(IDOK);
}

} // namespace suite
