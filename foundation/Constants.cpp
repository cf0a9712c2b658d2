/*
 * Defines the texts shared by the suite's programs, from registry paths and folder tokens to
 * update addresses, titles and category names. Nearly all are CString objects filled during static
 * initialisation, from top to bottom of this file. Code in another source file that runs during
 * its own static initialisation therefore cannot count on them being filled yet. The header must
 * stay included here: its extern declarations give these const objects external linkage, and
 * without them each would be private to this file.
 */
#include "foundation/Constants.h"

// Definitions follow the order of the header: the built constants come after
// their parts, so static initialisation fills them in the right order.

// Startup keys (under HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER)
const CString CSTR_RUN_KEY = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
// The Windows 9x line starts programs listed here; NT-based Windows does not process this key.
// Like the other registry paths, the text names no root key and has no leading or trailing
// backslash.
const CString CSTR_RUN_SERVICES_KEY = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunServices";

// Folder tokens of the path expander, in their order
const CString CSTR_TOKEN_WINDIR = L"%windir%";
// Both percent signs belong to the token and the letters are lower case, so a case-sensitive
// comparison with "%SystemDrive%" does not match.
const CString CSTR_TOKEN_SYSTEMDRIVE = L"%systemdrive%";
const CString CSTR_TOKEN_SYSTEMROOT = L"%systemroot%";
const CString CSTR_TOKEN_PROGRAMFILES = L"%programfiles%";
const CString CSTR_TOKEN_COMMONPROGRAMFILES = L"%commonprogramfiles%";
const CString CSTR_TOKEN_USERPROFILE = L"%userprofile%";
// Windows does not define this variable itself, nor %userappdata%, %webdir% or %syswow64% below.
// ExpandEnvironmentStrings leaves such undefined names as they are, so they need a replacement of
// their own.
const CString CSTR_TOKEN_RESOURCEDIR = L"%resourcedir%";
const CString CSTR_TOKEN_USERAPPDATA = L"%userappdata%";
const CString CSTR_TOKEN_LOCALAPPDATA = L"%localappdata%";
const CString CSTR_TOKEN_WEBDIR = L"%webdir%";
const CString CSTR_TOKEN_TEMP = L"%temp%";
// The closing percent sign keeps this apart from %programfiles%: a search for the shorter token
// finds no match here, because "(" stands where it expects "%".
const CString CSTR_TOKEN_PROGRAMFILES_X86 = L"%programfiles(x86)%";
const CString CSTR_TOKEN_SYSWOW64 = L"%syswow64%";
const CString CSTR_TOKEN_COMMONPROGRAMFILES_X86 = L"%commonprogramfiles(x86)%";
// In a 32-bit process on 64-bit Windows, %programfiles% leads to the x86 folder, while this
// variable leads to the native 64-bit one.
const CString CSTR_TOKEN_PROGRAMW6432 = L"%programw6432%";
const CString CSTR_TOKEN_COMMONPROGRAMW6432 = L"%commonprogramw6432%";
const CString CSTR_TOKEN_ALLUSERSPROFILE = L"%allusersprofile%";

// Windows registry paths
const CString CSTR_WINDOWS_CURRENT_VERSION_KEY = L"Software\\Microsoft\\Windows\\CurrentVersion";
// Registry key names ignore case, so "SOFTWARE" here and "Software" in the key above open the same
// branch. A case-sensitive comparison of the two texts would still see them as different.
const CString CSTR_PROFILE_LIST_KEY = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
// Differs from the path above only in "Windows" in place of "Windows NT".
const CString CSTR_PROFILE_LIST_9X_KEY = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\ProfileList";
// HKEY_CURRENT_CONFIG is an alias for the "Hardware Profiles\Current" part of this path under
// HKEY_LOCAL_MACHINE, so the full spelling belongs under the latter root.
const CString CSTR_FONTS_HARDWARE_PROFILE_KEY = L"system\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts";
const CString CSTR_DISPLAY_SETTINGS_KEY = L"Display\\Settings";
const CString CSTR_DLL_VERSION_CLSID_KEY = L"SOFTWARE\\CLASSES\\CLSID\\{000C101D-0000-0000-C000-000000000046}\\DllVersion";

