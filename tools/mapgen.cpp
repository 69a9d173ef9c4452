// mapgen: writes the generated demo town into a "Map" folder (the demo installation's Data/Map/ at build time):
//
//   mapgen MAPFOLDER [DATATABLE]
//
// The folder map_town/ below it receives town.nif (the scene with its group nodes), town_navigation.nif, town.ini
// and town_ground.png; map_login/ and map_barrack/ the login and barracks maps as the map loader reads them (scene,
// settings, navigation mesh, portals, footstep raster); map_dungeon/ receives dungeon.nif, dungeon.ini and
// dungeon_omnilight.nif; map_sea/ the demo sea's sea.nif and sea.ini; map_xc0_dk/ and map_dock/ the harbour and the
// dock in the login maps' form, map_pw1/ the port-war field in that form; map_sea1/ and map_as1/ the demo sea as the
// client's maps "sea1" and "as1" (the sea tutorial's). With a data-table folder (one the
// table tool's skeleton wrote), the map colour table's first two rows become the entry town's two areas, the street
// and the raised square, each with its own fog colour. Exit code 0 on success, 1 when a file cannot be written or
// the colour table is not the skeleton's, 2 on usage.
#include "AppDataTableFiles.h"
#include "AppWorldTables.h"
#include "CAppTableFile.h"
#include "DemoTown.h"
#include "TableImage.h"
#include "ToolUsage.h"

#include "NiAnimationLibrary.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiParticleLibrary.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE =
    "usage: mapgen MAPFOLDER [DATATABLE]\n"
    "Writes the demo maps (town, login, barracks, dungeon, sea, harbour, dock, port-war field) into a Map folder.\n"
    "With a data-table folder it also writes the entry town's two area rows of its map colour table.\n"
    "No options.\n";

namespace
{
// An area row of the entry town: fog and sky fog of the area's colour (0 to 255), the fog's distances, the
// background in the sky's colour, a white character ambient; the colours change by one step every 20 ms.
CAppMapColorRecord AreaRow(const CAppTableRecordHead& kHead, const char* pcCode, const float (&afFog)[3])
{
    CAppMapColorRecord kRow{};
    kRow.m_kHead = kHead;
    std::memset(kRow.m_kHead.m_acCode, 0, sizeof(kRow.m_kHead.m_acCode));
    std::strncpy(kRow.m_kHead.m_acCode, pcCode, sizeof(kRow.m_kHead.m_acCode) - 1);
    for (int i = 0; i < 3; ++i)
    {
        kRow.m_afFogColor[i] = afFog[i];
        kRow.m_afSkyFogColor[i] = afFog[i];
        kRow.m_afAmbientColor[i] = 255.0f;
    }
    kRow.m_afBackgroundColor[0] = DemoTown::SKY_COLOR.r * 255.0f;
    kRow.m_afBackgroundColor[1] = DemoTown::SKY_COLOR.g * 255.0f;
    kRow.m_afBackgroundColor[2] = DemoTown::SKY_COLOR.b * 255.0f;
    kRow.m_fFogFar = DemoTown::ENTRY_TOWN_FOG_FAR;
    kRow.m_fFogNear = DemoTown::ENTRY_TOWN_FOG_NEAR;
    kRow.m_fSkyFogFar = 90000.0f;
    kRow.m_fSkyFogNear = 80000.0f;
    kRow.m_fHeightFogFar = 8000.0f;
    kRow.m_fHeightFogNear = 1000.0f;
    kRow.m_iSeaChangeSpeed = 20;
    kRow.m_iFogChangeSpeed = 20;
    return kRow;
}

// Overwrites the first two rows of the skeleton's map colour table (their numbers kept) with the entry town's areas.
bool WriteAreaRows(const std::string& kDataTable, std::string& kError)
{
    TableImage kTable;
    const bool bRead =
        ReadTableImage(kDataTable, AppDataTableFiles::g_pcMapColorTable, sizeof(CAppMapColorRecord), kTable);
    std::vector<std::uint8_t>& kBytes = kTable.m_kBytes;
    const std::string& kPath = kTable.m_kPath;
    const std::size_t uiFirst = kTable.m_uiFirst;
    if (!bRead || kTable.m_aiHeader[0] < 2)
    {
        kError = kPath + " is not a map colour table of two rows or more";
        return false;
    }
    const char* apcCodes[2] = {DemoTown::ENTRY_TOWN_STREET_AREA, DemoTown::ENTRY_TOWN_SQUARE_AREA};
    const float* apfFog[2] = {DemoTown::ENTRY_TOWN_STREET_FOG, DemoTown::ENTRY_TOWN_SQUARE_FOG};
    for (std::size_t i = 0; i < 2; ++i)
    {
        std::uint8_t* pucRow = kBytes.data() + uiFirst + i * sizeof(CAppMapColorRecord);
        CAppTableRecordHead kHead;
        std::memcpy(&kHead, pucRow, sizeof(kHead));
        const float afFog[3] = {apfFog[i][0], apfFog[i][1], apfFog[i][2]};
        const CAppMapColorRecord kRow = AreaRow(kHead, apcCodes[i], afFog);
        std::memcpy(pucRow, &kRow, sizeof(kRow));
    }
    if (!CAppTableFile::WriteFile(kPath.c_str(), kBytes.data(), kBytes.size()))
    {
        kError = "cannot write " + kPath;
        return false;
    }
    return true;
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE); iExit >= 0)
        return iExit;
    if (iArgc != 2 && iArgc != 3)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    NiMainLibrary::Register();
    NiAnimationLibrary::Register();
    NiParticleLibrary::Register();
    NiEngineStartup();
    std::string kError;
    const bool bWritten =
        DemoTown::WriteDemoTown(ppcArgv[1], kError) && DemoTown::WriteDemoLoginMaps(ppcArgv[1], kError) &&
        DemoTown::WriteDemoDungeon(ppcArgv[1], kError) && DemoTown::WriteDemoSea(ppcArgv[1], kError) &&
        DemoTown::WriteDemoHarbours(ppcArgv[1], kError) && DemoTown::WriteDemoPortWarField(ppcArgv[1], kError) &&
        (iArgc == 2 || WriteAreaRows(ppcArgv[2], kError));
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    if (!bWritten)
    {
        std::fprintf(stderr, "mapgen: %s\n", kError.c_str());
        return 1;
    }
    return 0;
}
