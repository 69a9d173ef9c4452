/*
 * Builds a small scratch installation of generated pictures and text files, points the game's
 * singletons at it, and draws single HUD scenes from known values. Start writes the files, makes
 * the shared objects (registries, paths, avatar, camera) and then sets up the world map, the
 * screen messages, the windows and the radar in that order. Each draw method puts its systems into
 * the state of one shot and draws at once, so shots can follow each other. Stop takes everything
 * down, users before what they use. Registries, path manager and string table that stood before
 * Start are noted by flags and left standing.
 */
#include "HudShot.h"

#include "AppGameAccessors.h"
#include "CAppAreaNameMessage.h"
#include "CAppBattleStartCountdown.h"
#include "CAppCameraManager.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppFontManager.h"
#include "CAppInventorySystem.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppMapViewBase.h"
#include "CAppMonsterActor.h"
#include "CAppMouseState.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "CAppRadarSystem.h"
#include "CAppRandomBoxSystem.h"
#include "CAppScalarData.h"
#include "CAppSelectShipPopup.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppSkillUseChecker.h"
#include "CAppSkillWindow.h"
#include "CAppStringTable.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTimeLimitObjectManager.h"
#include "CAppUIManager.h"
#include "CAppUserActor.h"
#include "CAppUserEquipViewSystem.h"
#include "CAppWorldMapHooksStub.h"
#include "CAppWorldMapSystem.h"
#include "DemoSkillTables.h"
#include "EquipViewAnswer.h"
#include "NiCamera.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"
#include "NiRenderer.h"
#include "UICheckButton.h"
#include "UIComboBox.h"
#include "UICommonUIManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIIcon.h"
#include "UIListControl.h"
#include "UIStaticImage.h"
#include "ViewerPNG.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
// The pictures have no sound.
void PlayNoAreaMusic(const char*) {}

// Both the picture writer and MiniMapColor use this side, so a written pixel and a looked-up
// colour agree.
constexpr std::uint32_t MINIMAP_SIDE = 256;

// Binary mode keeps the line ends as written on every platform. A file that cannot be opened gives
// false, while a folder that cannot be made throws from create_directories.
bool WriteText(const std::filesystem::path& kPath, const std::string& kText)
{
    std::filesystem::create_directories(kPath.parent_path());
    std::ofstream kOut(kPath, std::ios::binary);
    kOut << kText;
    return bool(kOut);
}

bool WriteMiniMap(const std::filesystem::path& kPath)
{
    std::filesystem::create_directories(kPath.parent_path());
    std::vector<std::uint8_t> kPixels(MINIMAP_SIDE * MINIMAP_SIDE * 4);
    for (std::uint32_t uiY = 0; uiY < MINIMAP_SIDE; ++uiY)
        for (std::uint32_t uiX = 0; uiX < MINIMAP_SIDE; ++uiX)
        {
            // Sampling at the texel's centre keeps the column exact: column 32 asks for 32.5 /
            // 256, which MiniMapColor turns back into 32.5 and cuts to 32.
            const NiColor kColor = HudShot::MiniMapColor((uiX + 0.5f) / MINIMAP_SIDE, (uiY + 0.5f) / MINIMAP_SIDE);
            std::uint8_t* puc = &kPixels[(uiY * MINIMAP_SIDE + uiX) * 4];
            // Adding 0.5 before the cut rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
            // The components must lie within 0 to 1, or the byte conversion overflows.
            puc[0] = std::uint8_t(kColor.r * 255.0f + 0.5f);
            puc[1] = std::uint8_t(kColor.g * 255.0f + 0.5f);
            puc[2] = std::uint8_t(kColor.b * 255.0f + 0.5f);
            puc[3] = 255;
        }
    return WriteRGBAPNG(kPath.string().c_str(), MINIMAP_SIDE, MINIMAP_SIDE, kPixels.data(), MINIMAP_SIDE * 4);
}

// A solid picture of the size; the cone's and the ring's are hollow-free but half transparent at their edges so
// that blending shows.
// The radar's marks at the places the demo layout's radar form cuts them out of "RadarMarks.png" (see splashgen), in
// the shot's plain colours: arrow, cone, target ring, party, NPC, monster, other player and the zoom buttons.
bool WriteRadarMarks(const std::filesystem::path& kPath)
{
    // One filled rectangle in texels, counted from the picture's top left corner.
    struct Mark
    {
        std::uint32_t uiLeft, uiTop, uiWidth, uiHeight;
        NiColor kColor;
    };
    // The fill loop does no bounds check, so each rectangle must stay inside the 64 by 64 picture;
    // the one furthest right ends at 40 + 24 = 64. The rectangles must match the layout's
    // cut-outs, so both change together.
    const Mark akMarks[] = {{0, 0, 10, 18, HudShot::ARROW_COLOR},      {16, 0, 24, 40, HudShot::CONE_COLOR},
                            {40, 0, 16, 16, HudShot::RING_COLOR},      {0, 48, 8, 8, NiColor(0.0f, 1.0f, 0.0f)},
                            {8, 48, 8, 8, HudShot::NPC_COLOR},         {16, 48, 8, 8, HudShot::MONSTER_COLOR},
                            {24, 48, 8, 8, NiColor(1.0f, 0.0f, 1.0f)}, {40, 20, 24, 12, NiColor(0.5f, 0.5f, 0.5f)}};
    constexpr std::uint32_t SIDE = 64;
    // Starts fully transparent, so the texels between the marks stay invisible; the marks
    // themselves are written opaque.
    std::vector<std::uint8_t> kPixels(std::size_t(SIDE) * SIDE * 4, 0);
    for (const Mark& kMark : akMarks)
        for (std::uint32_t uiY = kMark.uiTop; uiY < kMark.uiTop + kMark.uiHeight; ++uiY)
            for (std::uint32_t uiX = kMark.uiLeft; uiX < kMark.uiLeft + kMark.uiWidth; ++uiX)
            {
                std::uint8_t* puc = &kPixels[(std::size_t(uiY) * SIDE + uiX) * 4];
                puc[0] = std::uint8_t(kMark.kColor.r * 255.0f + 0.5f);
                puc[1] = std::uint8_t(kMark.kColor.g * 255.0f + 0.5f);
                puc[2] = std::uint8_t(kMark.kColor.b * 255.0f + 0.5f);
                puc[3] = 255;
            }
    std::filesystem::create_directories(kPath.parent_path());
    return WriteRGBAPNG(kPath.string().c_str(), SIDE, SIDE, kPixels.data(), SIDE * 4);
}
} // namespace

