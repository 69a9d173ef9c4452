// HudShot: the game windows drawn headless for pictures: a scratch installation with a generated mini-map
// picture (a colour ramp, u to red and v to green, with a grid) and its map record, a demo avatar and tracked
// objects in the object registry, a camera, and the radar on the demo layouts' form "UID_RADARVIEW" (the bottom
// layer's), its "RadarMarks.png" written with solid-colour cut-outs for the arrow, cone, target ring and markers. The
// world map window "UID_WORLDMAP_FORM" shows the same town with two NPC markers (one under the mouse, with its tooltip
// line), a party member and a mission marker, the world chart "map_as1" and the sea chart "map_sea" in the area view;
// its pictures (NPC and party strips, the player point, the marks) are generated solid colours. The area-name message
// shows "Harbour Square" with its discovery line and the battle-area countdown its warning, from a small string table.
// Each window is drawn into the viewer's open frame.
//
// The positions and colours the pictures are checked at are public below. Needs the engine started and an
// OffscreenViewer started (the current renderer) before Start; the data registries and the path object are made unless
// they exist. Stop undoes everything Start made. Main thread.
#pragma once

#include "DemoSkillTables.h"
#include "NiColor.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CAppObjectBase;
class HudShotBarServices;
class HudShotExplainServices;
class HudShotMapHooks;
class HudShotPetServices;
class NiCamera;
class NiRenderer;
class UIExplainWindow;
class UIForm;
class UIIcon;

class HudShot
{
public:
    // The demo mini-map rectangle (left, top, width, height) and its first zoom.
    static constexpr float MAP_LEFT = 0.0f, MAP_TOP = 10000.0f, MAP_WIDTH = 10000.0f, MAP_HEIGHT = 10000.0f;
    static constexpr float ZOOM = 0.5f;
    // The avatar and its heading (radians about z); the camera's yaw.
    static inline const NiVector3 AVATAR{5000.0f, 5000.0f, 0.0f};
    static constexpr float AVATAR_HEADING = 0.6f;
    static constexpr float CAMERA_YAW = 2.0f;
    // Two tracked objects (a monster and an NPC, the NPC targeted) north-east and south-west of the avatar.
    static inline const NiVector3 MONSTER{5900.0f, 5900.0f, 0.0f};
    static inline const NiVector3 NPC{4200.0f, 4400.0f, 0.0f};
    static constexpr std::uint32_t MONSTER_ID = 101;
    static constexpr std::uint32_t NPC_ID = 102;
    // Picture colours.
    static inline const NiColor MONSTER_COLOR{1.0f, 0.0f, 0.0f};
    static inline const NiColor NPC_COLOR{0.0f, 0.0f, 1.0f};
    static inline const NiColor ARROW_COLOR{1.0f, 1.0f, 0.0f};
    static inline const NiColor RING_COLOR{0.0f, 1.0f, 1.0f};
    static inline const NiColor CONE_COLOR{1.0f, 1.0f, 1.0f};

    HudShot();
    ~HudShot();
    HudShot(const HudShot&) = delete;
    HudShot& operator=(const HudShot&) = delete;

    // Lays out the scratch installation below the folder and builds the windows; false with a message.
    bool Start(const std::string& kFolder, std::string& kError);
    void Stop();

    // Draws the radar into the open frame.
    void DrawRadar(NiRenderer* pkRenderer);
    // The world map pictures: the town with its markers, the world chart, the sea chart in the area view.
    enum WorldMapShot
    {
        eTownMap,
        eWorldChart,
        eSeaChart
    };
    // Opens the world map window on the picture and draws it (form, picture and markers) into the open frame.
    void DrawWorldMap(NiRenderer* pkRenderer, WorldMapShot eShot);

