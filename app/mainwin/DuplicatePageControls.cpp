// The duplicate finder page's controls: binding and dressing them, the page
// groups, the result list and its ticks, and the page's message box.
#include "app/VantorelApp.h"
#include "app/mainwin/DuplicatePage.h"
#include "app/mainwin/DuplicatePageProgress.h"
#include "app/mainwin/MainWindowControls.h"
#include "app/mainwin/MainWindowIds.h"
#include "app/mainwin/MainWindowLook.h"
#include "controls/MessageBox.h"
#include "controls/PageLook.h"
#include "resources/DialogButtonIds.h"
#include <algorithm>
#include <iterator>

namespace {

struct ColumnSpec {
    LPCWSTR heading;
    int width;
};
// The index is the column number, and FillResultList writes its texts in this same order, so the
// two must change together. The widths add up to 1290 pixels against a list 491 wide, so the user
// has to scroll sideways for the last columns.
constexpr ColumnSpec kResultColumnSpecs[CDuplicatePage::kResultColumns] = {
    {L"", 50}, {L"FILE NAME", 250}, {L"FILE PATH", 500}, {L"FILE SIZE", 100}, {L"CREATION DATE", 160}, {L"MD5", 230},
};

// The page's push buttons take their face's size and shape: the folder
// buttons (browse, add) the folder face, the others the plain face.
void PlainSkin(CxSkinButton& button, CFont* font)
{
    button.SetSkin(IDB_DIALOG_BUTTON_PLAIN_NORMAL, IDB_DIALOG_BUTTON_PLAIN_PRESSED, IDB_DIALOG_BUTTON_PLAIN_PRESSED, 0,
                   IDB_DIALOG_BUTTON_PLAIN_PRESSED, IDB_DIALOG_BUTTON_PLAIN_MASK, 0, 0, 0);
    button.SetFont(font);
    button.SetTextColor(RGB(95, 95, 95));
}

void FolderSkin(CxSkinButton& button, CFont* font)
{
    button.SetSkin(IDB_FOLDER_BUTTON, IDB_FOLDER_BUTTON, IDB_FOLDER_BUTTON, 0, 0, IDB_FOLDER_BUTTON_MASK, 0, 0, 0);
    button.SetFont(font);
    button.SetTextColor(RGB(95, 95, 95));
}

} // namespace

// The cleaner gets a callback into this page which it calls on the clean thread; AskFromWorker
// carries the question over to the window's thread.
CDuplicatePage::CDuplicatePage(CVantorelDlg& window, const CString& programFolder)
    : m_window(window), m_finder(programFolder),
      m_cleaner(m_finder, programFolder, [this](const CString& path) { return AskFromWorker(path); }),
      m_excludeDB(programFolder), m_sink(std::make_unique<ProgressSink>(window, m_finder))
{
    // The finder gets a bare pointer while the page keeps ownership, so the sink has to live as
    // long as a search can report to it.
    m_finder.SetSink(m_sink.get());
}

// The worker uses this page through a plain pointer, so it must have ended before the members go.
// The stop is requested first; without it EndWorker would wait for the search to run to its end.
CDuplicatePage::~CDuplicatePage()
{
    m_finder.RequestStop();
    EndWorker();
}

