/*
 * Runs a tab on which five picture buttons act as one radio group and decide which browser option
 * page is visible. The constructor makes the page objects, OnInitDialog gives them windows and
 * attaches the controls, and then Choose can run. Choose changes the pictures, the chosen flags
 * and the visible page together, so a new way of choosing should go through it. Erasing and
 * painting both end in AdjustControls, which lays out the row and the description again.
 */
#include "privacy/BrowserPage.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/state/ProgramState.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "privacy/PrivacyFonts.h"
#include "privacy/PrivacyPagePainting.h"
#include "resources/PictureOptionIds.h"
#include "resources/PrivacyIds.h"

IMPLEMENT_DYNAMIC(CBrowserPage, CDialog)

BEGIN_MESSAGE_MAP(CBrowserPage, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_BN_CLICKED(1059, &CBrowserPage::OnBnClickedRadioIeaol)
    ON_BN_CLICKED(1060, &CBrowserPage::OnBnClickedRadioNetscape)
    ON_BN_CLICKED(1061, &CBrowserPage::OnBnClickedRadioOpera)
    ON_BN_CLICKED(1235, &CBrowserPage::OnBnClickedRadioChrome)
    ON_BN_CLICKED(1236, &CBrowserPage::OnBnClickedRadioFirefox)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

// Where each option page stands under the choices: its gap below the group
// box's height and the room it leaves at the bottom.
struct PagePlace {
    // Must be the IDD of the page class that the constructor stores under the same index, since
    // OnInitDialog creates that page from it.
    UINT templateId;
    int gap;
    int bottom;
};
// Indexed by Choice, so the rows keep the order Internet Explorer/AOL, Netscape, Opera, Chrome,
// Firefox.
constexpr PagePlace kPlaces[CBrowserPage::kChoiceCount] = {
    {297, 10, 128}, {498, 10, 148}, {499, 10, 133}, {584, 0, 123}, {585, 0, 117}};

// Programs share the screen DPI the layout last read.
int g_nBrowserPageDpi = 96;

}

// Only the C++ objects are made here; the tab has no window yet that could be the parent of the
// pages' windows.
CBrowserPage::CBrowserPage(CWnd* parent) : CDialog(IDD, parent)
{
    m_pages[kOpera] = std::make_unique<COperaBrowser>(this);
    m_pages[kNetscape] = std::make_unique<CNetscapeBrowser>(this);
    m_pages[kIEAOL] = std::make_unique<CIEAOLBrowser>(this);
    m_pages[kChrome] = std::make_unique<CChromeBrowser>(this);
    m_pages[kFirefox] = std::make_unique<CFirefoxBrowser>(this);
    m_pDlgBitmaps = std::make_unique<CLoomwatchDlgBitmaps>(this, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    m_pRectHolder = std::make_unique<CDialogRectHolder>(this);
}

CBrowserPage::~CBrowserPage()
{
    // Pages go before any member is destroyed, while the controls, the rectangle holder and the
    // bitmaps of this tab still exist.
    for (Choice choice : {kOpera, kNetscape, kIEAOL, kChrome, kFirefox})
        m_pages[choice].reset();
}

BOOL CBrowserPage::OnInitDialog()
{
    return Guarded({L"CBrowserPage::OnInitDialog()"}, FALSE, [&] {
        CDialog::OnInitDialog();
        // The page windows come first because Choose moves and shows them without checking. If one
        // cannot be created, the set-up ends before any control is attached.
        for (int choice = 0; choice < kChoiceCount; ++choice)
            if (!m_pages[choice]->Create(kPlaces[choice].templateId, this))
                return FALSE;
        const PrivacyFonts& fonts = SharedPrivacyFonts();
        m_groupBox.SubclassDlgItem(1062, this);
        m_description.SubclassDlgItem(1118, this);
        CString text;
        m_pDlgBitmaps->LoadStringFromTable(nullptr, g_nLanguageBase, IDS_PRIVACY_BROWSER_DESCRIPTION, text);
        m_description.SetWindowText(text);
        // A window keeps only the handle of its font and does not own it, so the shared fonts must
        // outlive these controls.
        m_description.SetFont(fonts.size17.get());
        m_description.SetTextColor(CPrivacyOptionPage::kTextColor);
        m_description.Invalidate();
        for (int choice = 0; choice < kChoiceCount; ++choice) {
            m_names[choice].SubclassDlgItem(kNameIds[choice], this);
            m_names[choice].SetFont(fonts.size15Bold.get());
            m_names[choice].SetTextColor(CPrivacyOptionPage::kTextColor);
            m_choices[choice].SubclassDlgItem(kChoiceIds[choice], this);
        }
        // Has to stay last: it loads pictures into all five buttons and needs both the attached
        // controls and the created pages.
        OnBnClickedRadioNetscape();
        return TRUE;
    });
}

void CBrowserPage::Choose(Choice chosen)
{
    Guarded({L"CBrowserPage::Choose()"}, [&] {
        for (int choice = 0; choice < kChoiceCount; ++choice) {
            const UINT picture = choice == chosen ? IDB_PICTURE_RADIO_SELECTED : IDB_PICTURE_RADIO_CLEAR;
            m_choices[choice].LoadBitmaps(::GetModuleHandleW(nullptr), picture, picture, picture, 0);
            // The button takes the size of its new picture, and AdjustControls later reads that
            // width to place the name beside it.
            m_choices[choice].SizeToContent();
            m_choices[choice].Invalidate();
            m_bChosen[choice] = choice == chosen;
        }
        CRect client, group;
        GetClientRect(&client);
        m_groupBox.GetWindowRect(&group);
        ScreenToClient(&group);
        const PagePlace& place = kPlaces[chosen];
        // The last two numbers are a width and a height, not a corner. For Netscape in a client
        // area of 600 by 400 with a group box 60 high, the page stands at (5, 70) and is 542 wide
        // and 252 high.
        m_pages[chosen]->SetWindowPos(nullptr, client.left + 5, client.top + group.Height() + place.gap,
                                      client.right - 58, client.bottom - place.bottom, SWP_NOZORDER);
        // Runs after the move, so the chosen page appears at its final place; the other four are
        // hidden.
        for (int choice = 0; choice < kChoiceCount; ++choice)
            m_pages[choice]->ShowWindow(choice == chosen ? SW_SHOW : SW_HIDE);
    });
}

BOOL CBrowserPage::PreTranslateMessage(MSG* msg)
{
    return Guarded({L"CBrowserPage::PreTranslateMessage"}, FALSE, [&]() -> BOOL {
        // Only keys sent to direct children of the tab are handled here. A control inside an
        // option page has that page as its parent, so its keys go on to the base class.
        if (msg->message == WM_KEYDOWN && ::GetParent(msg->hwnd) == m_hWnd) {
            // Swallowed, because the default dialog handling would turn Escape into a cancel
            // command.
            if (msg->wParam == VK_ESCAPE)
                return TRUE;
            const UINT id = (UINT)::GetDlgCtrlID(::GetFocus());
            if (msg->wParam == VK_RETURN && (id == 1059 || id == 1060 || id == 1061)) {
                // Enter takes the same path as a mouse click, through the message map to Choose.
                // Being posted, the command runs only after this key message is done with.
                PostMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetFocus());
                return TRUE;
            }
        }
        return CDialog::PreTranslateMessage(msg);
    });
}