    // The short-lived screen messages: the area name with its discovery line, and the battle-area countdown.
    enum ScreenMessageShot
    {
        eAreaName,
        eCountdown,
        // The win banner of "BattleMessages.xml" shown by a battle result text in the registry.
        eWinBanner
    };
    // Registers the message with the time-limited object registry and draws the registry into the open frame.
    void DrawScreenMessage(NiRenderer* pkRenderer, ScreenMessageShot eShot);
    static constexpr const char* AREA_CODE = "A_HUDSQUARE";
    static constexpr const char* AREA_NAME = "Harbour Square";

    // The world map's image control (left, top, right, bottom), its NPCs and pictures' colours.
    static constexpr std::int16_t IMAGE_LEFT = 40, IMAGE_TOP = 60, IMAGE_RIGHT = 552, IMAGE_BOTTOM = 572;
    static inline const NiVector3 SHOP_NPC{2500.0f, 7500.0f, 0.0f};
    static inline const NiVector3 GUARD_NPC{7000.0f, 3000.0f, 0.0f};
    static inline const NiVector3 PARTY_MEMBER{6000.0f, 6500.0f, 0.0f};
    static inline const NiVector3 MISSION_GOAL{3000.0f, 2000.0f, 0.0f};
    static inline const NiColor NPC_NORMAL_COLOR{0.0f, 0.0f, 1.0f};
    static inline const NiColor NPC_HOVER_COLOR{1.0f, 0.0f, 1.0f};
    static inline const NiColor PARTY_COLOR{0.0f, 1.0f, 0.0f};
    static inline const NiColor MISSION_COLOR{1.0f, 0.5f, 0.0f};
    static inline const NiColor POINT_COLOR{1.0f, 1.0f, 1.0f};
    static inline const NiColor TOOLTIP_COLOR{0.1f, 0.1f, 0.35f};
    // The player point's picture: a bar 32 pixels wide and 8 high.
    static constexpr std::uint32_t POINT_WIDTH = 32, POINT_HEIGHT = 8;
    // The top-left pixel corner of a world point on the town's picture.
    static void TownPixel(const NiVector3& kAt, float& fX, float& fY);
    // The mini-map picture's colour at texture coordinates (u, v).
    static NiColor MiniMapColor(float fU, float fV);

