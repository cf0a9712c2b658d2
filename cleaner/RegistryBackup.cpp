/*
 * Saves the registry into dated folders under one base folder, lists those folders, and restores
 * or deletes the selected one. The start button fixes the new folder's name and path, then hands
 * over to the base page's worker, which runs DoWork. The outcome travels back in m_byResult and
 * m_strFailure, which OnWorkerDone reports after reading the folder again. Restoring and deleting
 * by hand run inside the OK click instead. Work on the backups goes over the service link or
 * directly through CBackup, as ThroughService decides.
 */
#include "cleaner/RegistryBackup.h"
#include "classlib/DataExchange.h"
#include "controls/UIFontSet.h"
#include "foundation/backups/BackupFolder.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include "resources/PictureOptionIds.h"
#include "resources/RegistryCleanerIds.h"
#include <utility>

IMPLEMENT_DYNAMIC(CRegistryBackup, CCleanerWorkerPage)

BEGIN_MESSAGE_MAP(CRegistryBackup, CCleanerWorkerPage)
    ON_BN_CLICKED(1052, &CRegistryBackup::OnBnClickedStartBackup)
    ON_BN_CLICKED(1143, &CRegistryBackup::OnBnClickedRadioRestore)
    ON_BN_CLICKED(1080, &CRegistryBackup::OnBnClickedRadioDelete)
    ON_BN_CLICKED(1031, &CRegistryBackup::OnBnClickedButtonOk)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

constexpr LPCWSTR kFirstRestoreQuestion =
    L"Softwares installed after the Registry Backup had been taken, may stop working. \nIn case you continue with "
    L"Restore, you may have to re-install those softwares again!";
constexpr LPCWSTR kSecondRestoreQuestion =
    L"\n\n\nRestoring backup requires system re-boot.It is strongly recommended to close all running applications "
    L"before proceeding.";

// True just for a user without administrator rights on Vista or later. An administrator, or anyone
// on an older Windows, does the work in this process.
bool ThroughService()
{
    return !CCPUInfo().IsAdmin() && RCIPCMgr::IsVistaOrLater();
}

// A plain file of that name counts as no folder, and so does a path whose attributes can't be
// read.
bool FolderExists(const CString& path)
{
    const DWORD attributes = ::GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// One request on a link of its own, with the link's time-outs.
BYTE OptionsOnOwnLink(LPCWSTR folder, int code)
{
    RCIPCMgr link;
    link.Init();
    // A null folder sends the bare command, as the space check does; the other requests carry
    // their folder with the code.
    return folder ? link.ProcessUsingService(folder, code) : link.CommandUsingService(code);
}

}

// Filled by position, so the order must follow the struct's members. The last three have the same
// signature, so a swap would still compile. Callers take a zero result as failure.
CRegistryBackup::ServiceRequests CRegistryBackup::s_service = {
    [] { return OptionsOnOwnLink(nullptr, 8); },
    [](LPCWSTR folder) { return OptionsOnOwnLink(folder, 9); },
    [](LPCWSTR folder) { return OptionsOnOwnLink(folder, 10); },
    [](LPCWSTR folder) { return OptionsOnOwnLink(folder, 11); },
};
// Shared by both routes: CBackup works with these steps directly, and the service route uses them
// to end and restart Explorer around a backup.
CBackup::Steps CRegistryBackup::s_backupSteps = CBackup::ProgramSteps();

CRegistryBackup::CRegistryBackup(CWnd* parent) : CCleanerWorkerPage(IDD, parent, L" StartRegBackupThread") {}

// The wait belongs in this destructor and not in a base class's: once this body ends, the members
// DoWork uses are destroyed and virtual calls no longer reach this class.
CRegistryBackup::~CRegistryBackup()
{
    // The worker reads this page; its service requests end within the link's time-outs.
    Guarded({L"CRegistryBackup::~CRegistryBackup"}, [&] { WaitForWorker(); });
}

void CRegistryBackup::DoDataExchange(CDataExchange* dx)
{
    CCleanerPage::DoDataExchange(dx);
    DDX_Control(dx, 1133, m_list);
    DDX_Control(dx, 1143, m_restoreChoice);
    DDX_Control(dx, 1080, m_deleteChoice);
    DDX_Control(dx, 1052, m_startButton);
    DDX_Control(dx, 1031, m_okButton);
    DDX_Control(dx, 1125, m_location);
    DDX_Control(dx, 1150, m_createGroup);
    DDX_Control(dx, 1151, m_listGroup);
    DDX_Control(dx, 1122, m_locationCaption);
    DDX_Control(dx, 1148, m_note);
    DDX_Control(dx, 1233, m_restoreLabel);
    DDX_Control(dx, 1234, m_deleteLabel);
    DDX_Control(dx, 1145, m_progress);
}

