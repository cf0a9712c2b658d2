// CPrivacyRun's hand-over of the stored option masks to the cleaning
// servers: one call per option, with 1 when its bit is set and 0 when not, in
// each server's own order.
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "privacy/PrivacyCleanerDlg.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "privacy/PrivacyRun.h"

namespace {

// Rows of {bit, method position}.
const int kWindowsRows[][2] = {{0, 10}, {1, 12}, {2, 8}, {6, 14}, {7, 20}, {8, 22},
                               {3, 26}, {4, 30}, {5, 28}, {9, 16}, {10, 24}};
const int kStartMenuRows[][2] = {{0, 14}, {1, 25}, {2, 8}, {3, 16}, {4, 18}, {5, 10}, {6, 12}};
// Mask 2 has only bit 1 set, so position 14 is called with 0 and then position 12 with 1.
const int kMessengerRows[][2] = {{0, 14}, {1, 12}};
// Bit 5 (auto-complete form and password data) reaches two operations.
const int kInternetExplorerRows[][2] = {{0, 8}, {1, 23}, {2, 21}, {3, 16}, {4, 25}, {5, 37}, {5, 35}, {6, 12}};
const int kNetscapeRows[][2] = {{0, 10}, {1, 14}, {3, 12}, {6, 8}};
// Opera, Chrome and Firefox.
const int kBrowserRows[][2] = {{0, 14}, {1, 8}, {7, 12}, {3, 19}, {6, 10}};

// Takes the array by reference so that the compiler deduces its row count. A row added to a table
// is then counted without another edit; a plain pointer would not compile here.
template <size_t N>
constexpr int Rows(const int (&)[N][2])
{
    return (int)N;
}

}

// Refreshes every mask from the stored settings. The Set...InBackEnd methods use m_masks as it
// stands and read no settings themselves, so this has to run before them for the user's latest
// choices to count.
void CPrivacyRun::ReadPrivacySettings()
{
    Guarded({L"CPrivacyCleanerDlg::ReadPrivacySettings()"}, [&] {
        for (int mask = 0; mask < kPrivacyMaskCount; ++mask)
            m_masks[mask] = ReadPrivacyDword(kPrivacySettingsKey, kPrivacyMaskValues[mask]);
    });
}

// Cleared bits are sent as well as set ones, so an option switched on by an earlier call is
// switched off again. With the Internet Explorer rows and mask 0x21 (bits 0 and 5), positions 8,
// 37 and 35 get 1 and the other five get 0.
void CPrivacyRun::SetOptions(IUnknown* server, DWORD mask, const int (*rows)[2], int rowCount)
{
    // A server that does not exist is passed over, which lets callers hand in their table entry
    // unchecked.
    if (!server)
        return;
    for (int row = 0; row < rowCount; ++row)
        server_call::Option(server, rows[row][1], (mask >> rows[row][0]) & 1);
}

// TRUE means that no exception occurred, not that a Windows server was there to receive the
// options.
BOOL CPrivacyRun::SetWindowsSettingsInBackEnd()
{
    return Guarded({L"CPrivacyCleanerDlg::SetWindowsSettingsInBackEnd()"}, FALSE, [&] {
        SetOptions(m_servers[kWindows], m_masks[kMaskWindows], kWindowsRows, Rows(kWindowsRows));
        return TRUE;
    });
}

BOOL CPrivacyRun::SetStartMenuSettingsInBackEnd()
{
    return Guarded({L"CPrivacyCleanerDlg::SetStartMenuSettingsInBackEnd()"}, FALSE, [&] {
        SetOptions(m_servers[kStartMenu], m_masks[kMaskStartMenu], kStartMenuRows, Rows(kStartMenuRows));
        return TRUE;
    });
}

BOOL CPrivacyRun::SetMessangerSettingsInBackEnd()
{
    return Guarded({L"CPrivacyCleanerDlg::SetMessangerSettingsInBackEnd()"}, FALSE, [&] {
        SetOptions(m_servers[kMessenger], m_masks[kMaskMessenger], kMessengerRows, Rows(kMessengerRows));
        return TRUE;
    });
}

BOOL CPrivacyRun::SetBrowserSettingsInBackEnd()
{
    return Guarded({L"CPrivacyCleanerDlg::SetBrowserSettingsInBackEnd()"}, FALSE, [&] {
        // This branch needs its own null test because the Option call below does not go through
        // SetOptions.
        if (IUnknown* server = m_servers[kInternetExplorer]) {
            SetOptions(server, m_masks[kMaskInternetExplorer], kInternetExplorerRows, Rows(kInternetExplorerRows));
            // Sent whatever the mask holds, even when all the user's Internet Explorer options are
            // off.
            server_call::Option(server, slot::kInternetExplorerAlways, true);
        }
        if (IUnknown* server = m_servers[kNetscape]) {
            // The search runs inside the null test, so the disk is not walked when there is no
            // server to receive a path.
            SetNetScapeProfilePath(CCPUInfo().GetAPPDataPath() + L"\\Netscape");
            SetOptions(server, m_masks[kMaskNetscape], kNetscapeRows, Rows(kNetscapeRows));
        }
        // The two arrays are read with the same index: entry i of masks belongs to entry i of
        // browsers, so both must change together.
        const Server browsers[] = {kOpera, kChrome, kFirefox};
        const PrivacyMask masks[] = {kMaskOpera, kMaskChrome, kMaskFirefox};
        for (int i = 0; i < 3; ++i)
            SetOptions(m_servers[browsers[i]], m_masks[masks[i]], kBrowserRows, Rows(kBrowserRows));
        return TRUE;
    });
}

BOOL CPrivacyRun::SetNetScapeProfilePath(const CString& folder)
{
    return Guarded({L"CPrivacyCleanerDlg::SetNetScapeProfilePath()"}, FALSE, [&]() -> BOOL {
        WIN32_FIND_DATAW entry;
        HANDLE find = ::FindFirstFileW(folder + L"\\*.*", &entry);
        if (find == INVALID_HANDLE_VALUE)
            return FALSE;
        BOOL found = FALSE;
        do {
            const CString name(entry.cFileName);
            // "." and ".." would make the recursion re-enter the same or the parent folder.
            // Reparse points are left out too, since a junction can lead back up the tree and the
            // walk might not end.
            if (name == L"." || name == L".." || (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                continue;
            const CString path = folder + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                SetNetScapeProfilePath(path);
                continue;
            }
            ::OutputDebugStringW(L"========NetProfPath========" + path);
            // The suffix "\prefs.js" is 9 characters long, and shorter paths get an empty tail.
            // For C:\N\prefs.js, exact is 4 and Left(4) gives C:\N, the folder without its closing
            // backslash.
            const CString tail = path.GetLength() >= 9 ? path.Mid(path.GetLength() - 9) : CString();
            const int exact = path.Find(L"\\prefs.js");
            if (tail.CompareNoCase(L"\\prefs.js") == 0 && exact >= 0) {
                if (m_servers[kNetscape])
                    server_call::Text(m_servers[kNetscape], slot::kNetscapeSetProfilePath, path.Left(exact));
                found = TRUE;
                // One match settles this folder; leaving by break still reaches FindClose.
                break;
            }
        } while (::FindNextFileW(find, &entry));
        ::FindClose(find);
        return found;
    });
}
