/*
 * Collects a new startup entry and leaves it in m_strEntry as one text, label^name^data. The click
 * handlers keep the two choices in m_nKeyChoice and m_nTypeChoice, and the browse button fills the
 * data edit with a picked program. OK joins the choices and both edits into the text and ends the
 * dialog; it writes nothing to the registry itself. Painting drives the layout, as OnPaint fills
 * the gradient and then calls AdjustControls.
 */
#include "tools/startuppage/InsertEntryDlg.h"
#include "classlib/DataExchange.h"
#include "controls/MessageBox.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "resources/PictureOptionIds.h"
#include "resources/StartupPageIds.h"
#include "foundation/state/ProgramState.h"
#include "controls/PageLook.h"
#include <algorithm>

using namespace pagelook;

// The four choices are picture buttons whose state is kept by hand, so each needs its own click
// handler to record the choice and swap the pictures.
BEGIN_MESSAGE_MAP(CInsertEntryDlg, CSkinnedDialog)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_STARTUP_BROWSE, &CInsertEntryDlg::OnBnClickedButtonEllipses)
    ON_BN_CLICKED(IDC_STARTUP_OK, &CInsertEntryDlg::OnBnClickedButtonOk)
    ON_BN_CLICKED(IDC_STARTUP_CANCEL, &CInsertEntryDlg::OnBnClickedButtonCancel)
    ON_BN_CLICKED(IDC_STARTUP_CURRENT_USER, &CInsertEntryDlg::OnCurrentUserClicked)
    ON_BN_CLICKED(IDC_STARTUP_ALL_USERS, &CInsertEntryDlg::OnAllUsersClicked)
    ON_BN_CLICKED(IDC_STARTUP_RUN, &CInsertEntryDlg::OnRunClicked)
    ON_BN_CLICKED(IDC_STARTUP_RUN_SERVICES, &CInsertEntryDlg::OnServiceRunClicked)
END_MESSAGE_MAP()

namespace {

const wchar_t kValueEmpty[] = L"\n\n\n\n Value is Empty";

// The label statics in the order of m_labels, with their string ids and texts.
struct LabelText {
    int control;
    int string;
    LPCWSTR text;
};
// Row i belongs to m_labels[i]. DoDataExchange and OnInitDialog both loop over exactly 8 rows, so
// a row added or removed here means changing both loops and m_labels too.
const LabelText kLabels[] = {
    {IDC_STARTUP_CURRENT_USER_LABEL, 228, L"Current User Only (HKEY_CURRENT_USER)"},
    {IDC_STARTUP_ALL_USERS_LABEL, 229, L"All Users (HKEY_LOCAL_MACHINE)"},
    {IDC_STARTUP_RUN_LABEL, 231, L"Create a link to normal program (Run)"},
    {IDC_STARTUP_RUN_SERVICES_LABEL, 232, L"Create a link to Service Program (Service Run)"},
    {IDC_STARTUP_NAME_LABEL, 233, L"Registry Value:"},
    {IDC_STARTUP_NAME_HELP, 234, L"Any meaningful name to Startup Entry\neg. RCSystemTray for tray exe. "},
    {IDC_STARTUP_DATA_LABEL, 235, L"Registry Data :"},
    {IDC_STARTUP_DATA_HELP, 236, L"File Path which you want to run on Windows boot."},
};

} // namespace

// Puts quotes around a path that holds a blank and does not already start with a quote: C:\My
// Apps\a.exe gains them, while C:\a.exe and an empty text come back unchanged. Pass a bare path
// only, because arguments would end up inside the quotes: C:\a.exe /x would become "C:\a.exe /x".
CString StartupProgramData(const CString& path)
{
    if (path.Find(L' ') >= 0 && !(path.GetLength() >= 2 && path[0] == L'"'))
        return L"\"" + path + L"\"";
    return path;
}

CInsertEntryDlg::CInsertEntryDlg(CWnd* parent) : CSkinnedDialog(IDD_STARTUP_INSERT, parent, kNoFramePicturesZero)
{
}

CInsertEntryDlg::~CInsertEntryDlg() = default;

void CInsertEntryDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_STARTUP_TITLE, m_title);
    DDX_Control(dx, IDC_STARTUP_KEY_GROUP, m_keyGroup);
    DDX_Control(dx, IDC_STARTUP_TYPE_GROUP, m_typeGroup);
    DDX_Control(dx, IDC_STARTUP_ENTRY_GROUP, m_entryGroup);
    DDX_Control(dx, IDC_STARTUP_CURRENT_USER, m_currentUser);
    DDX_Control(dx, IDC_STARTUP_ALL_USERS, m_allUsers);
    DDX_Control(dx, IDC_STARTUP_RUN, m_run);
    DDX_Control(dx, IDC_STARTUP_RUN_SERVICES, m_runServices);
    for (int i = 0; i < 8; ++i)
        DDX_Control(dx, kLabels[i].control, m_labels[i]);
    DDX_Control(dx, IDC_STARTUP_NAME_EDIT, m_nameEdit);
    DDX_Control(dx, IDC_STARTUP_DATA_EDIT, m_dataEdit);
    DDX_Control(dx, IDC_STARTUP_BROWSE, m_browseButton);
    DDX_Control(dx, IDC_STARTUP_OK, m_okButton);
    DDX_Control(dx, IDC_STARTUP_CANCEL, m_cancelButton);
}