// Binds the controls, dresses them, and only then places them, as the placing depends on fonts,
// texts and button sizes set before it. The dialog's controls must already exist when this is
// called.
void CDuplicatePage::Init()
{
    // One table serves both loops below, so a label added here is bound and dressed alike.
    const std::pair<CColorStatic*, int> labels[] = {
        {&m_title, IDC_DUP_TITLE},
        {&m_folderHeading, IDC_DUP_FOLDER_HEADING},
        {&m_dropHint, IDC_DUP_DROP_HINT},
        {&m_resultSelectAllLabel, IDC_DUP_SELECT_ALL_LABEL},
        {&m_excludeSelectAllLabel, IDC_DUP_EXCLUDE_SELECT_ALL_LABEL},
        {&m_hintSelected, IDC_DUP_HINT_SELECTED},
        {&m_hintClean, IDC_DUP_HINT_CLEAN},
        {&m_duplicatesCountLabel, IDC_DUP_COUNT_DUPLICATES_LABEL},
        {&m_duplicatesCount, IDC_DUP_COUNT_DUPLICATES},
        {&m_filesCountLabel, IDC_DUP_COUNT_FILES_LABEL},
        {&m_filesCount, IDC_DUP_COUNT_FILES},
        {&m_foldersCountLabel, IDC_DUP_COUNT_FOLDERS_LABEL},
        {&m_foldersCount, IDC_DUP_COUNT_FOLDERS},
        {&m_progressLabel, IDC_DUP_PROGRESS_LABEL},
        {&m_progress, IDC_DUP_PROGRESS},
    };
    for (const auto& [label, id] : labels)
        label->SubclassDlgItem(id, &m_window);
    m_driveList.SubclassDlgItem(IDC_DUP_DRIVE_LIST, &m_window);
    m_resultList.SubclassDlgItem(IDC_DUP_RESULT_LIST, &m_window);
    m_excludeList.SubclassDlgItem(IDC_DUP_EXCLUDE_LIST, &m_window);
    m_resultSelectAll.SubclassDlgItem(IDC_DUP_SELECT_ALL, &m_window);
    m_excludeSelectAll.SubclassDlgItem(IDC_DUP_EXCLUDE_SELECT_ALL, &m_window);
    m_browseButton.SubclassDlgItem(IDC_DUP_BROWSE, &m_window);
    m_addExcludeButton.SubclassDlgItem(IDC_DUP_ADD_EXCLUDE, &m_window);
    m_recoverButton.SubclassDlgItem(IDC_DUP_RECOVER_EXCLUDE, &m_window);
    m_deleteFileButton.SubclassDlgItem(IDC_DUP_DELETE_FILE, &m_window);
    m_folderEdit.SubclassDlgItem(IDC_DUP_FOLDER_EDIT, &m_window);
    m_markPicture.SubclassDlgItem(IDC_DUP_PICTURE_1, &m_window);
    m_dropZonePicture.SubclassDlgItem(IDC_DUP_PICTURE_2, &m_window);

    for (const auto& [label, id] : labels) {
        // A label whose id is not in the dialog was not bound and has no window; it is left
        // undressed.
        if (!label->m_hWnd)
            continue;
        label->SetBkColor(RGB(255, 255, 255));
        label->SetTextColor(kNearBlack);
        label->SetFont(theApp.m_pSize15Font);
    }
    // The loop above gave every label the same font, so labels with a font of their own, such as
    // the title and the hints, must get it after the loop.
    m_title.SetFont(theApp.m_pSize12BoldFont);
    for (int i = 0; i < kResultColumns; ++i)
        m_resultList.InsertColumn(i, kResultColumnSpecs[i].heading, LVCFMT_LEFT, kResultColumnSpecs[i].width);
    // A mask of 0 makes the message replace the whole extended style instead of changing single
    // bits of it.
    m_resultList.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, 0x25);
    m_driveList.SetFont(theApp.m_pSize16Font);
    m_excludeList.InsertColumn(0, L"", LVCFMT_LEFT, 50);
    m_excludeList.InsertColumn(1, L"Exclude Folder List", LVCFMT_LEFT, 300);
    m_excludeList.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, 0x25);
    HideDuplicateControls();
    // The flag starts at 1 because duplicates are shown as selected after a search, so the first
    // click on the box unticks the copies. The exclude list starts unticked and its flag at 0.
    m_bResultAllChecked = 1;
    LoadCheckBox(m_resultSelectAll, true);
    m_bExcludeAllChecked = 0;
    LoadCheckBox(m_excludeSelectAll, false);
    m_hintSelected.SetFont(theApp.m_pSize17Font);
    m_hintSelected.SetWindowText(L"Duplicate Files are Shown as selected.");
    m_hintClean.SetFont(theApp.m_pSize17Font);
    m_hintClean.SetTextColor(RGB(255, 0, 0));
    m_hintClean.SetWindowText(L"Clicking on Clean button will send them to Recycle Bin.");
    for (CxSkinButton* button : {&m_browseButton, &m_addExcludeButton})
        FolderSkin(*button, theApp.m_pSize13Font);
    for (CxSkinButton* button : {&m_deleteFileButton, &m_recoverButton})
        PlainSkin(*button, theApp.m_pSize13Font);
    m_recoverButton.SetWindowText(L" Recover");
    m_dropHint.SetFont(theApp.m_pSize08Font);
    m_dropHint.SetWindowText(L"Drag and Drop Folder for scan");
    // Has to follow the fonts, the heading's font above all: PlaceFolderHeading measures the
    // heading's text in it. The buttons need their skins by now too, since the placing keeps the
    // size they have.
    AdjustControls();
    ReadExcludeDB();
    m_window.m_bStopDuplicate = 0;
}

// StartSearch calls this as well as ShowDuplicateControls, because a search hands the drive rows
// to the finder and must not depend on the page having been shown before.
void CDuplicatePage::FillDriveListOnce()
{
    // The drives and their shell icons are read when the page is first
    // shown, not while the main window starts.
    if (m_bDriveListFilled)
        return;
    m_bDriveListFilled = true;
    m_driveList.InitList(16, DRIVEPICKER_FIXED | DRIVEPICKER_REMOVABLE | DRIVEPICKER_REMOTE | DRIVEPICKER_RAMDISK);
}

