/*
 * Shows the about box with the version read from the registry under the product key given to the
 * constructor. OnInitDialog ties the controls to their members, creates the fonts, sets the skins
 * and fills in the version. Placing the controls is left to AdjustControls, which runs from
 * OnEraseBkgnd, so the layout follows each background erase. The handlers run inside Guarded,
 * which supplies a fallback result on failure. The fonts are members because the controls only
 * borrow them and need them as long as the window lives.
 */
#include "app/dialogs/AboutDlg.h"
#include "classlib/DataExchange.h"
#include "foundation/logs/Guard.h"
#include "foundation/sysinfo/ProductKeys.h"
#include "foundation/registry/Registry.h"
#include "resources/AppDialogIds.h"
#include "resources/DialogButtonIds.h"
#include "resources/OptimizerIds.h"
#include "tools/OptimizerWindowParts.h"

namespace {
constexpr COLORREF kTextColor = RGB(9, 8, 8);
constexpr COLORREF kButtonTextColor = RGB(95, 95, 95);
} // namespace

BEGIN_MESSAGE_MAP(CAbout, CSkinnedDialog)
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CAbout::CAbout(CWnd* parent, LPCWSTR productKey) : CSkinnedDialog(IDD_ABOUT, parent), m_productKey(productKey)
{
}

CAbout::~CAbout()
{
    // Releases the background bitmaps inside the guard, so that a failure there is handled before
    // it can leave the destructor.
    Guarded({L"CAboutDlg::~CAboutDlg"}, [&] { m_pDlgBitmaps.reset(); });
}

void CAbout::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_DIALOG_TITLE, m_title);
    DDX_Control(dx, IDC_ABOUT_CLOSE, m_close);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Control(dx, IDC_ABOUT_VERSION, m_version);
    DDX_Control(dx, IDC_ABOUT_NOTICE, m_notice);
    DDX_Control(dx, IDC_ABOUT_THIRD_LINE, m_thirdLine);
}

BOOL CAbout::OnInitDialog()
{
    return Guarded({L"CAbout::OnInitDialog()"}, TRUE, [&] {
        // Has to come first: it runs DoDataExchange, and until then the control members have no
        // window to act on.
        CDialog::OnInitDialog();
        SetWindowText(L"About - Kel Veltrix");
        CKelFont::Initialize(0);
        m_pSize17Font.reset(CKelFont::CreateSize17Font());
        m_pSize15Font.reset(CKelFont::CreateSize15Font());
        m_pSize13Font.reset(CKelFont::CreateSize13Font());
        m_pSize12BoldFont.reset(CKelFont::CreateSize12BoldFont());
        // Empties the font object, so that CreateFontIndirect below starts from a free one.
        m_versionFont.DeleteObject();
        LOGFONTW description{};
        description.lfHeight = 15;
        description.lfWidth = 8;
        description.lfWeight = 900;
        ::lstrcpynW(description.lfFaceName, L"Calibri (Body)", LF_FACESIZE);
        m_versionFont.CreateFontIndirect(&description);

        m_title.SetFont(m_pSize12BoldFont.get());
        m_title.SetTextColor(RGB(255, 255, 255));
        m_close.SetSkin(IDB_WINDOW_CLOSE, IDB_WINDOW_CLOSE_OVER, IDB_WINDOW_CLOSE_OVER, 0, IDB_WINDOW_CLOSE_OVER,
                        IDB_ABOUT_CLOSE_MASK, 0, 0, 0);
        m_close.m_bDrawText = FALSE;
        m_ok.SetSkin(IDB_DIALOG_BUTTON_NORMAL, IDB_DIALOG_BUTTON_PRESSED, IDB_DIALOG_BUTTON_PRESSED, 0,
                     IDB_DIALOG_BUTTON_PRESSED, IDB_ABOUT_OK_MASK, 0, 0, 0);
        m_ok.SetFont(m_pSize13Font.get());
        m_ok.SetTextColorA(kButtonTextColor, kButtonTextColor, kButtonTextColor);
        m_version.SetFont(m_pSize15Font.get());
        m_notice.SetFont(m_pSize17Font.get());
        m_thirdLine.SetFont(m_pSize17Font.get());
        for (CColorStatic* text : {&m_version, &m_notice, &m_thirdLine})
            text->SetTextColor(kTextColor);

        CRegistry registry;
        // Chosen before the read, so that a 32-bit build looks in the 64-bit registry as well.
        registry.Set64BitView(TRUE);
        CString version;
        // Without a stored version the label keeps the text it has and the size 15 font set above.
        // Only a version that was found switches it to the heavier m_versionFont.
        if (registry.Get(m_productKey, CSTR_VALUE_PRODUCT_VERSION, version)) {
            m_version.SetWindowText(L"Kel Veltrix Version " + version);
            m_version.SetFont(&m_versionFont);
        }
        return TRUE;
    });
}

