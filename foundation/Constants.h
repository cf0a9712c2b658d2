// The shared string constants of the suite's programs: one definition of each
// text that several programs spell. Code that needs one of these texts uses the
// constant and never spells the text again.
#pragma once
#include "classlib/String.h"

// Startup keys (under HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER)
extern const CString CSTR_RUN_KEY;
extern const CString CSTR_RUN_SERVICES_KEY;

// Folder tokens of the path expander, in their order
extern const CString CSTR_TOKEN_WINDIR;
extern const CString CSTR_TOKEN_SYSTEMDRIVE;
extern const CString CSTR_TOKEN_SYSTEMROOT;
extern const CString CSTR_TOKEN_PROGRAMFILES;
extern const CString CSTR_TOKEN_COMMONPROGRAMFILES;
extern const CString CSTR_TOKEN_USERPROFILE;
extern const CString CSTR_TOKEN_RESOURCEDIR;
extern const CString CSTR_TOKEN_USERAPPDATA;
extern const CString CSTR_TOKEN_LOCALAPPDATA;
extern const CString CSTR_TOKEN_WEBDIR;
extern const CString CSTR_TOKEN_TEMP;
extern const CString CSTR_TOKEN_PROGRAMFILES_X86;
extern const CString CSTR_TOKEN_SYSWOW64;
extern const CString CSTR_TOKEN_COMMONPROGRAMFILES_X86;
extern const CString CSTR_TOKEN_PROGRAMW6432;
extern const CString CSTR_TOKEN_COMMONPROGRAMW6432;
extern const CString CSTR_TOKEN_ALLUSERSPROFILE;

// Windows registry paths
extern const CString CSTR_WINDOWS_CURRENT_VERSION_KEY;
extern const CString CSTR_PROFILE_LIST_KEY;
extern const CString CSTR_PROFILE_LIST_9X_KEY;
extern const CString CSTR_FONTS_HARDWARE_PROFILE_KEY;
extern const CString CSTR_DISPLAY_SETTINGS_KEY;
extern const CString CSTR_DLL_VERSION_CLSID_KEY;

// Small texts
extern const CString CSTR_EMPTY;
extern const CString CSTR_BACKSLASH;
struct ConstantPair { int first; int second; };
extern const ConstantPair CPAIR_11_3;

// Update server (the base address ends with a slash, so the next one holds two in a row)
extern const CString CSTR_UPDATE_SERVER_URL;
extern const CString CSTR_UPDATE_FOLDER_URL;
extern const CString CSTR_UPDATE_FOLDER_X64_URL;
extern const CString CSTR_SERVER_VERSION_FILE;
extern const CString CSTR_SERVER_VERSION_URL;   // the address of the version index

// Files in the install folder
extern const CString CSTR_SYSTEM_LOG_FILE;
extern const CString CSTR_REGISTRY_INFO_FILE;
extern const CString CSTR_PROGRAM_LOG_FILE;

// Sections of the version index
extern const CString CSTR_SECTION_PRODUCT_DETAILS;
extern const CString CSTR_SECTION_INFORMATION_DETAILS;

// Window titles and page names
extern const CString CSTR_TITLE_MAIN;
extern const CString CSTR_TITLE_PRIVACY_CLEANER;
extern const CString CSTR_TITLE_REGISTRY_CLEANER;
extern const CString CSTR_TITLE_INTERNET_OPTIMIZER;
extern const CString CSTR_TITLE_INTERNET_OPTIMIZER_DETAILS;
extern const CString CSTR_TITLE_RAM_OPTIMIZER;
extern const CString CSTR_TITLE_RAM_OPTIMIZER_REPORT;
extern const CString CSTR_TITLE_UPDATER;
extern const CString CSTR_PAGE_SCHEDULER;
extern const CString CSTR_PAGE_SCAN;
extern const CString CSTR_PAGE_BACKUP;
extern const CString CSTR_PAGE_RESTORE_POINT;
extern const CString CSTR_PAGE_IGNORE_LIST;
extern const CString CSTR_PAGE_STARTUP_LIST;
extern const CString CSTR_PAGE_DEFRAG;
extern const CString CSTR_PAGE_REGISTRY_BACKUP;
extern const CString CSTR_TITLE_REGISTRY_CLEANER_DETAILS;
extern const CString CSTR_TITLE_RECOVER_BACKUP;

// The engine's backup folder
extern const CString CSTR_BACKUP_FOLDER;

