/*
 * Holds the creation and destruction order of the framework's singletons as four tables and runs
 * them through one loop. Small wrappers give every singleton the same argument-free function shape
 * and add the extra steps some need, such as loading cursors or attaching the panel's line drawer.
 * Each public call picks one table and one of its two function columns, so changing the order
 * means moving a row, not editing code. Shut-down follows its own tables rather than walking the
 * creation tables backwards.
 */
#include "AppFrameworkSingletons.h"

#include "CAppCameraManager.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDevDataControlManager.h"
#include "CAppDevDataTextDrawer.h"
#include "CAppFogManager.h"
#include "CAppFontManager.h"
#include "CAppGlobalLock.h"
#include "CAppObjectCommandQueue.h"
#include "CAppPickManager.h"
#include "CAppSplashImage.h"
#include "CSysCursor.h"

namespace
{
// Adapts T::GetInstance to the table's void function type; the returned pointer is dropped because
// only the creation matters here.
template <class T> void CreateSingleton()
{
    T::GetInstance();
}

// The developer panel draws its lines as screen text in the font manager's first font.
CAppDevDataTextDrawer* s_pkPanelDrawer = nullptr;

void CreateDevDataPanel()
{
    // A repeated call keeps the existing drawer and only hands it to the manager again, so no
    // second drawer is allocated.
    if (!s_pkPanelDrawer)
        s_pkPanelDrawer = new CAppDevDataTextDrawer;
    CAppDevDataControlManager::GetInstance()->SetLineDrawer(s_pkPanelDrawer);
}

void DestroyDevDataPanel()
{
    // The manager goes first because it was given the drawer's address; deleting the drawer before
    // it would leave the manager with a dangling pointer. Clearing the pointer afterwards lets a
    // later CreateDevDataPanel allocate a new drawer.
    CAppDevDataControlManager::DestroyInstance();
    delete s_pkPanelDrawer;
    s_pkPanelDrawer = nullptr;
}

// The cursor set is created with its cursors loaded.
void CreateCursors()
{
    CSysCursor::GetInstance()->LoadCursors();
}

template <class T> void DestroySingleton()
{
    T::DestroyInstance();
}

// The registry is made once; a later call keeps the registry and its prototypes.
void CreateCommandRegistry()
{
    CAppCommandManager::Create();
}

// The loader threads may already have made their queue: both sides make it under the global lock.
void CreateObjectCommandQueue()
{
    CAppGlobalLockGuard kLock;
    CAppObjectCommandQueue::GetInstance();
}

// Entries with null functions are singletons whose classes are not built yet.
const AppSingletonEntry s_akCreateCommands[] = {
    {"CAppCommandQueue", CreateSingleton<CAppCommandQueue>, DestroySingleton<CAppCommandQueue>},
    {"CAppCommandManager", CreateCommandRegistry, DestroySingleton<CAppCommandManager>},
    {"CAppObjectCommandQueue", CreateObjectCommandQueue, DestroySingleton<CAppObjectCommandQueue>},
};

const AppSingletonEntry s_akCreateFramework[] = {
    {"CSysCursor", CreateCursors, DestroySingleton<CSysCursor>},
    {"CAppFontManager", CreateSingleton<CAppFontManager>, DestroySingleton<CAppFontManager>},
    {"CAppDevDataControlManager", CreateDevDataPanel, DestroyDevDataPanel},
    {"CAppCameraManager", CreateSingleton<CAppCameraManager>, DestroySingleton<CAppCameraManager>},
    {"CAppPickManager", CreateSingleton<CAppPickManager>, DestroySingleton<CAppPickManager>},
    {"CAppFogManager", CreateSingleton<CAppFogManager>, DestroySingleton<CAppFogManager>},
    {"CAppSplashImage", CreateSingleton<CAppSplashImage>, DestroySingleton<CAppSplashImage>},
};

// Not the reverse of creation: the splash image moves from last place to first, and the other six
// keep their creation order. The create functions fill the rows but are not called through this
// table.
const AppSingletonEntry s_akDestroyFramework[] = {
    {"CAppSplashImage", CreateSingleton<CAppSplashImage>, DestroySingleton<CAppSplashImage>},
    {"CSysCursor", CreateCursors, DestroySingleton<CSysCursor>},
    {"CAppFontManager", CreateSingleton<CAppFontManager>, DestroySingleton<CAppFontManager>},
    {"CAppDevDataControlManager", CreateDevDataPanel, DestroyDevDataPanel},
    {"CAppCameraManager", CreateSingleton<CAppCameraManager>, DestroySingleton<CAppCameraManager>},
    {"CAppPickManager", CreateSingleton<CAppPickManager>, DestroySingleton<CAppPickManager>},
    {"CAppFogManager", CreateSingleton<CAppFogManager>, DestroySingleton<CAppFogManager>},
};

const AppSingletonEntry s_akDestroyCommands[] = {
    {"CAppCommandQueue", CreateSingleton<CAppCommandQueue>, DestroySingleton<CAppCommandQueue>},
    {"CAppCommandManager", CreateCommandRegistry, DestroySingleton<CAppCommandManager>},
    {"CAppObjectCommandQueue", CreateObjectCommandQueue, DestroySingleton<CAppObjectCommandQueue>},
};

struct Group
{
    const AppSingletonEntry* pkEntries;
    uint32_t uiCount;
};

// N is deduced from the array, so a row added to a table changes its count by itself;
// s_akCreateCommands with three rows gives a count of 3.
template <size_t N> constexpr Group MakeGroup(const AppSingletonEntry (&akEntries)[N])
{
    return Group{akEntries, static_cast<uint32_t>(N)};
}

// Indexed directly by AppSingletonGroup, so the order here must match the enum: index 0 is the
// command creation table and index 3 the command destruction table.
const Group s_akGroups[APP_GROUP_COUNT] = {MakeGroup(s_akCreateCommands), MakeGroup(s_akCreateFramework),
                                           MakeGroup(s_akDestroyFramework), MakeGroup(s_akDestroyCommands)};

// Walks the table from its first row to its last in both directions of use. The group is not
// range-checked, so callers must pass a value below APP_GROUP_COUNT.
void RunGroup(AppSingletonGroup eGroup, bool bCreate)
{
    const Group& kGroup = s_akGroups[eGroup];
    for (uint32_t i = 0; i < kGroup.uiCount; ++i)
    {
        void (*pfn)() = bCreate ? kGroup.pkEntries[i].pfnCreate : kGroup.pkEntries[i].pfnDestroy;
        if (pfn)
            pfn();
    }
}
} // namespace

void CreateCommandSingletons()
{
    RunGroup(APP_GROUP_CREATE_COMMANDS, true);
}

void CreateFrameworkSingletons()
{
    RunGroup(APP_GROUP_CREATE_FRAMEWORK, true);
}

void DestroyFrameworkSingletons()
{
    RunGroup(APP_GROUP_DESTROY_FRAMEWORK, false);
}

void DestroyCommandSingletons()
{
    RunGroup(APP_GROUP_DESTROY_COMMANDS, false);
}

const AppSingletonEntry* GetSingletonGroup(AppSingletonGroup eGroup, uint32_t& uiCount)
{
    // An out-of-range group reports a count of 0 along with the null table, so a caller looping
    // over the count does nothing.
    if (eGroup >= APP_GROUP_COUNT)
    {
        uiCount = 0;
        return nullptr;
    }
    uiCount = s_akGroups[eGroup].uiCount;
    return s_akGroups[eGroup].pkEntries;
}
