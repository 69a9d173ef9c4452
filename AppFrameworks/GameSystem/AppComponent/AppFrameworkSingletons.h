// The groups in which the client creates and destroys the framework's own singletons, as ordered tables.
//
// Start-up calls CreateCommandSingletons then CreateFrameworkSingletons; shut-down DestroyFrameworkSingletons then
// DestroyCommandSingletons. Each entry names its singleton and holds its create and destroy functions; an entry
// whose class is not built yet has null functions and is skipped, so the order of the others never changes.
// Destroy functions delete only a present instance and clear its pointer. Main thread.
#pragma once

#include <cstdint>

struct AppSingletonEntry
{
    const char* pcName;
    void (*pfnCreate)();
    void (*pfnDestroy)();
};

void CreateCommandSingletons();
void CreateFrameworkSingletons();
void DestroyFrameworkSingletons();
void DestroyCommandSingletons();

// Debug read-back: the four tables in their order of use.
enum AppSingletonGroup : uint32_t
{
    APP_GROUP_CREATE_COMMANDS,
    APP_GROUP_CREATE_FRAMEWORK,
    APP_GROUP_DESTROY_FRAMEWORK,
    APP_GROUP_DESTROY_COMMANDS,
    APP_GROUP_COUNT
};
const AppSingletonEntry* GetSingletonGroup(AppSingletonGroup eGroup, uint32_t& uiCount);
