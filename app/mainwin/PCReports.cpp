/*
 * Shows one saved run report: the registry findings as a tree grouped by section, the privacy
 * results as a coloured list. The caller sets the heading and the report path first, because
 * OnInitDialog uses both. It fills the privacy list at once from a file whose name is derived from
 * the report path, and starts a timer that fills the tree one time. The window paints its own
 * background and places its caption controls while painting, so erasing is switched off and the
 * labels are drawn transparently.
 */
#include "app/mainwin/PCReports.h"
#include "app/VantorelApp.h"
#include "app/mainwin/MainWindowIds.h"
#include "app/mainwin/ProgramFolderStart.h"
#include "app/mainwin/RunReportFolder.h"
#include "app/mainwin/RunReportRecords.h"
#include "classlib/DataExchange.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/processes/UserContext.h"
#include "resources/SharedPictureIds.h"
#include "resources/DialogButtonIds.h"
#include <shellapi.h>

namespace {

// Timer ids count per window, so this one does not clash with the main window's timer of the same
// number.
constexpr UINT_PTR kReadTimer = 999;

// The position in the table is the category id found in the reports, so the order must not change.
// The number is the picture and independent of the position: category 2 is "Shared DLL" with
// picture 9.
const ReportSection kSections[] = {
    {L"Startup Program", 13}, {L"Start Menu Item", 12}, {L"Shared DLL", 9},       {L"Font", 5},
    {L"Application Info", 0}, {L"Sound & App Events", 11}, {L"Logged On User", 7}, {L"File Extension", 4},
    {L"Shared Folder", 10},   {L"Help File", 6},        {L"MRU Entries", 8},      {L"Empty Registry Key", 3},
    {L"COM/ActiveX", 1},      {L"Deep Scan", 2},        {L"Windows/MSDOS Shortcut", 14},
};

// The privacy part of the viewed run: without a backslash, the path itself.
CString PrivacyFileOf(const CString& reportPath)
{
    const int slash = reportPath.ReverseFind(L'\\');
    if (slash < 0)
        return reportPath + kPrivacyPartSuffix;
    // The extra character is the backslash itself: the folder is followed by the backslash and the
    // first kRunNameLength characters of the name. The rest of the name is dropped before the
    // suffix is added.
    return reportPath.Left(slash) + reportPath.Mid(slash, kRunNameLength + 1) + kPrivacyPartSuffix;
}

} // namespace

ReportSection ReportSectionOf(int categoryId)
{
    // Ids 0 to 14 are in the table. Any other, such as -1 or 15, gets an empty text and picture
    // -1, so a record with an unknown category can still be shown.
    if (categoryId < 0 || categoryId >= int(std::size(kSections)))
        return {L"", -1};
    return kSections[categoryId];
}

BEGIN_MESSAGE_MAP(CPCReports, CSkinnedDialog)
    ON_BN_CLICKED(IDC_BTN_CLOSE, &CPCReports::OnBnClickedBtnClose)
    ON_BN_CLICKED(IDC_BTN_MINIMIZE, &CPCReports::OnBnClickedBtnMinimize)
    ON_BN_CLICKED(IDC_BTN_HELP, &CPCReports::OnBnClickedBtnHelp)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CPCReports::CPCReports(CWnd* parent) : CSkinnedDialog(IDD_PC_REPORTS, parent)
{
    // The tree receives the address of a frame that has no window yet; it is set up only in
    // OnInitDialog, once the frame is bound.
    m_pTree = std::make_unique<CLoomwatchTreeCtrl>(&m_treeFrame);
}

CPCReports::~CPCReports()
{
    // Released here, while m_treeFrame still exists, because the tree was given a pointer to it.
    Guarded({L"CPCReports::~CPCReports"}, [&] { m_pTree.reset(); });
}

void CPCReports::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_REPORT_TITLE, m_title);
    DDX_Control(dx, IDC_REPORT_HEADING, m_heading);
    DDX_Control(dx, IDC_BTN_HELP, m_btnHelp);
    DDX_Control(dx, IDC_BTN_MINIMIZE, m_btnMinimize);
    DDX_Control(dx, IDC_BTN_CLOSE, m_btnClose);
    DDX_Control(dx, IDC_REPORT_REGISTRY_HEADING, m_registryHeading);
    DDX_Control(dx, IDC_REPORT_TREE, m_treeFrame);
    DDX_Control(dx, IDC_REPORT_PRIVACY_HEADING, m_privacyHeading);
    DDX_Control(dx, IDC_REPORT_PRIVACY_LIST, m_privacyList);
}