// Small texts
const CString CSTR_EMPTY = L"";
// One character long; the second backslash in the source is only the escape.
const CString CSTR_BACKSLASH = L"\\";
// Plain integers set at compile time, so this pair is ready before any CString here is built.
const ConstantPair CPAIR_11_3 = {11, 3};

// Update server (the base address ends with a slash, so the next one holds two in a row)
const CString CSTR_UPDATE_SERVER_URL = L"http://update.kelveltrix.com/";
// Concatenation keeps both slashes, as nothing here normalises the address. The folder has a small
// x where the next constant has a capital X, so a server that respects case sees two different
// folders.
const CString CSTR_UPDATE_FOLDER_URL = CSTR_UPDATE_SERVER_URL + L"/VTRFreshlinex64/";
const CString CSTR_UPDATE_FOLDER_X64_URL = CSTR_UPDATE_SERVER_URL + L"VTRFreshlineX64/";
const CString CSTR_SERVER_VERSION_FILE = L"ServerVersion.txt";
// Built from the first folder address, not the X64 one, so it inherits the double slash. Both
// operands must stay defined above this line; moved below, they would be read before their
// constructors had run.
const CString CSTR_SERVER_VERSION_URL = CSTR_UPDATE_FOLDER_URL + CSTR_SERVER_VERSION_FILE;

// Files in the install folder
const CString CSTR_SYSTEM_LOG_FILE = L"Log\\SystemLog.txt";
// Relative, with no leading backslash: the folder and a separator have to be put in front before
// the file is opened.
const CString CSTR_REGISTRY_INFO_FILE = L"Log\\RegistryInfo.txt";
const CString CSTR_PROGRAM_LOG_FILE = L"Log\\VeltrixLog.Log";

// Sections of the version index
const CString CSTR_SECTION_PRODUCT_DETAILS = L"ProductDetails";
const CString CSTR_SECTION_INFORMATION_DETAILS = L"InformationDetails";

// Window titles and page names
const CString CSTR_TITLE_MAIN = L"Kel Veltrix";
// The product name is spelled out in each title rather than taken from CSTR_TITLE_MAIN, so a
// renamed product means editing every one of them.
const CString CSTR_TITLE_PRIVACY_CLEANER = L"Privacy Cleaner - Kel Veltrix";
const CString CSTR_TITLE_REGISTRY_CLEANER = L"Registry Cleaner - Kel Veltrix";
const CString CSTR_TITLE_INTERNET_OPTIMIZER = L"Internet Optimizer - Kel Veltrix";
const CString CSTR_TITLE_INTERNET_OPTIMIZER_DETAILS = L"Internet Optimizer Details - Kel Veltrix";
const CString CSTR_TITLE_RAM_OPTIMIZER = L"RAM Optimizer - Kel Veltrix";
const CString CSTR_TITLE_RAM_OPTIMIZER_REPORT = L"RAM Optimizer Report - Kel Veltrix";
const CString CSTR_TITLE_UPDATER = L"Freshline - Kel Veltrix";
const CString CSTR_PAGE_SCHEDULER = L"Scheduler";
const CString CSTR_PAGE_SCAN = L"Scan";
// The same text as CSTR_BACKUP_FOLDER, but kept separate: changing this caption must not change
// the folder's name on disk.
const CString CSTR_PAGE_BACKUP = L"Backup";
const CString CSTR_PAGE_RESTORE_POINT = L"Restore Point";
const CString CSTR_PAGE_IGNORE_LIST = L"Ignore List";
const CString CSTR_PAGE_STARTUP_LIST = L"Startup List";
const CString CSTR_PAGE_DEFRAG = L"Defrag";
const CString CSTR_PAGE_REGISTRY_BACKUP = L"Registry Backup";
const CString CSTR_TITLE_REGISTRY_CLEANER_DETAILS = L"Registry Cleaner Details - Kel Veltrix";
// Unlike the other titles, this one does not carry the product name.
const CString CSTR_TITLE_RECOVER_BACKUP = L"Recover Backup";

// The engine's backup folder
const CString CSTR_BACKUP_FOLDER = L"Backup";