    // The game windows of the demo layouts ("CharInven.xml", "CharInfo.xml", "ShipInfo.xml", "SelectShipPopup.xml",
    // "TargetInfo.xml", "SkillView.xml", "UserEquipView.xml", "ItemLooting.xml", "RandomItem.xml" of the layout folder)
    // with the demo character: one window with its bag page, the bag's separate views, the character window, the ship
    // window, the target panel on a monster, the skill window with the casting bar half full, and another player's
    // equipment view filled from a written answer, opened beside the pointer at EQUIP_POINTER (the target and the
    // answer are applied when their shots are drawn); then the ship popup of the demo ship (its hull over the
    // silhouette's cells). The demo character's items (a gun, bullets linked to weapon set 0, two commerce goods priced
    // at a port) and the ship's hull come from tables the table skeleton writes into the scratch folder; every item
    // icon is a solid ICON_COLOR square, every silhouette cell a SILHOUETTE_COLOR one.
    enum WindowShot
    {
        eInventory,
        eInventoryViews,
        eCharacter,
        eShip,
        eTarget,
        eSkills,
        eEquipView,
        eShipPopup,
        eItemTooltip,
        eQuickSlotLand,
        eQuickSlotSea,
        // The first view on its first page: the character panel with the gun and the linked bullets, the goods
        // list and the owned-ship row; then the same window once the port's prices reached the goods.
        eEquipPanel,
        eCommercePrices,
        eLoot,
        // The information windows beside a bag icon at TIP_ICON: a ring with the two worn rings compared to its
        // left, a shell bundle while an NPC shop's buy window is open (its bundle price line), a dead combat pet
        // (its state line red) and a character skill whose swords the player does not hold (the weapon line red).
        eRingTooltip,
        eShellTooltip,
        ePetTooltip,
        eSkillTooltip,
        // The level trial's result window ("tower_rank.xml") after leaving the tower: the best party's members as
        // their party pictures (TRIAL_FACE_COLORS, one per member), the own party's and the other parties' rows.
        eLevelTrialResult,
        // The random box window in the middle of the screen after its opening: the eight frames shown, the demo
        // gun as what the box gave.
        eRandomBox,
        // The own buff and debuff rows ("UID_BUFF", "UID_DEBUFF" of "BattleMessages.xml") with BUFF_ICONS buffs
        // and DEBUFF_ICONS debuffs, the first buff's time BUFF_SECONDS (white), the first debuff's DEBUFF_SECONDS
        // (red).
        eBuffRows,
        // The bonus-skill quiz ("BonusSkillQuiz.xml") opened with three cards of the faces QUIZ_CARDS (the last
        // card shows face 3, the server's secret) and the keys' faces QUIZ_KEYS (the fourth key face 3).
        eQuiz,
        // The skill window's pet part: a summoned combat pet of level PET_LEVEL named PET_ITEM_NAME, its face
        // picture (PET_FACE_COLOR), the demo pet skills of its slots PET_SKILL_SLOTS (icons of the demo pet skill
        // sheet's colour) and the slot buttons its record opens at its level (PET_SLOT_LEVELS, PET_SLOT_OPEN).
        eSkillPet
    };
    // Shows only that shot's windows and draws them into the open frame.
    void DrawWindows(NiRenderer* pkRenderer, WindowShot eShot);
    // Writes a PNG picture of side-by-side solid blocks of the size, one colour per block (its folder made).
    static bool WriteBlocks(const std::filesystem::path& kPath, std::uint32_t uiBlockWidth, std::uint32_t uiHeight,
                            const std::vector<NiColor>& kColors);
    // The demo layouts' folder the windows are read from (set before Start; default: the source tree's).
    void SetLayoutFolder(const std::string& kFolder) { m_kLayoutFolder = kFolder; }
    static const char* DefaultLayoutFolder();
    // The windows' pictures: backdrop, gauge field and gauge fill.
    static inline const NiColor PANEL_COLOR{0.15f, 0.25f, 0.45f};
    static inline const NiColor FIELD_COLOR{0.05f, 0.05f, 0.05f};
    static inline const NiColor GAUGE_COLOR{1.0f, 0.6f, 0.1f};
    // The demo character's and ship's gauges: HP 150 of 200, ACT 30 of 120, hull 60 of 100, energy 20 of 80; the
    // target's HP 80 of 200; a cast of two seconds one second in.
    static constexpr std::int32_t HP = 150, MAX_HP = 200, ACT = 30, MAX_ACT = 120;
    static constexpr std::int32_t HULL = 60, MAX_HULL = 100, ENERGY = 20, MAX_ENERGY = 80;
    static constexpr std::int32_t TARGET_HP = 80, TARGET_MAX_HP = 200;
    static constexpr std::uint32_t TARGET_ID = 103;
    // The player whose equipment is shown, and where the pointer stands when the answer arrives.
    static constexpr std::uint32_t EQUIP_PLAYER_ID = 104;
    static constexpr const char* EQUIP_PLAYER_NAME = "Wanderer";
    static constexpr std::int32_t EQUIP_POINTER_X = 300, EQUIP_POINTER_Y = 220;
    static constexpr float CAST_SECONDS = 2.0f, CAST_ELAPSED = 1.0f;
    // Item icons and the silhouette's cells.
    static inline const NiColor ICON_COLOR{0.2f, 0.85f, 0.3f};
    static inline const NiColor SILHOUETTE_COLOR{0.7f, 0.75f, 0.8f};
    // The port's commerce slots (the list shows three rows), the goods' base price and the port's rate: 5 x 2.5
    // shows "13".
    static constexpr std::int32_t GOODS_SLOTS = 2;
    static constexpr float GOODS_BASE_PRICE = 5.0f, GOODS_RATE = 2.5f;
    // The item rows the demo character's things are made from; the bullets' stack.
    static constexpr std::uint16_t GUN_ROW = 1, BULLET_ROW = 1, GOODS_ROW = 1, HULL_ROW = 1;
    static constexpr std::int32_t BULLET_COUNT = 40;
    // The item tooltip shot: a +3 knife with seal and fusion options whose 32-pixel icon stands at TIP_ICON, its
    // information window in the demo layouts' frame (a gold edge of TIP_EDGE_SIZE pixels around a dark middle).
    static constexpr std::int16_t TIP_ICON_X = 960, TIP_ICON_Y = 200;
    static constexpr std::uint32_t TIP_EDGE_SIZE = 6;
    static inline const NiColor TIP_EDGE_COLOR{0.75f, 0.6f, 0.25f};
    static inline const NiColor TIP_MIDDLE_COLOR{0.08f, 0.1f, 0.2f};
    // The information window the last item tooltip shot opened, null before one; iWindow names the manager's
    // window (0 the main one, 1 and 2 the comparison windows).
    UIExplainWindow* GetTooltipWindow(std::int32_t iWindow = 0) const;
    // The ring shot: the hovered ring is row TIP_RING_ROW of the accessory table, the worn rings the next two rows.
    static constexpr std::uint16_t TIP_RING_ROW = 1;
    // The shell shot: a bundle of TIP_SHELL_BUNDLE shells at TIP_SHELL_PRICE each, bought at the shop's tax rate
    // TIP_SHOP_RATE (20 x 3 + 30: "90"). Whether the shop's buy window is open while the shot is drawn (default
    // open).
    static constexpr std::int32_t TIP_SHELL_BUNDLE = 20;
    static constexpr float TIP_SHELL_PRICE = 3.0f, TIP_SHOP_RATE = 0.5f;
    void SetTooltipShopOpen(bool bOpen) { m_bTipShopOpen = bOpen; }
    // The pet shot: a combat pet of level TIP_PET_LEVEL, dead. The skill shot: the first demo land skill at level 2
    // (a row the generated name table names), which needs swords.
    static constexpr std::uint8_t TIP_PET_LEVEL = 20;
    static constexpr std::uint16_t TIP_SKILL_ROW = DemoSkillTables::RowOf(0, 2);
    // Requirement lines the player does not meet.
    static inline const NiColor TIP_RED_COLOR{1.0f, 0.0f, 0.0f};
    // The quick-slot bar shots ("GameUIInclude_Bottom.xml"): on land three rows (a potion in its cooldown at
    // position 0, the linked bullets at 13, a skill of slot number BAR_SKILL_SLOT at 26), at sea page 2 (the potion
    // at position 3, the skill at 5). Item icons are ICON_COLOR, the skill's BAR_SKILL_COLOR, the link's corner
    // mark BAR_MARK_COLOR.
    static constexpr std::uint16_t BAR_POTION_SERIAL = 5, BAR_POTION_BAG_SLOT = 0, BAR_BULLET_BAG_SLOT = 3;
    static constexpr std::uint8_t BAR_SKILL_SLOT = 9;
    static constexpr float BAR_COOLDOWN_TOTAL = 10.0f, BAR_COOLDOWN_ELAPSED = 4.0f;
    // The skill's icon is the demo skill tables' sheet of its act type (the skill window shows the same sheet).
    static inline const NiColor BAR_SKILL_COLOR{DemoSkillTables::ICON_COLOURS[0][0] / 255.0f,
                                                DemoSkillTables::ICON_COLOURS[0][1] / 255.0f,
                                                DemoSkillTables::ICON_COLOURS[0][2] / 255.0f};
    static inline const NiColor BAR_MARK_COLOR{1.0f, 1.0f, 0.0f};
    // The top-left pixel of a bar cell: row 0 the main row, 1-4 the extension rows above it; position 0-11.
    static void GetBarCell(std::int32_t iRow, std::int32_t iPosition, std::int32_t& iX, std::int32_t& iY);
    // The loot shot: a dead reef crab LOOT_CORPSE_ID beside the avatar dropped LOOT_MONEY money, the demo gun and
    // the bullets, all the player's to take; its loot window "UID_ITEMLOOTINGFORM" (of "ItemLooting.xml")
    // opens on it.
    static constexpr std::uint32_t LOOT_CORPSE_ID = 105;
    static constexpr std::uint32_t LOOT_MONEY = 1500;
    // The level trial's best party: TRIAL_BEST_MEMBERS members of the classes and genders below, each with a party
    // picture of its colour in its character's folder; the pictures' size.
    static constexpr std::uint32_t TRIAL_BEST_MEMBERS = 3;
    static constexpr std::uint8_t TRIAL_CLASSES[TRIAL_BEST_MEMBERS] = {0, 1, 2};
    static constexpr std::uint8_t TRIAL_GENDERS[TRIAL_BEST_MEMBERS] = {0, 0, 0};
    static inline const NiColor TRIAL_FACE_COLORS[TRIAL_BEST_MEMBERS] = {
        {0.9f, 0.2f, 0.2f}, {0.2f, 0.9f, 0.2f}, {0.2f, 0.3f, 0.95f}};
    static constexpr std::uint32_t TRIAL_FACE_SIZE = 64;
    // The buff rows shot: icons are solid BUFF_COLOR or DEBUFF_COLOR squares.
    static constexpr std::uint32_t BUFF_ICONS = 3, DEBUFF_ICONS = 2;
    static constexpr float BUFF_SECONDS = 125.0f, DEBUFF_SECONDS = 8.0f;
    static inline const NiColor BUFF_COLOR{0.3f, 0.6f, 1.0f};
    static inline const NiColor DEBUFF_COLOR{0.8f, 0.2f, 0.6f};
    // The win banner's backdrop is the panel colour (the layout's "LoginPanel.png").
    // The quiz shot: the card faces' colours (face 0-3; wrong answers 4-7 darker, answered 8 white), the cards'
    // and keys' faces.
    static inline const NiColor QUIZ_FACE_COLORS[4] = {
        {0.9f, 0.2f, 0.2f}, {0.2f, 0.8f, 0.3f}, {0.2f, 0.3f, 0.9f}, {0.95f, 0.85f, 0.2f}};
    static constexpr std::uint8_t QUIZ_CARDS[3] = {1, 2, 0};
    static constexpr std::uint8_t QUIZ_KEYS[3] = {2, 0, 1};
    // The pet part shot: pet-list positions in the five slots (0xFFFF empty), the slots' level needs and open
    // flags (buttons 1 and 2 show, 3 needs a higher level, 4 and 5 are closed), the item's name and the face.
    static constexpr std::uint16_t PET_SKILL_SLOTS[5] = {2, 0xFFFF, 0, 0xFFFF, 0xFFFF};
    static constexpr std::int32_t PET_LEVEL = 20;
    static constexpr std::int32_t PET_SLOT_LEVELS[5] = {1, 10, 30, 1, 1};
    static constexpr std::int32_t PET_SLOT_OPEN[5] = {1, 1, 1, 0, 0};
    static constexpr const char* PET_ITEM_NAME = "Sea Hawk";
    static constexpr const char* PET_FACE = "hudpet";
    static constexpr std::uint32_t PET_FACE_SIZE = 48;
    static inline const NiColor PET_FACE_COLOR{0.85f, 0.45f, 0.15f};

private:
    bool StartWorldMap(const std::filesystem::path& kMap, std::string& kError);
    bool StartWindows(const std::filesystem::path& kUI, std::string& kError);
    void StopWindows();
    bool StartTooltips(const std::filesystem::path& kUI, std::string& kError);
    void StopTooltips();
    // Opens the shot's information window (and the ring's comparison windows) beside TIP_ICON and draws them.
    void DrawTooltip(NiRenderer* pkRenderer, WindowShot eShot);
    bool StartScreenMessages(std::string& kError);
    // The generated item tables and the demo character's gun, bullets, goods and hull, with icon sheets for them.
    bool StartItems(const std::filesystem::path& kUI, std::string& kError);
    void StopItems();
    // The cooldown sweep and the link's corner mark, written before the first icon reads the shared overlays.
    bool WriteBarPictures(const std::filesystem::path& kUI, std::string& kError);
    bool StartQuickSlots(std::string& kError);
    bool StartRadar(std::string& kError);
    void StopQuickSlots();
    bool FillQuickSlots();
    void DrawQuickSlots(NiRenderer* pkRenderer, bool bSea);
    // The demo skill icons and the demo character's learnt skills bound to the skill view (the demo skill tables
    // are written with the item tables and loaded with the tooltips').
    bool StartSkills(const std::filesystem::path& kUI, std::string& kError);
    // Opens the loot window on the dead crab (made on the first call); StopLoot lets the looting system and the crab
    // go.
    void ShowLoot();
    void StopLoot();
    // Writes the best party's pictures (the user actor folder moved into the scratch folder) and leaves the tower
    // with a written ranking and result, which opens the result window; StopLevelTrial lets the trial go.
    void ShowLevelTrialResult();
    void StopLevelTrial();
    std::string m_kSavedUserPath;
    bool m_bUserPathSet = false;
    // Opens the random box window and plays its opening to the end, then shows the demo gun as its result.
    void ShowRandomBox();
    // The battle layouts' pictures (quiz cards, keys, numbers, buff icon sheets); the buff rows filled; the quiz
    // opened on its cards; the win banner registered. StopBattle lets the quiz and the banner go.
    bool WriteBattlePictures(const std::filesystem::path& kUI, std::string& kError);
    void ShowBuffRows();
    void ShowQuiz();
    void ShowWinBanner();
    void StopBattle();
    // Installs the pet's answers (and writes its face picture) on the first call, then refreshes the skill
    // window's pet part; StopPet removes the answers.
    void ShowPetPart();
    void StopPet();
    struct PetServicesDeleter
    {
        void operator()(HudShotPetServices* pkServices) const;
    };
    std::unique_ptr<HudShotPetServices, PetServicesDeleter> m_spPetServices;
    std::unique_ptr<CAppObjectBase> m_spLootCorpse;
    bool m_bUIXmlPathSet = false;