BOOL CPCReports::OnInitDialog()
{
    return Guarded({L" CPCReports::OnInitDialog"}, FALSE, [&] {
        // Comes first because it runs DoDataExchange, which binds the controls used below.
        CDialog::OnInitDialog();
        SetWindowText(L"Reports - Kel Veltrix");
        // The caption band's buttons, as every window of the suite has them.
        m_btnHelp.SetSkin(IDB_WINDOW_HELP, IDB_WINDOW_HELP_DOWN, IDB_WINDOW_HELP_DOWN, 0, 0, IDB_WINDOW_HELP_MASK, 0,
                          0, 0);
        m_btnMinimize.SetSkin(IDB_WINDOW_MINIMISE, IDB_WINDOW_MINIMISE_DOWN, IDB_WINDOW_MINIMISE_DOWN, 0,
                              IDB_WINDOW_MINIMISE_DOWN, 0, 0, 0, 0);
        SkinCloseButton(m_btnClose);
        for (CxSkinButton* button : {&m_btnHelp, &m_btnMinimize, &m_btnClose}) {
            button->m_bDrawText = FALSE;
            button->SizeToFace();
        }
        m_title.SetFont(theApp.m_pSize12BoldFont);
        m_heading.SetFont(theApp.m_pSize12BoldFont);
        m_title.SetTextColor(RGB(255, 255, 255));
        m_heading.SetTextColor(RGB(255, 255, 255));
        m_heading.SetWindowText(m_strHeading);
        for (CColorStatic* heading : {&m_registryHeading, &m_privacyHeading}) {
            heading->SetFont(theApp.m_pSize15Font);
            heading->SetTextColor(RGB(0, 0, 0));
        }
        m_pTree->InitializeTreeCtrl();
        // Type, FileName and Data Type have width 0: they keep their place in the column order
        // without being seen.
        const struct {
            LPCWSTR heading;
            int width;
        } columns[] = {{L"Section", 75}, {L"Type", 0},     {L"Key", 300},      {L"Value", 100},
                       {L"Data", 100},   {L"FileName", 0}, {L"Data Type", 0}};
        for (int c = 0; c < int(std::size(columns)); ++c)
            m_pTree->InsertColumn(c, columns[c].heading, 0, columns[c].width);
        m_pTree->ResetScrollBar();
        m_privacyList.InsertColumn(0, L"Option", LVCFMT_LEFT, 700);
        m_privacyList.InsertColumn(1, L"TYPE", LVCFMT_LEFT, 0);
        // A mask of 0 makes the call set the extended styles to exactly this value instead of
        // changing selected ones.
        m_privacyList.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, 0x23);
        WritePrivacyRecordInFile();
        // The tree is filled from the timer's message, after the initialisation has returned, so a
        // long report does not hold up this function.
        SetTimer(kReadTimer, 20);
        // FALSE keeps the dialog manager from setting the focus to the first control.
        return FALSE;
    });
}

void CPCReports::WritePrivacyRecordInFile()
{
    Guarded({L"CPCReports::WritePrivacyRecordInFile()"}, [&] {
        // Appends at the end and returns the new row's index, which the calls for text, colour and
        // style need.
        auto addRow = [&](LPCWSTR text) { return m_privacyList.InsertItem(m_privacyList.GetItemCount(), text); };
        for (const PrivacyReportRow& record : ReadPrivacyReport(PrivacyFileOf(m_strReportPath))) {
            switch (record.type) {
            case kPrivacyOption: {
                // A blank row sets the option apart and pushes it down by one: in an empty list
                // the blank is row 0 and the option, which gets the colours, row 1.
                addRow(L" ");
                const int row = addRow(record.text);
                m_privacyList.SetItemText(row, 1, L"OPTION");
                m_privacyList.SetItemBkColor(row, RGB(255, 255, 255), FALSE);
                m_privacyList.SetItemTextColor(row, RGB(75, 163, 244), FALSE);
                m_privacyList.SetItemStyle(row, 0xF1, FALSE);
                break;
            }
            // Suboptions and details look the same and carry the same hidden type.
            case kPrivacySubOption:
            case kPrivacyDetail: {
                addRow(L" ");
                const int row = addRow(record.text);
                m_privacyList.SetItemText(row, 1, L"SUBOPTION");
                m_privacyList.SetItemBkColor(row, RGB(255, 255, 255), FALSE);
                m_privacyList.SetItemTextColor(row, RGB(75, 75, 75), FALSE);
                m_privacyList.SetItemStyle(row, 0x30, FALSE);
                break;
            }
            // File names get no blank row and no colours of their own, so they follow directly
            // below the entry before them.
            case kPrivacyFileName:
                m_privacyList.SetItemText(addRow(record.text), 1, L"FILENAME");
                break;
            // A record of another type adds no row.
            default:
                break;
            }
        }
    });
}

