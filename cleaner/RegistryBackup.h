// CRegistryBackup: the registry cleaner's Registry Backup tab. Start Backup
// saves every registry hive into a dated folder of "%windir%\OrlidenBackup"
// on a worker thread; only when that backup is whole are the oldest others
// deleted until five backups are left. The list shows the backups; OK
// restores the chosen one at the next start of Windows (after two questions;
// Windows is restarted) or deletes it (after a question). The work on the hive
// files is CBackup's, in process as an administrator or before Vista, else
// through the service (options codes 8 to 11).
#pragma once
#include "classlib/CommonControls.h"
#include "cleaner/CleanerWorkerPage.h"
#include "controls/TGroupBox.h"
#include "foundation/backups/Backup.h"
#include <atomic>
#include <functional>

class CRegistryBackup : public CCleanerWorkerPage {
    DECLARE_DYNAMIC(CRegistryBackup)
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = 357 };
    // Backups kept: a new one leaves at most this many.
    static constexpr int kBackupsKept = 5;

    // The service's four requests: 8 room for a backup, 9 make it, 10 restore
    // it, 11 delete it; each gives the service's result byte (0 also when no
    // answer came within the link's time-outs). By default a link of its own.
    struct ServiceRequests {
        std::function<BYTE()> checkSpace;
        std::function<BYTE(LPCWSTR folder)> startBackup;
        std::function<BYTE(LPCWSTR folder)> restoreBackup;
        std::function<BYTE(LPCWSTR folder)> deleteBackup;
    };
    static ServiceRequests s_service;
    // The steps every CBackup of the page takes (Explorer, restart, log);
    // the page's own Explorer steps around a service backup too.
    static CBackup::Steps s_backupSteps;

    explicit CRegistryBackup(CWnd* parent);
    ~CRegistryBackup() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnBnClickedStartBackup();
    void OnBnClickedRadioRestore();
    void OnBnClickedRadioDelete();
    void OnBnClickedButtonOk();

    // Fills the list from the backup folder; false when it cannot be searched.
    bool GetBackupFile();
    // Appends the row of one backup: its name and "day/month/year-hour:minute".
    void FillBackupList(const CString& name, const SYSTEMTIME& created);
    static CString CreatedText(const SYSTEMTIME& created);

    CListCtrl& List() { return m_list; }
    const CString& BackupFolder() const { return m_strBackupFolder; }
    int Mode() const { return m_flgIsRestore; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnPaint();
    void AdjustControls();

private:
    // The worker's body: the backup, then the oldest others deleted.
    void DoWork() override;
    void OnWorkerTick() override;
    BYTE MakeNewBackup();
    void DeleteOldestBackups();
    BYTE DeleteOneBackup(LPCWSTR folder);
    // On the window's thread once the worker has ended.
    void OnWorkerDone() override;
    void ShowChoice(bool restore);

    int m_flgIsRestore = 1;
    CListCtrl m_list;
    CBitmapButtonXP m_restoreChoice;
    CBitmapButtonXP m_deleteChoice;
    CxSkinButton m_startButton;
    CxSkinButton m_okButton;
    CColorStatic m_location;
    CTGroupBox m_createGroup;
    CTGroupBox m_listGroup;
    CColorStatic m_locationCaption;
    CColorStatic m_note;
    CColorStatic m_restoreLabel;
    CColorStatic m_deleteLabel;
    CString m_strBackupFolder;
    CProgressCtrl m_progress;
    CString m_strNewBackupName;
    CString m_strNewBackupPath;
    CRect m_pageRect, m_createRect, m_listGroupRect, m_listRect, m_progressRect;
    SYSTEMTIME m_newBackupTime{};
    BYTE m_byResult = 0;
    CString m_strFailure;   // why the last backup was not made, as the user reads it
    BYTE m_bRestoreChosen = 1;
    BYTE m_bDeleteChosen = 0;
};
