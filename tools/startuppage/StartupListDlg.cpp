/*
 * Fills a three-column check list from the startup store and turns button clicks into changes of
 * that store. The list control is the page's own record of the entries: delete and change build
 * their texts from a row's cells, so the column order and the cell texts decide what is touched.
 * Export, delete and insert go through Actions(), which picks the service or the in-process
 * object; change calls the store directly. The constructor makes the painter and the band helper
 * that the later handlers use, and OnInitDialog records the list's rectangle from which
 * AdjustControls lays out the page.
 */
#include "tools/startuppage/StartupListDlg.h"
#include "classlib/DataExchange.h"
#include "foundation/logs/Guard.h"
#include "resources/StartupPageIds.h"
#include "tools/startup/StartUpList.h"
#include "tools/startuppage/ChangeValueDlg.h"
#include "tools/startuppage/InsertEntryDlg.h"
#include "foundation/state/ProgramState.h"
#include "controls/PageLook.h"

using namespace pagelook;

BEGIN_MESSAGE_MAP(CStartupListDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_STARTUP_CHANGE, &CStartupListDlg::OnBnClickedButtonChange)
    ON_BN_CLICKED(IDC_STARTUP_INSERT, &CStartupListDlg::OnBnClickedButtonInsert)
    ON_BN_CLICKED(IDC_STARTUP_DELETE, &CStartupListDlg::OnBnClickedButtonDelete)
    ON_BN_CLICKED(IDC_STARTUP_EXPORT, &CStartupListDlg::OnBnClickedButtonExport)
END_MESSAGE_MAP()

const wchar_t kStartupNeedsAdministrator[] =
    L"\n\n\nChanging the startup programs of all users needs an administrator.";

namespace {

const wchar_t kSelectOption[] = L"\n\n\n\n Please select atleast one option";
const wchar_t kExported[] = L"\n\n\n\nStartup Entries exported successfully";
const wchar_t kExportFailed[] = L"\n\n\n\nStartup Entries exported failed";
const wchar_t kSelectEntry[] = L"\n\n\nPlease select an entry";
const wchar_t kNotDeleted[] = L"\n\n\nThe entries still checked in the list could not be deleted.";
const wchar_t kNotChanged[] = L"\n\n\nThe entry could not be changed. The list shows what it holds.";
const wchar_t kDescription[] =
    L"Lists all the programs started at Windows Startup. It also allows you to disable or enable items, delete "
    L"them, change them or insert new items. You can also export the Startup Item list to any place in text format "
    L"by clicking on Export.";

// Entries under these two labels are files, not registry values, so the delete handler names them
// by the path in their value column.
bool IsFolderLabel(const CString& label)
{
    return label == kStartupLabelUser || label == kStartupLabelCommon;
}

} // namespace

CString StartupReportPath(const CString& chosen)
{
    // The length is tested first, so a name shorter than the extension goes straight to the
    // append. Only the end counts: "a.txt.log" becomes "a.txt.log.txt".
    if (chosen.GetLength() >= 4 && chosen.Right(4).CompareNoCase(L".txt") == 0)
        return chosen;
    return chosen + L".txt";
}

CStartupListDlg::CStartupListDlg(CWnd* parent, CStartupEntryActions* serviceActions)
    : CDialog(IDD_STARTUP_LIST, parent), m_pServiceActions(serviceActions)
{
    Guarded({L"CStartupListDlg::CStartupListDlg"}, [&] {
        m_pDlgBitmaps = std::make_unique<CLoomwatchDlgBitmaps>(this, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        m_pRectHolder = std::make_unique<CDialogRectHolder>(this);
        // With a null serviceActions the && stops before the rights are asked for and the flag
        // stays false.
        m_bThroughService = serviceActions && !StartupWorkInProcess();
    });
}

CStartupListDlg::~CStartupListDlg() = default;

void CStartupListDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_STARTUP_LIST, m_list);
    DDX_Control(dx, IDC_STARTUP_CHANGE, m_changeButton);
    DDX_Control(dx, IDC_STARTUP_INSERT, m_insertButton);
    DDX_Control(dx, IDC_STARTUP_DELETE, m_deleteButton);
    DDX_Control(dx, IDC_STARTUP_EXPORT, m_exportButton);
    DDX_Control(dx, IDC_STARTUP_DESCRIPTION, m_description);
}

