/*
 * Shows the backup files of two folders as rows that can be ticked, sorted, opened or deleted. A
 * row holds no path: its date column is a reversible spelling of the file name and its item data
 * tells the folder, and Open and Delete rebuild what they need from those two. FillList therefore
 * has to set both, and SetSortOrder, which empties and refills the list, has to carry them over
 * along with the tick. RefreshList rebuilds the rows from disk, so ticks do not survive it. Layout
 * is redone on painting, from the client area's current size.
 */
#include "cleaner/BackupListPage.h"
#include "classlib/DataExchange.h"
#include "classlib/FileFind.h"
#include "controls/UIFontSet.h"
#include "cleaner/RecoverBKPopUp.h"
#include "cleaner/VantorelScannerWrapper.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "resources/RegistryCleanerIds.h"
#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CBackUp, CCleanerPage)

BEGIN_MESSAGE_MAP(CBackUp, CCleanerPage)
    ON_BN_CLICKED(1048, &CBackUp::OnBnClickedOpen)
    ON_BN_CLICKED(1052, &CBackUp::OnBnClickedDelete)
    ON_BN_CLICKED(1010, &CBackUp::OnBnClickedCheckSelAll)
    ON_NOTIFY(NM_CLICK, 1046, &CBackUp::OnNMClickFilenamelist)
    ON_NOTIFY(LVN_COLUMNCLICK, 1046, &CBackUp::OnHdnItemclickFilenamelist)
    ON_WM_CTLCOLOR()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CBackUp::RecoverPopUp CBackUp::s_showRecoverPopUp = &ShowRecoverBackupPopUp;
// Static, so the last clicked column and direction outlive a page object. -1 matches no column,
// which makes the first click sort ascending. RefreshList sorts by date without changing either
// value.
int CBackUp::s_nSortColumn = -1;
bool CBackUp::s_bAscending = true;

// The scanner pointer is kept as given and OnBnClickedOpen uses it without a null test, so it must
// be valid for as long as the page can be clicked.
CBackUp::CBackUp(CVantorelScannerWrapper* scanner, CWnd* parent) : CCleanerPage(IDD, parent), m_pScanner(scanner) {}

void CBackUp::DoDataExchange(CDataExchange* dx)
{
    CCleanerPage::DoDataExchange(dx);
    DDX_Control(dx, 1046, m_list);
    DDX_Control(dx, 1041, m_spareButton);
    DDX_Control(dx, 1048, m_openButton);
    DDX_Control(dx, 1052, m_deleteButton);
    DDX_Control(dx, 1091, m_note);
    DDX_Control(dx, 1338, m_selectAllLabel);
    DDX_Control(dx, 1010, m_selectAll);
}

BOOL CBackUp::OnInitDialog()
{
    return Guarded({L"CBackUp::OnInitDialog()"}, FALSE, [&] {
        // Has to come first: the standard dialog initialisation runs DoDataExchange, which
        // attaches the control members used below.
        CCleanerPage::OnInitDialog();
        SetWindowText(L"Recover Backup");
        const CUIFontSet& fonts = SharedUIFonts();
        StyleText(m_note, fonts.m_pSize17Font, UiString(IDS_BACKUP_LIST_NOTE));
        // Taken before AdjustControls first moves anything. Its left and top stay the list's fixed
        // corner from then on; the right and bottom edges follow the window.
        m_list.GetWindowRect(&m_listRect);
        ScreenToClient(&m_listRect);
        SkinPushButton(m_openButton, IDS_CLEANER_OPEN);
        SkinPushButton(m_deleteButton, IDS_CLEANER_DELETE);
        m_openButton.SetFont(fonts.m_pSize13Font);
        m_deleteButton.SetFont(fonts.m_pSize13Font);
        m_list.InsertColumn(kLabelColumn, L"Automatic Backup", LVCFMT_LEFT, 200);
        m_list.InsertColumn(kDateColumn, L"Creation Date", LVCFMT_LEFT, 200);
        // The check box style must be on before RefreshList, because sorting reads and sets the
        // ticks of the rows.
        m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        RefreshList();
        StyleText(m_selectAllLabel, fonts.m_pSize15Font, L"Select All");
        m_bAllSelected = 0;
        ShowBox(m_selectAll, false);
        return TRUE;
    });
}

