// actorgen: the generated character and item models of an installation.
//
//   actorgen DATA   with DATA/DataTable holding the data tables (tabletool skeleton), writes below DATA:
//                   the actor animation set (the demo figure with its attach dummies, clips named after the
//                   actions they play and their "TextKeyEvent.xml"), six times the figure's size and drawn two-sided,
//                   its body textured light grey and drawn by the demo's skinned character shader,
//                   as the model of every character resource record of the player, monster, merchant, pet, guard and
//                   citizen tables (Actor/<folder>/<model>/), with the part nodes that carry worn equipment at its
//                   hands and body, and the item folder (Item/: body parts of every model code, an equipment and a
//                   ground model for every item resource record of the wearable kinds, coloured tunics, swords and
//                   shields for the upper-body, knife and shield records, "ground/g_default.nif" and
//                   "ground/g_money.nif"), and the party picture of every player character
//                   resource record, "partyface.png" in the folder named after the record below the player characters'
//                   folder (Actor/<folder>/<name>/: a 44 x 44 head and shoulders over a backdrop of the record's own
//                   colour, PartyFaceBackdrop), the same as "partyface_<L>.png" with the letter of the record's class
//                   (record i: class i % 5), and both once more with "logout_" before them over a grey backdrop. Each
//                   written folder is listed on stdout.
//
//   actorgen --seeds FOLDER
//                   writes the seeds of fuzz_actorxml into FOLDER: a selector byte (0 "TextKeyEvent.xml", 1
//                   "MapMonData.xml") and the file: event tables of the fuzzer's clips "attack_01" and "walk_00"
//                   (complete, two keys at one time, cut off inside a key) and map monster lists (the monster codes
//                   of the demo tables, and one cut off).
//
// Exit status 0 on success, 1 when the tables do not load or a file cannot be written, 2 for a usage error.
#include "ToolUsage.h"
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ActorModelFixtures.h"
#include "AppObjectDefine.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppPathManager.h"
#include "DemoEquipModels.h"
#include "ItemModelFixtures.h"
#include "NiAnimationLibrary.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "ViewerPNG.h"

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE =
    "usage: actorgen DATA\n"
    "       actorgen --seeds FOLDER\n"
    "Writes the generated character and item models, their animation set and the party pictures below a data folder.\n"
    "  DATA             a data folder whose DataTable/ holds the data tables (tabletool skeleton)\n"
    "  --seeds FOLDER   write the seeds of fuzz_actorxml into FOLDER instead\n";

namespace
{
// The figure is 24 units tall; the world's people stand about 140.
constexpr float DEMO_FIGURE_SCALE = 6.0f;
// The demo shaders' skinned character shader: the figures' bodies are drawn by it, as the game's character models
// are by theirs, and the shadow map's caster pass draws them (it leaves out geometry without a material).
constexpr const char* DEMO_BODY_SHADER = "FxSkinningBaseMap";

// The party pictures: as large as the result window's and the party panels' picture controls, which show the
// picture's top-left corner at their own size.
constexpr uint32_t PARTY_FACE_SIZE = 44;
constexpr uint32_t PARTY_FACE_SKIN = 0xE8B888;

// The backdrop of a record's party picture: a hue of its own, so neighbouring records differ.
uint32_t PartyFaceBackdrop(uint32_t uiRecord)
{
    static constexpr uint32_t auiColors[] = {0x3060C0, 0xC04030, 0x30A050, 0xA040B0, 0xD09020, 0x208C9C};
    return auiColors[uiRecord % (sizeof auiColors / sizeof auiColors[0])];
}

// The backdrop of a logged-off member's picture.
constexpr uint32_t LOGOUT_BACKDROP = 0x707070;

bool WritePartyFace(const std::string& kFile, uint32_t uiBackdrop)
{
    constexpr int32_t SIZE = PARTY_FACE_SIZE;
    std::vector<uint8_t> kPixels(std::size_t(SIZE) * SIZE * 4);
    for (int32_t iY = 0; iY < SIZE; iY++)
    {
        for (int32_t iX = 0; iX < SIZE; iX++)
        {
            // A head disc over the shoulders' half ellipse, the shoulders a darker shade of the backdrop.
            const int32_t iHeadX = iX - SIZE / 2, iHeadY = iY - SIZE * 2 / 5;
            const int32_t iBodyX = iX - SIZE / 2, iBodyY = iY - SIZE;
            uint32_t uiColor = uiBackdrop;
            if (iBodyX * iBodyX * 4 + iBodyY * iBodyY * 9 <= SIZE * SIZE * 4)
                uiColor = (uiBackdrop >> 1) & 0x7F7F7F;
            if (iHeadX * iHeadX + iHeadY * iHeadY <= (SIZE / 4) * (SIZE / 4))
                uiColor = PARTY_FACE_SKIN;
            uint8_t* pucPixel = kPixels.data() + (std::size_t(iY) * SIZE + iX) * 4;
            pucPixel[0] = uint8_t(uiColor >> 16);
            pucPixel[1] = uint8_t(uiColor >> 8);
            pucPixel[2] = uint8_t(uiColor);
            pucPixel[3] = 255;
        }
    }
    std::error_code kError;
    std::filesystem::create_directories(std::filesystem::path(kFile).parent_path(), kError);
    return WriteRGBAPNG(kFile.c_str(), SIZE, SIZE, kPixels.data(), std::size_t(SIZE) * 4);
}

// Every player character resource record with a name gets its party picture.
bool WritePartyFaces()
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
    const std::string kFolder = g_pkAppPathManager->GetResourcePath(0);
    bool bOk = true;
    for (uint32_t i = 0; i <= 0xFFFF; i++)
    {
        const CAppCharacterResRecord* pkRecord = pkTables->GetPlayerResRecord(static_cast<uint16_t>(i));
        if (!pkRecord)
            break;
        const std::string kName = ItemModelFixtures::FieldText(pkRecord->m_acName, sizeof(pkRecord->m_acName));
        if (kName.empty())
            continue;
        // Record i is the face i / 5 of the first-tier class i % 5, whose party mini view asks for the picture
        // with the class letter; a logged-off member shows the grey "logout_" form.
        const char cLetter = GetClassLetter(static_cast<int32_t>(i % 5));
        const std::string kLettered = std::string("partyface_") + cLetter + ".png";
        for (const auto& [kLeaf, uiBackdrop] : {std::pair<std::string, uint32_t>{"partyface.png", PartyFaceBackdrop(i)},
                                                {kLettered, PartyFaceBackdrop(i)},
                                                {"logout_partyface.png", LOGOUT_BACKDROP},
                                                {"logout_" + kLettered, LOGOUT_BACKDROP}})
        {
            const std::string kFile = ItemModelFixtures::Native(kFolder + kName + "/" + kLeaf);
            if (!WritePartyFace(kFile, uiBackdrop))
            {
                std::fprintf(stderr, "actorgen: cannot write %s\n", kFile.c_str());
                bOk = false;
            }
        }
    }
    return bOk;
}