bool CStartupListDlg::NeedsAdministrator(const CString& entryText) const
{
    // When the work is done in process this is false for every entry, so a delete or change that
    // fails there gets the general message.
    return m_bThroughService && CStartUpList::IsMachineWide(entryText);
}

CStartupEntryActions& CStartupListDlg::Actions()
{
    // m_bThroughService is public and can be set after construction, so the pointer is tested too;
    // otherwise a page without a service object would dereference null.
    if (m_bThroughService && m_pServiceActions)
        return *m_pServiceActions;
    return m_inProcess;
}

BOOL CStartupListDlg::OnInitDialog()
{
    return Guarded({L"CStartupListDlg::OnInitDialog()"}, FALSE, [&] {
        CDialog::OnInitDialog();
        SetWindowText(L"Startup");
        // GetWindowRect gives screen coordinates, which would be wrong as soon as the window
        // moved, so they are converted once. AdjustControls keeps this left and top and works out
        // the right and bottom from the client size.
        m_list.GetWindowRect(&m_listRect);
        ScreenToClient(&m_listRect);
        m_list.InsertColumn(kColumnKey, L"Key", LVCFMT_LEFT, 150);
        m_list.InsertColumn(kColumnName, L"Display Name", LVCFMT_LEFT, 100);
        m_list.InsertColumn(kColumnValue, L"Value", LVCFMT_LEFT, 100);
        m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        // The rows come after the columns, because each row fills the name and value columns as
        // well as the first.
        ReloadEntries();
        m_description.SetWindowText(PageString(*m_pDlgBitmaps, g_nLanguageBase, 162, kDescription));
        m_description.SetFont(TextFont());
        m_description.SetTextColor(kTextColor);
        SkinPushButton(m_changeButton, PageString(*m_pDlgBitmaps, g_nLanguageBase, 147, L"&Change"));
        SkinPushButton(m_insertButton, PageString(*m_pDlgBitmaps, g_nLanguageBase, 148, L"&Insert"));
        SkinPushButton(m_deleteButton, PageString(*m_pDlgBitmaps, g_nLanguageBase, 144, L"&Delete"));
        SkinPushButton(m_exportButton, PageString(*m_pDlgBitmaps, g_nLanguageBase, 149, L"&Export"));
        return TRUE;
    });
}

void CStartupListDlg::ReloadEntries()
{
    CStringArray labels, names, values;
    CStartUpList().GetAllStartupEntries(labels, names, values, L"");
    ShowEntries(labels, names, values);
}

// Row i takes element i of each array, so names and values must be at least as long as labels. The
// caller's arrays come back empty.
void CStartupListDlg::ShowEntries(CStringArray& labels, CStringArray& names, CStringArray& values)
{
    Guarded({L"CStartupListDlg::ShowEntries()"}, [&] {
        m_list.DeleteAllItems();
        for (int i = 0; i < labels.GetSize(); ++i) {
            m_list.InsertItem(i, labels[i]);
            m_list.SetItemText(i, kColumnName, names[i]);
            m_list.SetItemText(i, kColumnValue, values[i]);
        }
        labels.RemoveAll();
        names.RemoveAll();
        values.RemoveAll();
    });
}

BOOL CStartupListDlg::ChooseExportPath(CString& path)
{
    // A new name may be typed; an existing file is replaced after asking.
    return ChooseFile(*this, true, L"Text Files (*.txt)", L"*.txt", L"txt", nullptr,
                      OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, path);
}

