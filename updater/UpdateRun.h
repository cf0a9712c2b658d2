// The update run, without a window: fetch the index, compare versions,
// download the package with progress, ask, check the package's size and
// signature, and start the installer silently. What the user sees goes to an
// UpdateRunView (the updater dialog's list of lines, its progress text box and
// its question), which the dialog marshals onto its own thread.
#pragma once
#include "classlib/String.h"
#include "updater/Downloader.h"
#include "updater/UpdateSettings.h"

namespace freshline {

class UpdateRunView {
public:
    virtual ~UpdateRunView() = default;
    // A line at the end of the list: line text, size text, progress text; a
    // link line opens the download page when clicked.
    virtual void AddLine(LPCWSTR text, LPCWSTR size, LPCWSTR progress, bool link) = 0;
    virtual void SetCell(int row, int column, LPCWSTR text) = 0;
    virtual void ClearLines() = 0;
    // The progress bar in row 0's progress cell.
    virtual void ShowProgressBar() = 0;
    virtual void RemoveProgressBar() = 0;
    // The bar's percentage and the text box's text.
    virtual void SetProgress(int percent, LPCWSTR text) = 0;
    // The question before the installer starts; true for OK.
    virtual bool ConfirmInstall(LPCWSTR message) = 0;
};

// How a run ended.
enum class RunEnd {
    UpToDate,
    NoConnection,
    IndexFailed,
    PackageFailed,
    NotConfirmed,
    InstallFailed,
    InstallerStarted,
};

class CUpdateRun : private DownloadProgress {
public:
    CUpdateRun(UpdateRunView& view, const UpdateSettings& settings);

    // The whole sequence. The work folder is "Freshline" in the program folder.
    RunEnd Run();

    // The steps, for the dialog and the tests.
    // The work folder, made and emptied of its files (not its subfolders, nor
    // entries that are reparse points); no trailing backslash.
    static CString GetEmptyTempFolder();
    static bool CheckInternetConnection();
    // 1 when the file exists and, for a size above 0, has exactly that size;
    // a file of another size is deleted.
    static int CheckIfFileExists(LPCWSTR path, LONGLONG size);
    // Starts the package with "/VERYSILENT" when its size and signature hold;
    // true when the installer was started.
    bool UpdateFilesWithLastDownload(const CString& workFolder);

private:
    void OnProgress(ULONGLONG before, ULONGLONG received, ULONGLONG expected) override;
    void AddDownloadPageLine();
    // The package's row says "Error", then the lines that point to the download page.
    void ShowPackageError(DownloadFailure failure);
    // The lines after a failed index download: the cause, then the network's.
    void ShowIndexError(DownloadFailure failure);
    int Download(const CString& url, const CString& path, LONGLONG expected, DownloadFailure& failure);

    UpdateRunView& m_view;
    UpdateSettings m_settings;
    ULONGLONG m_started;
    ULONGLONG m_deadline;  // 0: none
    int m_lastPercent = -1;
};

// The texts of the run's lines, for the tests.
extern const wchar_t kProductUpToDate[];
extern const wchar_t kDownloadError[];
extern const wchar_t kNoServerReached[];
extern const wchar_t kRunTooLong[];

}  // namespace freshline
