/*
 * Gives the message boxes their common skin. A derived box calls the set-up methods once its
 * controls are attached; from then on painting and erasing both run PaintAndLayOut, which fills
 * the background and then moves the title and the derived box's buttons. Colours, fonts and
 * pictures come from the shared UI context, and paint failures are left to the suite's guard.
 */
#include "suite/controls/SkinnedBox.h"
#include "classlib/DataExchange.h"
#include "suite/controls/MessageBoxIds.h"
#include "suite/controls/SuiteBitmapIds.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/SuiteGuard.h"
#include "suite/foundation/SuiteUiContext.h"

namespace suite {

const StripPicture kMessageBoxStrips[kMessageBoxStripCount] = {
    {IDC_SUITE_MSG_TOP_LEFT, IDB_SUITE_EMBLEM},          {IDC_SUITE_MSG_TOP_STRIP, IDB_SUITE_TITLE_STRIP},
    {IDC_SUITE_MSG_BOTTOM_LEFT, IDB_SUITE_BOTTOM_LEFT},  {IDC_SUITE_MSG_BOTTOM_RIGHT, IDB_SUITE_BOTTOM_RIGHT},
    {IDC_SUITE_MSG_TOP_RIGHT, IDB_SUITE_TITLE_STRIP_END}, {IDC_SUITE_MSG_EDGE_1, IDB_SUITE_EDGE_1},
    {IDC_SUITE_MSG_EDGE_2, IDB_SUITE_EDGE_2},            {IDC_SUITE_MSG_EDGE_3, IDB_SUITE_EDGE_3},
    {IDC_SUITE_MSG_EDGE_4, IDB_SUITE_EDGE_4},
};

BEGIN_MESSAGE_MAP(CSkinnedBox, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_NCHITTEST()
    ON_BN_CLICKED(IDC_SUITE_BOX_CLOSE, &CSkinnedBox::OnClose)
END_MESSAGE_MAP()

CSkinnedBox::CSkinnedBox(UINT templateId, CWnd* parent, const int (&painterIds)[5])
    : CDialog(templateId, parent),
      m_painter(std::make_unique<CLoomwatchDlgBitmaps>(this, painterIds[0], painterIds[1], painterIds[2],
                                                       painterIds[3], painterIds[4]))
{
}

CSkinnedBox::~CSkinnedBox() = default;

void CSkinnedBox::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SUITE_BOX_TITLE, m_title);
    DDX_Control(dx, IDC_SUITE_BOX_MESSAGE, m_message);
    DDX_Control(dx, IDC_SUITE_BOX_CLOSE, m_closeButton);
    DDX_Text(dx, IDC_SUITE_BOX_MESSAGE, m_strMessage);
}

void CSkinnedBox::SetUpTitle(const std::wstring& text)
{
    // The font belongs to m_painter, so the painter has to live as long as the title uses it.
    m_title.SetFont(&m_painter->m_captionFont, FALSE);
    m_title.SetTextColor(UiContext().Colour(SuiteColour::TitleColorAdt));
    m_title.SetWindowText(text.c_str());
}

void CSkinnedBox::SetUpCloseButton()
{
    // The button is resized only when its pictures loaded; otherwise it keeps the size it had. The
    // normal picture is passed again for the last state.
    if (m_closeButton.LoadBitmaps(UiContext().resourceLibrary, IDB_SUITE_CLOSE, IDB_SUITE_CLOSE_PRESSED,
                                  IDB_SUITE_CLOSE))
        m_closeButton.SizeToContent();
}

void CSkinnedBox::ApplyRegion()
{
    CRect client;
    GetClientRect(&client);
    // Frees any region still held, so that the object is empty before a new one is created in it.
    m_region.DeleteObject();
    if (CProductInfo().IsSquareCorners())
        m_region.CreateRoundRectRgn(0, 0, client.Width() - 2, client.Height() - 2, 11, 11);
    else
        m_region.CreateRectRgn(0, 0, client.Width() - 3, client.Height() - 3);
    // The window owns the region from here on.
    SetWindowRgn((HRGN)m_region.Detach(), TRUE);
}