BOOL CRegistryBackup::OnInitDialog()
{
    return Guarded({L" CRegistryBackup::OnInitDialog"}, FALSE, [&] {
        CCleanerPage::OnInitDialog();
        // The dialog template's positions are recorded before the first layout moves anything.
        // AdjustControls takes the boxes' top and left edge and the progress bar's height from
        // them, so repeated layouts do not drift.
        m_pageRect = RectInPage(*this);
        m_createRect = RectInPage(m_createGroup);
        m_listGroupRect = RectInPage(m_listGroup);
        m_listRect = RectInPage(m_list);
        m_progressRect = RectInPage(m_progress);
        ShowChoice(true);
        SetWindowText(L"Registry Backup");
        const CUIFontSet& fonts = SharedUIFonts();
        for (CWnd* control : {(CWnd*)&m_createGroup, (CWnd*)&m_listGroup, (CWnd*)&m_list})
            control->SetFont(fonts.m_pSize15Font);
        StyleText(m_locationCaption, fonts.m_pSize15Font);
        StyleText(m_location, fonts.m_pSize15Font);
        m_location.SetBkColor(RGB(255, 255, 255));
        StyleText(m_note, fonts.m_pSize17Font, UiString(IDS_REGISTRY_BACKUP_NOTE));
        StyleText(m_restoreLabel, fonts.m_pSize15Font, L"Restore");
        StyleText(m_deleteLabel, fonts.m_pSize15Font, L"Delete");
        m_list.InsertColumn(0, L"Name", LVCFMT_LEFT, 150);
        // Wide enough for "31/12/2026-23:59" in the page's font.
        m_list.InsertColumn(1, L"Created On", LVCFMT_LEFT, 130);
        m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES | LVS_EX_FULLROWSELECT);
        SkinPushButton(m_okButton, IDS_REGISTRY_BACKUP_OK);
        SkinPushButton(m_startButton, IDS_REGISTRY_BACKUP_START);
        m_okButton.SetFont(fonts.m_pSize13Font);
        m_startButton.SetFont(fonts.m_pSize13Font);
        // Must be set before GetBackupFile, which builds its search pattern from it.
        m_strBackupFolder = BackupBaseFolder();
        m_location.SetWindowText(m_strBackupFolder);
        m_progress.SetRange32(0, 1000);
        m_progress.SetStep(2);
        GetBackupFile();
        return TRUE;
    });
}

