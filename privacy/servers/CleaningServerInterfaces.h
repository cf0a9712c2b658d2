// The interfaces of the privacy cleaning servers (Tracewipe.dll) as their
// callers see them: the coordinator, the seven page servers, the drive
// operations server, the shredder and its mode, and the coordinator's event
// interface.
//
// Every interface derives from IDispatch, so its own operations start at
// position 7 of the method table (0-2 IUnknown, 3-6 IDispatch). Callers reach
// the operations by their position; the comment before each method gives it.
// Slots named Unused<n> hold a place in the table and answer E_NOTIMPL.
//
// Option setters take one byte: 1 selected, 0 not. Execute runs the server in
// the coordinator's current mode (SetDeleteMode 1: remove what is found; 0:
// only report it). The coordinator whose InitializeLog was called last is the
// one the page servers report to and take their mode from.
//
// Messages (ITracewipe::GetLogMessage), one event OnLog each:
//   "***<option>***"            an option heading
//   "**<sub-option>"            a sub-option heading
//   "FILENAME <path>"           an item found (removed in delete mode)
//   "<text> <n.nn> MB"          with "ecover" in it: the space an option frees
//   "<text>$<detail>"           a detail line
//   "<name> Finished"           the end of a server's run (then OnFinish)
#pragma once
#include "foundation/CleaningEventSink.h"
#include <oaidl.h>
#include <ocidl.h>

// The coordinator, "Tracewipe.Tracewipe".
struct ITracewipe : public IDispatch {
    /* 7 */ virtual HRESULT STDMETHODCALLTYPE GetDeleteMode(BYTE* mode) = 0;
    /* 8 */ virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
    // The oldest message not yet taken; an empty string when none waits.
    // The caller frees it (SysFreeString).
    /* 9 */ virtual HRESULT STDMETHODCALLTYPE GetLogMessage(BSTR* message) = 0;
    // Drops waiting messages, clears a stop and makes this coordinator the one
    // the page servers report to.
    /* 10 */ virtual HRESULT STDMETHODCALLTYPE InitializeLog() = 0;
    /* 11 */ virtual HRESULT STDMETHODCALLTYPE SetDeleteMode(BYTE mode) = 0;
};

// The coordinator's outgoing interface (a dispinterface: only Invoke is
// called, with no parameters). Sinks connect through the coordinator's
// IConnectionPointContainer.
enum TracewipeEventDispId : DISPID {
    TracewipeEventOnFinish = 1,  // a server's run ended
    TracewipeEventOnLog = 2,     // a message waits in GetLogMessage
};

