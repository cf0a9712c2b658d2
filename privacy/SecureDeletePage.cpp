/*
 * Shows the server's drives as a checkbox list and starts a wipe of the ticked ones. When the
 * dialog opens, OnInitDialog binds and styles the controls, then creates the server, then fills
 * the list from it, so each stage relies on the one before. The OK handler reads the ticks back as
 * text and passes them to the same server. Painting and erasing both end by repositioning the
 * description and the button, so the layout follows the client area without a size handler.
 */
#include "privacy/SecureDeletePage.h"
#include "foundation/state/ProgramState.h"
#include "classlib/DataExchange.h"
#include "controls/MessageBox.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include "privacy/CleaningServer.h"
#include "privacy/PrivacyFonts.h"
#include "privacy/PrivacyPagePainting.h"
#include "resources/DialogButtonIds.h"
#include "resources/PrivacyIds.h"

IMPLEMENT_DYNAMIC(CSecureDeletePage, CDialog)

BEGIN_MESSAGE_MAP(CSecureDeletePage, CDialog)
    ON_BN_CLICKED(1026, &CSecureDeletePage::OnBnClickedOk)
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

bool CSecureDeletePage::s_bShowMessages = true;

namespace {
// The order fixes the indexes of m_texts: DoDataExchange binds entry i to m_texts[i], and
// OnInitDialog and AdjustControls rely on index 0 being 1115, the description. The fonts are
// chosen by id, so they don't depend on the order.
constexpr UINT kTextIds[8] = {1115, 1286, 1044, 1284, 1285, 1325, 1232, 1309};
}

CSecureDeletePage::CSecureDeletePage(CWnd* parent) : CDialog(IDD, parent)
{
    m_pDlgBitmaps = std::make_unique<CLoomwatchDlgBitmaps>(this, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    m_pRectHolder = std::make_unique<CDialogRectHolder>(this);
}

CSecureDeletePage::~CSecureDeletePage()
{
    // Only a server that was made is released.
    if (m_bServerCreated && m_pDriveOps)
        m_pDriveOps->Release();
    m_pDriveOps = nullptr;
}

void CSecureDeletePage::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1056, m_driveList);
    DDX_Control(dx, 1269, m_groupBox);
    DDX_Control(dx, 1026, m_okButton);
    for (int i = 0; i < 8; ++i)
        DDX_Control(dx, kTextIds[i], m_texts[i]);
    DDX_Control(dx, 1171, m_enableBox);
}

BOOL CSecureDeletePage::OnInitDialog()
{
    return Guarded({L"CSecureDeletePage::OnInitDialog()"}, FALSE, [&] {
        // Must come first: the base call runs DoDataExchange, and until then the member controls
        // have no windows to take a skin, font or text.
        CDialog::OnInitDialog();
        const PrivacyFonts& fonts = SharedPrivacyFonts();
        m_okButton.SetSkin(IDB_DIALOG_BUTTON_PLAIN_NORMAL, IDB_DIALOG_BUTTON_PLAIN_PRESSED,
                           IDB_DIALOG_BUTTON_PLAIN_PRESSED, 0, IDB_DIALOG_BUTTON_PLAIN_PRESSED,
                           IDB_DIALOG_BUTTON_PLAIN_MASK, 0, 0, 0);
        m_okButton.m_bDrawText = TRUE;
        m_okButton.SetFont(fonts.size13.get());
        m_okButton.SetTextColorA(RGB(95, 95, 95), RGB(95, 95, 95), RGB(95, 95, 95));
        CString description;
        m_pDlgBitmaps->LoadStringFromTable(nullptr, g_nLanguageBase, IDS_PRIVACY_SECURE_DESCRIPTION, description);
        m_texts[0].SetWindowText(description);
        for (int i = 0; i < 8; ++i) {
            CFont* font = kTextIds[i] == 1286 ? fonts.size15.get()
                          : kTextIds[i] == 1309 ? fonts.size15Bold.get()
                                                : fonts.size17.get();
            m_texts[i].SetFont(font);
            m_texts[i].SetTextColor(RGB(9, 8, 8));
        }
        // The results are not checked: without a server the page still opens, with an empty list.
        // The server has to come before the list, which is filled from it.
        InitBackend();
        InitDriveListbox();
        return TRUE;
    });
}

BOOL CSecureDeletePage::InitBackend()
{
    return Guarded({L"CSecureDeletePage::InitBackend()"}, FALSE, [&] {
        ::CoInitialize(nullptr);
        m_pDriveOps = CreateCleaningServer(CleaningServerKind::DriveOps);
        if (!m_pDriveOps) {
            AddLogEntry(kCreationFailedText);
            m_bServerCreated = false;
            return FALSE;
        }
        m_bServerCreated = true;
        // The start flag stays off while the page is merely open; OnBnClickedOk turns it on right
        // before the start call.
        server_call::Option(m_pDriveOps, slot::kDriveSetStartFlag, false);
        return TRUE;
    });
}

