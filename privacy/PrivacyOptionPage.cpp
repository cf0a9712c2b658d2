/*
 * Carries a page's choice between the stored mask, the flags in m_choice and the check box
 * pictures. OnInitDialog subclasses the controls and ends with GetSettings, which fills the flags
 * and shows them. Clicks arrive in OnCommand, which flips a flag through ToggleOption or stores
 * them all through OnBnClickedOk. One row index serves the option table, the flags and
 * m_checkBoxes, so the three must stay in the same order. m_look decides which controls are
 * dressed and how the page paints and treats keys.
 */
#include "privacy/PrivacyOptionPage.h"
#include "foundation/state/ProgramState.h"
#include "controls/MessageBox.h"
#include "foundation/logs/Guard.h"
#include "privacy/PrivacyFonts.h"
#include "privacy/PrivacyPagePainting.h"
#include "resources/DialogButtonIds.h"
#include "resources/PictureOptionIds.h"
#include "resources/PrivacyIds.h"

IMPLEMENT_DYNAMIC(CPrivacyOptionPage, CDialog)

BEGIN_MESSAGE_MAP(CPrivacyOptionPage, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

bool CPrivacyOptionPage::s_bConfirmSaves = true;

// Keeps a reference to options, not a copy, so the table must outlive the page.
CPrivacyOptionPage::CPrivacyOptionPage(UINT templateId, CWnd* parent, const PrivacyPageOptions& options,
                                       PrivacyPageLook look)
    : CDialog(templateId, parent), m_options(options), m_look(std::move(look))
{
    m_pDlgBitmaps = std::make_unique<CLoomwatchDlgBitmaps>(this, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    // Exists only for the traces look; OnEraseBkgnd dereferences it under the same condition.
    if (m_look.tracesLook)
        m_pRectHolder = std::make_unique<CDialogRectHolder>(this);
    // Sized here so that IsSelected and ToggleOption, which index with at(), work before the
    // window exists.
    m_choice.selected.assign(options.rowCount, false);
}

CPrivacyOptionPage::~CPrivacyOptionPage() = default;

// The base call comes first, and GetSettings last, because it draws on the check boxes subclassed
// above it.
BOOL CPrivacyOptionPage::OnInitDialog()
{
    return Guarded({m_look.className, L"::OnInitDialog()"}, FALSE, [&] {
        CDialog::OnInitDialog();
        const PrivacyFonts& fonts = SharedPrivacyFonts();
        m_okButton.SubclassDlgItem(m_look.okButton, this);
        m_okButton.SetSkin(IDB_DIALOG_BUTTON_PLAIN_NORMAL, IDB_DIALOG_BUTTON_PLAIN_PRESSED,
                           IDB_DIALOG_BUTTON_PLAIN_PRESSED, 0, IDB_DIALOG_BUTTON_PLAIN_PRESSED,
                           IDB_DIALOG_BUTTON_PLAIN_MASK, 0, 0, 0);
        m_okButton.m_bDrawText = TRUE;
        m_okButton.SetFont(fonts.size13.get());
        m_okButton.SetTextColorA(kButtonTextColor, kButtonTextColor, kButtonTextColor);
        for (UINT id : m_look.hiddenButtons) {
            auto button = std::make_unique<CxSkinButton>();
            // An id with no control in the template is skipped, and its unused button object is
            // freed. The others move into a member because the object must live as long as the
            // window it subclasses.
            if (button->SubclassDlgItem(id, this)) {
                button->SetSkin(IDB_PRIVACY_HIDDEN_NORMAL, IDB_PRIVACY_HIDDEN_DOWN, IDB_PRIVACY_HIDDEN_DOWN,
                                IDB_PRIVACY_HIDDEN_DISABLED, IDB_PRIVACY_HIDDEN_FOCUS, IDB_DIALOG_BUTTON_MASK, 0,
                                0, 0);
                button->SetFont(&m_pDlgBitmaps->m_fontHeading);
                button->SetTextColorA(kButtonTextColor, kButtonTextColor, kButtonTextColor);
                m_hiddenButtons.push_back(std::move(button));
            }
        }
        // Attaches a colour and font to a static text; an id the template lacks is ignored.
        const auto dress = [&](UINT id, CFont* font) {
            auto text = std::make_unique<CColorStatic>();
            if (!text->SubclassDlgItem(id, this))
                return;
            text->SetFont(font);
            text->SetTextColor(kTextColor);
            m_texts.push_back(std::move(text));
        };
        if (m_look.description) {
            CString description;
            m_pDlgBitmaps->LoadStringFromTable(nullptr, g_nLanguageBase, m_look.descriptionString, description);
            SetDlgItemText(m_look.description, description);
            dress(m_look.description, m_look.descriptionSize18 ? fonts.size18.get() : fonts.size17.get());
        }
        for (UINT id : m_look.labels)
            dress(id, fonts.size15.get());
        for (UINT id : m_look.headings)
            dress(id, fonts.size15Bold.get());
        for (int row = 0; row < m_options.rowCount; ++row) {
            // Kept whether or not the subclassing succeeds, unlike the hidden buttons: dropping
            // one would shift the later boxes away from their rows.
            auto box = std::make_unique<CBitmapButtonXP>();
            box->SubclassDlgItem(m_options.rows[row].checkBox, this);
            m_checkBoxes.push_back(std::move(box));
        }
        // These flags and pictures are interim, as GetSettings replaces them just below.
        if (m_look.allSelectedBeforeLoading) {
            m_choice.selected.assign(m_options.rowCount, true);
            for (int row = 0; row < m_options.rowCount; ++row)
                ShowPicture(row);
        }
        GetSettings();
        return TRUE;
    });
}

// Draws the box from the row's current flag, so the flag must be set first. A row without a box
// makes at() throw.
void CPrivacyOptionPage::ShowPicture(int row)
{
    CBitmapButtonXP& box = *m_checkBoxes.at(row);
    const UINT picture = m_choice.selected[row] ? IDB_PICTURE_CHECK_SET : IDB_PICTURE_CHECK_CLEAR;
    box.LoadBitmaps(::GetModuleHandleW(nullptr), picture, picture, picture, 0);
    box.SizeToContent();
    box.Invalidate(TRUE);
}

// Replaces m_choice as a whole, so clicks not yet saved are lost.
void CPrivacyOptionPage::GetSettings()
{
    Guarded({m_look.className, L"::GetSettings()"}, [&] {
        m_choice = LoadPrivacyPageChoice(m_options);
        // The hidden first Firefox option shows its stored bit.
        const bool firstStored = m_options.rowCount > 0 && ((m_choice.mask >> m_options.rows[0].bit) & 1);
        // Runs over the boxes rather than the rows, so before the window is made it loads the
        // flags and draws nothing.
        for (int row = 0; row < (int)m_checkBoxes.size(); ++row) {
            if (row == 0 && m_options.firstRowAlwaysSelected) {
                // ShowPicture reads the flag, so the stored bit is lent to it and the forced flag
                // put back. With a stored mask of 0x02 the first box shows clear, yet its flag
                // ends true and a save without further clicks writes 0x03.
                const bool flag = m_choice.selected[0];
                m_choice.selected[0] = firstStored;
                ShowPicture(0);
                m_choice.selected[0] = flag;
                continue;
            }
            ShowPicture(row);
        }
    });
}

// The save also updates m_choice.mask, so Mask() reflects toggles only from here on.
void CPrivacyOptionPage::SaveSettings()
{
    Guarded({m_look.className, L"::SaveSettings()"}, [&] { SavePrivacyPageChoice(m_options, m_choice); });
}

void CPrivacyOptionPage::OnBnClickedOk()
{
    Guarded({m_look.className, L"::OnBnClickedOk()"}, [&] {
        SaveSettings();
        if (!s_bConfirmSaves)
            return;
        CMessageBox box;
        box.m_strMessage = kSavedText;
        box.DoModal();
    });
}

// Searches this page's table alone, since ids repeat between pages: 1023 is an option of both the
// Windows and the Internet Explorer page. The callers also use -1 as the test for "not an option".
int CPrivacyOptionPage::RowOf(UINT checkBox) const
{
    for (int row = 0; row < m_options.rowCount; ++row)
        if (m_options.rows[row].checkBox == checkBox)
            return row;
    return -1;
}

// A row outside the table throws from at(). The picture is touched only if its box exists, so the
// flag can be toggled without a window.
void CPrivacyOptionPage::ToggleOption(int row)
{
    m_choice.selected.at(row) = !m_choice.selected.at(row);
    if (row < (int)m_checkBoxes.size())
        ShowPicture(row);
}

BOOL CPrivacyOptionPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        // Must precede the IDOK test below: on pages whose okButton is IDOK, that test would
        // swallow the click and nothing would be saved.
        if (id == m_look.okButton) {
            OnBnClickedOk();
            return TRUE;
        }
        if (const int row = RowOf(id); row >= 0) {
            ToggleOption(row);
            return TRUE;
        }
    }
    // The browsers' pages leave Enter and Esc to the dialog, but never end.
    if (id == IDOK || id == IDCANCEL)
        return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

// Runs before the dialog's own key handling, so a TRUE here keeps the key from it. Enter with the
// focus on any other control goes on to the base class.
BOOL CPrivacyOptionPage::PreTranslateMessage(MSG* msg)
{
    return Guarded({m_look.className, L"::PreTranslateMessage"}, FALSE, [&]() -> BOOL {
        if (m_look.tracesLook && msg->message == WM_KEYDOWN) {
            if (msg->wParam == VK_ESCAPE)
                return TRUE;
            if (msg->wParam == VK_RETURN) {
                HWND focus = ::GetFocus();
                const UINT id = focus ? (UINT)::GetDlgCtrlID(focus) : 0;
                // The parent is checked because an id identifies a control only among its
                // siblings; a focused control of another window could carry the same number.
                if (focus && ::GetParent(focus) == m_hWnd && (id == m_look.okButton || RowOf(id) >= 0)) {
                    // A zero high word equals BN_CLICKED, so OnCommand takes this for a real
                    // click.
                    PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), (LPARAM)focus);
                    return TRUE;
                }
            }
        }
        return CDialog::PreTranslateMessage(msg);
    });
}

