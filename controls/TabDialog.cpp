/*
 * Keeps pages and tab buttons in two maps under one index, the order of the AddPage calls.
 * InitTabs places both and shows page 0; from then on a click reaches OnCommand, which finds the
 * index by the sender's window handle and switches the page, the help topic and the selected tab.
 * The layout and help flags are read during InitTabs, so they must be set before it.
 */
#include "controls/TabDialog.h"
#include "controls/PageLook.h"
#include "controls/ToolTipCtrlEx.h"
#include "controls/xSkinButton.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include <algorithm>

IMPLEMENT_DYNAMIC(CTabDialog, CDialog)

BEGIN_MESSAGE_MAP(CTabDialog, CDialog)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// The help topics of the pages, by page index.
const int kRegistryCleanerTopics[] = {4008, 4009, 4010, 4011, 4012, 4013, 4014};
// The first number stands apart from the rest, so a topic cannot be worked out from the page
// index: page 0 gives 4007, page 1 gives 4015.
const int kPrivacyCleanerTopics[] = {4007, 4015, 4016, 4017, 4018};

// An index outside the table leaves the topic as it was. N comes from the array, so a topic added
// to a table widens the range by itself.
template <size_t N>
void TakeTopic(const int (&topics)[N], int index, int& topic)
{
    if (index >= 0 && index < (int)N)
        topic = topics[index];
}

CxSkinButton* AsSkinButton(CWnd* wnd)
{
    return wnd && wnd->IsKindOf(RUNTIME_CLASS(CxSkinButton)) ? static_cast<CxSkinButton*>(wnd) : nullptr;
}

int ScreenDpi()
{
    return CCPUInfo().GetDpiValue();
}

} // namespace

CTabDialog::CTabDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent)
{
    // Made here because AddPage already adds tools to it. The container has no window yet, so the
    // tip is created on the parent.
    m_pToolTip = new CToolTipCtrlEx;
    m_pToolTip->Create(parent);
}

CTabDialog::~CTabDialog()
{
    Guarded({L"CTabDialog::~CTabDialog"}, [&] {
        delete m_pToolTip;
        m_pToolTip = nullptr;
    });
}

BOOL CTabDialog::AddPage(CWnd* page, CWnd* tabButton, UINT toolTipStringId)
{
    // Both maps use the count before it is raised, which keeps a page and its button under the
    // same index.
    m_mapPages.SetAt(m_nPageCount, page);
    m_mapTabButtons.SetAt(m_nPageCount, tabButton);
    AttachToolTip(tabButton, toolTipStringId);
    ++m_nPageCount;
    return TRUE;
}

void CTabDialog::AttachToolTip(CWnd* button, UINT stringId)
{
    Guarded({L"CTabDialog::AttachToolTip"}, [&] {
        // Zeroed, so an id missing from the string table gives an empty text. LoadStringW writes
        // at most 259 characters and the terminating null.
        wchar_t text[kToolTipTextMax + 1] = {};
        ::LoadStringW(AfxGetResourceHandle(), stringId, text, kToolTipTextMax);
        m_pToolTip->AddTool(button, text);
    });
}

void CTabDialog::InitTabs()
{
    PlaceTabButtons();
    PlacePages();
}

void CTabDialog::HideAllPages()
{
    for (int i = 0; i < m_nPageCount; ++i) {
        CWnd* page = nullptr;
        if (m_mapPages.Lookup(i, page) && page)
            page->ShowWindow(SW_HIDE);
    }
}

void CTabDialog::SetHelpContextID(int pageIndex)
{
    // With both flags set, the privacy topics win for pages 0 to 4 and the registry topics stand
    // for 5 and 6; with neither, the topic does not change.
    if (m_bRegistryCleanerHelp)
        TakeTopic(kRegistryCleanerTopics, pageIndex, m_nHelpContextID);
    if (m_bPrivacyCleanerHelp)
        TakeTopic(kPrivacyCleanerTopics, pageIndex, m_nHelpContextID);
}

BOOL CTabDialog::PreTranslateMessage(MSG* msg)
{
    return Guarded({L"CTabDialog::PreTranslateMessage"}, FALSE, [&] {
        return pagelook::HandleWindowKey(m_pToolTip, msg, nullptr) || CDialog::PreTranslateMessage(msg);
    });
}