// Windows traces, "TWWindows.TWWindows".
struct ITWWindows : public IDispatch {
    /* 7 */ virtual HRESULT STDMETHODCALLTYPE get_EraseClipboard(BYTE* selected) = 0;
    /* 8 */ virtual HRESULT STDMETHODCALLTYPE put_EraseClipboard(BYTE selected) = 0;
    /* 9 */ virtual HRESULT STDMETHODCALLTYPE get_EraseSwapFiles(BYTE* selected) = 0;
    /* 10 */ virtual HRESULT STDMETHODCALLTYPE put_EraseSwapFiles(BYTE selected) = 0;
    /* 11 */ virtual HRESULT STDMETHODCALLTYPE get_EraseTempFiles(BYTE* selected) = 0;
    /* 12 */ virtual HRESULT STDMETHODCALLTYPE put_EraseTempFiles(BYTE selected) = 0;
    /* 13 */ virtual HRESULT STDMETHODCALLTYPE get_EraseMediaPlayerHistory(BYTE* selected) = 0;
    /* 14 */ virtual HRESULT STDMETHODCALLTYPE put_EraseMediaPlayerHistory(BYTE selected) = 0;
    /* 15 */ virtual HRESULT STDMETHODCALLTYPE get_EraseRecycleBin(BYTE* selected) = 0;
    /* 16 */ virtual HRESULT STDMETHODCALLTYPE put_EraseRecycleBin(BYTE selected) = 0;
    /* 17 */ virtual HRESULT STDMETHODCALLTYPE Unused17() = 0;
    /* 18 */ virtual HRESULT STDMETHODCALLTYPE Unused18() = 0;
    /* 19 */ virtual HRESULT STDMETHODCALLTYPE get_EraseLastVisitedHistory(BYTE* selected) = 0;
    /* 20 */ virtual HRESULT STDMETHODCALLTYPE put_EraseLastVisitedHistory(BYTE selected) = 0;
    /* 21 */ virtual HRESULT STDMETHODCALLTYPE get_EraseOpenSaveHistory(BYTE* selected) = 0;
    /* 22 */ virtual HRESULT STDMETHODCALLTYPE put_EraseOpenSaveHistory(BYTE selected) = 0;
    /* 23 */ virtual HRESULT STDMETHODCALLTYPE get_RecycleBinHotKey(BYTE* selected) = 0;
    /* 24 */ virtual HRESULT STDMETHODCALLTYPE put_RecycleBinHotKey(BYTE selected) = 0;
    /* 25 */ virtual HRESULT STDMETHODCALLTYPE get_EraseStreamMRU(BYTE* selected) = 0;
    /* 26 */ virtual HRESULT STDMETHODCALLTYPE put_EraseStreamMRU(BYTE selected) = 0;
    /* 27 */ virtual HRESULT STDMETHODCALLTYPE get_EraseAllStreamsMRU(BYTE* selected) = 0;
    /* 28 */ virtual HRESULT STDMETHODCALLTYPE put_EraseAllStreamsMRU(BYTE selected) = 0;
    /* 29 */ virtual HRESULT STDMETHODCALLTYPE get_EraseApplicationLog(BYTE* selected) = 0;
    /* 30 */ virtual HRESULT STDMETHODCALLTYPE put_EraseApplicationLog(BYTE selected) = 0;
    // Keeps the options as they are set for the next Execute (they stay set).
    /* 31 */ virtual HRESULT STDMETHODCALLTYPE Save() = 0;
    /* 32 */ virtual HRESULT STDMETHODCALLTYPE Unused32() = 0;
    /* 33 */ virtual HRESULT STDMETHODCALLTYPE Execute() = 0;
    // Empties the Recycle Bin in the current mode, whatever the options.
    /* 34 */ virtual HRESULT STDMETHODCALLTYPE EmptyRecycleBin() = 0;
};

// Start menu traces, "TWStart.TWStart".
struct ITWStart : public IDispatch {
    /* 7 */ virtual HRESULT STDMETHODCALLTYPE get_EraseRunHistory(BYTE* selected) = 0;
    /* 8 */ virtual HRESULT STDMETHODCALLTYPE put_EraseRunHistory(BYTE selected) = 0;
    /* 9 */ virtual HRESULT STDMETHODCALLTYPE get_EraseFindComputerHistory(BYTE* selected) = 0;
    /* 10 */ virtual HRESULT STDMETHODCALLTYPE put_EraseFindComputerHistory(BYTE selected) = 0;
    /* 11 */ virtual HRESULT STDMETHODCALLTYPE get_EraseFindFilesHistory(BYTE* selected) = 0;
    /* 12 */ virtual HRESULT STDMETHODCALLTYPE put_EraseFindFilesHistory(BYTE selected) = 0;
    /* 13 */ virtual HRESULT STDMETHODCALLTYPE get_EraseRecentDocuments(BYTE* selected) = 0;
    /* 14 */ virtual HRESULT STDMETHODCALLTYPE put_EraseRecentDocuments(BYTE selected) = 0;
    /* 15 */ virtual HRESULT STDMETHODCALLTYPE get_EraseStartMenuOrder(BYTE* selected) = 0;
    /* 16 */ virtual HRESULT STDMETHODCALLTYPE put_EraseStartMenuOrder(BYTE selected) = 0;
    /* 17 */ virtual HRESULT STDMETHODCALLTYPE get_EraseStartMenuClickHistory(BYTE* selected) = 0;
    /* 18 */ virtual HRESULT STDMETHODCALLTYPE put_EraseStartMenuClickHistory(BYTE selected) = 0;
    /* 19 */ virtual HRESULT STDMETHODCALLTYPE Save() = 0;
    /* 20 */ virtual HRESULT STDMETHODCALLTYPE Unused20() = 0;
    /* 21 */ virtual HRESULT STDMETHODCALLTYPE Execute() = 0;
    /* 22 */ virtual HRESULT STDMETHODCALLTYPE Unused22() = 0;
    /* 23 */ virtual HRESULT STDMETHODCALLTYPE Unused23() = 0;
    /* 24 */ virtual HRESULT STDMETHODCALLTYPE get_EraseRecentDocumentsAtShutdown(BYTE* selected) = 0;
    // Stored with the user's Explorer policy (ClearRecentDocsOnExit); Windows
    // itself then clears the list when the user logs off.
    /* 25 */ virtual HRESULT STDMETHODCALLTYPE put_EraseRecentDocumentsAtShutdown(BYTE selected) = 0;
};

