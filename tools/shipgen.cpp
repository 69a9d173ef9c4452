// shipgen: writes the generated demo ship models and the seeds of fuzz_shiprecords:
//
//   shipgen hull FOLDER NAME    FOLDER/NAME/NAME.nif, .kf and .kfm (a hull with its nodes and sequences)
//   shipgen part SLOT FOLDER NAME    FOLDER/NAME.nif (the part scene of slot 0-12)
//   shipgen seeds FOLDER        the demo broadside's attack and hit records, a kind byte before each
//   shipgen tables DATATABLE    the demo ship's guns written over the table skeleton's ship part rows: every hull
//                               carries two bow guns and four a side, every normal gun reaches 1500 (fully
//                               effective to 1000), so the guns' ranges lie beyond the broadsides' minimum of 400;
//                               and the demo sea's row "sea1" added to the map colour table: the sea's own fog,
//                               light and swell, its water a clear teal
//
// Exit code 0 on success, 1 when a file cannot be written, 2 on usage.
#include "AppDataTableFiles.h"
#include "AppItemKind.h"
#include "AppItemTables.h"
#include "AppWorldTables.h"
#include "CAppTableFile.h"
#include "NiAnimationLibrary.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "SeaDemo.h"
#include "ShipModels.h"
#include "TableImage.h"
#include "ToolUsage.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE = "usage: shipgen hull FOLDER NAME\n"
                              "       shipgen part SLOT FOLDER NAME\n"
                              "       shipgen seeds FOLDER\n"
                              "       shipgen tables DATATABLE\n"
                              "Writes the demo ship models, the seeds of fuzz_shiprecords and the demo ship's guns.\n"
                              "  hull    FOLDER/NAME/NAME.nif, .kf and .kfm: a hull with its nodes and sequences\n"
                              "  part    FOLDER/NAME.nif: the part scene of slot SLOT (0-12)\n"
                              "  seeds   the demo broadside's attack and hit records\n"
                              "  tables  the demo ship's guns over the table skeleton's hull and gun rows, and the\n"
                              "          demo sea's row of the map colour table\n";