CString CBackUp::DateTextOf(const CString& fileName)
{
    CString text = fileName;
    text.Replace(L'_', L'/');
    text.Replace(L'-', L':');
    return text;
}

// Undoes DateTextOf exactly for a file name of any form: Windows names cannot contain '/' or ':',
// so each one found here was put in by DateTextOf. Open and Delete depend on this to reach the
// right file.
CString CBackUp::FileNameOf(const CString& dateText)
{
    CString name = dateText;
    name.Replace(L'/', L'_');
    name.Replace(L':', L'-');
    return name;
}

CString CBackUp::SortKeyOf(const CString& fileName)
{
    // "DD_MM_YYYY HH-MM-SS": digits where the fields are, these separators between.
    static const wchar_t kShape[] = L"00_00_0000 00-00-00";
    const int length = (int)wcslen(kShape);
    bool dated = fileName.GetLength() == length;
    // The length was compared first, so no index runs past the name. Only digits and separators
    // are tested, not whether the day or month exists.
    for (int i = 0; dated && i < length; ++i)
        dated = kShape[i] == L'0' ? fileName[i] >= L'0' && fileName[i] <= L'9' : fileName[i] == kShape[i];
    if (!dated)
        return L"0" + fileName;
    // "05_03_2024 14-07-09" gives "120240305140709". The leading 1 places dated names after the
    // others, which get a 0, and the fixed width lets a plain text comparison order them by time.
    return L"1" + fileName.Mid(6, 4) + fileName.Mid(3, 2) + fileName.Left(2) + fileName.Mid(11, 2) +
           fileName.Mid(14, 2) + fileName.Mid(17, 2);
}

CString CBackUp::FolderOf(Folder kind) const
{
    // Nothing is put between the two parts, so the install path has to end in a backslash. The
    // result ends in one too, ready for a file name.
    return CCPUInfo().GetInstallPath() + (kind == kNewFolder ? L"NewBackupDB\\" : L"BackupDB\\");
}

void CBackUp::RefreshList()
{
    Guarded({L"CBackUp::RefreshList"}, [&] {
        m_list.DeleteAllItems();
        FillList(FolderOf(kOldFolder), kOldFolder);
        FillList(FolderOf(kNewFolder), kNewFolder);
        SetSortOrder(kDateColumn, true);
    });
}

// Adds one row for each accepted file of a folder. A folder that is absent or empty adds none, as
// FindFile or the tests below leave nothing to insert.
void CBackUp::FillList(const CString& folder, Folder kind)
{
    Guarded({L"CBackUp::FillList"}, [&] {
        CFileFind finder;
        BOOL more = finder.FindFile(folder + L"*.*");
        int number = 0;
        while (more) {
            // CFileFind needs this call before the file's details can be read. A zero result means
            // the current file is the last one, not that there is none, so the body still handles
            // it.
            more = finder.FindNextFile();
            if (finder.IsDots() || finder.IsDirectory() || finder.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT))
                continue;
            const CString name = finder.GetFileName();
            if (name.Find(L".ini") >= 0)
                continue;
            CString label;
            // The number rises only for files that passed the tests, so skipped ones leave no
            // gaps. It starts at 1 in each folder and follows the order of finding, not the date.
            label.Format(kind == kNewFolder ? L"Automatic Backup New[%d]" : L"Automatic Backup[%d]", ++number);
            // Text and item data are then set on row 0, which counts on the list leaving the new
            // row where it was inserted.
            m_list.InsertItem(0, label);
            m_list.SetItemText(0, kDateColumn, DateTextOf(name));
            m_list.SetItemData(0, kind);
        }
    });
}

