// The fixed tables of the game options: the data items with their kinds, ranges and initial values, the keys of
// the [GAME] section with their written and loaded defaults, the [VISION] multiplier keys and the developer
// group's labels. Internal to the options' sources.
#pragma once

#include <cstdint>

#include "CAppDataItem.h"
#include "CAppGameOptions.h"

namespace GameOptionTables
{
// One row describes one option item, and rows are filled by position, so a new field belongs at
// the end or every row must change with it. Where bRange is false, the minimum, maximum and step
// are all zero and carry no meaning. uiInitial is one unsigned field shared by the bool, signed
// and unsigned kinds. It cannot hold a fraction such as 0.5, so the three eFLOAT rows leave it at
// 0.
struct ItemSpec
{
    // The name is the text the options window binds by, so its exact spelling is part of the
    // contract. Changing a letter here, as in "DID_OT_OCEANEFFCT", means changing whatever binds
    // to that name as well.
    const char* pcName;
    nsDataType eType;
    bool bRange;
    float fMin;
    float fMax;
    float fStep;
    std::uint32_t uiInitial; // bool or integer value; volumes are read from the common file
};

using GO = CAppGameOptions;

// Rows are found by position, so their order must follow the Item enum exactly: eShadow is 5, and
// row 5 is "DID_OT_SHADOWSETTING" with range 0 to 2 in steps of 1. Two rows swapped still compile,
// but give each item the other's name, kind and range. An enum entry added without a row also
// compiles, and leaves a zeroed last row with a null name. The resolution index has the range 0 to
// 0 here, which admits a single entry. The volumes' step of 0.1 equals the step the raise and
// lower methods pass to StepVolume.
inline constexpr ItemSpec s_akItems[GO::eItemCount] = {
    {"DID_OT_OPTIONTAB", eUINT, true, 0, 1, 1, 0},
    {"DID_OT_RESOLUTION", eSTRING, false, 0, 0, 0, 0},
    {"DID_OT_RESOLUTIONINDEXDATA", eUINT, true, 0, 0, 1, 0},
    {"DID_OT_RESOLUTIONLIST", eSTRUCTLIST, false, 0, 0, 0, 0},
    {"DID_OT_FULLMODECHANGE", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_SHADOWSETTING", eINT, true, 0, 2, 1, 0},
    {"DID_OT_GLOWEFFECT", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_OCEANEFFCT", eINT, true, 0, 2, 1, 0},
    {"DID_OT_VISIONRANGE", eINT, true, 0, 2, 1, 0},
    {"DID_OT_LONGRENGECHARACTER", eINT, true, 0, 2, 1, 0},
    {"DID_OT_TEXTUREDETAIL", eINT, true, 0, 1, 1, 1},
    {"DID_OT_BACKGROUNDSOUND", eFLOAT, true, 0.0f, 1.0f, 0.1f, 0},
    {"DID_OT_EFFECTSOUND", eFLOAT, true, 0.0f, 1.0f, 0.1f, 0},
    {"DID_OT_ENVIRONMENTSOUND", eFLOAT, true, 0.0f, 1.0f, 0.1f, 0},
    {"DID_OT_ENABLEBACKGROUNDSOUND", eBOOL, false, 0, 0, 0, 1},
    {"DID_OT_ENABLEEFFECTSOUND", eBOOL, false, 0, 0, 0, 1},
    {"DID_OT_ENABLEENVIRONMENTSOUND", eBOOL, false, 0, 0, 0, 1},
    {"DID_OT_LANDCAMERAOPTION", eINT, true, 0, 1, 1, 0},
    {"DID_OT_OCEANCAMERAOPTION", eINT, true, 0, 1, 1, 0},
    {"DID_OT_MOUSEUPDOWNREVERSE", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_TRADEREFUSE", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_PLAYERAUTOSKILL", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_OCEANAUTOACQUISITION", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_SHOWPLAYERNAME", eBOOL, false, 0, 0, 0, 1},
    {"DID_OT_SHOWGUILDNAME", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_SHOWHONOR", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_SHOWNPCNAME", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_SHOWONESELFNAME", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_SHOWMONSTERNAME", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_SHOWMAGICEFFECT", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_SHOWCALLTIME", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_SHOWDOCUMENT", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_SHOWTUTORIAL", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_SHOWOCEAN", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_PARTYREFUSE", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_SHOWHPANDMPBAR", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_SHOWKEYMAP", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_SHOWFLAG", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_SHOWGUILDEMBLEM", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_SHOWHAT", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_SHOWCLOAK", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_ITEMLOOTING", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_EXP", eBOOL, false, 0, 0, 0, 0},
    {"DID_OT_CAMERASHAKE", eBOOL, false, 0, 0, 0, 0},
};

// A row ties a file key to its item and holds two separate defaults, which may differ from each
// other and from the item's uiInitial. SHOWGUILDNAME is written as 1 into a new defaults file, yet
// loads as false when a file lacks the key, and its item starts at 0. SHOWTUTORIAL is the reverse:
// -1 keeps it out of the defaults file, so loading that file falls back to true. Check all three
// values when changing a default.
struct GameKey
{
    // The key is the name stored in players' files and need not resemble the item's name:
    // SHOWOCEANDOCUMENT belongs to eShowOcean, and SHOWEXP to eExp. After a rename, a value saved
    // under the old key is no longer found, and the item loads as bLoadDefault.
    const char* pcKey;
    GO::Item eItem;
    std::int32_t iWritten; // the defaults file's value, -1: not written there
    bool bLoadDefault;     // a missing key loads as this
};

// The [GAME] keys in file order.
inline constexpr GameKey s_akGameKeys[] = {
    {"MOUSEREVERSE", GO::eMouseReverse, 0, false},
    {"TRADEREFUSE", GO::eTradeRefuse, 0, false},
    {"PLAYERAUTOSKILL", GO::ePlayerAutoSkill, 0, false},
    {"OCEANAUTOACQUISITION", GO::eOceanAutoAcquisition, 0, false},
    {"SHOWPLAYERNAME", GO::eShowPlayerName, 1, false},
    {"SHOWGUILDNAME", GO::eShowGuildName, 1, false},
    {"SHOWHONOR", GO::eShowHonor, 1, false},
    {"SHOWNPCNAME", GO::eShowNpcName, 1, false},
    {"SHOWONESELFNAME", GO::eShowOneSelfName, 1, false},
    {"SHOWMONSTERNAME", GO::eShowMonsterName, 1, false},
    {"SHOWMAGICEFFECT", GO::eShowMagicEffect, 1, false},
    {"SHOWCALLTIME", GO::eShowCallTime, 1, false},
    {"SHOWDOCUMENT", GO::eShowDocument, 1, true},
    {"SHOWTUTORIAL", GO::eShowTutorial, -1, true},
    {"SHOWOCEANDOCUMENT", GO::eShowOcean, 1, false},
    {"PARTYREFUSE", GO::ePartyRefuse, 1, false},
    {"SHOWHPANDMPBAR", GO::eShowHpMpBar, 1, true},
    {"SHOWKEYMAP", GO::eShowKeyMap, 1, true},
    {"SHOWFLAG", GO::eShowFlag, 1, true},
    {"SHOWGUILDEMBLEM", GO::eShowGuildEmblem, 1, true},
    {"SHOWHAT", GO::eShowHat, 1, true},
    {"SHOWCLOAK", GO::eShowCloak, 1, true},
    {"SHOWITEMLOOTING", GO::eItemLooting, 1, true},
    {"SHOWEXP", GO::eExp, 1, true},
    {"SHOWCAMERASHAKE", GO::eCameraShake, -1, true},
};

// Three blocks of five, for the suffixes _L, _M and _H, each in DistanceKind order: object, tree,
// tree switch, building, effect. A key's index is therefore block * 5 + kind;
// BUILDINGCULLINGDISTANCE_M is 1 * 5 + 3 = 8. The count matches the 15 entries of
// m_afVisionMultipliers, so a new distance kind needs a key in each block and a larger size in
// both arrays.
inline constexpr const char* s_apcVisionKeys[15] = {
    "OBJECTCULLINGDISTANCE_L",   "TREECULLINGDISTANCE_L",     "TREESWITCHDISTANCE_L",    "BUILDINGCULLINGDISTANCE_L",
    "EFFECTCULLINGDISTANCE_L",   "OBJECTCULLINGDISTANCE_M",   "TREECULLINGDISTANCE_M",   "TREESWITCHDISTANCE_M",
    "BUILDINGCULLINGDISTANCE_M", "EFFECTCULLINGDISTANCE_M",   "OBJECTCULLINGDISTANCE_H", "TREECULLINGDISTANCE_H",
    "TREESWITCHDISTANCE_H",      "BUILDINGCULLINGDISTANCE_H", "EFFECTCULLINGDISTANCE_H"};

// Each row names its item outright, so this table need not follow the enum's order or cover every
// item. The resolution list, the tutorial, hat and cloak switches and the camera shake, for
// example, have no row. An item added to the enum does not appear here until it gets one.
struct DevEntry
{
    // The label is separate from the item's own name: "shadow" stands for the item called
    // "DID_OT_SHADOWSETTING". The link between them is eItem, not the text.
    const char* pcLabel;
    GO::Item eItem;
};

// The developer group "GameOption", in order.
inline constexpr DevEntry s_akDevEntries[] = {
    {"Resolution Control", GO::eResolution},
    {"ResolutionIndex Control", GO::eResolutionIndex},
    {"WinMode Change", GO::eFullModeChange},
    {"shadow", GO::eShadow},
    {"GlowEffectOnOff", GO::eGlow},
    {"Ocean Option", GO::eOcean},
    {"VisionRange", GO::eVisionRange},
    {"LongRengeCharacter", GO::eLongRange},
    {"BGM", GO::eBgmVolume},
    {"Effect Sound", GO::eEffectVolume},
    {"Enable BGM", GO::eBgmOn},
    {"Enable Sound", GO::eEffectOn},
    {"Enable Environment", GO::eEnvironmentOn},
    {"Environment Sound", GO::eEnvironmentVolume},
    {"Land Camera", GO::eLandCamera},
    {"Ocean camera", GO::eOceanCamera},
    {"Texture Detail", GO::eTextureDetail},
    {"Mouse Reverse", GO::eMouseReverse},
    {"Trade Refuse", GO::eTradeRefuse},
    {"Player Auto Skill", GO::ePlayerAutoSkill},
    {"Ocean Auto Acquisition", GO::eOceanAutoAcquisition},
    {"Show Player Name", GO::eShowPlayerName},
    {"Show Guild Name", GO::eShowGuildName},
    {"Show Honor", GO::eShowHonor},
    {"Show NPC Name", GO::eShowNpcName},
    {"Show OneSelf Name", GO::eShowOneSelfName},
    {"Show Monster Name", GO::eShowMonsterName},
    {"Show magic Effect", GO::eShowMagicEffect},
    {"Show Call Time", GO::eShowCallTime},
    {"Show Document", GO::eShowDocument},
    {"Show Ocean", GO::eShowOcean},
    {"PartyRefuse", GO::ePartyRefuse},
    {"ShowHPAndMpBar", GO::eShowHpMpBar},
    {"ShowKeyMap", GO::eShowKeyMap},
    {"Showflag", GO::eShowFlag},
    {"ShowGuildEmblem", GO::eShowGuildEmblem},
};

// The key page's row labels (string-table keys), in key-table order.
inline constexpr const char* s_apcKeyLabelKeys[GO::KEY_ROWS] = {
    "KEY_SET_MOVE_UP",
    "KEY_SET_MOVE_BACK",
    "KEY_SET_MOVE_LTURNING",
    "KEY_SET_MOVE_RTURNING",
    "KEY_SET_MOVE_LEFT",
    "KEY_SET_MOVE_RIGHT",
    "KEY_SET_MOVE_AUTORUN",
    "KEY_SET_MOVE_SHIP_BRAKE",
    "KEY_SET_SHIP_ATTACK_FORWARD",
    "KEY_SET_SHIP_ATTACK_MELEE",
    "KEY_SET_SHIP_ATTACK_LEFT",
    "KEY_SET_SHIP_ATTACK_RIGHT",
    "PARTYBOARD",
    "SHIPREGIST_DETAILINFO",
    "KEY_SET_USER_UI_INVEN",
    "KEY_SET_USER_UI_CHAR_STATUS",
    "KEY_SET_USER_UI_SKILL",
    "KEY_SET_USER_UI_MINI_MAP",
    "KEY_SET_USER_UI_WORLD_MAP",
    "KEY_SET_USER_UI_QUEST",
    "KEY_SET_USER_UI_PRIVATE_SHOP",
    "KEY_SET_USER_UI_GUILD",
    "KEY_SET_USER_UI_FRIEND",
    "KEY_SET_USER_UI_MAIL",
    "KEY_SET_USER_CHANGE_WEAPON",
    "KEY_SET_USER_1ST_WEAPON",
    "KEY_SET_USER_2ST_WEAPON",
    "KEY_SET_USER_3ST_WEAPON",
    "KEY_SET_USER_NEXT_TARGET",
    "KEY_SET_USER_SITTING",
    "KEY_SET_USER_AUTO_LOOTING",
    "KEY_SET_USER_UI_ATTACT",
    "KEY_SET_USER_QUICK_SLOT1",
    "KEY_SET_USER_QUICK_SLOT2",
    "KEY_SET_USER_QUICK_SLOT3",
    "KEY_SET_USER_QUICK_SLOT4",
    "KEY_SET_USER_QUICK_SLOT5",
    "KEY_SET_USER_QUICK_SLOT6",
    "KEY_SET_USER_QUICK_SLOT7",
    "KEY_SET_USER_QUICK_SLOT8",
    "KEY_SET_USER_QUICK_SLOT9",
    "KEY_SET_USER_QUICK_SLOT10",
    "KEY_SET_USER_QUICK_SLOT11",
    "KEY_SET_USER_QUICK_SLOT12",
    "KEY_SET_USER_SEE",
    "KEY_SET_USER_UI_SEE",
    "KEY_SET_USER_UI_HELP",
    "KEY_SET_CAMERA_ZOOM_IN",
    "KEY_SET_CAMERA_ZOOM_OUT",
};
} // namespace GameOptionTables
