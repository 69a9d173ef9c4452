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
#include "ToolUsage.h"

#include "NiAnimationLibrary.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiParticleLibrary.h"

#include <cstdio>
#include <string>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE =
    "usage: mapgen MAPFOLDER\n"
    "Writes the generated demo maps (town, login, barracks, dungeon, sea, harbour and dock) into a Map folder.\n"
    "No options.\n";

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE); iExit >= 0)
        return iExit;
    if (iArgc != 2)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    NiMainLibrary::Register();
    NiAnimationLibrary::Register();
    NiParticleLibrary::Register();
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