// Scan categories: each ignore file (relative to the program folder) and the display name of its category; the last three categories have no ignore file
extern const CString CSTR_IGNORE_FILE_STARTUP;
extern const CString CSTR_CATEGORY_STARTUP;
extern const CString CSTR_IGNORE_FILE_START_MENU;
extern const CString CSTR_CATEGORY_START_MENU;
extern const CString CSTR_IGNORE_FILE_SHARED_DLL;
extern const CString CSTR_CATEGORY_SHARED_DLL;
extern const CString CSTR_IGNORE_FILE_FONT;
extern const CString CSTR_CATEGORY_FONT;
extern const CString CSTR_IGNORE_FILE_APPLICATION_INFO;
extern const CString CSTR_CATEGORY_APPLICATION_INFO;
extern const CString CSTR_IGNORE_FILE_SOUND_EVENTS;
extern const CString CSTR_CATEGORY_SOUND_EVENTS;
extern const CString CSTR_IGNORE_FILE_LOGGED_ON_USER;
extern const CString CSTR_CATEGORY_LOGGED_ON_USER;
extern const CString CSTR_IGNORE_FILE_FILE_EXTENSION;
extern const CString CSTR_CATEGORY_FILE_EXTENSION;
extern const CString CSTR_IGNORE_FILE_SHARED_FOLDER;
extern const CString CSTR_CATEGORY_SHARED_FOLDER;
extern const CString CSTR_IGNORE_FILE_HELP_FILE;
extern const CString CSTR_CATEGORY_HELP_FILE;
extern const CString CSTR_IGNORE_FILE_MRU;
extern const CString CSTR_CATEGORY_MRU;
extern const CString CSTR_IGNORE_FILE_EMPTY_KEY;
extern const CString CSTR_CATEGORY_EMPTY_KEY;
extern const CString CSTR_IGNORE_FILE_COM;
extern const CString CSTR_CATEGORY_COM;
extern const CString CSTR_IGNORE_FILE_DEEP_SCAN;
extern const CString CSTR_CATEGORY_DEEP_SCAN;
extern const CString CSTR_IGNORE_FILE_SHORTCUT;
extern const CString CSTR_CATEGORY_SHORTCUT;
extern const CString CSTR_IGNORE_FILE_TEMP_FILE;
extern const CString CSTR_CATEGORY_TEMP_FILE;
extern const CString CSTR_IGNORE_FILE_TEMP_INTERNET_FILE;
extern const CString CSTR_CATEGORY_TEMP_INTERNET_FILE;
extern const CString CSTR_IGNORE_FILE_COOKIE;
extern const CString CSTR_CATEGORY_COOKIE;
extern const CString CSTR_IGNORE_FILE_URL_HISTORY;
extern const CString CSTR_CATEGORY_URL_HISTORY;
extern const CString CSTR_CATEGORY_RECYCLE_BIN;
extern const CString CSTR_CATEGORY_CLIPBOARD;
extern const CString CSTR_CATEGORY_APPLICATION_LOG;

// Messages of the startup manager
extern const CString CSTR_MSG_STARTUP_EXPORTED;
extern const CString CSTR_MSG_SELECT_ENTRY;

// The network settings library
extern const CString CSTR_NETBRISK_DLL;

// The nine settings of the internet optimizer, in their order
extern const CString CSTR_IO_SETTCPWINDOWSIZE;
extern const CString CSTR_IO_SETDEFAULTTTL;
extern const CString CSTR_IO_SETBLACKHOLEDETECT;
extern const CString CSTR_IO_SETSACKOPTS;
extern const CString CSTR_IO_SETTCPMAXDUPACK;
extern const CString CSTR_IO_SETHTTPPATCH;
extern const CString CSTR_IO_SETDNSERRORCACHING;
extern const CString CSTR_IO_SETMTUSIZE;
extern const CString CSTR_IO_SETHOSTRESOLUTIONPRIORITY;

// Resource file value
extern const CString CSTR_RESOURCE_FILE_PATH;

// Application keys walked by the engine
extern const CString CSTR_INSTALLER_FOLDERS_KEY;
extern const CString CSTR_APP_PATHS_KEY;
extern const CString CSTR_UNINSTALL_KEY;
extern const CString CSTR_FILE_EXTS_KEY;
extern const CString CSTR_APP_PATHS_WOW64_KEY;
extern const CString CSTR_UNINSTALL_WOW64_KEY;

// Browser names
extern const CString CSTR_BROWSER_IE;
extern const CString CSTR_BROWSER_MOZILLA;
extern const CString CSTR_BROWSER_NETSCAPE;

// Recent-file lists under HKEY_CURRENT_USER (the MRU category walks the first and the last 28 in this order)
extern const CString CSTR_MRU_KEY_0;
extern const CString CSTR_MRU_KEY_1;
extern const CString CSTR_MRU_KEY_2;
extern const CString CSTR_MRU_KEY_3;
extern const CString CSTR_MRU_KEY_4;
extern const CString CSTR_MRU_KEY_5;
extern const CString CSTR_MRU_KEY_6;
extern const CString CSTR_MRU_KEY_7;
extern const CString CSTR_MRU_KEY_8;
extern const CString CSTR_MRU_KEY_9;
extern const CString CSTR_MRU_KEY_10;
extern const CString CSTR_MRU_KEY_11;
extern const CString CSTR_MRU_KEY_12;
extern const CString CSTR_MRU_KEY_13;
extern const CString CSTR_MRU_KEY_14;
extern const CString CSTR_MRU_KEY_15;
extern const CString CSTR_MRU_KEY_16;
extern const CString CSTR_MRU_KEY_17;
extern const CString CSTR_MRU_KEY_18;
extern const CString CSTR_MRU_KEY_19;
extern const CString CSTR_MRU_KEY_20;
extern const CString CSTR_MRU_KEY_21;
extern const CString CSTR_MRU_KEY_22;
extern const CString CSTR_MRU_KEY_23;
extern const CString CSTR_MRU_KEY_24;
extern const CString CSTR_MRU_KEY_25;
extern const CString CSTR_MRU_KEY_26;
extern const CString CSTR_MRU_KEY_27;
extern const CString CSTR_MRU_KEY_28;
extern const CString CSTR_MRU_KEY_29;
extern const CString CSTR_MRU_KEY_30;

// Root keys of the application categories
extern const CString CSTR_SOFTWARE_KEY;
extern const CString CSTR_SOFTWARE_WOW64_KEY;
extern const CString CSTR_SOFTWARE_MICROSOFT_KEY;
extern const CString CSTR_SOFTWARE_WOW64_MICROSOFT_KEY;