// Copies all rows out, sorts the copies and fills the list again. Whatever a row carries must have
// a member in Row, or it is lost with each sort.
void CBackUp::SetSortOrder(int column, bool ascending)
{
    Guarded({L"CBackUp::SetSortOrder()"}, [&] {
        struct Row {
            CString label, date, key;
            DWORD_PTR kind;
            BOOL checked;
        };
        std::vector<Row> rows;
        for (int i = 0; i < m_list.GetItemCount(); ++i) {
            Row row{m_list.GetItemText(i, kLabelColumn), m_list.GetItemText(i, kDateColumn), CString(),
                    m_list.GetItemData(i), m_list.GetCheck(i)};
            row.key = column == kDateColumn ? SortKeyOf(FileNameOf(row.date)) : row.label;
            rows.push_back(row);
        }
        // Equal keys answer false in both directions, so such rows keep their present order
        // whether ascending or descending. After RefreshList, a new-folder file thus stands above
        // an old-folder file of the same date.
        std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
            // Date keys are compared exactly, labels without regard to case. "Automatic Backup
            // New[1]" comes before "Automatic Backup[1]", since a space sorts before a bracket.
            const int order = column == kDateColumn ? wcscmp(a.key, b.key) : _wcsicmp(a.key, b.key);
            return ascending ? order < 0 : order > 0;
        });
        m_list.DeleteAllItems();
        for (size_t i = 0; i < rows.size(); ++i) {
            const int index = m_list.InsertItem((int)i, rows[i].label);
            m_list.SetItemText(index, kDateColumn, rows[i].date);
            m_list.SetItemData(index, rows[i].kind);
            m_list.SetCheck(index, rows[i].checked);
        }
    });
}

void CBackUp::SortByColumn(int column)
{
    // Must be worked out before s_nSortColumn is overwritten. Clicking columns 1, 1, 0 gives
    // ascending, descending, ascending.
    s_bAscending = column == s_nSortColumn ? !s_bAscending : true;
    s_nSortColumn = column;
    SetSortOrder(column, s_bAscending);
}

void CBackUp::OnHdnItemclickFilenamelist(NMHDR* header, LRESULT* result)
{
    Guarded({L"CBackUp::OnHdnItemclickFilenamelist()"}, [&] {
        // The list reports a click on its header as the column's click.
        SortByColumn(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
    });
    *result = 0;
}

void CBackUp::OnNMClickFilenamelist(NMHDR*, LRESULT* result)
{
    Guarded({L"CBackUp::OnNMClickFilenamelist()"}, [&] {
        // OnBnClickedCheckSelAll inverts this flag, so clearing it makes the next click there tick
        // the rows instead of unticking them.
        if ((int)m_list.GetSelectedCount() < m_list.GetItemCount())
            m_bAllSelected = 0;
        ShowBox(m_selectAll, false);
    });
    *result = 0;
}

void CBackUp::OnBnClickedCheckSelAll()
{
    Guarded({L"CBackUp::OnBnClickedCheckSelAll()"}, [&] {
        m_bAllSelected = !m_bAllSelected;
        ShowBox(m_selectAll, m_bAllSelected != 0);
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            m_list.SetCheck(row, m_bAllSelected != 0);
    });
}

void CBackUp::OnBnClickedOpen()
{
    Guarded({L"CBackUp::OnBnClickedOpen()"}, [&] {
        // Emptied before the early returns, so names from a previous Open never remain when
        // nothing is chosen this time. The names added below carry no folder; which list they are
        // in tells it.
        m_pScanner->m_arrOldBackupDBNames.RemoveAll();
        m_pScanner->m_arrNewBackupDBNames.RemoveAll();
        if (m_list.GetItemCount() == 0) {
            ShowMessage(L"\n\n\nThere is no file to open");
            return;
        }
        bool ticked = false;
        for (int row = 0; row < m_list.GetItemCount(); ++row) {
            if (!m_list.GetCheck(row))
                continue;
            ticked = true;
            (m_list.GetItemData(row) == kNewFolder ? m_pScanner->m_arrNewBackupDBNames
                                                   : m_pScanner->m_arrOldBackupDBNames)
                .Add(FileNameAt(row));
        }
        if (!ticked) {
            ShowMessage(L"\n\n\nPlease select file to open");
            return;
        }
        if (s_showRecoverPopUp)
            s_showRecoverPopUp(*m_pScanner, this);
        // The pop-up is modal, so this runs after it closes and picks up any change it made to the
        // folders.
        RefreshList();
    });
}

void CBackUp::OnBnClickedDelete()
{
    Guarded({L"CBackUp::OnBnClickedDelete()"}, [&] {
        if (m_list.GetItemCount() == 0) {
            ShowMessage(L"\n\n\nThere is no file to delete.");
            return;
        }
        m_deleteButton.EnableWindow(FALSE);
        int ticked = 0, kept = 0;
        // The row number advances only past rows that stay, because DeleteItem moves the next row
        // into the current place. With A and B ticked, C not, and B undeletable: A goes, B becomes
        // row 0 and is kept, C is row 1. The result is "1 of 2 files could not be deleted."
        for (int row = 0; row < m_list.GetItemCount();) {
            if (!m_list.GetCheck(row)) {
                ++row;
                continue;
            }
            ++ticked;
            // Built while the row still exists, as both the folder and the name are read from it.
            const CString path = FolderOf(m_list.GetItemData(row) == kNewFolder ? kNewFolder : kOldFolder) +
                                 FileNameAt(row);
            if (::DeleteFileW(path)) {
                m_list.DeleteItem(row);
                continue;
            }
            ++kept;
            ++row;
        }
        if (ticked == 0) {
            ShowMessage(L"\n\n\nPlease select file to delete.");
        } else if (kept == 0) {
            ShowMessage(L"\n\n\nDeleted Successfully");
            RefreshList();
        } else {
            // No refresh in this case, so the files that could not be deleted stay listed and
            // ticked for another try.
            CString text;
            text.Format(L"\n\n\n%d of %d files could not be deleted.", kept, ticked);
            ShowMessage(text);
        }
        m_deleteButton.EnableWindow(TRUE);
    });
}

BOOL CBackUp::PreTranslateMessage(MSG* msg)
{
    return Guarded({L"CBackUp::PreTranslateMessage"}, FALSE,
                   [&] { return TranslatePageKeys(msg, {1010, 1041, 1048, 1052}); });
}

HBRUSH CBackUp::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return Guarded({L"CBackUp::OnCtlColor()"}, (HBRUSH) nullptr,
                   [&] { return PageCtlColor(dc, wnd, ctlColor, {1091, 1338}, 1010); });
}