// The game systems the world map asks: the town's two NPCs, a party member, a running quest.
class HudShotMapHooks : public CAppWorldMapHooksStub
{
public:
    // Knows two kinds of NPC: the code "me05" is the shop and any other code is answered as the
    // guard, so the call never reports an unknown NPC. The code goes straight into strcmp and must
    // not be null.
    bool GetNpcInfo(const char* pcCode, std::int32_t& iType, std::int32_t& iJob, std::string& kName) const override
    {
        const bool bShop = std::strcmp(pcCode, "me05") == 0;
        iType = bShop ? 2 : 4;
        iJob = bShop ? 5 : 18;
        kName = bShop ? "Weapon smith" : "Gate guard";
        return true;
    }
    std::string GetText(const char* pcKey) const override
    {
        // A null key is allowed here and gets the guard's text, as does any key but the shop's.
        return pcKey && std::strcmp(pcKey, "WEAPONSHOP_NPC") == 0 ? "Weapons" : "Guard";
    }
    // Fills only the first of the three lists and leaves the other two as the caller passed them.
    // The codes lead back to GetNpcInfo, where "me05" becomes the weapon smith and "gu18" falls to
    // the guard.
    void GetNpcLists(const char*, std::vector<CAppMapNpcEntry> (&akLists)[3]) const override
    {
        CAppMapNpcEntry kShop, kGuard;
        kShop.m_fX = HudShot::SHOP_NPC.x;
        kShop.m_fY = HudShot::SHOP_NPC.y;
        std::memcpy(kShop.m_acCode, "me05", 4);
        kGuard.m_fX = HudShot::GUARD_NPC.x;
        kGuard.m_fY = HudShot::GUARD_NPC.y;
        std::memcpy(kGuard.m_acCode, "gu18", 4);
        akLists[0] = {kShop, kGuard};
    }
    // Replaces whatever the caller's list held. The map code "hud" is the id Start writes into
    // MiniMapFactorial.xml for the town.
    void GetPartyMemberRecords(std::vector<CAppMapPartyMember>& kMembers) const override
    {
        kMembers = {{7, "First mate", "hud", HudShot::PARTY_MEMBER.x, HudShot::PARTY_MEMBER.y}};
    }
    // One quest with a single step on the town map, so exactly one goal at MISSION_GOAL is
    // reported.
    void GetRunningQuests(std::vector<CAppMapQuest>& kQuests) const override
    {
        CAppMapQuest kQuest;
        kQuest.m_iID = 1;
        kQuest.m_kName = "delivery";
        kQuest.m_kTitle = "Delivery";
        kQuest.m_kSteps = {{"hud", "Warehouse", HudShot::MISSION_GOAL.x, HudShot::MISSION_GOAL.y, false}};
        kQuests = {kQuest};
    }
};

// Gives the top left corner of a marker for a town position. The distance from the map's left and
// top edge is scaled to the image rectangle, then 8 pixels are taken off, half of a 17 pixel
// marker, to centre it. A position in the middle of the map so lands at the image's middle minus
// 8. World y grows upwards and screen y downwards, hence MAP_TOP - y. Positions must lie on the
// map: fabs would mirror one beyond the left or top edge back inside.
void HudShot::TownPixel(const NiVector3& kAt, float& fX, float& fY)
{
    fX = IMAGE_LEFT + std::fabs(kAt.x - MAP_LEFT) * (IMAGE_RIGHT - IMAGE_LEFT) / MAP_WIDTH - 8.0f;
    fY = IMAGE_TOP + std::fabs(MAP_TOP - kAt.y) * (IMAGE_BOTTOM - IMAGE_TOP) / MAP_HEIGHT - 8.0f;
}

// Writes the map's pictures, installs the hooks and builds the form in code before the world map
// system is created. Returns false with kError set if a picture cannot be written, and then none
// of the later steps has run.
bool HudShot::StartWorldMap(const std::filesystem::path& kMap, std::string& kError)
{
    const NiColor kPushed(0.3f, 0.3f, 0.3f);
    // The NPC and party pictures hold three 17 pixel states side by side, 51 pixels in all, in the
    // order normal, pushed, hover. Each state has its own colour, except for the party's, so the
    // drawn pixel tells which one was used.
    if (!WriteBlocks(kMap / "MiniMapNpc.png", 17, 17, {NPC_NORMAL_COLOR, kPushed, NPC_HOVER_COLOR}) ||
        !WriteBlocks(kMap / "MiniMapNpc_Weapon.png", 17, 17, {NPC_NORMAL_COLOR, kPushed, NPC_HOVER_COLOR}) ||
        !WriteBlocks(kMap / "MiniMapParty.png", 17, 17, {PARTY_COLOR, PARTY_COLOR, PARTY_COLOR}) ||
        !WriteBlocks(kMap / "MiniMapMission.png", 24, 24, {MISSION_COLOR}) ||
        !WriteBlocks(kMap / "MiniMapQuest.png", 24, 24, {NiColor(1.0f, 1.0f, 0.0f)}) ||
        !WriteBlocks(kMap / "MiniMapClear.png", 24, 24, {NiColor(0.5f, 0.5f, 0.5f)}) ||
        !WriteBlocks(kMap / "worldmap_pcpoint.png", POINT_WIDTH, POINT_HEIGHT, {POINT_COLOR}) ||
        !WriteBlocks(kMap.parent_path() / "UI" / "En" / "tooltip_notitle_En.png", 75, 75, {TOOLTIP_COLOR}))
    {
        kError = "cannot write the world map pictures below " + kMap.string();
        return false;
    }
    // The UI folder lies beside the Map folder, both directly below the scratch folder.
    const std::string kUI = (kMap.parent_path() / "UI").string() + "/";
    std::snprintf(g_pkAppPathManager->m_szUITexturePath, sizeof g_pkAppPathManager->m_szUITexturePath, "%s",
                  kUI.c_str());
    // The member owns the hooks and CAppWorldMapHooks gets only the raw pointer, so the object
    // must live until Stop has set the hooks back to null.
    m_spMapHooks = std::make_unique<HudShotMapHooks>();
    CAppWorldMapHooks::SetHooks(m_spMapHooks.get());
    UIIDRegistry* pkIDs = UIIDRegistry::GetInstance();
    // This form stands in for a layout file. The registered names are what ties the controls to
    // their users; DrawWorldMap finds the form again by "UID_WORLDMAP_FORM".
    auto* pkForm = new UIForm;
    pkForm->SetID(pkIDs->RegisterID("UID_WORLDMAP_FORM"));
    for (const char* pcCombo : {"UID_WORLDMAP_ISLAND_COMBO", "UID_WORLDMAP_AREA_COMBO"})
    {
        auto* pkCombo = new UIComboBox;
        pkCombo->SetID(pkIDs->RegisterID(pcCombo));
        pkCombo->SetList(new UIListControl);
        pkForm->AddChildNode(pkCombo);
    }
    auto* pkImage = new UIStaticImage;
    pkImage->SetID(pkIDs->RegisterID("UID_WORLDMAP_IMAGE"));
    // The same rectangle that TownPixel scales into; if the two differed, the computed marker
    // places would miss the drawn ones.
    pkImage->SetRect(UIRect(IMAGE_LEFT, IMAGE_TOP, IMAGE_RIGHT, IMAGE_BOTTOM));
    pkForm->AddChildNode(pkImage);
    auto* pkAlpha = new UICheckButton;
    pkAlpha->SetID(pkIDs->RegisterID("UID_WORLDMAP_ALPHA_BT"));
    pkForm->AddChildNode(pkAlpha);
    CAppUIManager::GetInstance()->AddForm(2, pkForm);
    pkForm->UpdateRect();
    // Comes last, when the hooks, the texture path and the form with its controls are all in
    // place.
    CAppWorldMapSystem::GetInstance()->Create();
    return true;
}