bool WriteInstallation(const std::string& kData)
{
    // The path manager composes every folder from the program folder beside DATA.
    const std::string kProgram = (std::filesystem::path(kData).parent_path() / "Bin" / "gameclient.bin").string();
    CAppPathManager::Create();
    g_pkAppPathManager->m_iRegion = 2;
    g_pkAppPathManager->BuildFromModuleFileName(kProgram.c_str());
    CreateDataRegistries();
    bool bOk = CAppDataTableManager::GetInstance()->LoadAllTables();
    if (!bOk)
        std::fprintf(stderr, "actorgen: the data tables in %s/DataTable do not load\n", kData.c_str());
    for (int32_t iType = 0; bOk && iType <= 5; iType++)
    {
        const int32_t iCount = CAppDataTableManager::GetInstance()->GetCharacterCount(iType);
        for (int32_t i = 0; i < iCount; i++)
        {
            if (!ActorModelFixtures::Resource(iType, i))
                continue;
            bOk = ActorModelFixtures::WriteActorAnimationSet(iType, i, DEMO_FIGURE_SCALE, true,
                                                             DemoEquipModels::FigureAttachPoints(), DEMO_BODY_SHADER) &&
                  bOk;
        }
        if (iCount > 0)
            std::printf("%s\n", ItemModelFixtures::Native(g_pkAppPathManager->GetResourcePath(iType)).c_str());
    }
    if (bOk)
        bOk = WritePartyFaces();
    if (bOk)
    {
        bOk = ItemModelFixtures::WriteItemFolder() && DemoEquipModels::WriteEquipModels();
        std::printf("%s\n", ItemModelFixtures::Native(g_pkAppPathManager->m_szItemPath).c_str());
    }
    DestroyDataTableSingletons();
    DestroyDataRegistries();
    CAppPathManager::Destroy();
    return bOk;
}

bool WriteSeeds(const std::filesystem::path& kFolder)
{
    using ActorModelFixtures::ActorActionClip;
    const std::vector<ActorActionClip> kComplete = {{"attack_01", 1, {{"shot01", 0.1f}, {"impact01", 0.4f}}},
                                                    {"walk_00", 2, {{"foot01", 0.25f}}}};
    const std::vector<ActorActionClip> kSameTime = {{"attack_01", 1, {{"impact01", 0.4f}, {"dash03", 0.4f}}}};
    const std::string kTable = ActorModelFixtures::EventTableXml(kComplete, "attack_01", "impact01");
    const std::string kMonsters = "<?xml version=\"1.0\" ?>\n<MapMonInfo MonCode=\"mt0001\" />\n"
                                  "<MapMonInfo MonCode=\"mt0002\" />\n<MapMonInfo MonCode=\"mt0003\" />\n";
    const std::pair<const char*, std::string> akSeeds[] = {
        {"actorgen_table", std::string(1, '\0') + kTable},
        {"actorgen_table_same_time", std::string(1, '\0') + ActorModelFixtures::EventTableXml(kSameTime, "", "")},
        {"actorgen_table_cut", std::string(1, '\0') + kTable.substr(0, kTable.find("impact01") + 4)},
        {"actorgen_mapmondata", std::string(1, '\1') + kMonsters},
        {"actorgen_mapmondata_cut", std::string(1, '\1') + kMonsters.substr(0, kMonsters.find("mt0002"))},
    };
    std::error_code kError;
    std::filesystem::create_directories(kFolder, kError);
    bool bOk = true;
    for (const auto& [pcName, kBytes] : akSeeds)
        bOk = ActorModelFixtures::WriteBytes((kFolder / pcName).string(),
                                             std::vector<uint8_t>(kBytes.begin(), kBytes.end())) &&
              bOk;
    return bOk;
}

} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE, {"--seeds"}); iExit >= 0)
        return iExit;
    if (iArgc == 3 && std::string(ppcArgv[1]) == "--seeds")
        return WriteSeeds(ppcArgv[2]) ? 0 : 1;
    if (iArgc != 2 || ppcArgv[1][0] == '-')
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    NiMainLibrary::Register();
    NiAnimationLibrary::Register();
    NiEngineStartup();
    std::filesystem::path kData = std::filesystem::absolute(ppcArgv[1]).lexically_normal();
    if (!kData.has_filename())
        kData = kData.parent_path();
    const bool bOk = WriteInstallation(kData.string());
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    if (!bOk)
        std::fprintf(stderr, "actorgen: the models could not be written\n");
    return bOk ? 0 : 1;
}
