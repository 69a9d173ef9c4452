// mapgen: writes the generated demo town into a "Map" folder (the demo installation's Data/Map/ at build time):
//
//   mapgen MAPFOLDER
//
// The folder map_town/ below it receives town.nif (the scene with its group nodes), town_navigation.nif, town.ini
// and town_ground.png; map_login/ and map_barrack/ the login and barracks maps as the map loader reads them (scene,
// settings, navigation mesh, portals, footstep raster); map_dungeon/ receives dungeon.nif, dungeon.ini and
// dungeon_omnilight.nif; map_sea/ the demo sea's sea.nif and sea.ini; map_xc0_dk/ and map_dock/ the harbour and the
// dock in the login maps' form; map_sea1/ the demo sea as the client's map "sea1". Exit code 0 on success, 1 when a file cannot
// be written, 2 on usage.
#include "DemoTown.h"

#include "NiAnimationLibrary.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

#include <cstdio>
#include <string>

int main(int iArgc, char** ppcArgv)
{
    if (iArgc != 2)
    {
        std::fprintf(stderr, "usage: mapgen MAPFOLDER\n");
        return 2;
    }
    NiMainLibrary::Register();
    NiAnimationLibrary::Register();
    NiEngineStartup();
    std::string kError;
    const bool bWritten = DemoTown::WriteDemoTown(ppcArgv[1], kError) &&
                          DemoTown::WriteDemoLoginMaps(ppcArgv[1], kError) &&
                          DemoTown::WriteDemoDungeon(ppcArgv[1], kError) &&
                          DemoTown::WriteDemoSea(ppcArgv[1], kError) && DemoTown::WriteDemoHarbours(ppcArgv[1], kError);
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    if (!bWritten)
    {
        std::fprintf(stderr, "mapgen: %s\n", kError.c_str());
        return 1;
    }
    return 0;
}