// Draws one map shot, or nothing when the world map was never created or there is no renderer.
void HudShot::DrawWorldMap(NiRenderer* pkRenderer, WorldMapShot eShot)
{
    CAppWorldMapSystem* pkMap = CAppWorldMapSystem::GetInstancePointer();
    if (!pkMap || !pkRenderer)
        return;
    // Closing first gives each shot the same starting point, whichever map the shot before left
    // open.
    pkMap->Close();
    // The sea chart is the only shot that needs another current map; the town map and the world
    // chart both run on "map_hud".
    CAppMapInfoTable::GetInstance()->SetCurrentMap(eShot == eSeaChart ? "map_sea" : "map_hud");
    pkMap->Toggle(eShot == eWorldChart ? 0 : 1);
    pkMap->Open();
    if (CAppMapViewBase* pkView = pkMap->GetCurrentView(); pkView && eShot == eTownMap)
    {
        // The mouse rests on the weapon smith's marker.
        float fX = 0.0f, fY = 0.0f;
        TownPixel(SHOP_NPC, fX, fY);
        // Packs the pointer into one integer, y in the upper and x in the lower 16 bits. TownPixel
        // gives the marker's corner, so 4 more pixels each way put the pointer inside it. A corner
        // at (100, 50) gives 54 * 65536 + 104 = 3539048.
        const std::int32_t iPoint =
            std::int32_t((std::uint32_t(std::uint16_t(fY + 4.0f)) << 16) | std::uint16_t(fX + 4.0f));
        pkView->Update(0.0f, iPoint);
    }
    else if (CAppMapViewBase* pkChartView = pkMap->GetCurrentView())
        pkChartView->Update(0.0f, 0);
    // Must come before both draws, which work in screen coordinates. The form is drawn first and
    // the map system's own drawing lands on top of it.
    pkRenderer->SetScreenSpaceCameraData();
    if (UIObjectBase* pkForm = CAppUIManager::GetInstance()->FindObject("UID_WORLDMAP_FORM"))
        pkForm->Draw(pkRenderer);
    pkMap->Draw(pkRenderer);
}

// The colour tells the place on the map: red grows to the right, green downwards, blue is
// constant. Inputs outside 0 to 1 are clamped; 0.999 keeps the highest index at 255, since 0.999 *
// 256 = 255.7. For (0.5, 0.25) the texel is (128, 64), which lies on a grid line, so the result is
// halved to (0.25, 0.125, 0.15).
NiColor HudShot::MiniMapColor(float fU, float fV)
{
    // A grid line every 32 texels darkens the ramp.
    const std::uint32_t uiX = std::uint32_t(std::fmin(std::fmax(fU, 0.0f), 0.999f) * MINIMAP_SIDE);
    const std::uint32_t uiY = std::uint32_t(std::fmin(std::fmax(fV, 0.0f), 0.999f) * MINIMAP_SIDE);
    // Texels 0, 32, 64 and so on in either direction form the lines, so the left column and the
    // top row are dark as well.
    const float fGrid = (uiX % 32 == 0 || uiY % 32 == 0) ? 0.5f : 1.0f;
    return NiColor((uiX / float(MINIMAP_SIDE)) * fGrid, (uiY / float(MINIMAP_SIDE)) * fGrid, 0.3f * fGrid);
}

HudShot::HudShot() = default;

// Stop returns at once when there is nothing to take down, so an explicit Stop before destruction
// does no harm.
HudShot::~HudShot()
{
    Stop();
}