// Messenger archives, "TWChat.TWChat".
struct ITWChat : public IDispatch {
    /* 7 */ virtual HRESULT STDMETHODCALLTYPE Unused7() = 0;
    /* 8 */ virtual HRESULT STDMETHODCALLTYPE Unused8() = 0;
    /* 9 */ virtual HRESULT STDMETHODCALLTYPE Unused9() = 0;
    /* 10 */ virtual HRESULT STDMETHODCALLTYPE Execute() = 0;
    /* 11 */ virtual HRESULT STDMETHODCALLTYPE get_EraseICQArchive(BYTE* selected) = 0;
    /* 12 */ virtual HRESULT STDMETHODCALLTYPE put_EraseICQArchive(BYTE selected) = 0;
    /* 13 */ virtual HRESULT STDMETHODCALLTYPE get_EraseYahooArchive(BYTE* selected) = 0;
    /* 14 */ virtual HRESULT STDMETHODCALLTYPE put_EraseYahooArchive(BYTE selected) = 0;
};

// Internet Explorer (and AOL's browser, which keeps its traces in the same
// places), "TWInternetExplorer.TWInternetExplorer".
struct ITWInternetExplorer : public IDispatch {
    /* 7 */ virtual HRESULT STDMETHODCALLTYPE get_EraseAddressBarUrls(BYTE* selected) = 0;
    /* 8 */ virtual HRESULT STDMETHODCALLTYPE put_EraseAddressBarUrls(BYTE selected) = 0;
    /* 9 */ virtual HRESULT STDMETHODCALLTYPE get_EraseFavorites(BYTE* selected) = 0;
    // 1: the user's Internet Explorer favourites go (the folder stays).
    /* 10 */ virtual HRESULT STDMETHODCALLTYPE put_EraseFavorites(BYTE selected) = 0;
    /* 11 */ virtual HRESULT STDMETHODCALLTYPE get_EraseCookies(BYTE* selected) = 0;
    /* 12 */ virtual HRESULT STDMETHODCALLTYPE put_EraseCookies(BYTE selected) = 0;
    /* 13 */ virtual HRESULT STDMETHODCALLTYPE Unused13() = 0;
    /* 14 */ virtual HRESULT STDMETHODCALLTYPE Unused14() = 0;
    /* 15 */ virtual HRESULT STDMETHODCALLTYPE get_EraseTempInternetFiles(BYTE* selected) = 0;
    /* 16 */ virtual HRESULT STDMETHODCALLTYPE put_EraseTempInternetFiles(BYTE selected) = 0;
    /* 17 */ virtual HRESULT STDMETHODCALLTYPE Save() = 0;
    /* 18 */ virtual HRESULT STDMETHODCALLTYPE Unused18() = 0;
    /* 19 */ virtual HRESULT STDMETHODCALLTYPE Execute() = 0;
    /* 20 */ virtual HRESULT STDMETHODCALLTYPE get_EraseIndexDatFiles(BYTE* selected) = 0;
    /* 21 */ virtual HRESULT STDMETHODCALLTYPE put_EraseIndexDatFiles(BYTE selected) = 0;
    /* 22 */ virtual HRESULT STDMETHODCALLTYPE get_EraseVisitedHistory(BYTE* selected) = 0;
    /* 23 */ virtual HRESULT STDMETHODCALLTYPE put_EraseVisitedHistory(BYTE selected) = 0;
    /* 24 */ virtual HRESULT STDMETHODCALLTYPE get_PreventHomePageChange(BYTE* selected) = 0;
    /* 25 */ virtual HRESULT STDMETHODCALLTYPE put_PreventHomePageChange(BYTE selected) = 0;
    /* 26 */ virtual HRESULT STDMETHODCALLTYPE Unused26() = 0;
    /* 27 */ virtual HRESULT STDMETHODCALLTYPE Unused27() = 0;
    /* 28 */ virtual HRESULT STDMETHODCALLTYPE Unused28() = 0;
    /* 29 */ virtual HRESULT STDMETHODCALLTYPE Unused29() = 0;
    /* 30 */ virtual HRESULT STDMETHODCALLTYPE Unused30() = 0;
    /* 31 */ virtual HRESULT STDMETHODCALLTYPE Unused31() = 0;
    /* 32 */ virtual HRESULT STDMETHODCALLTYPE Unused32() = 0;
    /* 33 */ virtual HRESULT STDMETHODCALLTYPE Unused33() = 0;
    /* 34 */ virtual HRESULT STDMETHODCALLTYPE get_EraseAutoCompletePasswords(BYTE* selected) = 0;
    /* 35 */ virtual HRESULT STDMETHODCALLTYPE put_EraseAutoCompletePasswords(BYTE selected) = 0;
    /* 36 */ virtual HRESULT STDMETHODCALLTYPE get_EraseAutoCompleteForms(BYTE* selected) = 0;
    /* 37 */ virtual HRESULT STDMETHODCALLTYPE put_EraseAutoCompleteForms(BYTE selected) = 0;
    /* 38 */ virtual HRESULT STDMETHODCALLTYPE Unused38() = 0;
    /* 39 */ virtual HRESULT STDMETHODCALLTYPE Unused39() = 0;
    /* 40 */ virtual HRESULT STDMETHODCALLTYPE Unused40() = 0;
    /* 41 */ virtual HRESULT STDMETHODCALLTYPE Unused41() = 0;
    /* 42 */ virtual HRESULT STDMETHODCALLTYPE Unused42() = 0;
    /* 43 */ virtual HRESULT STDMETHODCALLTYPE get_IncludeAOL(BYTE* selected) = 0;
    // 1: the options cover AOL's own folders of the same traces as well.
    /* 44 */ virtual HRESULT STDMETHODCALLTYPE put_IncludeAOL(BYTE selected) = 0;
};