bool CPCReports::ReadRegistryRecords(CLoomwatchTreeCtrl* tree)
{
    const std::vector<RegistryReportRow> rows = ReadRegistryReport(m_strReportPath);
    for (const RegistryReportRow& row : rows) {
        const ReportSection section = ReportSectionOf(row.categoryId);
        // Parents are looked up by section text, so rows of one section meet under one parent even
        // if others lie between them. The first row of a section creates the parent and supplies
        // its kind. Unknown categories share the parent with the empty text.
        HTREEITEM parent = tree->FindParentItem(section.text);
        if (!parent)
            parent = tree->InsertParent(section.text, row.kind);
        tree->InsertChild(parent, section.text, row.key, row.value, row.data, L"Temp", L"Value", section.picture);
    }
    // The reader stops at the all-zero record or the file's end; rows read up
    // to a zero record are shown either way.
    return !rows.empty();
}

void CPCReports::OnTimer(UINT_PTR id)
{
    Guarded({L"CPCReports::OnTimer"}, [&] {
        if (id == kReadTimer) {
            // Stopped before the reading starts, so the rows are added only once even if reading
            // takes longer than the 20 ms interval.
            KillTimer(kReadTimer);
            ReadRegistryRecords(m_pTree.get());
        }
    });
    Default();
}

void CPCReports::OnPaint()
{
    CPaintDC dc(this);
    m_pDlgBitmaps->DoGradientFill(&dc, 1);
    CRect outer;
    // The window's outer rectangle is converted to client coordinates, so the places are measured
    // from the outer edge. With left 0 and right 800, close lies at 765, minimise at 740 and help
    // at 720.
    GetWindowRect(&outer);
    ScreenToClient(&outer);
    // The 8 is only a starting size for the five moves. DeferWindowPos returns null when it fails,
    // so the handle is tested before each further use.
    HDWP batch = BeginDeferWindowPos(8);
    const struct {
        int id;
        int x;
    } places[] = {{IDC_BTN_CLOSE, outer.right - 35}, {IDC_BTN_MINIMIZE, outer.right - 60},
                  {IDC_BTN_HELP, outer.right - 80}, {IDC_REPORT_TITLE, outer.left + 20},
                  {IDC_REPORT_HEADING, outer.left + 200}};
    for (const auto& place : places)
        if (batch)
            batch = DeferWindowPos(batch, ::GetDlgItem(m_hWnd, place.id), nullptr, place.x, outer.top + 5, 0, 0,
                                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (batch)
        EndDeferWindowPos(batch);
}

BOOL CPCReports::OnEraseBkgnd(CDC*)
{
    // Nothing is erased because OnPaint fills the background with its gradient; erasing first
    // would add flicker.
    return FALSE;
}

HBRUSH CPCReports::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    const HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    // Without a control the id is 0. The controls named below get a transparent text background
    // and a hollow brush, which lets the gradient show through; the others keep the default brush.
    // The hollow brush is a stock object and must not be deleted.
    const int id = wnd ? wnd->GetDlgCtrlID() : 0;
    if (id == IDC_BTN_HELP || id == IDC_REPORT_REGISTRY_HEADING || id == IDC_REPORT_PRIVACY_HEADING ||
        id == IDC_REPORT_TITLE || id == IDC_REPORT_HEADING) {
        dc->SetBkMode(TRANSPARENT);
        return HBRUSH(GetStockObject(HOLLOW_BRUSH));
    }
    return brush;
}

void CPCReports::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // The dialog receives the scroll messages, so they are passed on to the tree, which is not a
    // window class of its own message map here.
    m_pTree->OnHScroll(code, pos, bar);
    Default();
}

void CPCReports::OnBnClickedBtnClose()
{
    EndDialog(IDCANCEL);
}

void CPCReports::OnBnClickedBtnMinimize()
{
    ShowWindow(SW_MINIMIZE);
}

void CPCReports::OnBnClickedBtnHelp()
{
    Guarded({L"CPCReports::OnBnClickedBtnHelp"}, [&] {
        const CString helpFile = InstallFolderFile(L"Veltrix.chm");
        const CString launcher = InstallFolderFile(L"KelLauncher.exe");
        CCPUInfo info;
        // On this system the help file is opened directly, without the launcher and before its
        // presence is tested.
        if (info.GetOSVerTag() == L"Windows 2000") {
            OpenInstalledProgram(helpFile);
            return;
        }
        if (launcher.IsEmpty() || GetFileAttributesW(launcher) == INVALID_FILE_ATTRIBUTES)
            return;
        CUserContext user;
        // The command line repeats the launcher as its first argument, followed by the help file.
        // Both are quoted because the install path may contain spaces.
        user.LaunchAsLoggedOnUser(launcher, L"\"" + launcher + L"\" \"" + helpFile + L"\"", L"explorer.exe", 0);
    });
}