// Sets up everything the draw methods need below kFolder. On false, kError names the failed part;
// what was already made stays until Stop or the destructor removes it.
bool HudShot::Start(const std::string& kFolder, std::string& kError)
{
    m_kFolder = kFolder;
    const std::filesystem::path kMap = std::filesystem::path(kFolder) / "Map";
    char acRect[128];
    // %g writes whole numbers without trailing zeros. The text becomes the LTWH line of all three
    // maps, so a world position has the same place on each of them.
    std::snprintf(acRect, sizeof acRect, "%g,%g,%g,%g", MAP_LEFT, MAP_TOP, MAP_WIDTH, MAP_HEIGHT);
    // The names have to fit together: id "hud" goes with the folder map_hud and the file
    // map_hud_MiniMap.ini, and likewise for as1 and sea. All three name hud.png, while the one
    // picture is written as hud_En.png in the folder En, in keeping with the "En" set as
    // m_szMiniMapValue below.
    if (!WriteText(kMap / "MiniMapFactorial.xml",
                   "<class name=\"MapFactorial\"><Map AreaCode=\"A_HUD\" id=\"hud\" MapType=\"0\" Count=\"0\"/>"
                   "<Map AreaCode=\"A_AS1\" id=\"as1\" MapType=\"3\" Count=\"0\"/>"
                   "<Map AreaCode=\"A_SEA\" id=\"sea\" MapType=\"3\" Count=\"0\"/></class>") ||
        !WriteText(kMap / "map_as1" / "map_as1_MiniMap.ini",
                   std::string("[MiniMapInfo]\nMiniTextureName=hud.png\nLTWH=") + acRect + "\nMiniMapZoom=1,1,2\n") ||
        !WriteText(kMap / "map_sea" / "map_sea_MiniMap.ini",
                   std::string("[MiniMapInfo]\nMiniTextureName=hud.png\nLTWH=") + acRect + "\nMiniMapZoom=1,1,2\n") ||
        !WriteText(kMap / "map_hud" / "map_hud_MiniMap.ini",
                   std::string("[MiniMapInfo]\nMiniTextureName=hud.png\nLTWH=") + acRect + "\nMiniMapZoom=0.5,1,2\n") ||
        !WriteMiniMap(kMap / "MiniMap" / "En" / "hud_En.png"))
    {
        kError = "cannot write the scratch installation below " + kFolder;
        return false;
    }
    // Set before the first singleton is made, so that Stop also cleans up after a Start that fails
    // further down. A failure above this line leaves only files behind.
    m_bStarted = true;
    // Asked before anything is created: registries that already stand belong to the caller and
    // must outlive Stop. The path manager below is handled the same way.
    m_bOwnRegistries = CAppDataRegistry::GetInstancePointer() == nullptr;
    if (m_bOwnRegistries)
        CreateDataRegistries();
    m_bOwnPathManager = g_pkAppPathManager == nullptr;
    if (m_bOwnPathManager)
        CAppPathManager::Create();
    // The paths are joined by plain text, so each one carries its closing slash.
    const std::string kMapPath = kMap.string() + "/";
    std::snprintf(g_pkAppPathManager->m_szMapPath, sizeof g_pkAppPathManager->m_szMapPath, "%s", kMapPath.c_str());
    std::snprintf(g_pkAppPathManager->m_szMiniMapPath, sizeof g_pkAppPathManager->m_szMiniMapPath, "%sMiniMap/En/",
                  kMapPath.c_str());
    std::snprintf(g_pkAppPathManager->m_szMiniMapCommonPath, sizeof g_pkAppPathManager->m_szMiniMapCommonPath,
                  "%sMiniMap/common/", kMapPath.c_str());
    std::snprintf(g_pkAppPathManager->m_szMiniMapValue, sizeof g_pkAppPathManager->m_szMiniMapValue, "En");
    CAppMapInfoTable::GetInstance()->SetCurrentMap("map_hud");

    // Makes a named object with its own node and enters it in the object registry. The registry
    // gets a raw pointer while the caller holds the ownership; moving the unique_ptr does not move
    // the object, so the registered address stays valid.
    auto MakeObject = [](std::uint32_t uiID, std::int32_t iType, const NiVector3& kAt, const char* pcName)
    {
        auto spObject = std::make_unique<CAppObjectBase>(uiID, iType);
        spObject->SetNode(new NiNode);
        spObject->SetPosition(kAt);
        spObject->SetName(pcName);
        CAppObjectRegistry::GetInstance()->Register(uiID, spObject.get());
        return spObject;
    };
    m_spAvatar = MakeObject(1, 0, AVATAR, "Avatar");
    NiMatrix3x3 kHeading;
    kHeading.MakeZRotation(AVATAR_HEADING);
    m_spAvatar->GetNode()->SetRotate(kHeading);
    SetAvatar(m_spAvatar.get());
    // The order is relied on: StartRadar takes index 0 as the monster and index 1 as the NPC.
    m_kObjects.push_back(MakeObject(MONSTER_ID, 1, MONSTER, "Monster"));
    m_kObjects.push_back(MakeObject(NPC_ID, 2, NPC, "Harbour master"));

    m_spCamera = new NiCamera;
    NiMatrix3x3 kYaw;
    kYaw.MakeZRotation(CAMERA_YAW);
    m_spCamera->SetRotate(kYaw);
    // The rotation set above is local; Update carries it into the world transform.
    m_spCamera->Update(0.0f);
    CAppCameraManager::GetInstance()->SetCurrentNiCamera(m_spCamera);

    // The chain stops at the first part that fails, which has then filled kError. The radar has to
    // be last, as its form is only loaded by the windows' part.
    return StartWorldMap(kMap, kError) && StartScreenMessages(kError) &&
           StartWindows(kMap.parent_path() / "UI", kError) && StartRadar(kError);
}

// Needs the layouts and the two objects made in Start; fails if the radar's form was not loaded.
bool HudShot::StartRadar(std::string& kError)
{
    // The radar's form comes from the demo layouts' bottom layer, loaded with the quick-slot bar.
    if (!CAppUIManager::GetInstance()->FindObject("UID_RADARVIEW"))
    {
        kError = "the demo layouts have no \"UID_RADARVIEW\"";
        return false;
    }
    CAppMapInfoTable::GetInstance()->SetCurrentMap("map_hud");
    CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstance();
    pkRadar->Create();
    pkRadar->AddObject(m_kObjects[0].get(), false, false);
    pkRadar->AddObject(m_kObjects[1].get(), false, false);
    // The target is named by its id, so the NPC is added to the radar first. This gives the shot
    // its target ring.
    pkRadar->ChangeTarget(NPC_ID, true);
    pkRadar->Update(0.0f);
    return true;
}