// Netscape, "TWNetscape.TWNetscape".
struct ITWNetscape : public IDispatch {
    /* 7 */ virtual HRESULT STDMETHODCALLTYPE get_EraseCookies(BYTE* selected) = 0;
    /* 8 */ virtual HRESULT STDMETHODCALLTYPE put_EraseCookies(BYTE selected) = 0;
    /* 9 */ virtual HRESULT STDMETHODCALLTYPE get_EraseAddressBarUrls(BYTE* selected) = 0;
    /* 10 */ virtual HRESULT STDMETHODCALLTYPE put_EraseAddressBarUrls(BYTE selected) = 0;
    /* 11 */ virtual HRESULT STDMETHODCALLTYPE get_EraseCache(BYTE* selected) = 0;
    /* 12 */ virtual HRESULT STDMETHODCALLTYPE put_EraseCache(BYTE selected) = 0;
    /* 13 */ virtual HRESULT STDMETHODCALLTYPE get_EraseVisitedHistory(BYTE* selected) = 0;
    /* 14 */ virtual HRESULT STDMETHODCALLTYPE put_EraseVisitedHistory(BYTE selected) = 0;
    /* 15 */ virtual HRESULT STDMETHODCALLTYPE Unused15() = 0;
    /* 16 */ virtual HRESULT STDMETHODCALLTYPE Unused16() = 0;
    /* 17 */ virtual HRESULT STDMETHODCALLTYPE Execute() = 0;
    // The profile folders the server finds (VT_ARRAY | VT_VARIANT of BSTRs,
    // VT_EMPTY when none); the caller clears the VARIANT.
    /* 18 */ virtual HRESULT STDMETHODCALLTYPE GetProfilePaths(VARIANT* folders) = 0;
    // Adds a profile folder to those Execute cleans.
    /* 19 */ virtual HRESULT STDMETHODCALLTYPE SetProfilePath(BSTR folder) = 0;
};