void CStartupListDlg::OnBnClickedButtonExport()
{
    Guarded({L"CStartupListDlg::OnBnClickedButtonExport()"}, [&] {
        bool anyChecked = false;
        // The check marks only open the way to the export: no row is passed on, so one checked
        // entry is enough for the whole report.
        for (int i = 0; i < m_list.GetItemCount() && !anyChecked; ++i)
            anyChecked = m_list.GetCheck(i) != FALSE;
        if (!anyChecked) {
            ShowMessage(kSelectOption);
            return;
        }
        CString chosen;
        if (!ChooseExportPath(chosen))
            return;
        ShowMessage(Actions().Export(StartupReportPath(chosen)) ? kExported : kExportFailed);
    });
}

void CStartupListDlg::OnBnClickedButtonDelete()
{
    Guarded({L"CStartupListDlg::OnBnClickedButtonDelete()"}, [&] {
        int handled = 0, kept = 0, needsAdministrator = 0;
        // The row number moves on only when the row stays, because deleting a row moves the later
        // ones up. With A, B and C listed and A and C checked, A goes at 0, B is passed at 0 and C
        // goes at 1.
        for (int row = 0; row < m_list.GetItemCount();) {
            if (!m_list.GetCheck(row)) {
                ++row;
                continue;
            }
            const CString label = m_list.GetItemText(row, kColumnKey);
            // A folder entry is named by its file path, from the value column. A registry entry is
            // the label and the value name run together: "HK_CU[Run]" and "tray" give
            // "HK_CU[Run]tray".
            const CString entry = IsFolderLabel(label) ? m_list.GetItemText(row, kColumnValue)
                                                       : label + m_list.GetItemText(row, kColumnName);
            ++handled;
            if (Actions().Delete(entry)) {
                m_list.DeleteItem(row);
            } else {
                // Still there: the row stays, checked, for the user to see.
                ++(NeedsAdministrator(entry) ? needsAdministrator : kept);
                ++row;
            }
        }
        // At most one message is shown for the whole run. A single machine-wide failure wins over
        // any number of other failures.
        if (handled == 0)
            ShowMessage(kSelectEntry);
        else if (needsAdministrator > 0)
            ShowMessage(kStartupNeedsAdministrator);
        else if (kept > 0)
            ShowMessage(kNotDeleted);
    });
}

void CStartupListDlg::OnBnClickedButtonInsert()
{
    Guarded({L"CStartupListDlg::OnBnClickedButtonInsert()"}, [&] {
        CInsertEntryDlg dialog;
        if (dialog.DoModal() != IDOK)
            return;
        // The entry text starts with its label, so the same text serves for the insert and for the
        // machine-wide test.
        if (!Actions().Insert(dialog.m_strEntry) && NeedsAdministrator(dialog.m_strEntry))
            ShowMessage(kStartupNeedsAdministrator);
        // The list is read again whether or not the insert went through; the check marks set
        // before are lost with the old rows.
        ReloadEntries();
    });
}

void CStartupListDlg::OnBnClickedButtonChange()
{
    Guarded({L"CStartupListDlg::OnBnClickedButtonChange()"}, [&] {
        int row = 0;
        // Stops at the first checked row; reaching the row count means that none is checked.
        while (row < m_list.GetItemCount() && !m_list.GetCheck(row))
            ++row;
        if (row >= m_list.GetItemCount()) {
            ShowMessage(kSelectEntry);
            return;
        }
        const CString label = m_list.GetItemText(row, kColumnKey);
        const CString name = m_list.GetItemText(row, kColumnName);
        CChangeValueDlg dialog;
        dialog.m_strValue = m_list.GetItemText(row, kColumnValue);
        // Find gives -1 when the word is absent, so a label with "Common" or "User" anywhere in it
        // clears the flag, and OK then writes nothing.
        dialog.m_bEditable = label.Find(L"Common") < 0 && label.Find(L"User") < 0;
        const INT_PTR result = dialog.DoModal();
        if (result == IDOK && dialog.m_bEditable) {
            CStartUpList store;
            const BOOL written = store.ChangeStartupEntry(label, name, dialog.m_strValue, L"");
            CString now;
            // The cell takes what the store reads back, not what was typed, so it is right after a
            // refused write too. If the read fails, the cell keeps its old text.
            if (store.GetStartupValue(label, name, now, L""))
                m_list.SetItemText(row, kColumnValue, now);
            if (!written)
                ShowMessage(NeedsAdministrator(label) ? kStartupNeedsAdministrator : kNotChanged);
        }
        // This also runs after Cancel, and it clears the marks of all rows, not just the one that
        // was edited.
        for (int i = 0; i < m_list.GetItemCount(); ++i)
            if (m_list.GetCheck(i))
                m_list.SetCheck(i, FALSE);
    });
}