// Loads the few texts the messages use and adds the area whose name DrawScreenMessage shows.
bool HudShot::StartScreenMessages(std::string& kError)
{
    // Has to be read before GetInstance below is called, or a table made here would look like the
    // caller's.
    m_bOwnStrings = CAppStringTable::GetInstancePointer() == nullptr;
    std::vector<std::uint8_t> kImage;
    // Tab separated rows with the text in the fourth column. Where a text holds &<n>, the column
    // after it gives the format for n, %s for the area's name and %d for the seconds. The __END
    // row closes the table.
    if (!CAppStringTable::BuildFileImage("1\tNORMAL\tDISCOVERYMSG2\tYou have entered &<n>\tn=%s\r\n"
                                         "1\tNORMAL\tBATTLEAREAOVER\tYou are leaving the battle area\r\n"
                                         "1\tNORMAL\tBATTLESTART_INAREA\tReturn within &<n> seconds\tn=%d\r\n"
                                         "1\tNORMAL\tSECOND\ts\r\n1\tNORMAL\tMINUTE\tm\r\n"
                                         "__END\r\n",
                                         kImage) ||
        !CAppStringTable::GetInstance()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())))
    {
        kError = "cannot load the screen messages' string table";
        return false;
    }
    // DrawScreenMessage sends AREA_CODE in its entry, and this record gives that code its display
    // name.
    auto* pkArea = new CAppMapInfo(900, 0, AREA_CODE);
    pkArea->SetDisplayName(AREA_NAME);
    CAppMapInfoTable::GetInstance()->AddRecord(pkArea);
    // Set before any message is shown, so that entering the area plays nothing. Stop puts it back
    // to null.
    CAppAreaNameMessage::SetMusicFunction(&PlayNoAreaMusic);
    return true;
}

// Shows exactly one of the three messages. The renderer may be null: the camera and the banner are
// then skipped, but DrawAll still runs.
void HudShot::DrawScreenMessage(NiRenderer* pkRenderer, ScreenMessageShot eShot)
{
    CAppTimeLimitObjectManager* pkManager = CAppTimeLimitObjectManager::GetInstance();
    // Removes what an earlier shot left, so that two messages never share a picture.
    pkManager->Clear();
    if (eShot == eAreaName)
    {
        CAppAreaNameMessage* pkMessage = CAppAreaNameMessage::GetInstance();
        // Called before the entry is handed in, so the message is ready when the area is entered.
        pkMessage->SetReady();
        CAppAreaNameMessage::Entry kEntry;
        kEntry.m_ucType = 7;
        std::snprintf(kEntry.m_acCode, sizeof kEntry.m_acCode, "%s", AREA_CODE);
        pkMessage->OnAreaEntered(kEntry, CAppAreaNameMessage::SHOW_SECONDS);
    }
    else if (eShot == eCountdown)
    {
        auto* pkCountdown = new CAppBattleStartCountdown;
        pkCountdown->Start(3.0f, 1);
        pkManager->Add(pkCountdown, CAppBattleStartCountdown::REGISTRY_NAME, 2, true);
    }
    else
        ShowWinBanner();
    if (pkRenderer)
        pkRenderer->SetScreenSpaceCameraData();
    pkManager->DrawAll(pkRenderer);
    // The banner is a control of the loaded layouts: the UI draws it.
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // Looked up for the banner shot only; it stays null for the other shots or when there is no UI
    // manager.
    UIObjectBase* pkBanner = pkUI && eShot == eWinBanner ? pkUI->FindObject("UID_WINTEXT_ANI") : nullptr;
    if (pkBanner && pkBanner->IsShow() && pkRenderer)
    {
        pkBanner->UpdateRect();
        pkBanner->Draw(pkRenderer);
    }
}

void HudShot::DrawRadar(NiRenderer* pkRenderer)
{
    // The screen polygons draw through the screen-space camera, as the stages' UI pass does.
    if (pkRenderer)
        pkRenderer->SetScreenSpaceCameraData();
    // May be null before Start or after Stop, in which case nothing is drawn.
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
        pkRadar->Draw(pkRenderer);
}

// Takes everything down in dependency order and also works on a half finished Start. Moving a line
// can leave a raw pointer to a freed object.
void HudShot::Stop()
{
    if (!m_bStarted)
        return;
    // Cleared first, so a second call, such as the destructor's, does nothing.
    m_bStarted = false;
    // The windows go first, as their items and actors still use the object registry, the UI
    // manager and the path manager destroyed below.
    StopWindows();
    CAppAreaNameMessage::DestroyInstance();
    CAppTimeLimitObjectManager::DestroyInstance();
    CAppAreaNameMessage::SetMusicFunction(nullptr);
    if (m_bOwnStrings)
        CAppStringTable::DestroyInstance();
    CAppWorldMapSystem::DestroyInstance();
    // Sits between the end of the map system and the release of the hooks, so no one is left
    // holding the freed object.
    CAppWorldMapHooks::SetHooks(nullptr);
    m_spMapHooks.reset();
    // The tooltip lines' font.
    CAppFontManager::DestroyInstance();
    CAppRadarSystem::DestroyInstance();
    // The global avatar pointer is cleared before the object it points to is freed below.
    SetAvatar(nullptr);
    m_kObjects.clear();
    m_spAvatar.reset();
    CAppObjectRegistry::DestroyInstance();
    CAppCameraManager::DestroyInstance();
    m_spCamera = nullptr;
    CAppUIManager::DestroyInstance();
    // Made by the first icon the windows showed.
    UICommonUIManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    CAppMapInfoTable::DestroyInstance();
    // Path manager and registries go last, because nearly everything above was built on them, and
    // only if Start made them.
    if (m_bOwnPathManager)
        CAppPathManager::Destroy();
    if (m_bOwnRegistries)
        DestroyDataRegistries();
}

// --- The status, target and skill windows of the demo layouts ---

const char* HudShot::DefaultLayoutFolder()
{
#ifdef TALUVESTA_DEMO_LAYOUTS
    // The build may name the folder through the macro; without it there is no default folder.
    return TALUVESTA_DEMO_LAYOUTS;
#else
    return "";
#endif
}

namespace
{
// Loaded by StartWindows in this order, as names relative to the layout folder.
const char* const s_apcWindowLayouts[] = {"CharInven.xml",       "CharInfo.xml",      "ShipInfo.xml",
                                          "SelectShipPopup.xml", "TargetInfo.xml",    "SkillView.xml",
                                          "UserEquipView.xml",   "ItemLooting.xml",   "RandomItem.xml",
                                          "BattleMessages.xml",  "BonusSkillQuiz.xml"};
// DrawWindows hides all of these before a shot and draws the visible ones in this order, later
// ones on top. A form missing here would be neither hidden nor drawn.
const char* const s_apcWindowForms[] = {"UID_CHARINVENVIEW",
                                        "UID_CHARINVEN2VIEW",
                                        "UID_CHARINVEN3VIEW",
                                        "UID_CHARINVEN4VIEW",
                                        "UID_CHARINVEN5VIEW",
                                        "UID_CHARINFOACTIONFAMEVIEW",
                                        "UID_SHIPSTATUS_VIEW",
                                        "UID_SHIPINFO_VIEW",
                                        "UID_LAND_PCTARGET_VIEW",
                                        "UID_SKILLVIEW",
                                        "UID_CASTINGBAR_VIEW",
                                        "UID_USER_EQUIP_VIEW",
                                        "UID_ITEMLOOTINGFORM",
                                        "UID_LEVEL_TRIAL_INFO_VIEW",
                                        "UID_RANDOMITEM_VIEW",
                                        "UID_BUFF",
                                        "UID_DEBUFF",
                                        "UID_BONUSQUIZ_FORM"};
} // namespace

