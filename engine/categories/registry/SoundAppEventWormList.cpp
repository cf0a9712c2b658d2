// The sound category: each application event under AppEvents\Schemes\Apps
// keeps its sound file as the unnamed value of its ".Default" and ".Current"
// keys; a key whose file is gone is left over. An empty or missing value
// means no sound and is fine.
#include "engine/categories/registry/SystemRegistryLists.h"
#include "foundation/logs/Guard.h"

CStringArray CSoundAppEventWormList::_EventKeyNames()
{
    CStringArray names;
    names.Add(L".Default");
    names.Add(L".Current");
    return names;
}

void CSoundAppEventWormList::Scan()
{
    EngineGuarded({L"CSoundAppEventWormList::Scan"},
                  [&] {
                      if constexpr (engine::kScanLibraryBuild)
                          __FindInvalidKeyForAllUsers(L"AppEvents\\Schemes\\Apps", _EventKeyNames());
                      else
                          __FindInvalidKey(L"AppEvents\\Schemes\\Apps", _EventKeyNames(), HKEY_CURRENT_USER);
                  });
}