void CSkinnedBox::SkinButton(CxSkinButton& button, const BoxButtonFaces& faces, const std::wstring& caption)
{
    const SuiteUiContext& context = UiContext();
    button.SetSkin(context.resourceLibrary, faces.normal, faces.down, faces.over, faces.disabled, faces.focus,
                   faces.mask);
    const COLORREF over = context.Colour(SuiteColour::InnerUiButtonOverTextAdt);
    button.SetTextColors(context.Colour(SuiteColour::InnerUiButtonTextAdt), over, over);
    // Without a bold font in the context the button keeps its current font.
    if (context.boldDialogFont)
        button.SendMessage(WM_SETFONT, (WPARAM)context.boldDialogFont, FALSE);
    button.SetWindowText(caption.c_str());
}

void CSkinnedBox::LoadStripPictures(const StripPicture* pictures, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        HWND control = ::GetDlgItem(m_hWnd, pictures[i].control);
        if (!control)
            continue;
        // Without a resource library the bitmap is null: the message below then clears the
        // control, and its previous picture is still deleted.
        HBITMAP bitmap = UiContext().resourceLibrary
                             ? ::LoadBitmapW(UiContext().resourceLibrary, MAKEINTRESOURCEW(pictures[i].bitmap))
                             : nullptr;
        // A static keeps the bitmap it is given; the one it showed before is ours to delete.
        if (HBITMAP old = (HBITMAP)::SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap))
            ::DeleteObject(old);
    }
}

// Runs at every paint and every erase, so a position given to the title or the buttons elsewhere
// lasts only until the next one.
void CSkinnedBox::PaintAndLayOut(CDC* dc)
{
    m_painter->DoGradientFill(dc);
    // Room for the title and two buttons; the number is only a starting size, and Windows enlarges
    // the list when more windows are added.
    HDWP positions = ::BeginDeferWindowPos(3);
    CRect client;
    GetClientRect(&client);
    // Each DeferWindowPos call may return a different handle, which must replace the old one. Null
    // means the whole batch is lost, so the later steps are skipped and EndDeferWindowPos is not
    // called.
    if (positions && m_title.m_hWnd)
        positions = ::DeferWindowPos(positions, m_title.m_hWnd, nullptr, client.left + 35, client.top + 7, 0, 0,
                                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (positions)
        positions = PlaceButtons(positions);
    if (positions)
        ::EndDeferWindowPos(positions);
    m_painter->OnSize();
}

void CSkinnedBox::OnPaint()
{
    // Made outside the guarded part, so the update region is validated even when the drawing
    // fails; otherwise WM_PAINT would keep coming.
    CPaintDC dc(this);
    SuiteGuarded({L"CSkinnedBox::OnPaint"}, [&] { PaintAndLayOut(&dc); });
}

BOOL CSkinnedBox::OnEraseBkgnd(CDC* dc)
{
    SuiteGuarded({L"CSkinnedBox::OnEraseBkgnd"}, [&] { PaintAndLayOut(dc); });
    // FALSE tells Windows that the background still counts as unerased, although it has just been
    // painted.
    return FALSE;
}

HBRUSH CSkinnedBox::OnCtlColor(CDC* dc, CWnd* control, UINT kind)
{
    if (control && control->m_hWnd == m_title.m_hWnd) {
        // Transparent text and a hollow brush let the painted background show behind the title.
        dc->SetBkMode(TRANSPARENT);
        m_title.CtlColor(dc, kind);   // the title colour
        return (HBRUSH)::GetStockObject(NULL_BRUSH);
    }
    return (HBRUSH)Default();
}

LRESULT CSkinnedBox::OnNcHitTest(CPoint)
{
    // Reporting the background as a caption makes Windows drag the box from there. Child windows
    // get their own hit tests, so the buttons still work; a maximized box keeps the default
    // answer.
    return IsZoomed() ? (LRESULT)Default() : HTCAPTION;
}

}  // namespace suite