BOOL CSecureDeletePage::InitDriveListbox()
{
    return Guarded({L"CSecureDeletePage::InitDriveListbox()"}, FALSE, [&] {
        if (!m_pDriveOps)
            return FALSE;
        if (!m_bServerCreated) {
            AddLogEntry(kCreationFailedText);
            return FALSE;
        }
        const CStringArray drives = server_call::GetStrings(m_pDriveOps, slot::kDriveGetDrives);
        m_driveList.SetExtendedStyle(m_driveList.GetExtendedStyle() | LVS_EX_CHECKBOXES);
        m_driveList.InsertColumn(0, L"Drives", LVCFMT_LEFT, 128);
        // The handle test keeps the image list from being created twice. Its single picture has
        // index 0, the image index given to each row below.
        if (!m_driveIcons.m_hImageList && m_driveIcons.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 0)) {
            if (HICON drive = (HICON)::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_PRIVACY_DRIVE),
                                                  IMAGE_ICON, 16, 16, 0)) {
                // The image list keeps its own copy of the picture, so the loaded icon can be
                // destroyed right after.
                m_driveIcons.Add(drive);
                ::DestroyIcon(drive);
            }
            m_driveList.SetImageList(&m_driveIcons, LVSIL_SMALL);
        }
        // Each row is inserted at position 0 and pushes the others down, so going backwards keeps
        // the server's order: for C:, D: the loop inserts D: and then C: above it.
        for (INT_PTR i = drives.GetSize() - 1; i >= 0; --i)
            m_driveList.InsertItem(0, drives[i], 0);
        return TRUE;
    });
}

void CSecureDeletePage::OnBnClickedOk()
{
    Guarded({L"CSecureDeletePage::OnBnClickedOk()"}, [&] {
        CStringArray ticked;
        for (int row = 0; row < m_driveList.GetItemCount(); ++row)
            if (m_driveList.GetCheck(row))
                ticked.Add(m_driveList.GetItemText(row, 0));
        // With nothing ticked or no server, this returns before any call is made on the server, so
        // no wipe can start with an empty drive list.
        if (ticked.GetSize() == 0 || !m_pDriveOps) {
            if (s_bShowMessages) {
                CMessageBox box;
                box.m_strMessage = kSelectDriveText;
                box.DoModal();
            }
            return;
        }
        // The order counts: the server gets the drives first, then the start flag, and is started
        // last. The names are the row texts it supplied itself, so they go back unchanged.
        server_call::SetStrings(m_pDriveOps, slot::kDriveSetDrives, ticked);
        server_call::Option(m_pDriveOps, slot::kDriveSetStartFlag, true);
        server_call::Run(m_pDriveOps, slot::kDriveStart);
    });
}

BOOL CSecureDeletePage::PreTranslateMessage(MSG* msg)
{
    return Guarded({L"CSecureDeletePage::PreTranslateMessage"}, FALSE, [&]() -> BOOL {
        if (msg->message == WM_KEYDOWN) {
            // Swallowed, because the dialog's default handling turns Escape into a cancel command,
            // which would close the page.
            if (msg->wParam == VK_ESCAPE)
                return TRUE;
            if (msg->wParam == VK_RETURN) {
                HWND focus = ::GetFocus();
                const int id = focus ? ::GetDlgCtrlID(focus) : 0;
                // The parent test makes sure the id belongs to a direct child of this page, since
                // a nested window could carry the same number. Enter is then posted as a command
                // with code 0, which is BN_CLICKED, so on 1026 it runs OnBnClickedOk like a mouse
                // click. With the focus elsewhere the key goes to the base class.
                if (focus && ::GetParent(focus) == m_hWnd && (id == 1026 || id == 1056 || id == 1171)) {
                    PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), (LPARAM)focus);
                    return TRUE;
                }
            }
        }
        return CDialog::PreTranslateMessage(msg);
    });
}

HBRUSH CSecureDeletePage::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return Guarded({L"CSecureDeletePage::OnCtlColor()"}, (HBRUSH) nullptr, [&] {
        HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
        const int id = wnd ? wnd->GetDlgCtrlID() : 0;
        // The eight texts plus the check box 1171 and the group box 1269. Other controls, such as
        // the drive list, keep the brush the base class returned.
        for (int transparent : {1044, 1115, 1171, 1232, 1269, 1284, 1285, 1286, 1309, 1325})
            if (id == transparent)
                return TransparentControlBrush(*dc);
        return brush;
    });
}

BOOL CSecureDeletePage::OnEraseBkgnd(CDC* dc)
{
    return Guarded({L"CSecureDeletePage::OnEraseBkgnd()"}, FALSE, [&] {
        PaintPageWithBand(*this, *dc, CDialogRectHolder::kPageBlue, *m_pRectHolder);
        AdjustControls();
        // TRUE tells Windows that the background is done, so it isn't erased again over the
        // painted band.
        return TRUE;
    });
}

void CSecureDeletePage::OnPaint()
{
    CPaintDC dc(this);
    PaintPageInFrame(*this, dc, *m_pDlgBitmaps);
    AdjustControls();
}

void CSecureDeletePage::AdjustControls()
{
    Guarded({L"CSecureDeletePage::AdjustControls()"}, [&] {
        CRect client;
        GetClientRect(&client);
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        CDeferWindowPos batch(2);
        // Measured from the bottom edge: in a client area 400 high the text goes to y = 345 above
        // 84 DPI and to 335 otherwise, and the button to 300. The zero sizes are ignored because
        // of SWP_NOSIZE.
        batch.Move(&m_texts[0], nullptr, client.left + 12,
                   client.bottom - (CCPUInfo().GetDpiValue() > 84 ? 55 : 65), 0, 0, keep);
        batch.Move(&m_okButton, nullptr, client.left + 230, client.bottom - 100, 0, 0, keep);
    });
}