BOOL CInsertEntryDlg::OnInitDialog()
{
    return Guarded({L"CInsertEntryDlg::OnInitDialog"}, FALSE, [&] {
        CDialog::OnInitDialog();
        const int dpi = CCPUInfo().GetDpiValue();
        // Other DPI values keep the size the template gave the window.
        if (dpi == 120 || dpi <= 96) {
            // The fixed size, but never smaller than the template lays out at
            // this DPI: the lower fields and the buttons stay on the dialog.
            CRect client, window;
            GetClientRect(&client);
            GetWindowRect(&window);
            // For example, at 96 DPI a window laid out as 380 by 430 becomes 390 by 430: the width
            // is raised to the minimum and the larger height is kept.
            const int width = std::max(dpi == 120 ? 400 : 390, (int)window.Width());
            const int height = std::max(dpi == 120 ? 429 : 409, (int)window.Height());
            SetWindowPos(nullptr, client.Width() / 2, client.Height() / 2, width, height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        const CString title = PageString(*m_pDlgBitmaps, g_nLanguageBase, 156, L"Startup Insert") +
                              PageString(*m_pDlgBitmaps, g_nLanguageBase, 152, L" - Kel Veltrix");
        m_title.SetFont(TitleFont());
        m_title.SetTextColor(RGB(255, 255, 255));
        m_title.SetWindowText(title);
        SetWindowText(title);
        // These two calls set pictures only, not the choice fields. They agree with what OK would
        // build as long as neither field is 1, since OK takes any other value as current user and
        // Run.
        ShowChoice(m_currentUser, m_allUsers);
        ShowChoice(m_run, m_runServices);
        for (int i = 0; i < 8; ++i) {
            m_labels[i].SetWindowText(PageString(*m_pDlgBitmaps, g_nLanguageBase, kLabels[i].string, kLabels[i].text));
            m_labels[i].SetFont(TextFont());
            m_labels[i].SetTextColor(kTextColor);
        }
        // Kept in a member because Windows goes on using the brush after OnCtlColor has returned
        // it.
        m_whiteBrush.CreateSolidBrush(RGB(255, 255, 255));
        SkinPushButton(m_cancelButton, PageString(*m_pDlgBitmaps, g_nLanguageBase, 131, L"&Cancel"));
        SkinPushButton(m_okButton, PageString(*m_pDlgBitmaps, g_nLanguageBase, 132, L"&OK"));
        return TRUE;
    });
}

// Draws one pair of buttons as a radio group, the first argument selected and the second clear.
// Each button is resized after its picture is loaded, because the size comes from the picture. The
// choice fields are left to the caller, so a click handler must set its field as well as call
// this.
void CInsertEntryDlg::ShowChoice(CBitmapButtonXP& chosen, CBitmapButtonXP& other)
{
    chosen.LoadBitmaps(::GetModuleHandleW(nullptr), IDB_PICTURE_RADIO_SELECTED, 0, 0, 0);
    chosen.SizeToContent();
    chosen.Invalidate();
    other.LoadBitmaps(::GetModuleHandleW(nullptr), IDB_PICTURE_RADIO_CLEAR, 0, 0, 0);
    other.SizeToContent();
    other.Invalidate();
}

void CInsertEntryDlg::OnCurrentUserClicked()
{
    m_nKeyChoice = 0;
    ShowChoice(m_currentUser, m_allUsers);
}

void CInsertEntryDlg::OnAllUsersClicked()
{
    m_nKeyChoice = 1;
    ShowChoice(m_allUsers, m_currentUser);
}

void CInsertEntryDlg::OnRunClicked()
{
    m_nTypeChoice = 0;
    ShowChoice(m_run, m_runServices);
}

void CInsertEntryDlg::OnServiceRunClicked()
{
    m_nTypeChoice = 1;
    ShowChoice(m_runServices, m_run);
}

BOOL CInsertEntryDlg::ChooseProgram(CString& path)
{
    // OFN_FILEMUSTEXIST makes the file dialog accept existing files only. That covers picked
    // files; text typed straight into the data edit does not pass through here.
    return ChooseFile(*this, false, L"All Files (*.*)", L"*.*", nullptr, L"*.*", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                      path);
}

void CInsertEntryDlg::OnBnClickedButtonEllipses()
{
    Guarded({L"CInsertEntryDlg::OnBnClickedButtonEllipses"}, [&] {
        CString path;
        // Without a chosen file, the edit and m_strChosenPath stay as they were.
        if (!ChooseProgram(path))
            return;
        // A path with blanks goes in quotes, so that Windows starts that program.
        m_strChosenPath = StartupProgramData(path);
        // Replaces whatever the edit held. OK reads the edit and not m_strChosenPath, so arguments
        // the user adds after the path become part of the entry.
        m_dataEdit.SetWindowText(m_strChosenPath);
    });
}

void CInsertEntryDlg::OnBnClickedButtonOk()
{
    Guarded({L"CInsertEntryDlg::OnBnClickedButtonOk"}, [&] {
        // The label names the root and the key: choices 1 and 0 give HK_LM[Run], choices 0 and 1
        // give HK_CU[RunServices]. The spelling must match the labels that CStartUpList knows.
        CString label = m_nKeyChoice == 1 ? L"HK_LM" : L"HK_CU";
        label += m_nTypeChoice == 1 ? L"[RunServices]" : L"[Run]";
        CString name, data;
        m_nameEdit.GetWindowText(name);
        m_dataEdit.GetWindowText(data);
        // Either field being empty keeps the dialog open with its contents, and m_strEntry is not
        // touched.
        if (name.IsEmpty() || data.IsEmpty()) {
            ShowMessage(kValueEmpty);
            return;
        }
        // This is the form CStartUpList::InsertStartupEntry takes, such as
        // HK_LM[Run]^Tray^C:\a.exe. A "^" inside the name or data is not escaped here; telling the
        // parts apart is left to that method.
        m_strEntry = label + L"^" + name + L"^" + data;
        CDialog::OnOK();
    });
}

void CInsertEntryDlg::OnBnClickedButtonCancel()
{
    Guarded({L"CInsertEntryDlg::OnBnClickedButtonCancel"}, [&] { EndDialog(0); });
}

void CInsertEntryDlg::OnPaint()
{
    Guarded({L"CInsertEntryDlg::OnPaint"}, [&] {
        // Constructed even when there are no bitmaps to draw with: it validates the update region,
        // and without that Windows would keep sending WM_PAINT.
        CPaintDC dc(this);
        if (m_pDlgBitmaps) {
            m_pDlgBitmaps->OnSize();
            m_pDlgBitmaps->DoGradientFill(&dc, 1);
        }
        AdjustControls();
    });
}

// Places the title and the two buttons from the current client size; the other controls keep their
// positions. Only sizes are taken from the screen rectangle of Cancel, so no conversion to client
// coordinates is needed.
void CInsertEntryDlg::AdjustControls()
{
    Guarded({L"CInsertEntryDlg::AdjustControls"}, [&] {
        if (!m_okButton.m_hWnd)
            return;
        CRect client, button;
        GetClientRect(&client);
        m_cancelButton.GetWindowRect(&button);
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        const int top = client.bottom - 18 - button.Height();
        CDeferWindowPos batch(3);
        batch.Move(&m_title, nullptr, 20, 7, 0, 0, keep);
        batch.Move(&m_cancelButton, nullptr, client.right - 20 - button.Width(), top, 0, 0, keep);
        // With a client 384 wide and buttons of 75, Cancel spans 289 to 364 and OK 204 to 279, a
        // gap of 10. OK is placed by the width of Cancel, so both must be equally wide.
        batch.Move(&m_okButton, nullptr, client.right - 30 - 2 * button.Width(), top, 0, 0, keep);
        batch.End();
    });
}

HBRUSH CInsertEntryDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // Called outside the guard so that its brush can serve both as the guard's fallback result and
    // as the answer for controls not listed below.
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    return Guarded({L"CInsertEntryDlg::OnCtlColor"}, brush, [&] {
        const int id = wnd ? wnd->GetDlgCtrlID() : 0;
        switch (id) {
        case IDC_STARTUP_CURRENT_USER: case IDC_STARTUP_ALL_USERS: case IDC_STARTUP_RUN:
        case IDC_STARTUP_RUN_SERVICES: case IDC_STARTUP_CURRENT_USER_LABEL: case IDC_STARTUP_ALL_USERS_LABEL:
        case IDC_STARTUP_RUN_LABEL: case IDC_STARTUP_RUN_SERVICES_LABEL:
            dc->SetBkMode(TRANSPARENT);
            // The choices and their labels get a solid white background, while the title and the
            // name and data texts below get the null brush and let the gradient show through.
            return (HBRUSH)m_whiteBrush;
        case IDC_STARTUP_NAME_LABEL: case IDC_STARTUP_DATA_LABEL: case IDC_STARTUP_NAME_HELP:
        case IDC_STARTUP_DATA_HELP: case IDC_STARTUP_TITLE:
            dc->SetBkMode(TRANSPARENT);
            return (HBRUSH)::GetStockObject(NULL_BRUSH);
        default:
            return brush;
        }
    });
}
