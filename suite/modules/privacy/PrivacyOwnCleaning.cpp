/*
 * Empties temporary folders and recycle bins file by file, or lists what the bins hold and hands
 * the lists to the shredder servers. The two deleting steps reset the shared counters, call
 * DeleteFiles for each folder and build their summary from the counters. The shredding step keeps
 * totals of its own and leaves the counters alone. A step sets its option in the store before it
 * writes rows. The user's SID picks the user's own bin folder on each drive.
 */
#include "suite/modules/privacy/PrivacyOwnCleaning.h"
#include "classlib/Collections.h"
#include "foundation/VariantStrings.h"
#include "foundation/handles/KernelHandle.h"
#include "suite/foundation/SuiteLog.h"
#include <sddl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <cstdio>
#include <cwctype>

namespace suite::privacy {

namespace {

constexpr PrivacyRowLook kTempHeading{RGB(249, 214, 211), RGB(75, 75, 75), 0x30};
constexpr PrivacyRowLook kTempSummary{RGB(249, 214, 211), RGB(75, 75, 75), 0x30};
constexpr PrivacyRowLook kStepHeading{RGB(249, 214, 211), RGB(62, 92, 188), 0xF1};
constexpr PrivacyRowLook kStepSummary{RGB(255, 246, 221), RGB(75, 75, 75), 0x30};

// These texts are given to the store as option names, and the recycle and shred ones double as
// heading rows. The temporary files heading is a separate text in DeleteTempFiles.
constexpr wchar_t kTempOption[] = L"Windows Temporary Files";
constexpr wchar_t kRecycleOption[] = L"Privacy Guard : Recycle Bin Option";
constexpr wchar_t kShredOption[] = L"Shred Recycle Bin Option";

std::wstring WithoutTrailingSlash(std::wstring folder)
{
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    return folder;
}

// Empty when the shell cannot name the folder. The caller has to test for that, since "\Temp"
// added to an empty text would name a folder at the root of the current drive.
std::wstring ShellFolder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return WithoutTrailingSlash(path);
}

// A link or junction does not count as a folder here, because emptying it would delete the files
// at its target.
bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool SameFolder(const std::wstring& a, const std::wstring& b) { return ::lstrcmpiW(a.c_str(), b.c_str()) == 0; }

// Matches whole names with case ignored: INFO2 is an index file, info2.txt is not.
bool IsBinIndex(const wchar_t* name) { return ::lstrcmpiW(name, L"info") == 0 || ::lstrcmpiW(name, L"info2") == 0; }

// The format must take a double and two ints in that order, and the finished text must fit in 511
// characters plus the terminator.
std::wstring Format(const wchar_t* format, double megabytes, int files, int folders)
{
    wchar_t text[512];
    std::swprintf(text, 512, format, megabytes, files, folders);
    return text;
}

} // namespace

std::wstring TokenUserSidText()
{
    KernelHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Receive()))
        return {};
    std::wstring text;
    // The first call has no buffer and is expected to fail; it only tells the size the second call
    // needs. A size still at 0 skips the second call and leaves the text empty.
    DWORD size = 0;
    ::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size ? size : 1);
    if (size && ::GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size)) {
        LPWSTR sid = nullptr;
        // The system allocates this text, so it is copied and then released with LocalFree.
        if (::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
            text = sid;
            ::LocalFree(sid);
        }
    }
    return text;
}

std::vector<std::wstring> TemporaryFoldersToClean()
{
    std::vector<std::wstring> folders;
    // Takes a folder only when it exists and is not in the list yet, so one folder spelled in two
    // cases is emptied once.
    const auto add = [&](const std::wstring& folder) {
        if (folder.empty() || !IsFolder(folder))
            return;
        for (const std::wstring& known : folders)
            if (SameFolder(known, folder))
                return;
        folders.push_back(folder);
    };
    // The profile's temporary folder: "<local application data>\Temp" since
    // Vista, "<profile>\Local Settings\Temp" on XP (the parent of its local
    // application data).
    const std::wstring local = ShellFolder(CSIDL_LOCAL_APPDATA);
    OSVERSIONINFOW version{sizeof(version)};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ::GetVersionExW(&version);
#pragma GCC diagnostic pop
    if (!local.empty()) {
        if (version.dwMajorVersion >= 6)
            add(local + L"\\Temp");
        else if (const size_t slash = local.find_last_of(L'\\'); slash != std::wstring::npos)
            add(local.substr(0, slash) + L"\\Temp");
    }
    wchar_t windows[MAX_PATH + 1] = {};
    // When the buffer is too small the call returns the length it needs, so a length of MAX_PATH
    // or more means there is no usable path.
    if (const UINT length = ::GetWindowsDirectoryW(windows, MAX_PATH); length > 0 && length < MAX_PATH)
        add(WithoutTrailingSlash(windows) + L"\\Temp");
    return folders;
}