void CBackUp::OnPaint()
{
    Guarded({L"CBackUp::OnPaint()"}, [&] {
        // Constructing CPaintDC also validates the update region; without it Windows would keep
        // sending WM_PAINT.
        CPaintDC dc(this);
        PaintPage(dc);
        AdjustControls();
    });
}

void CBackUp::AdjustControls()
{
    // The window rectangles are in screen coordinates, but only their widths and heights are used.
    // For a 600 by 500 client area, a Delete button of 80 by 24 and a list top of 60, the list
    // ends at 392, the buttons start at 401, Delete is at x 513 and Open at 423.
    Guarded({L"CBackUp::AdjustControls()"}, [&] {
        CRect r, box, remove, note;
        GetClientRect(&r);
        m_selectAll.GetWindowRect(&box);
        m_deleteButton.GetWindowRect(&remove);
        m_note.GetWindowRect(&note);
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        const UINT place = SWP_NOZORDER | SWP_NOACTIVATE;
        CDeferWindowPos batch(6);
        batch.Move(&m_list, nullptr, m_listRect.left, m_listRect.top, r.right - 7 - m_listRect.left,
                   r.bottom - 108 - m_listRect.top, place);
        const int boxTop = r.bottom - 72 - remove.Height();
        batch.Move(&m_selectAll, nullptr, r.left + 7, boxTop, 0, 0, keep);
        // Sized from the box and not from the label itself, so repeated painting does not make the
        // label grow.
        batch.Move(&m_selectAllLabel, nullptr, r.left + 28, boxTop, box.Width() + 45, box.Height(), place);
        const int buttonTop = r.bottom - 75 - remove.Height();
        batch.Move(&m_deleteButton, nullptr, r.right - 7 - remove.Width(), buttonTop, 0, 0, keep);
        // Open's position is reckoned with Delete's width, which keeps the gap at 10 only while
        // both buttons are equally wide.
        batch.Move(&m_openButton, nullptr, r.right - 7 - remove.Width() - 10 - remove.Width(), buttonTop, 0, 0, keep);
        batch.Move(&m_note, nullptr, r.left + 12, r.bottom - 16 - note.Height(), 0, 0, keep);
    });
}