// The common layout of the Opera, Chrome and Firefox servers; each has an
// interface id of its own.
struct ITWBrowserCleaner : public IDispatch {
    /* 7 */ virtual HRESULT STDMETHODCALLTYPE get_EraseVisitedHistory(BYTE* selected) = 0;
    /* 8 */ virtual HRESULT STDMETHODCALLTYPE put_EraseVisitedHistory(BYTE selected) = 0;
    /* 9 */ virtual HRESULT STDMETHODCALLTYPE get_EraseCookies(BYTE* selected) = 0;
    /* 10 */ virtual HRESULT STDMETHODCALLTYPE put_EraseCookies(BYTE selected) = 0;
    /* 11 */ virtual HRESULT STDMETHODCALLTYPE get_EraseDownloadedComponents(BYTE* selected) = 0;
    /* 12 */ virtual HRESULT STDMETHODCALLTYPE put_EraseDownloadedComponents(BYTE selected) = 0;
    /* 13 */ virtual HRESULT STDMETHODCALLTYPE get_EraseAddressBarUrls(BYTE* selected) = 0;
    /* 14 */ virtual HRESULT STDMETHODCALLTYPE put_EraseAddressBarUrls(BYTE selected) = 0;
    /* 15 */ virtual HRESULT STDMETHODCALLTYPE Execute() = 0;
    /* 16 */ virtual HRESULT STDMETHODCALLTYPE Unused16() = 0;
    /* 17 */ virtual HRESULT STDMETHODCALLTYPE Unused17() = 0;
    /* 18 */ virtual HRESULT STDMETHODCALLTYPE get_EraseCache(BYTE* selected) = 0;
    /* 19 */ virtual HRESULT STDMETHODCALLTYPE put_EraseCache(BYTE selected) = 0;
};

// "CTWOpera.CTWOpera"
struct ITWOpera : public ITWBrowserCleaner {};
// "TWChrome.TWChrome"
struct ITWChrome : public ITWBrowserCleaner {};
// "TWFirefox.TWFirefox"
struct ITWFirefox : public ITWBrowserCleaner {};

// Shredding of the files or folders handed over, "TWCustom.TWCustom": each is
// overwritten in the passes of the current mode (TWMode) and then removed; a
// folder with everything in it. Messages: "***Custom Shred***", then
// "FILENAME <path>" for each item shredded.
struct ITWCustom : public IDispatch {
    /* 7 */ virtual HRESULT STDMETHODCALLTYPE get_ShredFiles(BYTE* selected) = 0;
    // 1: Execute shreds the file list.
    /* 8 */ virtual HRESULT STDMETHODCALLTYPE put_ShredFiles(BYTE selected) = 0;
    /* 9 */ virtual HRESULT STDMETHODCALLTYPE Unused9() = 0;
    /* 10 */ virtual HRESULT STDMETHODCALLTYPE Unused10() = 0;
    /* 11 */ virtual HRESULT STDMETHODCALLTYPE get_ShredFolders(BYTE* selected) = 0;
    // 1: Execute shreds the folder list.
    /* 12 */ virtual HRESULT STDMETHODCALLTYPE put_ShredFolders(BYTE selected) = 0;
    /* 13 */ virtual HRESULT STDMETHODCALLTYPE Unused13() = 0;
    /* 14 */ virtual HRESULT STDMETHODCALLTYPE Unused14() = 0;
    /* 15 */ virtual HRESULT STDMETHODCALLTYPE Unused15() = 0;
    // The files, full paths, as an array VARIANT of BSTRs (elements VT_BSTR or
    // VARIANTs holding them); VT_EMPTY for none. Replaces the list before.
    /* 16 */ virtual HRESULT STDMETHODCALLTYPE SetFileList(VARIANT files) = 0;
    /* 17 */ virtual HRESULT STDMETHODCALLTYPE Unused17() = 0;
    /* 18 */ virtual HRESULT STDMETHODCALLTYPE SetFolderList(VARIANT folders) = 0;
    // Shreds what is selected; S_OK when everything went, S_FALSE when some
    // item stayed.
    /* 19 */ virtual HRESULT STDMETHODCALLTYPE Execute() = 0;
    // What the last Execute did: files and folders shredded, items that stayed.
    /* 20 */ virtual HRESULT STDMETHODCALLTYPE GetResult(LONG* files, LONG* folders, LONG* failed) = 0;
};

// The shredding mode of the TWCustom objects of the process, "TWMode.TWMode":
// the mode last set by any TWMode object holds for every shredder.
struct ITWMode : public IDispatch {
    /* 7 */ virtual HRESULT STDMETHODCALLTYPE Unused7() = 0;
    /* 8 */ virtual HRESULT STDMETHODCALLTYPE Unused8() = 0;
    /* 9 */ virtual HRESULT STDMETHODCALLTYPE Unused9() = 0;
    /* 10 */ virtual HRESULT STDMETHODCALLTYPE Unused10() = 0;
    /* 11 */ virtual HRESULT STDMETHODCALLTYPE get_VerifyPasses(BYTE* verify) = 0;
    /* 12 */ virtual HRESULT STDMETHODCALLTYPE get_Passes(BYTE* passes) = 0;
    // 1: every pass is read back and compared; 0: not.
    /* 13 */ virtual HRESULT STDMETHODCALLTYPE put_VerifyPasses(BYTE verify) = 0;
    // Overwrite passes, 1 to 7 (zeros, ones, then random bytes in turn).
    /* 14 */ virtual HRESULT STDMETHODCALLTYPE put_Passes(BYTE passes) = 0;
};