// Writes one opaque picture with a block per colour, side by side, as the strips for control
// states need. The list must not be empty, or the picture has no width.
bool HudShot::WriteBlocks(const std::filesystem::path& kPath, std::uint32_t uiBlockWidth, std::uint32_t uiHeight,
                          const std::vector<NiColor>& kColors)
{
    std::filesystem::create_directories(kPath.parent_path());
    const std::uint32_t uiWidth = uiBlockWidth * std::uint32_t(kColors.size());
    std::vector<std::uint8_t> kPixels(std::size_t(uiWidth) * uiHeight * 4);
    for (std::uint32_t uiY = 0; uiY < uiHeight; ++uiY)
        for (std::uint32_t uiX = 0; uiX < uiWidth; ++uiX)
        {
            // The block follows from the column: in a strip of two 16 pixel blocks, column 20
            // gives 20 / 16 = 1, the second colour.
            const NiColor& kColor = kColors[uiX / uiBlockWidth];
            std::uint8_t* puc = &kPixels[(std::size_t(uiY) * uiWidth + uiX) * 4];
            puc[0] = std::uint8_t(kColor.r * 255.0f + 0.5f);
            puc[1] = std::uint8_t(kColor.g * 255.0f + 0.5f);
            puc[2] = std::uint8_t(kColor.b * 255.0f + 0.5f);
            puc[3] = 255;
        }
    return WriteRGBAPNG(kPath.string().c_str(), uiWidth, uiHeight, kPixels.data(), uiWidth * 4);
}

// Runs in fixed stages: pictures, paths, systems, layouts, binding, and then the demo data. Any
// failure returns false at once and leaves the clean-up to StopWindows.
bool HudShot::StartWindows(const std::filesystem::path& kUI, std::string& kError)
{
    // The pictures the demo layouts name, in plain colours; the check box strip is off and on side by side.
    if (!WriteBlocks(kUI / "LoginPanel.png", 8, 8, {PANEL_COLOR}) ||
        !WriteBlocks(kUI / "LoginField.png", 8, 8, {FIELD_COLOR}) ||
        !WriteBlocks(kUI / "LoginHint.png", 8, 8, {GAUGE_COLOR}) ||
        !WriteBlocks(kUI / "OptionCheck.png", 16, 16, {FIELD_COLOR, GAUGE_COLOR}) ||
        !WriteRadarMarks(kUI / "RadarMarks.png") || !WriteBarPictures(kUI, kError))
    {
        kError = "cannot write the windows' pictures below " + kUI.string();
        return false;
    }
    if (!WriteBattlePictures(kUI, kError))
        return false;
    // The inventory keeps its views' layout in the settings folder: the scratch folder's.
    m_kSavedSettingPath = g_pkAppPathManager->m_szSettingPath;
    // Tells StopWindows that a saved path exists. If this method fails earlier, the saved string
    // is still empty and must not overwrite the real path. m_bUIXmlPathSet below does the same for
    // the layout path.
    m_bSettingPathSet = true;
    std::snprintf(g_pkAppPathManager->m_szSettingPath, sizeof g_pkAppPathManager->m_szSettingPath, "%s/",
                  m_kFolder.c_str());

    // The systems make their data items before the layouts link to them.
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstance();
    CAppCharacterStatusWindow* pkCharacter = CAppCharacterStatusWindow::GetInstance();
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    // Called only to bring the instance and its data items into being; StartSkills fills it later.
    CAppSkillWindow::GetInstance();
    CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstance();
    CAppRandomBoxSystem* pkRandomBox = CAppRandomBoxSystem::GetInstance();
    // The windows' layouts, the includes of the game's top layer "GameUIInclude_Top.xml" (whose world map window
    // the world map shots set up themselves); includes are named relative to the UI folder, the layouts' folder here.
    m_kSavedUIXmlPath = g_pkAppPathManager->m_szUIXmlPath;
    m_bUIXmlPathSet = true;
    std::snprintf(g_pkAppPathManager->m_szUIXmlPath, sizeof g_pkAppPathManager->m_szUIXmlPath, "%s/",
                  m_kLayoutFolder.c_str());
    for (const char* pcLayout : s_apcWindowLayouts)
    {
        const std::string kPath = (std::filesystem::path(m_kLayoutFolder) / pcLayout).string();
        if (!CAppUIManager::GetInstance()->LoadLayout(kPath.c_str(), 2))
        {
            kError = "cannot load the layout " + kPath;
            return false;
        }
    }
    // The controls exist only once the layouts are loaded, so the binding has to follow the loop.
    pkInventory->InitWindow();
    pkTarget->BindControls();
    pkRandomBox->BindControls();

    // The demo character: its gauges, levels and stats, a bag of 49 slots over three views.
    pkCharacter->SetName("Rowan");
    pkCharacter->SetMaxHP(MAX_HP);
    pkCharacter->SetHP(HP);
    pkCharacter->SetMaxACT(MAX_ACT);
    pkCharacter->SetACT(ACT);
    pkCharacter->SetLevel(0, 12);
    pkCharacter->SetLevel(1, 4);
    // Gives the six stats the values 10, 13, 16, 19, 22 and 25, all different, so that a swapped
    // pair shows in the picture.
    for (std::int32_t i = 0; i < 6; ++i)
        pkCharacter->SetStat(i, 10 + 3 * i);
    pkCharacter->SetStatusPoint(2);
    pkInventory->SetMoney(12500.0);
    // Two calls add two views to the first, making room for the bag size set next.
    pkInventory->OpenNextView();
    pkInventory->OpenNextView();
    pkInventory->SetBagSlotCount(49);

    // The demo ship in the first of two slots.
    pkFleet->ResetSlots(2);
    pkFleet->GetOrCreateShip(0)->SetName("Sea Wren");
    pkFleet->ShowShip(0);
    pkFleet->SelectShip(0);
    pkFleet->SetShownMaxDurability(MAX_HULL);
    pkFleet->SetDurability(0, HULL);
    pkFleet->SetMaxEnergy(MAX_ENERGY);
    pkFleet->SetEnergy(0, ENERGY);

    // A wounded monster as the target.
    auto spMonster = std::make_unique<CAppMonsterActor>(TARGET_ID);
    spMonster->SetNode(new NiNode);
    spMonster->SetName("Reef crab");
    spMonster->SetMaxHP(TARGET_MAX_HP);
    // The current HP goes in as a change after the maximum, leaving the crab at TARGET_HP of
    // TARGET_MAX_HP.
    CAppHPChange kChange;
    kChange.m_iNewHP = TARGET_HP;
    spMonster->ApplyHPChange(kChange);
    // The registry keeps the raw pointer and m_spTarget the ownership, so StopWindows has to
    // unregister the id before it frees the monster. The player below follows the same rule.
    CAppObjectRegistry::GetInstance()->Register(TARGET_ID, spMonster.get());
    m_spTarget = std::move(spMonster);

    // The player whose equipment the equipment view's answer names.
    CAppUserEquipViewSystem::GetInstance()->Bind();
    auto spPlayer = std::make_unique<CAppUserActor>(EQUIP_PLAYER_ID);
    spPlayer->SetNode(new NiNode);
    spPlayer->SetName(EQUIP_PLAYER_NAME);
    CAppObjectRegistry::GetInstance()->Register(EQUIP_PLAYER_ID, spPlayer.get());
    m_spEquipPlayer = std::move(spPlayer);
    // The order matters: StartSkills checks for tables that the item and tooltip parts have put in
    // place.
    return StartItems(kUI, kError) && StartTooltips(kUI, kError) && StartQuickSlots(kError) && StartSkills(kUI, kError);
}

