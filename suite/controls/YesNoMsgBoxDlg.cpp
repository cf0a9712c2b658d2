/*
 * Sets up and lays out a two-button question box on top of CSkinnedBox. OnInitDialog skins and
 * places the box once; after that the base class calls PlaceButtons at every paint and erase to
 * keep the buttons in the lower right corner. Button texts left empty are filled from the language
 * strings.
 */
#include "suite/controls/YesNoMsgBoxDlg.h"
#include "classlib/DataExchange.h"
#include "suite/controls/MessageBoxIds.h"
#include "suite/controls/SuiteBitmapIds.h"
#include "suite/foundation/ResourceManager.h"
#include "suite/foundation/SuiteGuard.h"

namespace suite {
namespace {

// The order is fixed by the CSkinnedBox constructor: top-left, top strip, top-right, bottom-left,
// bottom-right.
constexpr int kPainterIds[5] = {IDC_SUITE_YN_TOP_LEFT, IDC_SUITE_YN_TOP_STRIP, IDC_SUITE_YN_TOP_RIGHT,
                                IDC_SUITE_YN_BOTTOM_LEFT, IDC_SUITE_YN_BOTTOM_RIGHT};

// The pressed picture also serves as the hover picture, hence the repeated id.
constexpr BoxButtonFaces kButtonFaces = {IDB_SUITE_YESNO_NORMAL,   IDB_SUITE_YESNO_DOWN,  IDB_SUITE_YESNO_DOWN,
                                         IDB_SUITE_YESNO_DISABLED, IDB_SUITE_YESNO_FOCUS, IDB_SUITE_YESNO_MASK};

constexpr StripPicture kStrips[] = {
    {IDC_SUITE_YN_TOP_LEFT, IDB_SUITE_EMBLEM},           {IDC_SUITE_YN_TOP_STRIP, IDB_SUITE_TITLE_STRIP},
    {IDC_SUITE_YN_BOTTOM_LEFT, IDB_SUITE_BOTTOM_LEFT},   {IDC_SUITE_YN_BOTTOM_RIGHT, IDB_SUITE_BOTTOM_RIGHT},
    {IDC_SUITE_YN_TOP_RIGHT, IDB_SUITE_TITLE_STRIP_END}, {IDC_SUITE_YN_EDGE_1, IDB_SUITE_EDGE_1},
    {IDC_SUITE_YN_EDGE_2, IDB_SUITE_EDGE_2},             {IDC_SUITE_YN_EDGE_3, IDB_SUITE_EDGE_3},
    {IDC_SUITE_YN_EDGE_4, IDB_SUITE_EDGE_4},
};

// The window text: the box has no caption bar, so it is never shown on screen.
const wchar_t kWindowTitle[] = L"Ardentis Yes/No Message";

}  // namespace

CYesNoMsgBoxDlg::CYesNoMsgBoxDlg(CWnd* parent) : CSkinnedBox(IDD_SUITE_YES_NO_BOX, parent, kPainterIds) {}

void CYesNoMsgBoxDlg::DoDataExchange(CDataExchange* dx)
{
    // The base class attaches the title, message and close button that its set-up methods work on.
    CSkinnedBox::DoDataExchange(dx);
    DDX_Control(dx, IDCANCEL, m_noButton);
    DDX_Control(dx, IDOK, m_yesButton);
}

BOOL CYesNoMsgBoxDlg::OnInitDialog()
{
    CSkinnedBox::OnInitDialog();
    SuiteGuarded({L"CYesNoMsgBoxDlg::OnInitDialog"}, [&] {
        const CResourceManager strings;
        // This string doubles as the test for the language tables: when it is empty, all the
        // skinning and placing below is skipped.
        const std::wstring okText = strings.GetString(L"IDS_OK_EN");
        if (okText.empty())
            return;   // no language tables: the template's texts, unskinned
        SetUpTitle(L"Ardentis");
        SetWindowText(kWindowTitle);
        const std::wstring yes = m_strYesText.IsEmpty() ? okText : std::wstring((LPCWSTR)m_strYesText);
        const std::wstring no =
            m_strNoText.IsEmpty() ? strings.GetString(L"IDS_CANCEL_EN") : std::wstring((LPCWSTR)m_strNoText);
        SetUpCloseButton();
        ApplyRegion();
        SkinButton(m_yesButton, kButtonFaces, yes);
        SkinButton(m_noButton, kButtonFaces, no);
        CRect box, desktop;
        GetWindowRect(&box);
        ::GetWindowRect(::GetDesktopWindow(), &desktop);
        // On a 1920 x 1080 desktop the centre is (960, 540), so a 400 x 200 box goes to x = 960 -
        // 200 = 760 and y = 540 - 100 - 20 = 420.
        const CPoint centre = desktop.CenterPoint();
        SetWindowPos(nullptr, centre.x - box.Width() / 2, centre.y - box.Height() / 2 - 20, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
        // Runs DoDataExchange towards the controls, which puts m_strMessage into the message
        // control.
        UpdateData(FALSE);
        LoadStripPictures(kStrips, std::size(kStrips));
    });
    return TRUE;
}

HDWP CYesNoMsgBoxDlg::PlaceButtons(HDWP positions)
{
    // A paint can come before the buttons are attached; the batch is then handed back unchanged.
    if (!m_noButton.m_hWnd || !m_yesButton.m_hWnd)
        return positions;
    CRect client, no, yes;
    GetClientRect(&client);
    m_noButton.GetWindowRect(&no);
    m_yesButton.GetWindowRect(&yes);
    const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    // In a 400 x 200 client area with 80 x 25 buttons, No goes to (285, 140) and Yes to (195,
    // 140), 10 pixels apart. Yes is placed by No's width, so the gap is 10 only while both are
    // equally wide.
    positions = ::DeferWindowPos(positions, m_noButton.m_hWnd, nullptr, client.right - 35 - no.Width(),
                                 client.bottom - 35 - no.Height(), 0, 0, flags);
    if (positions)
        positions = ::DeferWindowPos(positions, m_yesButton.m_hWnd, nullptr, client.right - 2 * no.Width() - 45,
                                     client.bottom - 35 - yes.Height(), 0, 0, flags);
    // May be null after a failed call; the caller checks this before ending the batch.
    return positions;
}

}  // namespace suite