// Secure wipe of free space, "TWDriveOps.TWDriveOps".
struct ITWDriveOps : public IDispatch {
    /* 7 */ virtual HRESULT STDMETHODCALLTYPE Unused7() = 0;
    /* 8 */ virtual HRESULT STDMETHODCALLTYPE Unused8() = 0;
    /* 9 */ virtual HRESULT STDMETHODCALLTYPE Unused9() = 0;
    /* 10 */ virtual HRESULT STDMETHODCALLTYPE Unused10() = 0;
    // Starts wiping the free space of the drives given (SetDrives) on a thread
    // of its own, when the start flag is 1; returns at once.
    /* 11 */ virtual HRESULT STDMETHODCALLTYPE Start() = 0;
    // 1 while a wipe runs, 0 when none does.
    /* 12 */ virtual HRESULT STDMETHODCALLTYPE GetWipeState(BYTE* running) = 0;
    // What this object's last Start did: running is 1 while its wipe goes;
    // wiped counts the drives given (SetDrives) whose free space was wiped,
    // notWiped those that were not (no fixed drive, or the wipe broke off).
    // Before any Start: 0, 0, 0.
    /* 13 */ virtual HRESULT STDMETHODCALLTYPE GetLastWipe(BYTE* running, LONG* wiped, LONG* notWiped) = 0;
    /* 14 */ virtual HRESULT STDMETHODCALLTYPE Unused14() = 0;
    /* 15 */ virtual HRESULT STDMETHODCALLTYPE Unused15() = 0;
    /* 16 */ virtual HRESULT STDMETHODCALLTYPE Unused16() = 0;
    /* 17 */ virtual HRESULT STDMETHODCALLTYPE Unused17() = 0;
    /* 18 */ virtual HRESULT STDMETHODCALLTYPE Unused18() = 0;
    /* 19 */ virtual HRESULT STDMETHODCALLTYPE Unused19() = 0;
    /* 20 */ virtual HRESULT STDMETHODCALLTYPE Unused20() = 0;
    /* 21 */ virtual HRESULT STDMETHODCALLTYPE Unused21() = 0;
    /* 22 */ virtual HRESULT STDMETHODCALLTYPE GetStartFlag(BYTE* flag) = 0;
    /* 23 */ virtual HRESULT STDMETHODCALLTYPE SetStartFlag(BYTE flag) = 0;
    /* 24 */ virtual HRESULT STDMETHODCALLTYPE Unused24() = 0;
    // The drives to wipe ("C:\" or "C:"), a VARIANT in the form GetDrives gives.
    /* 25 */ virtual HRESULT STDMETHODCALLTYPE SetDrives(VARIANT drives) = 0;
    // The fixed drives of the machine ("C:\" ...), VT_ARRAY | VT_VARIANT of BSTRs.
    /* 26 */ virtual HRESULT STDMETHODCALLTYPE GetDrives(VARIANT* drives) = 0;
};