// Appends one row for each backup folder without emptying the list first, so a caller that
// refreshes must clear it. Returns false when the search can't start, for example because the base
// folder does not exist yet.
bool CRegistryBackup::GetBackupFile()
{
    return Guarded({L"CRegistryBackup::GetBackupFile"}, false, [&] {
        CString pattern;
        pattern.Format(L"%s%s", m_strBackupFolder.GetString(), L"\\*.*");
        WIN32_FIND_DATAW found{};
        HANDLE find = ::FindFirstFileW(pattern, &found);
        if (find == INVALID_HANDLE_VALUE)
            return false;
        do {
            const CString name = found.cFileName;
            // Leaves out the two dot entries, plain files, and reparse points, which may lead to a
            // folder elsewhere.
            if (name == L"." || name == L".." || (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
                !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                continue;
            // The file system keeps creation times in UTC; the list shows local time.
            FILETIME local{};
            SYSTEMTIME created{};
            ::FileTimeToLocalFileTime(&found.ftCreationTime, &local);
            ::FileTimeToSystemTime(&local, &created);
            FillBackupList(name, created);
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
        return true;
    });
}

// The numbers are not padded: 5 March 2026 at 09:07 gives "5/3/2026-9:7".
CString CRegistryBackup::CreatedText(const SYSTEMTIME& created)
{
    CString text;
    text.Format(L"%u%s%u%s%u%s%u%s%u", created.wDay, L"/", created.wMonth, L"/", created.wYear, L"-", created.wHour,
                L":", created.wMinute);
    return text;
}

void CRegistryBackup::FillBackupList(const CString& name, const SYSTEMTIME& created)
{
    Guarded({L" CRegistryBackup::FillBackupList"}, [&] {
        // Column 0 must hold the bare folder name, because the OK button builds the path from it.
        // The returned index is used for the second column, as a sorting list may place the row
        // elsewhere than asked.
        const int row = m_list.InsertItem(m_list.GetItemCount(), name);
        m_list.SetItemText(row, 1, CreatedText(created));
    });
}

void CRegistryBackup::OnBnClickedStartBackup()
{
    Guarded({L"CRegistryBackup::OnBnClickedStartBackup"}, [&] {
        if (IsBusy())
            return;
        if (ShowMessage(L"\n\n\nIt is strongly recommended to close all running applications before proceeding for "
                        L"Backup.",
                        true) != IDOK)
            return;
        // Closing and both buttons stay blocked while the worker runs; OnWorkerDone releases them.
        EnableWindowClose(FALSE);
        m_startButton.EnableWindow(FALSE);
        m_okButton.EnableWindow(FALSE);
        // The time is taken once, so that the folder's name and the later search for the oldest
        // backup rest on the same moment.
        m_newBackupTime = CCPUInfo().GetCurrSystemTime();
        m_strNewBackupName = BackupFolderName(m_newBackupTime);
        m_strNewBackupPath.Format(L"%s%s%s", m_strBackupFolder.GetString(), L"\\", m_strNewBackupName.GetString());
        // The last run's outcome is cleared before the worker starts, since the worker writes both
        // fields.
        m_byResult = 0;
        m_strFailure.Empty();
        StartWorker();
    });
}

void CRegistryBackup::DoWork()
{
    Guarded({L"CRegistryBackup::Backup"}, [&] {
        m_byResult = MakeNewBackup();
        // The older backups go only once the new one is whole.
        if (m_byResult)
            DeleteOldestBackups();
    });
}

BYTE CRegistryBackup::MakeNewBackup()
{
    // Noted before anything can create the folder, so that a failure never removes one that stood
    // there earlier. RemoveDirectoryW also refuses a folder that still has files in it.
    const bool madeHere = !FolderExists(m_strNewBackupPath);
    BYTE made = 0;
    if (ThroughService()) {
        if (s_service.checkSpace()) {
            // Explorer is started again only if this call ended it, and whether or not the service
            // made the backup.
            const bool explorerEnded = s_backupSteps.endExplorer();
            made = s_service.startBackup(m_strNewBackupPath);
            if (explorerEnded)
                s_backupSteps.startExplorer();
            if (!made)
                m_strFailure = L"the service could not save the registry hives (its log says why)";
        } else {
            m_strFailure = L"there is not enough free space on the system drive, or the service did not answer";
            AddLogEntry(L"CRegistryBackup::Backup: the service found no room for a backup or did not answer");
        }
    } else {
        // The refusal's reason, also for the user.
        CBackup::Steps steps = s_backupSteps;
        // Works on a copy of the shared steps, so the hook that captures this page goes no further
        // than this backup. It stores the reason for OnWorkerDone's message, then passes it on to
        // the shared step.
        steps.refuse = [this](CBackup::Operation operation, LPCWSTR reason) {
            m_strFailure = reason;
            s_backupSteps.refuse(operation, reason);
        };
        CBackup backup(steps);
        backup.GetRegistryFileList();
        made = backup.StartBackup(m_strNewBackupPath);
    }
    // A failed backup leaves no folder of its own (CBackup removes what it wrote).
    if (!made && madeHere)
        ::RemoveDirectoryW(m_strNewBackupPath);
    return made;
}

// Deletes until fewer than kBackupsKept other folders are left, so that the new one brings the
// total to at most that number. Were the constant 3, five others would go down to two in three
// rounds. The folders are counted afresh in each round.
void CRegistryBackup::DeleteOldestBackups()
{
    CBackup backup(s_backupSteps);
    for (;;) {
        int others = CRegistryManipulation().GetCountSubDirectories(m_strBackupFolder);
        // The new backup is in the count as well, if its folder exists, and must not be counted
        // among the others.
        if (FolderExists(m_strNewBackupPath))
            --others;
        if (others < kBackupsKept)
            return;
        CString oldest;
        // Without a candidate the count can't fall, so the loop has to end here.
        if (!backup.GetMinMaxBackup(m_strBackupFolder, m_newBackupTime, oldest, m_strNewBackupPath) ||
            oldest.IsEmpty())
            return;
        // A failed deletion ends the clean-up too: the same folder could be picked again without
        // end. The new backup still counts as a success.
        if (!DeleteOneBackup(oldest)) {
            AddLogEntry(L"CRegistryBackup::Backup: the oldest backup could not be deleted: %s", oldest);
            return;
        }
    }
}

// Used by the worker's clean-up and by the OK button. Each service request opens its own link, so
// the two callers share none.
BYTE CRegistryBackup::DeleteOneBackup(LPCWSTR folder)
{
    if (ThroughService())
        return s_service.deleteBackup(folder);
    return CBackup(s_backupSteps).DeleteBackup(folder);
}

void CRegistryBackup::OnWorkerTick()
{
    // The bar shows activity, not measured progress. Steps of 2 in a range of 1000 with a 100 ms
    // pause take at least 50 seconds for one sweep, after which StepIt starts again from the
    // beginning.
    m_progress.StepIt();
    ::Sleep(100);
}

void CRegistryBackup::OnWorkerDone()
{
    m_progress.SetPos(1000);
    EnableWindowClose(TRUE);
    // The list as the disk has it now: the new backup in, the deleted ones out.
    m_list.DeleteAllItems();
    GetBackupFile();
    // Both buttons are still disabled while the message is open, so no new backup or restore can
    // be started from them until it is dismissed.
    ShowMessage(m_byResult ? CString(L"\n\n\nBackup is completed successfully.")
                           : WithReason(L"\n\n\n\nBackup is not completed.", m_strFailure));
    m_startButton.EnableWindow(TRUE);
    m_okButton.EnableWindow(TRUE);
}

// Keeps the flag, the two chosen fields and both pictures in step, so exactly one choice is shown
// as selected. ShowChoice(false) sets m_flgIsRestore to 0, clears the restore picture and selects
// the delete one. The OK button acts on the flag.
void CRegistryBackup::ShowChoice(bool restore)
{
    m_flgIsRestore = restore ? 1 : 0;
    m_bRestoreChosen = restore;
    m_bDeleteChosen = !restore;
    for (auto [choice, chosen] : {std::pair{&m_restoreChoice, restore}, std::pair{&m_deleteChoice, !restore}}) {
        const UINT picture = chosen ? IDB_PICTURE_RADIO_SELECTED : IDB_PICTURE_RADIO_CLEAR;
        choice->LoadBitmaps(picture, picture, picture, 0);
        choice->SizeToContent();
        choice->Invalidate();
        choice->ShowWindow(SW_SHOW);
    }
}

void CRegistryBackup::OnBnClickedRadioRestore()
{
    Guarded({L"CRegistryBackup::OnBnClickedRadioRestore"}, [&] { ShowChoice(true); });
}

void CRegistryBackup::OnBnClickedRadioDelete()
{
    Guarded({L"CRegistryBackup::OnBnClickedRadioDelete"}, [&] { ShowChoice(false); });
}

void CRegistryBackup::OnBnClickedButtonOk()
{
    Guarded({L"CRegistryBackup::OnBnClickedButtonOk"}, [&] {
        if (IsBusy())
            return;
        const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
        const CString strSelected = row >= 0 ? m_list.GetItemText(row, 0) : CString();
        AddLogEntry(L"strSelected = %s", strSelected);
        CString mode;
        mode.Format(L"%d", m_flgIsRestore);
        AddLogEntry(L"flgIsRestore = %s", mode);
        // This check must come before the path is built: with an empty name the path would be the
        // base folder itself, and a deletion would be aimed at all the backups.
        if (row < 0) {
            ShowMessage(m_flgIsRestore ? L"\n\n\nPlease select a Backup from the list to be restored"
                                       : L"\n\n\nPlease select a Backup from the list to be deleted");
            return;
        }
        CString path;
        path.Format(L"%s%s%s", m_strBackupFolder.GetString(), L"\\", strSelected.GetString());
        const bool throughService = ThroughService();
        if (m_flgIsRestore) {
            const CString first = CString(throughService ? L"\n\n\n" : L"\n\n") + kFirstRestoreQuestion;
            // Both questions must be answered with OK; cancelling the first skips the second, and
            // nothing has been changed by then.
            if (ShowMessage(first, true) != IDOK || ShowMessage(kSecondRestoreQuestion, true) != IDOK)
                return;
            // Windows restarts once the replacements stand; otherwise the user hears of it.
            const BYTE restored =
                throughService ? s_service.restoreBackup(path) : CBackup(s_backupSteps).RestoreBackup(path, 1);
            if (!restored)
                ShowMessage(L"\n\n\nThe backup could not be restored. Windows will not be restarted.");
            return;
        }
        if (ShowMessage(L"\n\n\nDo you want to delete the backup " + strSelected + L"?", true) != IDOK)
            return;
        if (!DeleteOneBackup(path)) {
            ShowMessage(L"\n\n\nThe backup " + strSelected + L" could not be deleted.");
            return;
        }
        // The row goes only after its folder was deleted, so a failed deletion leaves the list in
        // line with the disk.
        m_list.DeleteItem(row);
    });
}

BOOL CRegistryBackup::PreTranslateMessage(MSG* msg)
{
    return Guarded({L"CRegistryBackup::PreTranslateMessage"}, FALSE,
                   [&] { return TranslatePageKeys(msg, {1031, 1052, 1080, 1133, 1143}); });
}

HBRUSH CRegistryBackup::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // The ids are those of the two choices and the texts lying on the page. The location field,
    // 1125, is left out; OnInitDialog gives it a white background of its own.
    return Guarded({L"CRegistryBackup::OnCtlColor"}, (HBRUSH) nullptr,
                   [&] { return PageCtlColor(dc, wnd, ctlColor, {1080, 1122, 1143, 1148, 1233, 1234}, 0); });
}

void CRegistryBackup::OnPaint()
{
    Guarded({L"CRegistryBackup::OnPaint"}, [&] {
        CPaintDC dc(this);
        PaintPage(dc);
        AdjustControls();
    });
}

void CRegistryBackup::AdjustControls()
{
    Guarded({L"CRegistryBackup::AdjustControls"}, [&] {
        CRect r, choice, ok, caption, location, start, note;
        GetClientRect(&r);
        // GetWindowRect gives screen coordinates, so just the widths and heights of these
        // rectangles are used below.
        m_restoreChoice.GetWindowRect(&choice);
        m_okButton.GetWindowRect(&ok);
        m_locationCaption.GetWindowRect(&caption);
        m_location.GetWindowRect(&location);
        m_startButton.GetWindowRect(&start);
        m_note.GetWindowRect(&note);
        // The boxes meet around the middle with a gap of 10: in a client area 800 wide, the left
        // one ends at 340 and the right one starts at 350. The 77 below them leaves room for the
        // note.
        const int middle = r.left + r.Width() / 2;
        const CRect left(m_createRect.left, m_createRect.top, middle - 60, r.bottom - 77);
        const CRect right(middle - 50, m_createRect.top, r.right - 7, r.bottom - 77);
        // With keep, the zeros passed as width and height are ignored; place sets position and
        // size.
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        const UINT place = SWP_NOZORDER | SWP_NOACTIVATE;
        // Stacked upwards from the box's bottom edge. With the edge at 500 and choices 16 high,
        // Delete starts at 474 and Restore at 451, which leaves 7 between them. The list's height
        // is worked out to end at 440, 11 above Restore.
        const int deleteTop = right.bottom - 10 - choice.Height();
        const int restoreTop = right.bottom - 17 - 2 * choice.Height();
        const int locationTop = left.top + 18 + caption.Height() + 23;
        CDeferWindowPos batch(14);
        batch.Move(&m_createGroup, nullptr, left.left, left.top, left.Width(), left.Height(), place);
        batch.Move(&m_listGroup, nullptr, right.left, right.top, right.Width(), right.Height(), place);
        batch.Move(&m_deleteChoice, nullptr, right.left + 10, deleteTop, 0, 0, keep);
        batch.Move(&m_deleteLabel, nullptr, right.left + 10 + choice.Width() + 12, deleteTop, 0, 0, keep);
        batch.Move(&m_restoreChoice, nullptr, right.left + 10, restoreTop, 0, 0, keep);
        batch.Move(&m_restoreLabel, nullptr, right.left + 10 + choice.Width() + 12, restoreTop, 0, 0, keep);
        batch.Move(&m_okButton, nullptr, right.right - 10 - ok.Width(), right.bottom - 20 - ok.Height(), 0, 0, keep);
        batch.Move(&m_list, nullptr, right.left + 10, right.top + 18, right.Width() - 20,
                   right.Height() - 18 - 28 - 2 * choice.Height(), place);
        // The caption may take two lines: it is as wide as the box allows.
        batch.Move(&m_locationCaption, nullptr, left.left + 10, left.top + 18, left.Width() - 20, caption.Height(),
                   place);
        batch.Move(&m_location, nullptr, left.left + 10, locationTop, left.Width() - 28, location.Height(), place);
        batch.Move(&m_startButton, nullptr, left.left + 10, locationTop + location.Height() + 38, 0, 0, keep);
        // Anchored to the bottom of the left box, unlike the controls above it, which follow one
        // another down from the top.
        batch.Move(&m_progress, nullptr, left.left + 10, left.bottom - 10 - m_progressRect.Height(), left.Width() - 20,
                   m_progressRect.Height(), place);
        batch.Move(&m_note, nullptr, r.left + 12, r.bottom - note.Height() - 2, r.Width() - 24, note.Height(), place);
    });
}
