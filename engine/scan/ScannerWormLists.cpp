// One place names the list class of each of the scanner's categories.
#include "engine/scan/ScannerWormLists.h"
#include "engine/categories/appuser/ApplicationUserLists.h"
#include "engine/categories/traces/BrowserTraceLists.h"
#include "engine/categories/classes/COMWormList.h"
#include "engine/scan/CategoryTable.h"
#include "engine/categories/classes/FileExtensionWormList.h"
#include "engine/categories/traces/ShortcutWormList.h"
#include "engine/categories/registry/SystemRegistryLists.h"
#include "engine/categories/traces/SystemTraceLists.h"

// Turns a category id into the makers of its list class, a set that CategoryClasses builds from
// the class named as its template argument. The switch keeps no state, so the same id gives the
// same kind of result on each call. An id used in two cases does not compile, but the compiler
// accepts a wrong class under a right id, so a changed pairing has to be checked by hand.
WormClassMakers ScannerCategoryClasses(int id)
{
    switch (id) {
    case CATEGORY_STARTUP:
        return CategoryClasses<CStartupWormList>();
    case CATEGORY_START_MENU:
        return CategoryClasses<CStartMenuItemWormList>();
    case CATEGORY_SHARED_DLL:
        return CategoryClasses<CSharedDLLWormList>();
    case CATEGORY_FONT:
        return CategoryClasses<CFontWormList>();
    case CATEGORY_APPLICATION_INFO:
        return CategoryClasses<CApplicationInfoWormList>();
    case CATEGORY_SOUND_EVENTS:
        return CategoryClasses<CSoundAppEventWormList>();
    case CATEGORY_FILE_EXTENSION:
        return CategoryClasses<CFileExtensionWormList>();
    case CATEGORY_HELP_FILE:
        return CategoryClasses<CHelpFileWormList>();
    case CATEGORY_EMPTY_KEY:
        return CategoryClasses<CEmptyRegKeyWormList>();
    case CATEGORY_SHORTCUT:
        return CategoryClasses<CShortcutWormList>();
    case CATEGORY_COOKIE:
        return CategoryClasses<CCookieWormList>();
    // The id and the class need not share a name, as here and with CATEGORY_LOGGED_ON_USER below;
    // the pairing is defined by this switch and cannot be worked out from the names.
    case CATEGORY_URL_HISTORY:
        return CategoryClasses<CAddressBarURLWormList>();
    case CATEGORY_RECYCLE_BIN:
        return CategoryClasses<CRecycleBinWormList>();
    case CATEGORY_CLIPBOARD:
        return CategoryClasses<CClipboardWormList>();
    case CATEGORY_APPLICATION_LOG:
        return CategoryClasses<CWinAppLogWormList>();
    case CATEGORY_TEMP_FILE:
        return CategoryClasses<CTempFileWormList>();
    case CATEGORY_TEMP_INTERNET_FILE:
        return CategoryClasses<CInternetTempFileWormList>();
    case CATEGORY_COM:
        return CategoryClasses<CCOMWormList>();
    case CATEGORY_LOGGED_ON_USER:
        return CategoryClasses<CCurrentUserWormList>();
    case CATEGORY_SHARED_FOLDER:
        return CategoryClasses<CSharedFolderWormList>();
    case CATEGORY_MRU:
        return CategoryClasses<CMRUWormList>();
    case CATEGORY_DEEP_SCAN:
        return CategoryClasses<CDeepScanWormList>();
    // An id without a class is no error here: it gets an empty set of makers, and the caller has
    // to allow for that.
    default:
        return {};
    }
}