// Interface ids (fixed: callers and older servers rely on them).
inline constexpr IID IID_ITracewipe = {0x414C32C6, 0x9576, 0x4657, {0x91, 0x5A, 0x97, 0xD8, 0xBD, 0x4B, 0xCA, 0xEB}};
inline constexpr IID DIID_DTracewipeEvents = DIID_CleaningEvents;
inline constexpr IID IID_ITWWindows = {0x81329685, 0x41D9, 0x4D43, {0x96, 0xA1, 0xB7, 0x90, 0xC1, 0x07, 0x19, 0xF9}};
inline constexpr IID IID_ITWStart = {0xB5309952, 0x7E48, 0x4014, {0x87, 0x7B, 0x41, 0x06, 0x00, 0xFC, 0xF6, 0x88}};
inline constexpr IID IID_ITWChat = {0xEE3514EE, 0x76EB, 0x4C99, {0xB8, 0x3A, 0x9F, 0x0C, 0x0F, 0x3A, 0x5C, 0xD4}};
inline constexpr IID IID_ITWInternetExplorer = {0xE76EC780, 0xC917, 0x468F, {0xA3, 0x0C, 0x8C, 0xAE, 0xB1, 0x0C, 0xA4, 0x86}};
inline constexpr IID IID_ITWNetscape = {0xB5C95DF4, 0x5624, 0x4C49, {0x81, 0x10, 0xA4, 0x6C, 0xC1, 0x78, 0xAD, 0x54}};
inline constexpr IID IID_ITWOpera = {0x612B0562, 0xC671, 0x4857, {0x88, 0x0E, 0xDB, 0x63, 0xD3, 0xDD, 0x59, 0xB1}};
inline constexpr IID IID_ITWChrome = {0x8350351B, 0x4348, 0x4C6F, {0x9C, 0xF0, 0x46, 0x11, 0x05, 0x8D, 0xC5, 0x79}};
inline constexpr IID IID_ITWFirefox = {0x7991C5C7, 0x02B3, 0x48AA, {0xB5, 0x9F, 0xB0, 0x08, 0xD4, 0xB2, 0x71, 0x8C}};
inline constexpr IID IID_ITWCustom = {0x3B508178, 0x4061, 0x4D59, {0x94, 0xE7, 0xAD, 0x4E, 0x07, 0xC9, 0x69, 0x1E}};
inline constexpr IID IID_ITWMode = {0x841B6138, 0x3A3A, 0x4648, {0xAB, 0xF2, 0xC2, 0x0F, 0x45, 0x6C, 0x2A, 0xE3}};
inline constexpr IID IID_ITWDriveOps = {0x7E17F634, 0xF2EA, 0x4E03, {0xA5, 0xDB, 0xE6, 0xC8, 0x76, 0x11, 0x40, 0xFF}};

// Class ids of our servers (callers find them by ProgID).
inline constexpr CLSID CLSID_Tracewipe = {0xB6952F58, 0x5703, 0x49DC, {0x81, 0x73, 0x08, 0x0C, 0x3B, 0x06, 0x2B, 0xA5}};
inline constexpr CLSID CLSID_TWWindows = {0xBC5C88A5, 0x604A, 0x49EA, {0xA7, 0xEC, 0x3E, 0xCE, 0x1A, 0x19, 0x19, 0x20}};
inline constexpr CLSID CLSID_TWStart = {0xE793FFD6, 0x61E0, 0x446D, {0xB9, 0x36, 0xB0, 0xDD, 0xAA, 0x62, 0x3F, 0xF4}};
inline constexpr CLSID CLSID_TWChat = {0x647FB768, 0xABC8, 0x432F, {0xB8, 0xFB, 0x9E, 0xDE, 0x92, 0x6D, 0xD5, 0xC2}};
inline constexpr CLSID CLSID_TWInternetExplorer = {0xEBA1E154, 0x96EA, 0x4741, {0x94, 0x41, 0xAF, 0x12, 0xFA, 0xD8, 0x1C, 0xAD}};
inline constexpr CLSID CLSID_TWNetscape = {0x705557FD, 0x688D, 0x46BA, {0xB4, 0xB3, 0x1C, 0xD2, 0x78, 0x78, 0xD0, 0xBD}};
inline constexpr CLSID CLSID_CTWOpera = {0xEAB95851, 0xCFA1, 0x460D, {0x81, 0xB4, 0x82, 0xDF, 0xB1, 0x1C, 0x2E, 0x85}};
inline constexpr CLSID CLSID_TWChrome = {0x8B80709E, 0x789C, 0x4C56, {0x86, 0x77, 0xAA, 0x04, 0xC8, 0xC4, 0x87, 0x03}};
inline constexpr CLSID CLSID_TWFirefox = {0xA25CE697, 0x1599, 0x4D63, {0xA2, 0xB2, 0xAD, 0xDF, 0x7B, 0xBB, 0xC9, 0xA7}};
inline constexpr CLSID CLSID_TWCustom = {0xE62AAD84, 0xB0C0, 0x485A, {0xB1, 0xEB, 0xE3, 0x1E, 0x14, 0x61, 0x4D, 0xF5}};
inline constexpr CLSID CLSID_TWMode = {0xE4EB8D81, 0x906F, 0x4E6F, {0xA6, 0x3C, 0x66, 0xA0, 0xBE, 0x94, 0xD9, 0xB5}};
inline constexpr CLSID CLSID_TWDriveOps = {0x8267AEFD, 0x5FFA, 0x4722, {0x9D, 0x22, 0x65, 0x8B, 0x48, 0x6A, 0x37, 0xE7}};