BOOL CBrowserPage::OnEraseBkgnd(CDC* dc)
{
    return Guarded({L"CBrowserPage::OnEraseBkgnd()"}, FALSE, [&] {
        PaintPageWithBand(*this, *dc, RGB(255, 255, 255), *m_pRectHolder);
        AdjustControls();
        // Tells Windows that the background is done, so it is not erased again.
        return TRUE;
    });
}

void CBrowserPage::OnPaint()
{
    // Creating the paint DC also validates the update region; without it Windows would keep
    // sending WM_PAINT.
    CPaintDC dc(this);
    PaintPageInFrame(*this, dc, *m_pDlgBitmaps);
    AdjustControls();
}

HBRUSH CBrowserPage::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return Guarded({L"CBrowserPage::OnCtlColor()"}, (HBRUSH) nullptr, [&] {
        // The base class goes first so that its settings on the DC are made in any case; its brush
        // is used for controls outside the id list. A missing window counts as id 0, which is not
        // in the list.
        HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
        const int id = wnd ? wnd->GetDlgCtrlID() : 0;
        const bool transparent = (id >= 1059 && id <= 1062) || id == 1118 || (id >= 1213 && id <= 1215) ||
                                 id == 1237 || id == 1238 || id == 297 || id == 498 || id == 499;
        return transparent ? TransparentControlBrush(*dc) : brush;
    });
}

void CBrowserPage::AdjustControls()
{
    Guarded({L"CBrowserPage::AdjustControls()"}, [&] {
        g_nBrowserPageDpi = CCPUInfo().GetDpiValue();
        CRect client;
        GetClientRect(&client);
        CDeferWindowPos batch(15);
        // Moves only: with SWP_NOSIZE the zero widths and heights passed below are ignored.
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        int x = client.left + 8;
        for (int choice = 0; choice < kChoiceCount; ++choice) {
            CRect box, name;
            m_choices[choice].GetWindowRect(&box);
            m_names[choice].GetWindowRect(&name);
            batch.Move(&m_choices[choice], nullptr, x, client.top + 20, 0, 0, keep);
            batch.Move(&m_names[choice], nullptr, x + 6 + box.Width(), client.top + 22, 0, 0, keep);
            // The 26 covers the picture, the gap of 6 and the space before the next choice. With a
            // picture 16 wide and a name 50 wide, the name spans 30 to 80 and the next picture
            // starts at 84. Pictures wider than 20 would make a name run into the next choice.
            x += 26 + name.Width();
        }
        // At 84 DPI or less the description stands 78 above the bottom, otherwise 60: at 96 DPI
        // and a height of 400 its top is at 340.
        batch.Move(&m_description, nullptr, client.left + 12, client.bottom - (g_nBrowserPageDpi <= 84 ? 78 : 60), 0, 0,
                   keep);
    });
}