bool HudShot::StartSkills(const std::filesystem::path& kUI, std::string& kError)
{
    // The demo skill tables were written with the item tables and loaded with the tooltips'; their icons.
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // One known record serves as the test that the skill tables are loaded; without it the skills
    // below would have no rows to refer to.
    if (!pkTables || !pkTables->GetSkillActionRecord(2, 0) || !DemoSkillTables::WriteIcons((kUI / "Icon").string()))
    {
        kError = "the demo skill tables are not loaded or their icons cannot be written below " + kUI.string();
        return false;
    }
    // The demo character's class and skills as the download brings them, before the view is bound.
    CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstance();
    pkSkills->InitLists(DemoSkillTables::DEMO_CLASS);
    // Slots count from 1 and run on over the whole list, whatever the skill's type.
    std::uint8_t ucSlot = 1;
    for (const DemoSkillTables::DemoSkill& kSkill : DemoSkillTables::DEMO_SKILLS)
        pkSkills->OnSkillLearnt(kSkill.m_ucActType, ucSlot++,
                                DemoSkillTables::RowOf(kSkill.m_iCodeIndex, kSkill.m_iLevel), nullptr);
    // The side is also the index into both point tables, so each needs two entries.
    for (std::int32_t iSide = 0; iSide < 2; ++iSide)
    {
        pkSkills->SetSkillPoints(iSide, DemoSkillTables::DEMO_SKILL_POINTS[iSide]);
        pkSkills->SetResetPoints(iSide, DemoSkillTables::DEMO_RESET_POINTS[iSide]);
    }
    // Runs after the lists and points are filled, and fails when the layouts hold no skill form.
    if (!pkSkills->Create())
    {
        kError = "the skill window found no \"UID_SKILLVIEW\"";
        return false;
    }
    pkSkills->SetListMode(0);
    return true;
}