// Returning TRUE tells Windows that the background is done. The layout is redone on each erase, so
// an AdjustControls override must stand repeated calls.
BOOL CPrivacyOptionPage::OnEraseBkgnd(CDC* dc)
{
    return Guarded({m_look.className, L"::OnEraseBkgnd()"}, FALSE, [&] {
        if (m_look.tracesLook) {
            PaintPageWithBand(*this, *dc, CDialogRectHolder::kPageBlue, *m_pRectHolder);
        } else {
            CRect client;
            GetClientRect(&client);
            dc->FillSolidRect(&client, RGB(255, 255, 255));
            m_pDlgBitmaps->OnSize();
        }
        AdjustControls();
        return TRUE;
    });
}

void CPrivacyOptionPage::OnPaint()
{
    // Constructed even when nothing is drawn: it validates the update region, without which
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (!m_look.tracesLook)
        return;
    PaintPageInFrame(*this, dc, *m_pDlgBitmaps);
    AdjustControls();
}

// A new static text must be listed in the look's labels or headings, or it keeps the base class's
// brush.
HBRUSH CPrivacyOptionPage::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return Guarded({m_look.className, L"::OnCtlColor()"}, (HBRUSH) nullptr, [&] {
        // Called before the transparent mode is set, so that what the base does to the DC cannot
        // undo it.
        HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
        const UINT id = wnd ? (UINT)wnd->GetDlgCtrlID() : 0;
        bool transparent = RowOf(id) >= 0 || id == m_look.description;
        for (UINT text : m_look.labels)
            transparent |= text == id;
        for (UINT text : m_look.headings)
            transparent |= text == id;
        return transparent ? TransparentControlBrush(*dc) : brush;
    });
}

// A missing control is skipped. The zero width and height are ignored because of SWP_NOSIZE.
void CPrivacyOptionPage::Place(CDeferWindowPos& batch, UINT id, int x, int y)
{
    if (CWnd* control = GetDlgItem(id))
        batch.Move(control, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