// ProgIDs.
inline constexpr wchar_t kProgIdTracewipe[] = L"Tracewipe.Tracewipe";
inline constexpr wchar_t kProgIdTWWindows[] = L"TWWindows.TWWindows";
inline constexpr wchar_t kProgIdTWStart[] = L"TWStart.TWStart";
inline constexpr wchar_t kProgIdTWChat[] = L"TWChat.TWChat";
inline constexpr wchar_t kProgIdTWInternetExplorer[] = L"TWInternetExplorer.TWInternetExplorer";
inline constexpr wchar_t kProgIdTWNetscape[] = L"TWNetscape.TWNetscape";
inline constexpr wchar_t kProgIdCTWOpera[] = L"CTWOpera.CTWOpera";
inline constexpr wchar_t kProgIdTWChrome[] = L"TWChrome.TWChrome";
inline constexpr wchar_t kProgIdTWFirefox[] = L"TWFirefox.TWFirefox";
inline constexpr wchar_t kProgIdTWDriveOps[] = L"TWDriveOps.TWDriveOps";
inline constexpr wchar_t kProgIdTWCustom[] = L"TWCustom.TWCustom";
inline constexpr wchar_t kProgIdTWMode[] = L"TWMode.TWMode";

// __uuidof and IID_PPV_ARGS for the interfaces.
__CRT_UUID_DECL(ITracewipe, 0x414C32C6, 0x9576, 0x4657, 0x91, 0x5A, 0x97, 0xD8, 0xBD, 0x4B, 0xCA, 0xEB)
__CRT_UUID_DECL(ITWWindows, 0x81329685, 0x41D9, 0x4D43, 0x96, 0xA1, 0xB7, 0x90, 0xC1, 0x07, 0x19, 0xF9)
__CRT_UUID_DECL(ITWStart, 0xB5309952, 0x7E48, 0x4014, 0x87, 0x7B, 0x41, 0x06, 0x00, 0xFC, 0xF6, 0x88)
__CRT_UUID_DECL(ITWChat, 0xEE3514EE, 0x76EB, 0x4C99, 0xB8, 0x3A, 0x9F, 0x0C, 0x0F, 0x3A, 0x5C, 0xD4)
__CRT_UUID_DECL(ITWInternetExplorer, 0xE76EC780, 0xC917, 0x468F, 0xA3, 0x0C, 0x8C, 0xAE, 0xB1, 0x0C, 0xA4, 0x86)
__CRT_UUID_DECL(ITWNetscape, 0xB5C95DF4, 0x5624, 0x4C49, 0x81, 0x10, 0xA4, 0x6C, 0xC1, 0x78, 0xAD, 0x54)
__CRT_UUID_DECL(ITWOpera, 0x612B0562, 0xC671, 0x4857, 0x88, 0x0E, 0xDB, 0x63, 0xD3, 0xDD, 0x59, 0xB1)
__CRT_UUID_DECL(ITWChrome, 0x8350351B, 0x4348, 0x4C6F, 0x9C, 0xF0, 0x46, 0x11, 0x05, 0x8D, 0xC5, 0x79)
__CRT_UUID_DECL(ITWFirefox, 0x7991C5C7, 0x02B3, 0x48AA, 0xB5, 0x9F, 0xB0, 0x08, 0xD4, 0xB2, 0x71, 0x8C)
__CRT_UUID_DECL(ITWCustom, 0x3B508178, 0x4061, 0x4D59, 0x94, 0xE7, 0xAD, 0x4E, 0x07, 0xC9, 0x69, 0x1E)
__CRT_UUID_DECL(ITWMode, 0x841B6138, 0x3A3A, 0x4648, 0xAB, 0xF2, 0xC2, 0x0F, 0x45, 0x6C, 0x2A, 0xE3)
__CRT_UUID_DECL(ITWDriveOps, 0x7E17F634, 0xF2EA, 0x4E03, 0xA5, 0xDB, 0xE6, 0xC8, 0x76, 0x11, 0x40, 0xFF)