// Scan categories: each ignore file (relative to the program folder) and the display name of its category; the last three categories have no ignore file
const CString CSTR_IGNORE_FILE_STARTUP = L"IgnoreData\\RC0.DB";
// The number in the file name is the category's position from 0: Startup Program is RC0 and Font,
// the fourth, is RC3. Nineteen files (RC0 to RC18) serve the first 19 of 22 categories.
// Renumbering them would pair existing ignore files with the wrong category.
const CString CSTR_CATEGORY_STARTUP = L"Startup Program";
const CString CSTR_IGNORE_FILE_START_MENU = L"IgnoreData\\RC1.DB";
const CString CSTR_CATEGORY_START_MENU = L"Start Menu Item";
const CString CSTR_IGNORE_FILE_SHARED_DLL = L"IgnoreData\\RC2.DB";
const CString CSTR_CATEGORY_SHARED_DLL = L"Shared DLL";
const CString CSTR_IGNORE_FILE_FONT = L"IgnoreData\\RC3.DB";
const CString CSTR_CATEGORY_FONT = L"Font";
const CString CSTR_IGNORE_FILE_APPLICATION_INFO = L"IgnoreData\\RC4.DB";
const CString CSTR_CATEGORY_APPLICATION_INFO = L"Application Info";
const CString CSTR_IGNORE_FILE_SOUND_EVENTS = L"IgnoreData\\RC5.DB";
// A Win32 control or menu that treats "&" as a mnemonic prefix hides it and underlines the next
// character, unless the sign is doubled or prefixes are turned off.
const CString CSTR_CATEGORY_SOUND_EVENTS = L"Sound & App Events";
const CString CSTR_IGNORE_FILE_LOGGED_ON_USER = L"IgnoreData\\RC6.DB";
const CString CSTR_CATEGORY_LOGGED_ON_USER = L"Logged On User";
// The doubled FILE_FILE is the prefix CSTR_IGNORE_FILE_ followed by the category FILE_EXTENSION.
const CString CSTR_IGNORE_FILE_FILE_EXTENSION = L"IgnoreData\\RC7.DB";
const CString CSTR_CATEGORY_FILE_EXTENSION = L"File Extension";
const CString CSTR_IGNORE_FILE_SHARED_FOLDER = L"IgnoreData\\RC8.DB";
const CString CSTR_CATEGORY_SHARED_FOLDER = L"Shared Folder";
const CString CSTR_IGNORE_FILE_HELP_FILE = L"IgnoreData\\RC9.DB";
const CString CSTR_CATEGORY_HELP_FILE = L"Help File";
// The numbers are not zero-padded, so a plain text sort puts RC10 before RC2; the category order
// cannot be recovered by sorting file names.
const CString CSTR_IGNORE_FILE_MRU = L"IgnoreData\\RC10.DB";
const CString CSTR_CATEGORY_MRU = L"MRU Entries";
const CString CSTR_IGNORE_FILE_EMPTY_KEY = L"IgnoreData\\RC11.DB";
const CString CSTR_CATEGORY_EMPTY_KEY = L"Empty Registry Key";
const CString CSTR_IGNORE_FILE_COM = L"IgnoreData\\RC12.DB";
// Display text only: the slash is not allowed in a Windows file name, and the same holds for the
// shortcut category below.
const CString CSTR_CATEGORY_COM = L"COM/ActiveX";
const CString CSTR_IGNORE_FILE_DEEP_SCAN = L"IgnoreData\\RC13.DB";
const CString CSTR_CATEGORY_DEEP_SCAN = L"Deep Scan";
const CString CSTR_IGNORE_FILE_SHORTCUT = L"IgnoreData\\RC14.DB";
const CString CSTR_CATEGORY_SHORTCUT = L"Windows/MSDOS Shortcut";
const CString CSTR_IGNORE_FILE_TEMP_FILE = L"IgnoreData\\RC15.DB";
const CString CSTR_CATEGORY_TEMP_FILE = L"Temporary File";
const CString CSTR_IGNORE_FILE_TEMP_INTERNET_FILE = L"IgnoreData\\RC16.DB";
const CString CSTR_CATEGORY_TEMP_INTERNET_FILE = L"Temporary Internet File";
const CString CSTR_IGNORE_FILE_COOKIE = L"IgnoreData\\RC17.DB";
const CString CSTR_CATEGORY_COOKIE = L"Cookie";
const CString CSTR_IGNORE_FILE_URL_HISTORY = L"IgnoreData\\RC18.DB";
const CString CSTR_CATEGORY_URL_HISTORY = L"URL History";
const CString CSTR_CATEGORY_RECYCLE_BIN = L"Recycle Bin File";
const CString CSTR_CATEGORY_CLIPBOARD = L"Clipboard";
const CString CSTR_CATEGORY_APPLICATION_LOG = L"Windows Application Log";

