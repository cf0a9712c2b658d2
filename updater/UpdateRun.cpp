#include "updater/UpdateRun.h"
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

namespace {

const wchar_t kFirewallLine[] =
    L"2. Please ensure the firewall, if active, is not blocking KelVeltrixUpdate.exe from accessing the internet.";

CString InstalledVersion()
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    CString version;
    registry.Get(L"SOFTWARE\\Veltrix", L"ProductVersionNo", version);
    return version;
}

bool IndexSaysUpToDate(LPCWSTR indexPath, CString& serverVersion)
{
    WriteToLog(CString(L"CheckVersion :") + kIndexSection);
    serverVersion = ReadUpdateIndex(indexPath).version;
    const CString installed = InstalledVersion();
    WriteToLog(L"Local version :" + installed);
    WriteToLog(L"Server version :" + serverVersion);
    return IsUpToDate(installed, serverVersion);
}

}  // namespace

CUpdateRun::CUpdateRun(UpdateRunView& view, const UpdateSettings& settings)
    : m_view(view), m_settings(settings), m_started(::GetTickCount64())
{
}

CString CUpdateRun::GetEmptyTempFolder()
{
    CString folder = CCPUInfo().GetInstallPath();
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
    HANDLE file = ::CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    LARGE_INTEGER actual{};
    const BOOL sized = ::GetFileSizeEx(file, &actual);
    ::CloseHandle(file);
    if (size == 0) return 1;
    if (sized && actual.QuadPart == size) return 1;
    ::DeleteFileW(path);
    return 0;
}

void CUpdateRun::OnProgress(ULONGLONG before, ULONGLONG received, ULONGLONG expected)
{
    const int percent = static_cast<int>(before * 100 / expected);
    ULONGLONG seconds = (::GetTickCount64() - m_started) / 1000;
    if (seconds == 0) seconds = 10;
    ULONGLONG rate = received / 1024 / seconds;
    if (rate == 0) rate = 8;
    const ULONGLONG left = received < expected ? expected - received : 0;
    ULONGLONG remaining = left / 1024 / rate;
    if (remaining < 1) remaining = 1;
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

int CUpdateRun::Download(const CString& url, const CString& path, LONGLONG expected)
{
    DownloadRequest request;
    request.url = url;
    request.localPath = path;
    request.expectedSize = expected;
    request.timeoutMs = m_settings.timeoutMs;
    const int stored = DownloadFile(request, ReadProxyCredentials(ProxySettingsPath()), this);
    if (expected > 0) m_view.SetProgress(stored ? 100 : m_lastPercent, L"Updates downloaded sucessfully!");
    return stored;
}

void CUpdateRun::AddDownloadPageLine()
{
    m_view.AddLine(m_settings.downloadPage, L"", L"", true);
}

void CUpdateRun::ShowPackageError()
{
    m_view.RemoveProgressBar();
    m_view.SetCell(0, 2, L"Error");
    m_view.AddLine(kDownloadError, L"", L"", false);
    m_view.AddLine(L"Please Download updates from ", L"", L"", false);
    AddDownloadPageLine();
}

bool CUpdateRun::UpdateFilesWithLastDownload(const CString& workFolder)
{
    WriteToLog(CString(L"UpdateFilesWithLastDownload: ") + kIndexSection);
    const CString indexPath = workFolder + L"\\" + kIndexFileName;
    if (!CheckIfFileExists(indexPath, 0)) return false;
    CString serverVersion;
    if (IndexSaysUpToDate(indexPath, serverVersion)) return false;
    const UpdateIndex index = ReadUpdateIndex(indexPath);
    if (!IsPlainFileName(index.fileName)) return false;
    const CString package = workFolder + L"\\" + index.fileName;
    if (!CheckIfFileExists(package, index.updateSize)) {
        WriteToLog(L"The package does not have the size the index gives: " + package);
        return false;
    }
    const SignatureCheck signature = CheckPackageSignature(package, m_settings.publisher);
    if (signature != SignatureCheck::Verified) {
        WriteToLog(signature == SignatureCheck::OtherPublisher
                       ? L"The package is not signed by the product's publisher: " + package
                       : L"The package's signature does not verify: " + package);
        ::DeleteFileW(package);
        return false;
    }
    const HINSTANCE started = ::ShellExecuteW(nullptr, L"OPEN", package, L"/VERYSILENT", nullptr, SW_SHOWNORMAL);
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
    if (!Download(indexUrl, indexPath, 0)) {
        WriteToLog(L"Could not download ServerVersion using path: " + indexUrl);
        m_view.AddLine(kDownloadError, L"", L"", false);
        m_view.AddLine(L"1. Please be sure you can browse " + m_settings.webSite, L"", L"", false);
        m_view.AddLine(kFirewallLine, L"", L"", false);
        m_view.AddLine(L"3. or Please Download updates from ", L"", L"", false);
        AddDownloadPageLine();
        return RunEnd::IndexFailed;
    }

    m_view.ClearLines();
    CString serverVersion;
    if (IndexSaysUpToDate(indexPath, serverVersion)) {
        m_view.AddLine(kProductUpToDate, L"", L"", false);
        WriteToLog(L" Scan and Quarantine Engine is up to date!");
        return RunEnd::UpToDate;
    }
    WriteToLog(L"Product updates are available!");
    const UpdateIndex index = ReadUpdateIndex(indexPath);
    CString size;
    size.Format(L"%6.2f MB", index.updateSize / 1048576.0);
    m_view.AddLine(L"Product updates are available!", size, L"0%", false);
    m_view.ShowProgressBar();
    WriteToLog(L"Get path from : " + folderUrl);
    WriteToLog(L"Download Path is " + folderUrl);

    m_view.SetCell(0, 0, L" Downloading Scan and Quarantine Engine");
    bool downloaded = false;
    if (!IsPlainFileName(index.fileName)) {
        WriteToLog(L"The index names no plain package file name: " + index.fileName);
    } else if (index.updateSize <= 0) {
        WriteToLog(L"The index gives no package size.");
    } else {
        downloaded = Download(folderUrl + index.fileName, work + L"\\" + index.fileName, index.updateSize) != 0;
    }
    if (!downloaded) {
        if (IsPlainFileName(index.fileName)) ::DeleteFileW(work + L"\\" + index.fileName);
        GetEmptyTempFolder();
        ShowPackageError();
        WriteToLog(L"Error occured while downloading updates! Please contact the site admin in this regards!");
        return RunEnd::PackageFailed;
    }
    m_view.SetCell(0, 0, L" Scan and Quarantine Engine is downloaded");

    CString question;
    question.Format(L"Kel Freshline has successfully downloaded the new updates!\r\n%s application will be closed "
                    L"to update your copy!\r\nClick on 'OK' when you are ready to update your files.",
                    L"Kel Veltrix");
    if (!m_view.ConfirmInstall(question)) return RunEnd::NotConfirmed;
    if (UpdateFilesWithLastDownload(work)) return RunEnd::InstallerStarted;

    ShowPackageError();
    WriteToLog(L"Error occured while updating Product!");
    return RunEnd::InstallFailed;
}

}  // namespace freshline
