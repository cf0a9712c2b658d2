/*
 * Shows the linked list of privacy records as a report that is filled once, while the dialog
 * opens. Setup attaches the controls, dresses them, creates the columns and only then walks the
 * records from the global head, so the rows keep the list's order. Options and sub-options act as
 * headings with a blank row above them, and file names follow as plain rows. Painting touches only
 * the background and the title's brush, never the rows.
 */
#include "privacy/PrivacyDetails.h"
#include "classlib/DataExchange.h"
#include "foundation/logs/Guard.h"
#include "privacy/PrivacyFonts.h"
#include "privacy/PrivacyPagePainting.h"
#include "privacy/PrivacyRecord.h"
#include "resources/DialogButtonIds.h"
#include "resources/PrivacyIds.h"

IMPLEMENT_DYNAMIC(CPrivacyDetails, CSkinnedDialog)

BEGIN_MESSAGE_MAP(CPrivacyDetails, CSkinnedDialog)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_COMMAND(1030, &CPrivacyDetails::OnBnClickedClose)
END_MESSAGE_MAP()

namespace {
constexpr LPCWSTR kTitle = L"Privacy Cleaner Details - Kel Veltrix";
// Row styles of the styled list: bold in the row's own colours; the row's own colours.
constexpr DWORD kOptionRowStyle = 241;
constexpr DWORD kSubOptionRowStyle = 48;
}

CPrivacyDetails::CPrivacyDetails(CWnd* parent)
    : CSkinnedDialog(IDD, parent, {1031, 1032, 1034, 1035, 1036, 1033, 1037, 1038, -1, -1})
{
}

CPrivacyDetails::~CPrivacyDetails() = default;

void CPrivacyDetails::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1065, m_list);
    DDX_Control(dx, IDOK, m_okButton);
    DDX_Control(dx, 1030, m_closeButton);
    DDX_Control(dx, 1198, m_title);
}

BOOL CPrivacyDetails::OnInitDialog()
{
    return Guarded({L"CPrivacyDetails::OnInitDialog()"}, FALSE, [&] {
        // Attaches the controls through DoDataExchange, so every call on a member control has to
        // follow it.
        CDialog::OnInitDialog();
        m_closeButton.SetSkin(IDB_PRIVACY_CLOSE, IDB_PRIVACY_CLOSE, IDB_PRIVACY_CLOSE_HOVER, 0,
                              IDB_PRIVACY_CLOSE_HOVER, 0, 0, 0, 0);
        m_okButton.SetSkin(IDB_DIALOG_BUTTON_PLAIN_NORMAL, IDB_DIALOG_BUTTON_PLAIN_PRESSED,
                           IDB_DIALOG_BUTTON_PLAIN_PRESSED, 0, IDB_DIALOG_BUTTON_PLAIN_PRESSED,
                           IDB_DIALOG_BUTTON_PLAIN_MASK, 0, 0, 0);
        m_okButton.m_bDrawText = TRUE;
        m_okButton.SetFont(&m_pDlgBitmaps->m_fontHeading);
        m_okButton.SetTextColorA(RGB(95, 95, 95), RGB(95, 95, 95), RGB(95, 95, 95));
        SetWindowText(kTitle);
        m_title.SetFont(SharedPrivacyFonts().mainUi.get());
        m_title.SetTextColor(RGB(255, 255, 255));
        m_list.InsertColumn(0, L"Option", LVCFMT_LEFT, 700);
        // A width of 0 hides this column, yet its text can still be read from the row.
        m_list.InsertColumn(1, L"TYPE", LVCFMT_LEFT, 0);
        m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES | LVS_EX_FULLROWSELECT);
        // Comes after both columns exist, since the fill writes text into column 1.
        WritePrivacyRecordInFile();
        return TRUE;
    });
}

// Appends to whatever the list already holds and does not clear it, so a second call would show
// the records twice.
void CPrivacyDetails::WritePrivacyRecordInFile()
{
    Guarded({L"CPrivacyDetails::WritePrivacyRecordInFile()"}, [&] {
        for (const PRIVACY_RECORD* record = g_pPrivacyRecordHead; record; record = record->next) {
            const bool option = record->type == kPrivacyOption;
            const bool subOption = record->type == kPrivacySubOption || record->type == kPrivacyDetail;
            // Records of any other type get no row.
            if (!option && !subOption && record->type != kPrivacyFileName)
                continue;
            // An option followed by one file name fills three rows: the blank at 0, the option at
            // 1 and the file name at 2.
            if (option || subOption)
                m_list.InsertItem(m_list.GetItemCount(), L" ");
            // The position is kept because the type text, colours and style must go to this row
            // and not to the blank one above it.
            const int row = m_list.InsertItem(m_list.GetItemCount(), record->text);
            m_list.SetItemText(row, 1, PrivacyRecordTypeName(record->type));
            // File names are left out here and keep the list's default look.
            if (option || subOption) {
                m_list.SetItemTextColor(row, option ? kOptionColor : kSubOptionColor, FALSE);
                m_list.SetItemBkColor(row, RGB(255, 255, 255), FALSE);
                m_list.SetItemStyle(row, option ? kOptionRowStyle : kSubOptionRowStyle, FALSE);
            }
        }
    });
}

// The header's OnEraseBkgnd draws nothing, so the whole background comes from here.
void CPrivacyDetails::OnPaint()
{
    CPaintDC dc(this);
    m_pDlgBitmaps->OnSize();
    m_pDlgBitmaps->DoGradientFill(&dc, 1);
}

HBRUSH CPrivacyDetails::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return Guarded({L"CPrivacyDetails::OnCtlColor()"}, (HBRUSH) nullptr, [&] {
        HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
        // Only the title (1198) gets the transparent brush; other controls keep the base class's.
        return wnd && wnd->GetDlgCtrlID() == 1198 ? TransparentControlBrush(*dc) : brush;
    });
}