// Messages of the startup manager
const CString CSTR_MSG_STARTUP_EXPORTED = L"\n\n\nStartup entries exported successfully";
// The three leading line feeds are part of the message, so its words begin on the fourth line; a
// single-line display needs them trimmed.
const CString CSTR_MSG_SELECT_ENTRY = L"\n\n\nPlease select an entry";

// The network settings library
const CString CSTR_NETBRISK_DLL = L"Netbrisk.dll";

// The nine settings of the internet optimizer, in their order
const CString CSTR_IO_SETTCPWINDOWSIZE = L"SetTcpWindowSize";
// Counted from 0, the order gives SetTcpWindowSize 0, this setting 1 and SetHostResolutionPriority
// 8.
const CString CSTR_IO_SETDEFAULTTTL = L"SetDefaultTTL";
const CString CSTR_IO_SETBLACKHOLEDETECT = L"SetBlackHoleDetect";
const CString CSTR_IO_SETSACKOPTS = L"SetSackOpts";
const CString CSTR_IO_SETTCPMAXDUPACK = L"SetTcpMaxDupAck";
const CString CSTR_IO_SETHTTPPATCH = L"SetHTTPPatch";
const CString CSTR_IO_SETDNSERRORCACHING = L"SetDNSErrorCaching";
const CString CSTR_IO_SETMTUSIZE = L"SetMTUSize";
const CString CSTR_IO_SETHOSTRESOLUTIONPRIORITY = L"SetHostResolutionPriority";

// Resource file value
const CString CSTR_RESOURCE_FILE_PATH = L"ResourceFilePath";

// Application keys walked by the engine
const CString CSTR_INSTALLER_FOLDERS_KEY = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\Folders";
// App Paths and Uninstall each have a Wow6432Node partner below; the Installer Folders and
// FileExts keys have none here.
const CString CSTR_APP_PATHS_KEY = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";
const CString CSTR_UNINSTALL_KEY = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const CString CSTR_FILE_EXTS_KEY = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts";
// On 64-bit Windows, Wow6432Node holds the registry entries of 32-bit programs. Naming it outright
// lets a 64-bit process reach them; on 32-bit Windows the key is normally absent, so failing to
// open it is an ordinary outcome.
const CString CSTR_APP_PATHS_WOW64_KEY = L"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths";
const CString CSTR_UNINSTALL_WOW64_KEY = L"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Browser names
const CString CSTR_BROWSER_IE = L"Internet Explorer";
const CString CSTR_BROWSER_MOZILLA = L"Mozilla";
const CString CSTR_BROWSER_NETSCAPE = L"Netscape";