BOOL CTabDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A button click has notification code 0. Menu commands have it too, but their lParam is 0, so
    // the null sender skips the loop.
    if (HIWORD(wParam) != 0)
        return CDialog::OnCommand(wParam, lParam);
    const HWND sender = (HWND)lParam;
    for (int i = 0; sender && i < m_nPageCount; ++i) {
        CWnd* button = nullptr;
        CWnd* page = nullptr;
        if (!m_mapTabButtons.Lookup(i, button) || !button || button->m_hWnd != sender)
            continue;
        if (!m_mapPages.Lookup(i, page) || !page)
            continue;
        HideAllPages();
        page->ShowWindow(SW_SHOW);
        page->Invalidate(TRUE);
        if (CWnd* parent = page->GetParent())
            parent->Invalidate(TRUE);
        SetHelpContextID(i);
        SelectTab(i);
        return TRUE;
    }
    // Other commands with code 0, such as the IDCANCEL that Esc produces, stop here and do not
    // reach the base class, which would close the dialog on it. A message map entry for such a
    // command would not run either.
    return FALSE;
}

void CTabDialog::SelectTab(int index)
{
    CWnd* button = nullptr;
    m_mapTabButtons.Lookup(index, button);
    CxSkinButton* skinned = AsSkinButton(button);
    // m_nCurrentPage follows the tab marked selected, so it stays as it is for a button that is
    // not skinned.
    if (!skinned)
        return;
    skinned->SetSelected(TRUE);
    CWnd* previous = nullptr;
    // Without the comparison with button, a second click on the current tab would unselect it
    // again.
    if (m_nCurrentPage >= 0 && m_mapTabButtons.Lookup(m_nCurrentPage, previous) && previous != button)
        if (CxSkinButton* previousSkinned = AsSkinButton(previous))
            previousSkinned->SetSelected(FALSE);
    m_nCurrentPage = index;
}

BOOL CTabDialog::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    return TRUE;
}

void CTabDialog::PlaceTabButtons()
{
    const int dpi = ScreenDpi();
    // Above 96 DPI the registry cleaner's row spans the container, which grows
    // with the screen font: its buttons keep their pictures' size (their
    // masks') and stand further apart.
    int spacing = kRegistryCleanerSpacing;
    if (m_nTabLayout == kRegistryCleanerLayout && dpi > 96 && m_nPageCount > 0) {
        CRect client;
        GetClientRect(&client);
        // A client 720 wide with 7 pages gives 714 / 7 = 102; one 620 wide gives 87, and the usual
        // 88 stays.
        spacing = std::max(spacing, (client.Width() - 6) / m_nPageCount);
    }
    for (int i = 0; i < m_nPageCount; ++i) {
        CWnd* button = nullptr;
        // The first missing button ends the placing, also for those after it.
        if (!m_mapTabButtons.Lookup(i, button) || !button)
            break;
        int x = spacing * i + 3, y = 1;
        if (m_nTabLayout == kPrivacyCleanerLayout) {
            x = (dpi >= kWideDpi ? kPrivacyCleanerWideSpacing : kPrivacyCleanerSpacing) * i + 3;
            y = 0;
        }
        button->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    CWnd* first = nullptr;
    if (m_mapTabButtons.Lookup(0, first))
        if (CxSkinButton* skinned = AsSkinButton(first)) {
            skinned->SetSelected(TRUE);
            m_nCurrentPage = 0;
        }
}

void CTabDialog::PlacePages()
{
    const int dpi = ScreenDpi();
    CRect r;
    GetWindowRect(&r);
    ScreenToClient(&r);
    for (int i = 0; i < m_nPageCount; ++i) {
        CWnd* page = nullptr;
        if (!m_mapPages.Lookup(i, page) || !page)
            break;
        // A container of 620 by 400 gives pages of 614 by 322; placed at 4, 76 they end 2 pixels
        // short of its right and bottom edges.
        const CSize size = dpi >= kWideDpi ? CSize(r.right - 6, r.bottom - 78) : CSize(600, 300);
        page->SetWindowPos(nullptr, 4, 76, size.cx, size.cy, SWP_NOZORDER);
    }
    CWnd* first = nullptr;
    if (m_mapPages.Lookup(0, first) && first) {
        // The other pages are not hidden here, so they have to be hidden already.
        first->ShowWindow(SW_SHOW);
        SetHelpContextID(0);
    }
}