std::vector<std::wstring> PresentDrives()
{
    std::vector<std::wstring> drives;
    // Bit 0 stands for A:, so a value of 0xC gives C: and D:. Only drives of unknown type or
    // without a root are dropped below; network and optical drives stay in the list.
    const DWORD present = ::GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        if (!(present & (1u << letter)))
            continue;
        const std::wstring drive = std::wstring(1, wchar_t(L'A' + letter)) + L":";
        const UINT type = ::GetDriveTypeW((drive + L"\\").c_str());
        if (type != DRIVE_UNKNOWN && type != DRIVE_NO_ROOT_DIR)
            drives.push_back(drive);
    }
    return drives;
}

// Adds up file sizes by recursion. A folder that cannot be listed counts as 0 instead of failing
// the whole sum, so the result can be too low.
double CalculateFolderSize(const std::wstring& folder)
{
    double bytes = 0;
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW((folder + L"\\*.*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L".." || (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            bytes += CalculateFolderSize(folder + L"\\" + name);
        else
            bytes += double((ULONGLONG(found.nFileSizeHigh) << 32) | found.nFileSizeLow);
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    return bytes;
}

void CPrivacyOwnCleaning::Message(const std::wstring& text)
{
    m_report.Store().Add(text);
    m_report.AddRow(text, L"", nullptr);
    m_report.Progress(-1);
}

// Adds to m_counters without resetting them: a step clears them first and can then call this for
// several folders to get one total. A pattern that finds nothing is passed over without a message.
void CPrivacyOwnCleaning::DeleteFiles(const std::wstring& pattern)
{
    const size_t slash = pattern.find_last_of(L'\\');
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : pattern.substr(0, slash);
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        // Links are neither followed nor removed, so a folder that holds one cannot be removed
        // either.
        if (name == L"." || name == L".." || (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        const std::wstring path = folder + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ::OutputDebugStringW((path + L"\\*.*").c_str());
            // The contents go first, because RemoveDirectoryW takes only an empty folder. Anything
            // that stayed inside makes it fail; that is reported in a row, but a folder that stays
            // has no counter of its own.
            DeleteFiles(path + L"\\*.*");
            if (::RemoveDirectoryW(path.c_str())) {
                ++m_counters.foldersDeleted;
                Message(L"<Folder Deleted:> " + path);
            } else {
                Message(L"<Folder can not be Deleted:> " + path);
            }
            continue;
        }
        if (IsBinIndex(found.cFileName))
            continue;
        if (::DeleteFileW(path.c_str())) {
            ++m_counters.filesDeleted;
            // The size comes from the search result, read before the file was deleted; its high
            // half counts in units of 4 GB.
            m_counters.bytesFreed += double((ULONGLONG(found.nFileSizeHigh) << 32) | found.nFileSizeLow);
            Message(L"<File Deleted:> " + path);
        } else {
            ++m_counters.filesNotDeleted;
            Message(L"<File not deleted: > " + path);
        }
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
}

// When nothing was deleted, failures choose between two texts; once something was, they are not
// mentioned. The row is shown in either case, and record decides whether the text is stored too.
// The prefix and step become part of a printf format, so they must hold no percent sign. 5242880
// bytes show as 5.00 MB.
void CPrivacyOwnCleaning::Summary(const wchar_t* step, const wchar_t* prefix, int files, int folders, int failures,
                                  double bytes, const wchar_t* kind, const PrivacyRowLook& look, bool record)
{
    std::wstring text;
    if (files == 0 && folders == 0)
        text = std::wstring(step) + (failures ? L": Some temporary files may be in use or may be read only. Could not "
                                                L"delete those files!"
                                              : L": There is no files or folders to delete");
    else
        text = Format((std::wstring(prefix) + step +
                       L": Recovered %.2f MB space of your disk drive, after deleting %d files and %d folders!")
                          .c_str(),
                      bytes / 1048576.0, files, folders);
    if (record)
        m_report.Store().Add(text);
    m_report.AddRow(text, kind, &look);
    m_report.AddSpacer();
}

// The counters are cleared once, before the loop, so the single summary at the end covers the
// temporary folders together.
void CPrivacyOwnCleaning::DeleteTempFiles()
{
    m_counters = {};
    m_report.Store().SetOption(kTempOption);
    m_report.Store().Add(L"");
    m_report.AddRow(L"Windows Temporary Files ", kRowSubOption, &kTempHeading);
    for (const std::wstring& folder : TemporaryFoldersToClean()) {
        AddLogEntry((L"#####Deleting temp files from " + folder + L"\\*.*").c_str(), nullptr, nullptr, 4);
        DeleteFiles(folder + L"\\*.*");
    }
    Summary(L"Windows Temporary files", L"**", m_counters.filesDeleted, m_counters.foldersDeleted,
            m_counters.filesNotDeleted, m_counters.bytesFreed, kRowOption, kTempSummary, true);
}

void CPrivacyOwnCleaning::DeleteRecycleFiles()
{
    m_counters = {};
    m_report.Store().SetOption(kRecycleOption);
    m_report.AddRow(kRecycleOption, kRowOption, &kStepHeading);
    m_report.AddSpacer();
    const std::wstring sid = TokenUserSidText();
    ::OutputDebugStringW(sid.c_str());
    for (const std::wstring& drive : PresentDrives()) {
        ::OutputDebugStringW((L"Processing drive: " + drive).c_str());
        // The bins of FAT drives, then the user's own bins (XP's and Vista's).
        DeleteFiles(drive + L"\\RECYCLED\\*.*");
        // Without a SID these paths would name the parent folder, which holds the bins of other
        // users too.
        if (!sid.empty()) {
            DeleteFiles(drive + L"\\RECYCLER\\" + sid + L"\\*.*");
            DeleteFiles(drive + L"\\$Recycle.Bin\\" + sid + L"\\*.*");
        }
    }
    ::SHEmptyRecycleBinW(nullptr, nullptr, SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND);
    // The numbers come from DeleteFiles alone; whatever SHEmptyRecycleBinW removed after it is not
    // in them.
    Summary(L"Erase Recycle Bin option", L"", m_counters.filesDeleted, m_counters.foldersDeleted,
            m_counters.filesNotDeleted, m_counters.bytesFreed, kRowSubOption, kStepSummary, true);
}

// Works in two passes: the bins of all drives are first listed into files and folders, then each
// list goes to its shredder in one go. Read-only and system files are counted but not put in a
// list; they appear among the failures of the summary, not in the returned outcome.
ShredOutcome CPrivacyOwnCleaning::ExecuteShredRecycle(const CPrivacyCleaningServers& servers)
{
    servers.Set(PrivacyServer::Mode, kModeVerifySetter, 0);
    servers.Set(PrivacyServer::Mode, kModePassesSetter, 3);
    m_report.Store().SetOption(kShredOption);
    m_report.AddRow(kShredOption, kRowOption, &kStepHeading);
    m_report.AddSpacer();
    int progress = 20;
    m_report.Progress(progress);
    servers.Set(PrivacyServer::FileShredder, kShredFilesSetter, 1);
    servers.Set(PrivacyServer::FolderShredder, kShredFoldersSetter, 1);

    CStringArray files, folders;
    int protectedFiles = 0;
    double bytes = 0;
    const std::wstring sid = TokenUserSidText();
    // One bin folder to list. protectedText opens the row of a file that is passed over, and
    // recordFolders has folder rows stored as well as shown, which only the $Recycle.Bin search
    // asks for.
    struct Search {
        std::wstring folder;
        bool recordFolders;
        bool plainFoldersOnly;
        const wchar_t* protectedText;
    };
    for (const std::wstring& drive : PresentDrives()) {
        std::vector<Search> searches;
        if (!sid.empty()) {
            searches.push_back({drive + L"\\$Recycle.Bin\\" + sid, true, false,
                                L"File not deleted, File may be read only or system file:  "});
            searches.push_back({drive + L"\\RECYCLER\\" + sid, false, false,
                                L"File not deleted, File may be read only or system file:  "});
        }
        searches.push_back({drive + L"\\RECYCLED", false, false,
                            L"File can not be deleted, File is read only or system file:  "});
        for (const Search& search : searches) {
            WIN32_FIND_DATAW found;
            HANDLE find = ::FindFirstFileW((search.folder + L"\\*.*").c_str(), &found);
            if (find == INVALID_HANDLE_VALUE)
                continue;
            do {
                const std::wstring name = found.cFileName;
                const std::wstring path = search.folder + L"\\" + name;
                const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                if (name != L"." && name != L"..") {
                    // A folder is handed over whole: its contents are not listed one by one, only
                    // measured for the space total.
                    if (isFolder) {
                        folders.Add(CString(path.c_str()));
                        m_report.AddRow(L"Shredded Folder: " + path, L"", nullptr);
                        if (search.recordFolders)
                            m_report.Store().Add(L"Shredded Folder: " + path);
                        bytes += CalculateFolderSize(path);
                    } else if (found.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM)) {
                        ++protectedFiles;
                        m_report.AddRow(search.protectedText + path, L"", nullptr);
                    } else if (!IsBinIndex(found.cFileName) && ::lstrcmpiW(found.cFileName, L"desktop.ini") != 0) {
                        files.Add(CString(path.c_str()));
                        bytes += double((ULONGLONG(found.nFileSizeHigh) << 32) | found.nFileSizeLow);
                        m_report.AddRow(L"Shredded File: " + path, L"", nullptr);
                    }
                }
                // Each entry found moves the progress by one, "." and ".." included. It starts at
                // 20, so from the 81st entry on it stays at 100.
                m_report.Progress(std::min(progress++, 100));
            } while (::FindNextFileW(find, &found));
            ::FindClose(find);
        }
    }

    // The summary counts what the shredders report they shredded.
    LONG shreddedFiles = 0, shreddedFolders = 0, stayed = 0;
    // The list has to be set before the execute call, and an empty list leaves its shredder
    // uncalled. When executing or reading the result fails, the whole list counts as stayed: 12
    // folders and a failed execute add 12, since no result tells which of them went.
    const auto run = [&](PrivacyServer shredder, int listPosition, const CStringArray& list) {
        if (list.IsEmpty())
            return;
        VARIANT value;
        ::VariantInit(&value);
        StringArrayToVariant(list, value);
        servers.CallWithVariant(shredder, listPosition, value);
        ::VariantClear(&value);
        if (FAILED(servers.Call(shredder, kShredExecute))) {
            stayed += LONG(list.GetSize());
            return;
        }
        LONG filesDone = 0, foldersDone = 0, failed = 0;
        if (FAILED(servers.ShredResult(shredder, filesDone, foldersDone, failed))) {
            stayed += LONG(list.GetSize());
            return;
        }
        shreddedFiles += filesDone;
        shreddedFolders += foldersDone;
        stayed += failed;
    };
    run(PrivacyServer::FolderShredder, kShredFolderList, folders);
    run(PrivacyServer::FileShredder, kShredFileList, files);
    ::SHEmptyRecycleBinW(nullptr, nullptr, SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND);

    if (stayed)
        bytes = 0;  // what stayed is not known apart: no space is claimed
    Summary(L"Shred Recycle bin option", L"", shreddedFiles, shreddedFolders, protectedFiles + stayed, bytes,
            kRowOption, kStepSummary, false);
    m_report.Progress(0);
    // Decided by the lists, so bins with nothing but protected files also end here. With both
    // lists empty no shredder ran, and stayed is 0.
    if (files.IsEmpty() && folders.IsEmpty())
        return ShredOutcome::NothingInTheBins;
    return stayed ? ShredOutcome::SomeItemsStayed : ShredOutcome::Shredded;
}

} // namespace suite::privacy
