/*
 * Runs one update from check to installer start and reports its stages to the view and the log.
 * Run empties the work folder, fetches the index, compares versions, downloads the package and
 * asks the user; UpdateFilesWithLastDownload then reads the index again from disk and checks the
 * package before starting it. Both downloads go through Download, which hands this object on for
 * progress calls and holds them to one common deadline. A failure ends the run with its own
 * RunEnd, after the view has got lines pointing to the download page.
 */
#include "updater/UpdateRun.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/registry/Registry.h"
#include "updater/FreshlineLog.h"
#include "updater/PackageSignature.h"
#include "updater/UpdateIndex.h"
#include <shellapi.h>
#include <wininet.h>

namespace freshline {

const wchar_t kProductUpToDate[] = L"Product is up to date!";
const wchar_t kDownloadError[] = L"Error occured while downloading updates!";
const wchar_t kNoServerReached[] = L"The update server could not be reached.";
const wchar_t kRunTooLong[] = L"The update server did not answer within the time allowed.";

namespace {

const wchar_t kFirewallLine[] =
    L"2. Please ensure the firewall, if active, is not blocking KelVeltrixUpdate.exe from accessing the internet.";

CString InstalledVersion()
{
    CRegistry registry;
    // Without this a 32-bit process would be redirected to the 32-bit view of SOFTWARE.
    registry.Set64BitView(TRUE);
    CString version;
    registry.Get(L"SOFTWARE\\Veltrix", L"ProductVersionNo", version);
    return version;
}

VersionVerdict CheckVersion(LPCWSTR indexPath)
{
    WriteToLog(CString(L"CheckVersion :") + kIndexSection);
    const CString serverVersion = ReadUpdateIndex(indexPath).version;
    const CString installed = InstalledVersion();
    WriteToLog(L"Local version :" + installed);
    WriteToLog(L"Server version :" + serverVersion);
    const VersionVerdict verdict = CompareVersions(installed, serverVersion);
    if (verdict == VersionVerdict::Malformed)
        WriteToLog(L"A version is malformed or too long, so nothing is updated. Local version :" + installed +
                   L" Server version :" + serverVersion);
    return verdict;
}

// The first line of a failed download: what stopped it.
LPCWSTR FailureLine(DownloadFailure failure)
{
    switch (failure) {
    case DownloadFailure::NoServer: return kNoServerReached;
    case DownloadFailure::Deadline: return kRunTooLong;
    default: return kDownloadError;
    }
}

}  // namespace

// m_started is declared before m_deadline and so is set first, which the sum relies on. A
// deadlineMs of 0 leaves m_deadline at 0, no deadline. The clock starts here and not in Run, so
// time spent between the two counts against the deadline.
CUpdateRun::CUpdateRun(UpdateRunView& view, const UpdateSettings& settings)
    : m_view(view), m_settings(settings), m_started(::GetTickCount64()),
      m_deadline(settings.deadlineMs ? m_started + settings.deadlineMs : 0)
{
}

CString CUpdateRun::GetEmptyTempFolder()
{
    CString folder = CCPUInfo().GetInstallPath();
    // An install path without a backslash names no full folder, so the user's temp folder stands
    // in; GetTempPathW ends its result with a backslash, as the name appended below needs.
    if (folder.Find(L'\\') < 0) {
        wchar_t temp[MAX_PATH + 1] = {};
        ::GetTempPathW(MAX_PATH + 1, temp);
        folder = temp;
    }
    folder += L"Freshline";
    ::CreateDirectoryW(folder, nullptr);
    WIN32_FIND_DATAW found{};
    HANDLE find = ::FindFirstFileW(folder + L"\\*.*", &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            // In a do-while loop, continue still goes on to FindNextFileW, so a skipped entry does
            // not stall the loop.
            if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
            ::DeleteFileW(folder + L"\\" + found.cFileName);
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
    }
    return folder;
}

bool CUpdateRun::CheckInternetConnection()
{
    WriteToLog(L"Checking internet connection");
    DWORD state = 0;
    const bool connected = ::InternetGetConnectedState(&state, 0) != FALSE;
    WriteToLog(connected ? L"Internet connection present" : L"Internet connection Failed");
    return connected;
}

int CUpdateRun::CheckIfFileExists(LPCWSTR path, LONGLONG size)
{
    // Opening for write makes the file count as absent when it is read-only or while another
    // process holds it without write sharing.
    HANDLE file = ::CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    LARGE_INTEGER actual{};
    const BOOL sized = ::GetFileSizeEx(file, &actual);
    ::CloseHandle(file);
    // Size 0 asks for existence alone. Otherwise a size that cannot be read counts as a mismatch,
    // and the file is deleted.
    if (size == 0) return 1;
    if (sized && actual.QuadPart == size) return 1;
    ::DeleteFileW(path);
    return 0;
}

void CUpdateRun::OnProgress(ULONGLONG before, ULONGLONG received, ULONGLONG expected)
{
    // expected is the divisor and must be above 0; Run refuses a package without a size before it
    // downloads. With before at 512 and expected at 2048 this gives 25.
    const int percent = static_cast<int>(before * 100 / expected);
    ULONGLONG seconds = (::GetTickCount64() - m_started) / 1000;
    // In the first second there is no elapsed time to divide by, so 10 is assumed; the rate is
    // likewise kept above 0. With 5 MB of 20 MB received after 10 seconds the rate is 512 KB a
    // second, and the 15360 KB left take 30 seconds.
    if (seconds == 0) seconds = 10;
    ULONGLONG rate = received / 1024 / seconds;
    if (rate == 0) rate = 8;
    const ULONGLONG left = received < expected ? expected - received : 0;
    ULONGLONG remaining = left / 1024 / rate;
    if (remaining < 1) remaining = 1;
    // Divided as whole numbers before the cast, so 150 seconds shows as 2 mins, 30 sec and %.0f
    // has nothing to round.
    const double minutes = static_cast<double>(remaining / 60);
    const double secs = static_cast<double>(remaining % 60);
    CString text;
    if (received < 998001)
        text.Format(L"Downloading %.0fk of%6.2fMB(%.0f mins, %.0f sec remaining)", received / 1024.0,
                    expected / 1048576.0, minutes, secs);
    else
        text.Format(L"Downloading %.2fMB of%6.2fMB(%.0f mins, %.0f sec remaining)", received / 1048576.0,
                    expected / 1048576.0, minutes, secs);
    m_lastPercent = percent;
    m_view.SetProgress(percent, text);
}

int CUpdateRun::Download(const CString& url, const CString& path, LONGLONG expected, DownloadFailure& failure)
{
    DownloadRequest request;
    request.url = url;
    request.localPath = path;
    request.expectedSize = expected;
    request.timeoutMs = m_settings.timeoutMs;
    request.deadline = m_deadline;
    const int stored = DownloadFile(request, ReadProxyCredentials(ProxySettingsPath()), this, &failure);
    // The index is fetched with an expected size of 0, so it leaves the progress bar alone, which
    // Run has not shown yet at that point.
    if (expected > 0) m_view.SetProgress(stored ? 100 : m_lastPercent, L"Updates downloaded sucessfully!");
    return stored;
}

void CUpdateRun::AddDownloadPageLine()
{
    m_view.AddLine(m_settings.downloadPage, L"", L"", true);
}

void CUpdateRun::ShowIndexError(DownloadFailure failure)
{
    m_view.AddLine(FailureLine(failure), L"", L"", false);
    m_view.AddLine(L"1. Please be sure you can browse " + m_settings.webSite, L"", L"", false);
    m_view.AddLine(kFirewallLine, L"", L"", false);
    m_view.AddLine(L"3. or Please Download updates from ", L"", L"", false);
    AddDownloadPageLine();
}

void CUpdateRun::ShowPackageError(DownloadFailure failure)
{
    // The bar sits in the cell that "Error" is written to, so it goes first. Row 0 must be the
    // package's row, as Run leaves it.
    m_view.RemoveProgressBar();
    m_view.SetCell(0, 2, L"Error");
    m_view.AddLine(FailureLine(failure), L"", L"", false);
    m_view.AddLine(L"Please Download updates from ", L"", L"", false);
    AddDownloadPageLine();
}

// Takes nothing over from Run but the folder: version, file name and size come from the index on
// disk. So it can be called on its own, and an installed version that has caught up in the
// meantime ends it with false.
bool CUpdateRun::UpdateFilesWithLastDownload(const CString& workFolder)
{
    WriteToLog(CString(L"UpdateFilesWithLastDownload: ") + kIndexSection);
    const CString indexPath = workFolder + L"\\" + kIndexFileName;
    if (!CheckIfFileExists(indexPath, 0)) return false;
    if (CheckVersion(indexPath) != VersionVerdict::Newer) return false;
    const UpdateIndex index = ReadUpdateIndex(indexPath);
    // The name becomes part of a path that is deleted or started below, so it must not lead out of
    // the folder.
    if (!IsPlainFileName(index.fileName)) return false;
    const CString package = workFolder + L"\\" + index.fileName;
    if (!CheckIfFileExists(package, index.updateSize)) {
        WriteToLog(L"The package does not have the size the index gives: " + package);
        return false;
    }
    // Held from its check until the installer has started: while it is
    // open without write or delete sharing, no one can change, replace or
    // rename it, so what starts is what was checked.
    KernelHandle held(::CreateFileW(package, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size{};
    // CheckIfFileExists has closed its handle, so the file could have changed since; the size is
    // taken again from the handle that is now held.
    if (!held || !::GetFileSizeEx(held.Get(), &size) ||
        (index.updateSize > 0 && size.QuadPart != index.updateSize)) {
        WriteToLog(L"The package could not be held for its check: " + package);
        // The held handle denies delete sharing, so DeleteFileW would fail while it is open.
        held.Close();
        ::DeleteFileW(package);
        return false;
    }
    const SignatureCheck signature = CheckPackageSignature(held.Get(), package, m_settings.publisher);
    if (signature != SignatureCheck::Verified) {
        WriteToLog(signature == SignatureCheck::OtherPublisher  ? L"The package is not signed by the product's publisher: " + package
                   : signature == SignatureCheck::UnsignedData ? L"The package holds data its signature does not cover: " + package
                                                                : L"The package's signature does not verify: " + package);
        held.Close();
        ::DeleteFileW(package);
        return false;
    }
    const HINSTANCE started = ::ShellExecuteW(nullptr, L"OPEN", package, L"/VERYSILENT", nullptr, SW_SHOWNORMAL);
    held.Close();
    // ShellExecuteW reports success with a value above 32; the others are error codes.
    if (reinterpret_cast<INT_PTR>(started) <= 32) {
        CString line;
        line.Format(L"The installer could not be started, Error:%d", static_cast<int>(reinterpret_cast<INT_PTR>(started)));
        WriteToLog(line);
        ::DeleteFileW(package);
        return false;
    }
    // Deleted at once where the system allows it; otherwise the next run's
    // emptying of the work folder takes it.
    ::DeleteFileW(package);
    return true;
}

RunEnd CUpdateRun::Run()
{
    WriteToLog(L"Checking for updates! Please wait...");
    m_view.AddLine(L"Checking for updates! Please wait...", L"", L"", false);
    // Emptied first, so that an index or package of an earlier run is not taken for this one's.
    const CString work = GetEmptyTempFolder();
    const CString indexPath = work + L"\\" + kIndexFileName;
    const CString folderUrl = UpdateFolderUrl(m_settings);

    if (!CheckInternetConnection()) {
        m_view.AddLine(kDownloadError, L"", L"", false);
        m_view.AddLine(L"1. Please be sure you are connected to the internet.", L"", L"", false);
        m_view.AddLine(kFirewallLine, L"", L"", false);
        m_view.AddLine(L"3. or Please Download updates from ", L"", L"", false);
        AddDownloadPageLine();
        WriteToLog(L"Error occured while downloading updates! Please check your internet connection and try again!");
        return RunEnd::NoConnection;
    }
    const CString indexUrl = folderUrl + kIndexFileName;
    DownloadFailure failure = DownloadFailure::None;
    if (!Download(indexUrl, indexPath, 0, failure)) {
        WriteToLog(L"Could not download ServerVersion using path: " + indexUrl);
        ShowIndexError(failure);
        return RunEnd::IndexFailed;
    }
    // An answer without the index's section and keys (a maintenance page
    // served with 200) is no index: it never says "up to date".
    if (!IsCompleteIndex(indexPath)) {
        WriteToLog(L"The answer is no update index (its section or keys are missing): " + indexUrl);
        ShowIndexError(DownloadFailure::Other);
        return RunEnd::IndexFailed;
    }

    // Clearing makes the next line added row 0, the row that the later SetCell calls and the
    // progress bar address.
    m_view.ClearLines();
    const VersionVerdict verdict = CheckVersion(indexPath);
    if (verdict == VersionVerdict::Malformed) {
        ShowIndexError(DownloadFailure::Other);
        return RunEnd::IndexFailed;
    }
    const UpdateIndex index = ReadUpdateIndex(indexPath);
    if (verdict == VersionVerdict::UpToDate) {
        m_view.AddLine(kProductUpToDate, L"", L"", false);
    } else {
        WriteToLog(L"Product updates are available!");
        CString size;
        size.Format(L"%6.2f MB", index.updateSize / 1048576.0);
        m_view.AddLine(L"Product updates are available!", size, L"0%", false);
        m_view.ShowProgressBar();
    }
    WriteToLog(L"Get path from : " + folderUrl);
    CString downloadFolder = folderUrl;
    downloadFolder.Trim();
    WriteToLog(L"Download Path is " + downloadFolder);
    if (verdict == VersionVerdict::UpToDate) {
        WriteToLog(L" Scan and Quarantine Engine is up to date!");
        return RunEnd::UpToDate;
    }

    m_view.SetCell(0, 0, L" Downloading Scan and Quarantine Engine");
    bool downloaded = false;
    // Stands when the index's name or size is refused below without a download, so the user gets
    // the general download error.
    failure = DownloadFailure::Other;
    if (!IsPlainFileName(index.fileName)) {
        WriteToLog(L"The index names no plain package file name: " + index.fileName);
    } else if (index.updateSize <= 0) {
        // A size of 0 would switch off the size checks and leave the percentage without a divisor.
        WriteToLog(L"The index gives no package size.");
    } else {
        downloaded = Download(downloadFolder + index.fileName, work + L"\\" + index.fileName, index.updateSize,
                              failure) != 0;
    }
    if (!downloaded) {
        // Any other name could point outside the work folder, so it is not even used to delete.
        if (IsPlainFileName(index.fileName)) ::DeleteFileW(work + L"\\" + index.fileName);
        GetEmptyTempFolder();
        ShowPackageError(failure);
        WriteToLog(L"Error occured while downloading updates! Please contact the site admin in this regards!");
        return RunEnd::PackageFailed;
    }
    m_view.SetCell(0, 0, L" Scan and Quarantine Engine is downloaded");

    CString question;
    question.Format(L"Kel Freshline has successfully downloaded the new updates!\r\n%s application will be closed "
                    L"to update your copy!\r\nClick on 'OK' when you are ready to update your files.",
                    L"Kel Veltrix");
    // A refusal leaves the package in the work folder until the next run empties it.
    if (!m_view.ConfirmInstall(question)) return RunEnd::NotConfirmed;
    if (UpdateFilesWithLastDownload(work)) return RunEnd::InstallerStarted;

    ShowPackageError(DownloadFailure::Other);
    WriteToLog(L"Error occured while updating Product!");
    return RunEnd::InstallFailed;
}

}  // namespace freshline