    std::string m_kFolder;
    std::string m_kLayoutFolder = DefaultLayoutFolder();
    std::string m_kSavedSettingPath;
    bool m_bSettingPathSet = false;
    std::unique_ptr<CAppObjectBase> m_spTarget;
    std::unique_ptr<CAppObjectBase> m_spEquipPlayer;
    NiRefPtr<UIIcon> m_spTipIcon;
    bool m_bTipShopOpen = true;
    // The answers the tooltip builders read of the demo character (HudShot_Tooltip.cpp).
    struct TipServicesDeleter
    {
        void operator()(HudShotExplainServices* pkServices) const;
    };
    std::unique_ptr<HudShotExplainServices, TipServicesDeleter> m_spTipServices;
    std::string m_kSavedUIXmlPath;
    std::unique_ptr<HudShotMapHooks> m_spMapHooks;
    // Deleted where the services' class is complete (HudShot_QuickSlots.cpp).
    struct BarServicesDeleter
    {
        void operator()(HudShotBarServices* pkServices) const;
    };
    std::unique_ptr<HudShotBarServices, BarServicesDeleter> m_spBarServices;
    std::unique_ptr<CAppObjectBase> m_spAvatar;
    std::vector<std::unique_ptr<CAppObjectBase>> m_kObjects;
    NiRefPtr<NiCamera> m_spCamera;
    bool m_bStarted = false;
    bool m_bOwnRegistries = false;
    bool m_bOwnPathManager = false;
    bool m_bOwnStrings = false;
    bool m_bOwnTables = false;
};