// Hides all window forms, brings the systems into the shot's state, shows the forms listed in
// kShown and draws what is visible. Shots whose system opens its own window leave kShown empty.
void HudShot::DrawWindows(NiRenderer* pkRenderer, WindowShot eShot)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    if (!pkUI || !pkInventory || !pkRenderer)
        return;
    // The quick slots have their own drawing and return here; their cases in the switch below only
    // complete the list.
    if (eShot == eQuickSlotLand || eShot == eQuickSlotSea)
    {
        DrawQuickSlots(pkRenderer, eShot == eQuickSlotSea);
        return;
    }
    // Clears what the previous shot left visible, since forms keep their state between calls.
    for (const char* pcForm : s_apcWindowForms)
    {
        if (UIObjectBase* pkForm = pkUI->FindObject(pcForm))
            pkForm->SetShow(false);
    }
    std::vector<const char*> kShown;
    switch (eShot)
    {
    // The mode is toggled only when it differs from the wanted one. In mode 0 the views shot
    // compares false with true and toggles, while the plain inventory shot compares false with
    // false and leaves it.
    case eInventory:
    case eInventoryViews:
        // One window on its second page, or the first three views each in its window.
        if ((pkInventory->GetOpenMode() != 0) != (eShot == eInventoryViews))
            pkInventory->ToggleOpenMode();
        if (eShot == eInventory)
            pkInventory->SelectPage(1);
        else
        {
            for (std::int32_t i = 0; i < 3; ++i)
                pkInventory->SetViewChecked(i, true);
        }
        // ToggleWindow flips the present state, so all views are hidden first; otherwise a
        // repeated shot could close the window instead of opening it.
        for (std::int32_t i = 0; i < CAppInventorySystem::VIEW_CNT; ++i)
            pkInventory->ShowViewByIndex(i, false);
        pkInventory->ToggleWindow();
        break;
    case eCharacter:
        kShown = {"UID_CHARINFOACTIONFAMEVIEW"};
        break;
    case eShip:
        kShown = {"UID_SHIPSTATUS_VIEW"};
        break;
    case eShipPopup:
        kShown = {"UID_SHIPINFO_VIEW"};
        break;
    case eTarget:
        // The target is applied only if it is not yet the current one, so repeating the shot
        // changes nothing.
        if (CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
            pkTarget && pkTarget->GetTargetId() != std::int32_t(TARGET_ID))
        {
            pkTarget->ApplyTarget(TARGET_ID, 7);
            pkTarget->Update();
        }
        kShown = {"UID_LAND_PCTARGET_VIEW"};
        break;
    case eSkills:
        // A cast in progress: the bar's range is the cast's length, its value the time gone.
        if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer(); pkSkills && !pkSkills->IsCasting())
        {
            // Runs only while no cast is under way, so a second shot does not lengthen the bar.
            // The length is handed over in milliseconds: 2 seconds would be 2000.
            pkSkills->SetCasting(true);
            pkSkills->ExtendCast(CAST_SECONDS * 1000.0f);
            pkSkills->ShowCastingBar(true);
        }
        // The item takes an integer, so the elapsed time goes in as the bits of the float; a plain
        // conversion would lose the fraction.
        if (CAppDataItem* pkCast = CAppDataRegistry::GetInstance()->Find("DID_CASTINGTIME"))
            pkCast->SetIntValue(CAppNumericData::FloatBits(CAST_ELAPSED));
        kShown = {"UID_SKILLVIEW", "UID_CASTINGBAR_VIEW"};
        break;
    // These shots show no form; DrawTooltip at the end does their whole picture.
    case eItemTooltip:
    case eRingTooltip:
    case eShellTooltip:
    case ePetTooltip:
    case eSkillTooltip:
    case eQuickSlotLand:
    case eQuickSlotSea:
        break;
    case eEquipPanel:
    case eCommercePrices:
        // An earlier views shot may have left the separate windows on, so the single window is
        // brought back before its first page is chosen.
        if (pkInventory->GetOpenMode() != 0)
            pkInventory->ToggleOpenMode();
        pkInventory->SelectPage(0);
        if (eShot == eCommercePrices)
        {
            // The NPC shop of the port hands over its price rates.
            const float afRates[] = {GOODS_RATE};
            // The second argument is the number of rates and must match the array.
            pkInventory->RefreshGoodsPrices(afRates, 1);
        }
        for (std::int32_t i = 0; i < CAppInventorySystem::VIEW_CNT; ++i)
            pkInventory->ShowViewByIndex(i, false);
        pkInventory->ToggleWindow();
        break;
    case eLoot:
        ShowLoot();
        break;
    case eLevelTrialResult:
        ShowLevelTrialResult();
        break;
    case eRandomBox:
        ShowRandomBox();
        break;
    case eBuffRows:
        ShowBuffRows();
        kShown = {"UID_BUFF", "UID_DEBUFF"};
        break;
    case eQuiz:
        ShowQuiz();
        kShown = {"UID_BONUSQUIZ_FORM"};
        break;
    case eSkillPet:
        ShowPetPart();
        kShown = {"UID_SKILLVIEW"};
        break;
    case eEquipView:
    {
        // The server's answer for the player, two worn items in it, with the pointer where a menu was clicked.
        CAppMouseState::GetInstance()->SetPosition(EQUIP_POINTER_X, EQUIP_POINTER_Y);
        EquipViewAnswer::Entry kSword;
        kSword.m_iSlot = 0;
        kSword.m_ucKind = 4;
        kSword.m_usIndex = 1;
        // Copied from the sword, so the hat shares its kind and differs only in slot and index.
        EquipViewAnswer::Entry kHat = kSword;
        kHat.m_iSlot = 5;
        kHat.m_usIndex = 2;
        const std::vector<std::uint8_t> kAnswer = EquipViewAnswer::Write(0, EQUIP_PLAYER_ID, 2, {kSword, kHat});
        // Goes through the same byte form as a server's answer, so the picture covers the reading
        // of the answer too. The bytes belong to kAnswer, which ends with this block.
        CAppUserEquipViewSystem::GetInstance()->Show(reinterpret_cast<const char*>(kAnswer.data()),
                                                     std::uint32_t(kAnswer.size()));
        break;
    }
    }
    for (const char* pcForm : kShown)
    {
        if (UIObjectBase* pkForm = pkUI->FindObject(pcForm))
            pkForm->SetShow(true);
    }
    pkRenderer->SetScreenSpaceCameraData();
    // Asks each form whether it is visible, which also catches those that a system opened itself.
    // The rectangles are brought up to date before drawing, as a form may just have been shown or
    // moved.
    for (const char* pcForm : s_apcWindowForms)
    {
        UIObjectBase* pkForm = pkUI->FindObject(pcForm);
        if (pkForm && pkForm->IsShow())
        {
            pkForm->UpdateRect();
            pkForm->Draw(pkRenderer);
        }
    }
    // Drawn last, so that a tooltip lies over the windows.
    DrawTooltip(pkRenderer, eShot);
}

// Also runs after a Start that failed before or within StartWindows, so each step has to cope with
// a part that was never made.
void HudShot::StopWindows()
{
    // The popup and the inventory's items go before the tables they were made from.
    CAppSelectShipPopup::DestroyInstance();
    StopBattle();
    StopQuickSlots();
    StopLoot();
    StopLevelTrial();
    CAppRandomBoxSystem::DestroyInstance();
    StopTooltips();
    CAppUserEquipViewSystem::DestroyInstance();
    // The id leaves the registry before the actor is freed, or the registry would keep a dangling
    // pointer. The registry itself may be missing.
    if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        pkRegistry->Unregister(EQUIP_PLAYER_ID);
    m_spEquipPlayer.reset();
    StopPet();
    CAppSkillWindow::DestroyInstance();
    CAppSkillUseChecker::DestroyInstance();
    CAppTargetInfoSystem::DestroyInstance();
    CAppShipStatusWindow::DestroyInstance();
    CAppCharacterStatusWindow::DestroyInstance();
    CAppInventorySystem::DestroyInstance();
    // Follows the inventory's end, because its items were made from the tables released here.
    StopItems();
    if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        pkRegistry->Unregister(TARGET_ID);
    m_spTarget.reset();
    // Puts the path back only if StartWindows replaced it. This matters when the path manager is
    // the caller's and lives on after Stop.
    if (g_pkAppPathManager && m_bSettingPathSet)
        std::snprintf(g_pkAppPathManager->m_szSettingPath, sizeof g_pkAppPathManager->m_szSettingPath, "%s",
                      m_kSavedSettingPath.c_str());
    m_bSettingPathSet = false;
    if (g_pkAppPathManager && m_bUIXmlPathSet)
        std::snprintf(g_pkAppPathManager->m_szUIXmlPath, sizeof g_pkAppPathManager->m_szUIXmlPath, "%s",
                      m_kSavedUIXmlPath.c_str());
    m_bUIXmlPathSet = false;
}