// Shows the controls of both steps, choosing and results, although some share the same place; the
// caller hides those its step does not need. The counters and the progress stay out, as
// ShowStatistics brings them up.
void CDuplicatePage::ShowDuplicateControls()
{
    FillDriveListOnce();
    ShowControls({&m_resultList, &m_driveList, &m_folderEdit, &m_browseButton, &m_addExcludeButton, &m_title,
                  &m_folderHeading, &m_resultSelectAll, &m_resultSelectAllLabel, &m_hintSelected, &m_hintClean,
                  &m_excludeList, &m_excludeSelectAll, &m_excludeSelectAllLabel, &m_recoverButton, &m_dropZonePicture},
                 SW_SHOW);
}

// Covers every control that Init binds, also those ShowDuplicateControls leaves out. A control
// added to the page must be added here, or it would stay visible when the page is left.
void CDuplicatePage::HideDuplicateControls()
{
    ShowControls({&m_resultList, &m_driveList, &m_folderEdit, &m_browseButton, &m_addExcludeButton, &m_deleteFileButton,
                  &m_title, &m_folderHeading, &m_resultSelectAll, &m_resultSelectAllLabel, &m_hintSelected,
                  &m_hintClean, &m_dropHint, &m_markPicture, &m_dropZonePicture, &m_excludeList, &m_excludeSelectAll,
                  &m_excludeSelectAllLabel, &m_duplicatesCountLabel, &m_duplicatesCount, &m_filesCountLabel,
                  &m_filesCount, &m_foldersCountLabel, &m_progressLabel, &m_progress, &m_foldersCount,
                  &m_recoverButton}, SW_HIDE);
}

// Touches only the controls of the choosing step. StartSearch locks them for the run, and
// OnSearchDone unlocks them on each outcome.
void CDuplicatePage::EnableDuplicateControls(bool enable)
{
    EnableMadeControls({&m_driveList, &m_excludeList, &m_excludeSelectAll, &m_excludeSelectAllLabel, &m_recoverButton,
                        &m_folderEdit, &m_browseButton, &m_addExcludeButton}, enable);
}

void CDuplicatePage::ShowStatistics()
{
    ShowControls({&m_duplicatesCountLabel, &m_filesCountLabel, &m_foldersCountLabel, &m_duplicatesCount, &m_filesCount,
                  &m_foldersCount, &m_progressLabel, &m_progress}, SW_SHOW);
    // A blank replaces the figures of the last run until timer 50 writes the first new ones.
    for (CColorStatic* figure : {&m_duplicatesCount, &m_filesCount, &m_foldersCount, &m_progress})
        figure->SetWindowText(L" ");
}

// List row i always stands for entry i of the finder's rows. TakeTicksFromList and
// PutTicksIntoList match the two by index alone, so the list must not be sorted or filtered on its
// own.
void CDuplicatePage::FillResultList()
{
    // Drawing is off while the rows go in, so a long result does not repaint for each one;
    // Invalidate() then paints what was held back.
    m_resultList.SetRedraw(FALSE);
    m_resultList.DeleteAllItems();
    const auto& rows = m_finder.Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const DUPLICATE_FILE_RECORD& record = rows[i].record;
        const int row = m_resultList.InsertItem(int(i), L"");
        const LPCWSTR texts[] = {record.fileName, record.filePath, record.fileSize, record.creationDate, record.md5};
        // The texts count from 0 and the columns from 1, since column 0 has no text: column 1
        // takes texts[0], the file name, and column 5 takes texts[4], the MD5.
        for (int column = 1; column < kResultColumns; ++column)
            m_resultList.SetItemText(row, column, texts[column - 1]);
    }
    PutTicksIntoList();
    m_resultList.SetRedraw(TRUE);
    m_resultList.Invalidate();
}

// Stops at the shorter of the two, so after the list was emptied this changes nothing and the
// finder's rows keep the ticks they had.
void CDuplicatePage::TakeTicksFromList()
{
    auto& rows = m_finder.Rows();
    const int count = m_resultList.GetItemCount();
    for (int i = 0; i < count && i < int(rows.size()); ++i)
        rows[i].ticked = m_resultList.GetCheck(i) != FALSE;
}

void CDuplicatePage::PutTicksIntoList()
{
    const auto& rows = m_finder.Rows();
    const int count = m_resultList.GetItemCount();
    for (int i = 0; i < count && i < int(rows.size()); ++i)
        m_resultList.SetCheck(i, rows[i].ticked);
}

// Returns only once the user has closed the box, so callers bring the page into its final state
// first and call this last.
void CDuplicatePage::ShowMessage(LPCWSTR text)
{
    CMessageBox box(&m_window);
    box.m_strMessage = text;
    box.DoModal();
}