// Recent-file lists under HKEY_CURRENT_USER (the MRU category walks the first and the last 28 in this order)
const CString CSTR_MRU_KEY_0 = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU";
// There are 31 keys, 0 to 30, and the last 28 start at 31 - 28 = 3. A walk over the first and the
// last 28 therefore takes 0 and 3 to 30, and leaves out this key and the next.
const CString CSTR_MRU_KEY_1 = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU";
// Newer Windows versions keep the open and save history here, as binary item lists rather than the
// plain paths of OpenSaveMRU.
const CString CSTR_MRU_KEY_2 = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSavePidlMRU";
const CString CSTR_MRU_KEY_3 = L"Software\\Foxit Software\\Foxit Reader\\Recent File List";
const CString CSTR_MRU_KEY_4 = L"Software\\Microsoft\\Dependency Walker\\Recent File List";
const CString CSTR_MRU_KEY_5 = L"Software\\Microsoft\\DevStudio\\6.0\\Recent File List";
const CString CSTR_MRU_KEY_6 = L"Software\\Microsoft\\VisualStudio\\6.0\\FileMRUList";
const CString CSTR_MRU_KEY_7 = L"Software\\Microsoft\\VisualStudio\\7.1\\FileMRUList";
const CString CSTR_MRU_KEY_8 = L"Software\\Microsoft\\VisualStudio\\8.0\\FileMRUList";
const CString CSTR_MRU_KEY_9 = L"Software\\Microsoft\\VisualStudio\\9.0\\FileMRUList";
// Indexes 10 to 13 are the project lists of the same four versions whose file lists are 6 to 9, so
// a version's project key is its file key plus 4.
const CString CSTR_MRU_KEY_10 = L"Software\\Microsoft\\VisualStudio\\6.0\\ProjectMRUList";
const CString CSTR_MRU_KEY_11 = L"Software\\Microsoft\\VisualStudio\\7.1\\ProjectMRUList";
const CString CSTR_MRU_KEY_12 = L"Software\\Microsoft\\VisualStudio\\8.0\\ProjectMRUList";
const CString CSTR_MRU_KEY_13 = L"Software\\Microsoft\\VisualStudio\\9.0\\ProjectMRUList";
const CString CSTR_MRU_KEY_14 = L"Software\\Microsoft\\VSTAHost\\SSIS_ScriptComponent\\9.0\\ProjectMRUList";
const CString CSTR_MRU_KEY_15 = L"Software\\Microsoft\\VSTAHost\\SSIS_ScriptTask\\9.0\\ProjectMRUList";
const CString CSTR_MRU_KEY_16 = L"Software\\Microsoft\\VSA\\7.1\\ProjectMRUList";
const CString CSTR_MRU_KEY_17 = L"Software\\Microsoft\\VSA\\8.0\\ProjectMRUList";
const CString CSTR_MRU_KEY_18 = L"Software\\Microsoft\\VSA\\9.0\\ProjectMRUList";
const CString CSTR_MRU_KEY_19 = L"Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Wordpad\\Recent File List";
const CString CSTR_MRU_KEY_20 = L"Software\\WinRAR\\ArcHistory";
const CString CSTR_MRU_KEY_21 = L"Software\\Microsoft\\Microsoft Management Console\\Recent File List";
const CString CSTR_MRU_KEY_22 = L"Software\\Microsoft\\SourceSafe\\Microsoft Visual SourceSafe\\Recent File List";
const CString CSTR_MRU_KEY_23 = L"Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Paint\\Recent File List";
const CString CSTR_MRU_KEY_24 = L"Software\\Microsoft\\Microsoft SQL Server\\100\\Tools\\Shell\\FileMRUList";
const CString CSTR_MRU_KEY_25 = L"Software\\Microsoft\\Microsoft SQL Server\\100\\Tools\\Shell\\ProjectMRUList";
const CString CSTR_MRU_KEY_26 = L"Software\\Microsoft\\DbgClr\\7.1\\ProjectMRUList";
const CString CSTR_MRU_KEY_27 = L"Software\\Microsoft\\DbgClr\\8.0\\ProjectMRUList";
const CString CSTR_MRU_KEY_28 = L"Software\\Microsoft\\MSDN\\7.0\\ProjectMRUList";
const CString CSTR_MRU_KEY_29 = L"Software\\Microsoft\\MSDN\\8.0\\ProjectMRUList";
// Position matters at this end: with one more key appended, the last 28 would become 4 to 31 and
// key 3 would drop out of the walk.
const CString CSTR_MRU_KEY_30 = L"Software\\Microsoft\\MSDN\\9.0\\ProjectMRUList";

// Root keys of the application categories
const CString CSTR_SOFTWARE_KEY = L"SOFTWARE";
// This branch lies inside SOFTWARE, so a recursive walk of CSTR_SOFTWARE_KEY by a 64-bit process
// also reaches it, and entries can turn up twice when both roots are walked in full.
const CString CSTR_SOFTWARE_WOW64_KEY = L"SOFTWARE\\Wow6432Node";
const CString CSTR_SOFTWARE_MICROSOFT_KEY = L"SOFTWARE\\Microsoft";
// Nested in both SOFTWARE and its Wow6432Node branch, so the same overlap applies.
const CString CSTR_SOFTWARE_WOW64_MICROSOFT_KEY = L"SOFTWARE\\Wow6432Node\\Microsoft";