BOOL CStartupListDlg::PreTranslateMessage(MSG* msg)
{
    return Guarded({L"CStartupListDlg::PreTranslateMessage"}, FALSE, [&]() -> BOOL {
        // HandlePageKey sees the message first; CDialog gets only what it turns down.
        if (HandlePageKey(*this, msg, {&m_changeButton, &m_insertButton, &m_deleteButton, &m_exportButton}))
            return TRUE;
        return CDialog::PreTranslateMessage(msg);
    });
}

void CStartupListDlg::AdjustControls()
{
    Guarded({L"CStartupListDlg::AdjustControls()"}, [&] {
        // Erasing the background calls this and can happen before the controls are attached, when
        // there is no window to measure.
        if (!m_list.m_hWnd)
            return;
        CRect client, button, text;
        GetClientRect(&client);
        m_exportButton.GetWindowRect(&button);
        m_description.GetWindowRect(&text);
        // The export button's size stands for all four. The list ends 108 above the client bottom
        // and the buttons start 74 + h above it, so the gap is 34 - h: 10 for a height of 24, and
        // an overlap above 34.
        const int w = button.Width(), h = button.Height();
        const int top = client.bottom - 74 - h;
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        // Six windows move: the list, four buttons and the description.
        CDeferWindowPos batch(6);
        batch.Move(&m_list, nullptr, m_listRect.left, m_listRect.top, client.right - 7 - m_listRect.left,
                   client.bottom - 108 - m_listRect.top, SWP_NOZORDER | SWP_NOACTIVATE);
        int x = client.right - 7 - w;
        // Placed from right to left, hence Export first. In a client width of 700 with buttons 80
        // wide, x runs 613, 523, 433, 343.
        for (CxSkinButton* b : {&m_exportButton, &m_deleteButton, &m_insertButton, &m_changeButton}) {
            batch.Move(b, nullptr, x, top, 0, 0, keep);
            x -= w + 10;
        }
        const CRect description =
            CDialogRectHolder::BandTextRect(client, client.left + 12, client.Width() - 24, text.Height(), 2);
        batch.Move(&m_description, nullptr, description.left, description.top, description.Width(),
                   description.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        batch.End();
    });
}

BOOL CStartupListDlg::OnEraseBkgnd(CDC* dc)
{
    return Guarded({L"CStartupListDlg::OnEraseBkgnd()"}, TRUE, [&] {
        if (m_pRectHolder)
            m_pRectHolder->PaintDialogBand(dc);
        // The message map has no WM_SIZE entry, so the layout follows a resize through the erase
        // that comes with it.
        AdjustControls();
        return TRUE;
    });
}

void CStartupListDlg::OnPaint()
{
    // Made outside the guarded part, so the window is validated even when nothing is drawn;
    // otherwise Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    Guarded({L"CStartupListDlg::OnPaint()"}, [&] {
        if (m_pDlgBitmaps)
            m_pDlgBitmaps->DoGradientFillForVeltrixPrivacyCleaner(&dc, 1);
    });
}

HBRUSH CStartupListDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    return Guarded({L"CStartupListDlg::OnCtlColor()"}, brush, [&] {
        // The description gets a hollow brush and transparent text, so the band painted by
        // OnEraseBkgnd shows through behind it.
        if (wnd && wnd->m_hWnd == m_description.m_hWnd) {
            dc->SetBkMode(TRANSPARENT);
            return (HBRUSH)::GetStockObject(NULL_BRUSH);
        }
        return brush;
    });
}
