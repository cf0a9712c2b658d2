// One place names the list class of each of the scanner's categories.
#include "engine/ScannerWormLists.h"
#include "engine/CategoryTable.h"
#include "engine/SystemRegistryLists.h"

// CategoryClasses takes the list class as a template argument, while the id is known only at run
// time, so a category needs a case here to get its makers.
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
    case CATEGORY_SOUND_EVENTS:
        return CategoryClasses<CSoundAppEventWormList>();
    case CATEGORY_HELP_FILE:
        return CategoryClasses<CHelpFileWormList>();
    case CATEGORY_EMPTY_KEY:
        return CategoryClasses<CEmptyRegKeyWormList>();
    // Other ids are no failure: they get a value-initialised WormClassMakers.
    default:
        return {};
    }
}