// Places the six controls from the client area, ignoring the device context. The sizes passed as 0
// are unused because of SWP_NOSIZE. The buttons are measured from the right edge, the texts from
// the left.
void CAbout::AdjustControls(CDC*)
{
    Guarded({L"CAbout::AdjustControls"}, [&] {
        CRect r;
        GetClientRect(&r);
        r.DeflateRect(3, 2);
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        CDeferWindowPos batch(6);
        batch.Move(&m_title, nullptr, r.left + 20, r.top + 4, 0, 0, keep);
        batch.Move(&m_close, nullptr, r.right - WindowSize(m_close).cx - 10, r.top + 5, 0, 0, keep);
        // Each row hangs on the one above. With a client area starting at 0, r.top is 2, so the
        // version stands at 52, the notice at 77, the third line at 152 and OK at 171. In a client
        // area 400 wide, r.right is 397 and OK starts at 272.
        const int versionY = r.top + 50, noticeY = versionY + 25, thirdY = noticeY + 75;
        batch.Move(&m_version, nullptr, r.left + 30, versionY, 0, 0, keep);
        batch.Move(&m_notice, nullptr, r.left + 30, noticeY, 0, 0, keep);
        batch.Move(&m_thirdLine, nullptr, r.left + 70, thirdY, 0, 0, keep);
        batch.Move(&m_ok, nullptr, r.right - 125, thirdY + 19, 0, 0, keep);
        batch.End();
    });
}

HBRUSH CAbout::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return Guarded({L"CAbout::OnCtlColor()"}, HBRUSH(nullptr), [&] {
        HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
        // Only the listed controls are offered a see-through brush; for others, such as OK, the
        // null result falls back to the default brush.
        HBRUSH seeThrough = SeeThroughBrush(
            dc, wnd, {IDC_ABOUT_CLOSE, IDC_ABOUT_VERSION, IDC_ABOUT_NOTICE, IDC_ABOUT_THIRD_LINE, IDC_DIALOG_TITLE});
        return seeThrough ? seeThrough : brush;
    });
}

// Answers TRUE even when nothing was drawn, which tells Windows that the background needs no
// further erasing. The controls are moved even if there are no bitmaps.
BOOL CAbout::OnEraseBkgnd(CDC* dc)
{
    Guarded({L"CAbout::OnEraseBkgnd()"}, [&] {
        if (m_pDlgBitmaps) {
            m_pDlgBitmaps->DoGradientFill(dc, 1);
            m_pDlgBitmaps->OnSize();
        }
        AdjustControls(dc);
    });
    return TRUE;
}

void CAbout::OnPaint()
{
    Guarded({L"CAbout::OnPaint"}, [&] {
        // The paint context is needed even when there is nothing to draw: it validates the window,
        // and without it Windows would keep sending WM_PAINT.
        CPaintDC dc(this);
        if (m_pDlgBitmaps) {
            m_pDlgBitmaps->DoGradientFill(&dc, 1);
            m_pDlgBitmaps->OnSize();
        }
    });
}