void CDuplicatePage::AdjustControls()
{
    // A width of 0 keeps the control's own size (the buttons: their face's).
    // The labels get theirs in pixels, so that no text wraps at any resolution
    // (20 pixels high: a line of their font at 120 DPI).
    struct Place {
        int id, x, y, width, height;
    };
    // Some places overlap on purpose: the drive list starts at 190,130, where the second result
    // hint stands, because the two belong to different steps and are not meant to be seen
    // together.
    static constexpr Place kPlaces[] = {
        {IDC_DUP_TITLE, 190, 90, 0, 0},
        {IDC_DUP_HINT_SELECTED, 190, 115, 0, 0},
        {IDC_DUP_HINT_CLEAN, 190, 130, 0, 0},
        {IDC_DUP_RESULT_LIST, 190, 165, 491, 281},
        {IDC_DUP_DRIVE_LIST, 190, 130, 0, 0},
        {IDC_DUP_EXCLUDE_LIST, 370, 130, 0, 0},
        {IDC_DUP_ADD_EXCLUDE, 620, 130, 0, 0},
        {IDC_DUP_EXCLUDE_SELECT_ALL, 370, 245, 0, 0},
        {IDC_DUP_EXCLUDE_SELECT_ALL_LABEL, 390, 245, 100, 20},
        {IDC_DUP_RECOVER_EXCLUDE, 500, 245, 0, 0},
        {IDC_DUP_FOLDER_HEADING, 190, 300, 248, 20},
        {IDC_DUP_FOLDER_EDIT, 440, 300, 0, 0},
        {IDC_DUP_BROWSE, 620, 297, 0, 0},
        {IDC_DUP_SELECT_ALL, 189, 455, 0, 0},
        {IDC_DUP_SELECT_ALL_LABEL, 209, 455, 100, 20},
        {IDC_DUP_DELETE_FILE, 500, 390, 0, 0},
        {IDC_DUP_PROGRESS_LABEL, 520, 470, 104, 20},
        {IDC_DUP_PROGRESS, 626, 470, 70, 20},
        {IDC_DUP_COUNT_DUPLICATES_LABEL, 520, 490, 98, 20},
        {IDC_DUP_COUNT_DUPLICATES, 620, 490, 80, 20},
        {IDC_DUP_COUNT_FILES_LABEL, 520, 510, 98, 20},
        {IDC_DUP_COUNT_FILES, 620, 510, 80, 20},
        {IDC_DUP_COUNT_FOLDERS_LABEL, 520, 530, 98, 20},
        {IDC_DUP_COUNT_FOLDERS, 620, 530, 80, 20},
        {IDC_DUP_PICTURE_2, 185, 340, 0, 0},
    };
    // The moves are gathered and carried out together, so the controls do not jump into place one
    // by one.
    HDWP batch = BeginDeferWindowPos(int(std::size(kPlaces)));
    for (const Place& place : kPlaces) {
        HWND control = ::GetDlgItem(m_window.m_hWnd, place.id);
        // DeferWindowPos returns null when it fails, and the batch is then lost: the remaining
        // controls are skipped and the batch must not be ended.
        if (!control || !batch)
            continue;
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (place.width ? 0 : SWP_NOSIZE);
        batch = DeferWindowPos(batch, control, nullptr, place.x, place.y, place.width, place.height, flags);
    }
    if (batch)
        EndDeferWindowPos(batch);
    // Must follow the batch, as it reads the size of the folder box and may replace the places the
    // table gave to the box and its heading.
    PlaceFolderHeading();
}

void CDuplicatePage::PlaceFolderHeading()
{
    // The heading stands left of the folder box; where its text needs more
    // room than that (a larger screen font), the box moves right of it and
    // ends before the browse button.
    CWnd* heading = &m_folderHeading;
    CWnd* box = &m_folderEdit;
    if (!heading->m_hWnd || !box->m_hWnd)
        return;
    const CSize extent = pagelook::TextExtentInOwnFont(*heading);
    constexpr int kLeft = 190, kBoxLeft = 440, kBrowseLeft = 620, kGap = 6, kRowTop = 300, kHeight = 20;
    // The room is 440 - 190 - 6 = 244 pixels; a heading up to that width keeps the places from the
    // table.
    if (extent.cx <= kBoxLeft - kLeft - kGap)
        return;
    const int boxLeft = kLeft + extent.cx + kGap;
    CRect place;
    // These are screen coordinates, but only the width and height are used, so they need no
    // conversion to the window.
    box->GetWindowRect(&place);
    // With a heading of 300 pixels the box starts at 190 + 300 + 6 = 496 and may be 620 - 6 - 496
    // = 118 wide; a box already narrower keeps its width.
    const int boxWidth = std::min(place.Width(), kBrowseLeft - kGap - boxLeft);
    heading->SetWindowPos(nullptr, kLeft, kRowTop, extent.cx + 2, kHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    box->SetWindowPos(nullptr, boxLeft, kRowTop, boxWidth, place.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}