namespace
{
int Usage()
{
    std::fputs(USAGE, stderr);
    return 2;
}

bool WriteSeeds(const std::string& kFolder)
{
    std::vector<ShipModels::File> kFiles;
    const std::vector<std::vector<uint8_t>> kRecords = SeaDemo::BroadsideRecords(NiVector3(0.0f, 0.0f, 0.0f), 1000);
    for (size_t i = 0; i < kRecords.size(); i++)
    {
        // The kind byte: bit 0 the ship (0 with model), the next the reader (0 attack, 1 hit).
        std::vector<uint8_t> kSeed = {static_cast<uint8_t>(i == 0 ? 0 : 2)};
        kSeed.insert(kSeed.end(), kRecords[i].begin(), kRecords[i].end());
        kFiles.push_back({(i == 0 ? std::string("attack") : "hit" + std::to_string(i - 1)) + ".bin", kSeed});
    }
    // A broadside with a multi-hit entry and one claiming more entries than it carries.
    CAppShipBroadsideRecord kBroadside;
    kBroadside.m_iSerial = 3;
    kBroadside.m_iSideMode = 3;
    kBroadside.m_ucKind = 4;
    kBroadside.m_usSkillIndex = 7;
    kBroadside.m_kEntries = {{1, 100, 7, 255, 0, 0}, {2, 40, 9, 1, 2, 30}};
    std::vector<uint8_t> kSeed = {4};
    const std::vector<uint8_t> kBytes = kBroadside.Write();
    kSeed.insert(kSeed.end(), kBytes.begin(), kBytes.end());
    kFiles.push_back({"broadside.bin", kSeed});
    kSeed[1 + 27] = 200;
    kFiles.push_back({"broadside-short.bin", kSeed});
    return ShipModels::WriteFiles(kFolder, kFiles);
}
// One value of every record of a ship part table the skeleton wrote, at the field's place in the part record.
struct PartValue
{
    size_t m_uiOffset;
    int32_t m_iValue;
};

bool PatchPartTable(const std::string& kDataTable, int32_t iKind, const std::vector<PartValue>& kValues)
{
    TableImage kTable;
    if (!ReadTableImage(kDataTable, AppDataTableFiles::g_apcItemTables[iKind], sizeof(CAppShipItemRecord), kTable))
        return false;
    std::vector<uint8_t>& kBytes = kTable.m_kBytes;
    const std::string& kPath = kTable.m_kPath;
    const size_t uiFirst = kTable.m_uiFirst;
    const int32_t* aiHeader = kTable.m_aiHeader;
    for (int32_t i = 0; i < aiHeader[0]; ++i)
        for (const PartValue& kValue : kValues)
            std::memcpy(kBytes.data() + uiFirst + size_t(i) * sizeof(CAppShipItemRecord) + kValue.m_uiOffset,
                        &kValue.m_iValue, sizeof(kValue.m_iValue));
    return CAppTableFile::WriteFile(kPath.c_str(), kBytes.data(), kBytes.size());
}

// The demo sea's map code, as the demo server names it.
constexpr const char* SEA_AREA_CODE = "sea1";

// The map colour table's row of the demo sea, appended to the skeleton's rows. Its fog, sky fog, background and
// ambient are what the sea shows before it (the window's background colour, the fog manager's distances, white
// light), its swell the sea map's own (the map's settings file); its water's colours are a clear teal, which the
// water takes step by step once the client enters the area. Colours are 0-255 per channel.
bool AddSeaColourRow(const std::string& kDataTable)
{
    TableImage kTable;
    if (!ReadTableImage(kDataTable, AppDataTableFiles::g_pcMapColorTable, sizeof(CAppMapColorRecord), kTable))
        return false;
    std::vector<uint8_t>& kBytes = kTable.m_kBytes;
    const std::string& kPath = kTable.m_kPath;
    const size_t uiFirst = kTable.m_uiFirst;
    int32_t* aiHeader = kTable.m_aiHeader;
    // A table that has the row already keeps it (the tables may be written again over the same folder).
    for (int32_t i = 0; i < aiHeader[0]; ++i)
    {
        CAppTableRecordHead kHead;
        std::memcpy(&kHead, kBytes.data() + uiFirst + size_t(i) * sizeof(CAppMapColorRecord), sizeof(kHead));
        if (std::strncmp(kHead.m_acCode, SEA_AREA_CODE, sizeof(kHead.m_acCode)) == 0)
            return true;
    }
    CAppMapColorRecord kRow;
    std::memset(&kRow, 0, sizeof(kRow));
    kRow.m_kHead.m_iNumber = aiHeader[0] + 1;
    std::snprintf(kRow.m_kHead.m_acCode, sizeof(kRow.m_kHead.m_acCode), "%s", SEA_AREA_CODE);
    const auto Colour = [](float(&afOut)[3], float fR, float fG, float fB)
    {
        afOut[0] = fR;
        afOut[1] = fG;
        afOut[2] = fB;
    };
    Colour(kRow.m_afFogColor, 25.0f, 63.0f, 114.0f);
    Colour(kRow.m_afSkyFogColor, 25.0f, 63.0f, 114.0f);
    Colour(kRow.m_afBackgroundColor, 25.0f, 63.0f, 114.0f);
    Colour(kRow.m_afAmbientColor, 255.0f, 255.0f, 255.0f);
    kRow.m_fFogFar = kRow.m_fSkyFogFar = 90000.0f;
    kRow.m_fFogNear = kRow.m_fSkyFogNear = 1.0f;
    kRow.m_fHeightFogFar = 8000.0f;
    kRow.m_fHeightFogNear = 1000.0f;
    // The swell: the waves' frequency and height; the maps' tiling and drift; the bump and the reflectance.
    kRow.m_fWaveAmplitude = 0.002f;
    kRow.m_fWaveHeight = 10.0f;
    kRow.m_fBaseMapTiling = kRow.m_fBumpMapTiling = 3.0f;
    kRow.m_fBaseMapSpeedX = kRow.m_fBumpMapSpeedX = -0.05f;
    kRow.m_fBumpStrength = 0.35f;
    kRow.m_fWaterReflectance = 0.2f;
    Colour(kRow.m_afSeaColor, 32.0f, 64.0f, 84.0f);
    Colour(kRow.m_afRefractionColor, 30.0f, 170.0f, 190.0f);
    const auto* pucRow = reinterpret_cast<const uint8_t*>(&kRow);
    kBytes.insert(kBytes.end(), pucRow, pucRow + sizeof(kRow));
    aiHeader[0]++;
    std::memcpy(kBytes.data(), aiHeader, sizeof(kTable.m_aiHeader));
    return CAppTableFile::WriteFile(kPath.c_str(), kBytes.data(), kBytes.size());
}

bool WriteTables(const std::string& kDataTable)
{
    return AddSeaColourRow(kDataTable) &&
           PatchPartTable(
               kDataTable, item_tbl_ship_body,
               {{offsetof(CAppShipItemRecord, m_iBowGuns), 2}, {offsetof(CAppShipItemRecord, m_iBroadsideGuns), 4}}) &&
           PatchPartTable(kDataTable, item_tbl_ship_nweapon,
                          {{offsetof(CAppShipItemRecord, m_iMaxRange), 1500},
                           {offsetof(CAppShipItemRecord, m_iEffectiveRange), 1000}});
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE); iExit >= 0)
        return iExit;
    if (iArgc < 3)
        return Usage();
    NiMainLibrary::Register();
    NiAnimationLibrary::Register();
    NiEngineStartup();
    int iResult = 0;
    const std::string kCommand = ppcArgv[1];
    if (kCommand == "hull" && iArgc == 4)
    {
        const std::string kName = ppcArgv[3];
        const std::string kFolder = (std::filesystem::path(ppcArgv[2]) / kName).string();
        iResult = ShipModels::WriteFiles(kFolder, ShipModels::HullFiles(kName, NiColor(0.55f, 0.35f, 0.15f))) ? 0 : 1;
        if (iResult == 0)
            std::printf("shipgen: %s\n", kFolder.c_str());
    }
    else if (kCommand == "part" && iArgc == 5 && std::atoi(ppcArgv[2]) >= 0 && std::atoi(ppcArgv[2]) <= 12)
    {
        iResult = ShipModels::WriteFiles(ppcArgv[3], {ShipModels::PartFile(std::atoi(ppcArgv[2]), ppcArgv[4])}) ? 0 : 1;
    }
    else if (kCommand == "seeds" && iArgc == 3)
    {
        iResult = WriteSeeds(ppcArgv[2]) ? 0 : 1;
    }
    else if (kCommand == "tables" && iArgc == 3)
    {
        iResult = WriteTables(ppcArgv[2]) ? 0 : 1;
    }
    else
    {
        iResult = Usage();
    }
    if (iResult == 1)
        std::fprintf(stderr, "shipgen: cannot write the files\n");
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    return iResult;
}
