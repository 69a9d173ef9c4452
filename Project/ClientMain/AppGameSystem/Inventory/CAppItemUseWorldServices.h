// CAppItemUseWorldServices: what the inventory's item use asks of the world, the current map, the save points and the
// clock. Every operation is pure: the client answers them with its item-use link of this topic
// (Links/CAppClientItemUseWorldLinks), installed with the other item-use links at start-up; its start-up check names
// the topic when it is missing (GetMissingItemUseServices). While nothing is installed (a library's own test, a tool)
// the neutral CAppItemUseWorldServicesNeutral answers and says so once in the debug log; tests derive their doubles
// from CAppItemUseWorldServicesStub of the inventory test support. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class CAppItemUseWorldServices
{
public:
    enum World : int32_t
    {
        WORLD_LAND = 0,
        WORLD_SEA = 1,
        WORLD_PORT = 2,
        WORLD_OTHER = 3
    };

    virtual ~CAppItemUseWorldServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemUseWorldServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemUseWorldServices* pkServices);
    static bool IsInstalled();

    // The world the stage shows (World).
    virtual int32_t GetWorld() = 0;
    // The current map's code ("" without a map record) and type (-1 without).
    virtual std::string GetMapCode() = 0;
    virtual int32_t GetMapType() = 0;
    // The display name of the map "map_<name>" names, "" when there is none.
    virtual std::string GetMapDisplayName(const std::string& kName) = 0;
    // The map of the character's first (0) or second (1) save point.
    virtual std::string GetSavePointMapName(int32_t iIndex) = 0;
    // The position family's flag that a return to a save point is coming.
    virtual void RaisePositionFlag() = 0;
    // The clock in milliseconds (the appearance items' seed).
    virtual uint32_t GetTickCount() = 0;
};
