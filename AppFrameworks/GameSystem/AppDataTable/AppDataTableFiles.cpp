/*
 * Holds the table and name file paths as constant arrays and builds from the table paths one
 * ordered catalogue that pairs each path with its column list, code prefix and optional flag.
 * Arrays of the same family are parallel: one index selects the server table, the client table,
 * the name file and the prefix, so a new kind or type needs its entry at the same position in
 * each. MakeTableFiles sets the order by the sequence of its push_back calls, not by the order of
 * the definitions. GetTableFiles runs it once, on the first call, and hands out the same vector
 * from then on.
 */
#include "AppDataTableFiles.h"

#include "AppCharacterTables.h"
#include "AppItemTables.h"
#include "AppSkillTables.h"
#include "AppWorldTables.h"

namespace AppDataTableFiles
{
// A const at namespace scope would be private to this source file; the extern declarations in the
// header are what let other sources link to these arrays, so a new constant needs its declaration
// there too. The arrays hold only addresses of string literals, so they are ready before any
// static object with a constructor runs. Slots 6 and 7 are null to keep the later types at their
// own index: s_SkillObj.bin stays at 8 and s_GwChar.bin at 9.
const char* const g_apcCharacterTables[OBJ_TBL_CNT] = {"ServerTable\\s_PlayerChar.bin",
                                                       "ServerTable\\s_MonsterChar.bin",
                                                       "ServerTable\\s_MerchantChar.bin",
                                                       "ServerTable\\s_PetChar.bin",
                                                       "ServerTable\\s_GuardChar.bin",
                                                       "ServerTable\\s_CitizenChar.bin",
                                                       nullptr,
                                                       nullptr,
                                                       "ServerTable\\s_SkillObj.bin",
                                                       "ServerTable\\s_GwChar.bin"};
// Null in the same slots as g_apcCharacterTables. MakeTableFiles tests the two arrays separately,
// so a type filled in only one of them would get just that one catalogue entry.
const char* const g_apcCharacterResTables[OBJ_TBL_CNT] = {"ClientTable\\c_PlayerCharRes.bin",
                                                          "ClientTable\\c_MonsterCharRes.bin",
                                                          "ClientTable\\c_MerchantCharRes.bin",
                                                          "ClientTable\\c_PetCharRes.bin",
                                                          "ClientTable\\c_GuardCharRes.bin",
                                                          "ClientTable\\c_CitizenCharRes.bin",
                                                          nullptr,
                                                          nullptr,
                                                          "ClientTable\\c_SkillObjRes.bin",
                                                          "ClientTable\\c_GwCharRes.bin"};

const char* const g_apcItemTables[ITEM_TBL_CNT] = {"ServerTable\\s_HatItem.bin",
                                                   "ServerTable\\s_UpperItem.bin",
                                                   "ServerTable\\s_LowerItem.bin",
                                                   "ServerTable\\s_GauntletItem.bin",
                                                   "ServerTable\\s_KnifeItem.bin",
                                                   "ServerTable\\s_GunItem.bin",
                                                   "ServerTable\\s_MagicBallItem.bin",
                                                   "ServerTable\\s_ShieldItem.bin",
                                                   "ServerTable\\s_ShoeItem.bin",
                                                   "ServerTable\\s_CloakItem.bin",
                                                   "ServerTable\\s_ShipBodyItem.bin",
                                                   "ServerTable\\s_ShipFrontItem.bin",
                                                   "ServerTable\\s_ShipRearItem.bin",
                                                   "ServerTable\\s_ShipHeadMastItem.bin",
                                                   "ServerTable\\s_ShipTailMastItem.bin",
                                                   "ServerTable\\s_ShipMainMastItem.bin",
                                                   "ServerTable\\s_ShipNWeaponItem.bin",
                                                   "ServerTable\\s_ShipCWeaponItem.bin",
                                                   "ServerTable\\s_ShipMagicStoneItem.bin",
                                                   "ServerTable\\s_ShipFigureItem.bin",
                                                   "ServerTable\\s_ShipAnchorItem.bin",
                                                   "ServerTable\\s_ShipFlagItem.bin",
                                                   "ServerTable\\s_ConsumeItem.bin",
                                                   "ServerTable\\s_ShellItem.bin",
                                                   "ServerTable\\s_BulletItem.bin",
                                                   "ServerTable\\s_QuestScrollItem.bin",
                                                   "ServerTable\\s_SkillBookItem.bin",
                                                   "ServerTable\\s_UpgradeMaterialItem.bin",
                                                   "ServerTable\\s_StdMaterialItem.bin",
                                                   "ServerTable\\s_AccessoryItem.bin",
                                                   "ServerTable\\s_OrnamentItem.bin",
                                                   "ServerTable\\s_QuestItem.bin",
                                                   "ServerTable\\s_RandomBoxItem.bin",
                                                   "ServerTable\\s_UpgradeStoneItem.bin",
                                                   "ServerTable\\s_UpgradeMustItem.bin",
                                                   "ServerTable\\s_UpgradeHelpItem.bin",
                                                   "ServerTable\\s_FishingItem.bin",
                                                   "ServerTable\\s_FishMaterialItem.bin",
                                                   "ServerTable\\s_BaitItem.bin",
                                                   "ServerTable\\s_RecipeItem.bin",
                                                   "ServerTable\\s_SealHelpBreakItem.bin",
                                                   "ServerTable\\s_CommerceGoods.bin",
                                                   "ServerTable\\s_MagicNeedle.Bin",
                                                   "ServerTable\\s_FusionHelpBreakItem.bin",
                                                   "ServerTable\\s_PetItem.bin",
                                                   "ServerTable\\s_PetCombineItem.bin",
                                                   "ServerTable\\s_PetCombineHelpItem.bin",
                                                   "ServerTable\\s_PetSkillStoneItem.bin"};

// Same kind index as g_apcItemTables, but the base names do not always agree: kind 43 is
// s_FusionHelpBreakItem.bin there and c_FusionHelpRes.bin here. Only the position ties the two
// files together.
const char* const g_apcItemResTables[ITEM_TBL_CNT] = {"ClientTable\\c_HatItemRes.bin",
                                                      "ClientTable\\c_UpperItemRes.bin",
                                                      "ClientTable\\c_LowerItemRes.bin",
                                                      "ClientTable\\c_GauntletItemRes.bin",
                                                      "ClientTable\\c_KnifeItemRes.bin",
                                                      "ClientTable\\c_GunItemRes.bin",
                                                      "ClientTable\\c_MagicBallItemRes.bin",
                                                      "ClientTable\\c_ShieldItemRes.bin",
                                                      "ClientTable\\c_ShoeItemRes.bin",
                                                      "ClientTable\\c_CloakItemRes.bin",
                                                      "ClientTable\\c_ShipBodyItemRes.bin",
                                                      "ClientTable\\c_ShipFrontItemRes.bin",
                                                      "ClientTable\\c_ShipRearItemRes.bin",
                                                      "ClientTable\\c_ShipHeadMastItemRes.bin",
                                                      "ClientTable\\c_ShipTailMastItemRes.bin",
                                                      "ClientTable\\c_ShipMainMastItemRes.bin",
                                                      "ClientTable\\c_ShipNWeaponItemRes.bin",
                                                      "ClientTable\\c_ShipCWeaponItemRes.bin",
                                                      "ClientTable\\c_ShipMagicStoneItemRes.bin",
                                                      "ClientTable\\c_ShipFigureItemRes.bin",
                                                      "ClientTable\\c_ShipAnchorItemRes.bin",
                                                      "ClientTable\\c_ShipFlagItemRes.bin",
                                                      "ClientTable\\c_ConsumeItemRes.bin",
                                                      "ClientTable\\c_ShellItemRes.bin",
                                                      "ClientTable\\c_BulletItemRes.bin",
                                                      "ClientTable\\c_QuestScrollItemRes.bin",
                                                      "ClientTable\\c_SkillBookItemRes.bin",
                                                      "ClientTable\\c_UpgradeMaterialItemRes.bin",
                                                      "ClientTable\\c_StdMaterialItemRes.bin",
                                                      "ClientTable\\c_AccessoryItemRes.bin",
                                                      "ClientTable\\c_OrnamentItemRes.bin",
                                                      "ClientTable\\c_QuestItemRes.bin",
                                                      "ClientTable\\c_RandomBoxItemRes.bin",
                                                      "ClientTable\\c_UpgradeStoneItemRes.bin",
                                                      "ClientTable\\c_UpgradeMustItemRes.bin",
                                                      "ClientTable\\c_UpgradeHelpItemRes.bin",
                                                      "ClientTable\\c_FishingItemRes.bin",
                                                      "ClientTable\\c_FishMaterialItemRes.bin",
                                                      "ClientTable\\c_BaitItemRes.bin",
                                                      "ClientTable\\c_RecipeItemRes.bin",
                                                      "ClientTable\\c_SealHelpBreakItemRes.bin",
                                                      "ClientTable\\c_CommerceGoodsRes.bin",
                                                      "ClientTable\\c_MagicNeedleRes.bin",
                                                      "ClientTable\\c_FusionHelpRes.bin",
                                                      "ClientTable\\c_PetItemRes.bin",
                                                      "ClientTable\\c_PetCombineItemRes.bin",
                                                      "ClientTable\\c_PetCombineHelpItemRes.bin",
                                                      "ClientTable\\c_PetSkillStoneItemRes.bin"};

// Must stay a permutation of the kinds: a kind left out would drop its table from the catalogue,
// and a repeated one would list it twice. The order departs from plain counting in one place,
// where 40 (s_SealHelpBreakItem.bin) and 41 (s_CommerceGoods.bin) come ahead of 36 to 39 (fishing,
// fish material, bait and recipe). It applies to the server item tables; the client ones are
// listed by rising kind.
const int32_t g_aiItemLoadOrder[ITEM_TBL_CNT] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                                 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                                                 32, 33, 34, 35, 40, 41, 36, 37, 38, 39, 42, 43, 44, 45, 46, 47};

// MakeTableFiles takes these by fixed index, land as 0 and sea as 1, so a third path added here
// would not reach the catalogue by itself.
const char* const g_apcExpTables[2] = {"ServerTable\\s_LandExpTable.bin", "ServerTable\\s_SeaExpTable.bin"};

// Nine paths for act types 2 to 10: index 0 serves type 2 and index 8, s_PetSkillAction.bin, type
// 10. Code that holds an act type has to subtract 2 before indexing, and code that holds an index
// has to add 2 before asking for a prefix.
const char* const g_apcSkillActionTables[ACT_TYPE_TABLE_CNT] = {
    "ServerTable\\s_CharSkillAction.bin",    "ServerTable\\s_CharSpellAction.bin",
    "ServerTable\\s_ShipSkillAction.bin",    "ServerTable\\s_ShipSpellAction.bin",
    "ServerTable\\s_MobSkillAction.bin",     "ServerTable\\s_LandItemSkillAction.bin",
    "ServerTable\\s_SeaItemSkillAction.bin", "ServerTable\\s_NpcSkillAction.bin",
    "ServerTable\\s_PetSkillAction.bin"};
// The client names shorten some of the server ones: index 0 is c_SkillActionRes.bin beside
// s_CharSkillAction.bin, and index 4 is c_MSkillActionRes.bin beside s_MobSkillAction.bin. Match
// them by index, not by text.
const char* const g_apcSkillActionResTables[ACT_TYPE_TABLE_CNT] = {
    "ClientTable\\c_SkillActionRes.bin",        "ClientTable\\c_SpellActionRes.bin",
    "ClientTable\\c_ShipSkillActionRes.bin",    "ClientTable\\c_ShipSpellActionRes.bin",
    "ClientTable\\c_MSkillActionRes.bin",       "ClientTable\\c_LandItemSkillActionRes.bin",
    "ClientTable\\c_SeaItemSkillActionRes.bin", "ClientTable\\c_NpcSkillActionRes.bin",
    "ClientTable\\c_PetSkillActionRes.bin"};
// Differs from the Res names by a single final letter, yet these files have their own column list
// and, unlike the Res files, may be missing.
const char* const g_apcSkillActionRespTables[ACT_TYPE_TABLE_CNT] = {
    "ClientTable\\c_SkillActionResp.bin",        "ClientTable\\c_SpellActionResp.bin",
    "ClientTable\\c_ShipSkillActionResp.bin",    "ClientTable\\c_ShipSpellActionResp.bin",
    "ClientTable\\c_MSkillActionResp.bin",       "ClientTable\\c_LandItemSkillActionResp.bin",
    "ClientTable\\c_SeaItemSkillActionResp.bin", "ClientTable\\c_NpcSkillActionResp.bin",
    "ClientTable\\c_PetSkillActionResp.bin"};
// Same index as the other skill-action arrays. In the catalogue these come before the Resp files,
// the reverse of the definition order here.
const char* const g_apcSkillActionBuffTables[ACT_TYPE_TABLE_CNT] = {
    "ClientTable\\c_SkillActionBuff.bin",        "ClientTable\\c_SpellActionBuff.bin",
    "ClientTable\\c_ShipSkillActionBuff.bin",    "ClientTable\\c_ShipSpellActionBuff.bin",
    "ClientTable\\c_MSkillActionBuff.bin",       "ClientTable\\c_LandItemSkillActionBuff.bin",
    "ClientTable\\c_SeaItemSkillActionBuff.bin", "ClientTable\\c_NpcSkillActionBuff.bin",
    "ClientTable\\c_PetSkillActionBuff.bin"};

// Four files with one layout: MakeTableFiles gives them all the travel columns and the prefix
// "tr", so only the path tells their entries apart.
const char* const g_apcTravelTables[4] = {"ServerTable\\s_Portal.bin", "ServerTable\\s_Summon.bin",
                                          "ServerTable\\s_Port.bin", "ServerTable\\s_StoneCircle.bin"};
// The order is W, E, N, S, so index 2 is the N file. Code that indexes this array has to keep to
// that order.
const char* const g_apcBonusActionTables[4] = {"ServerTable\\s_WBonusAction.bin", "ServerTable\\s_EBonusAction.bin",
                                               "ServerTable\\s_NBonusAction.bin", "ServerTable\\s_SBonusAction.bin"};
// Land is 0, sea is 1 and s_FusionCostDelete.bin is 2. The three share one column list, so a
// column added for one of them is expected in the others as well.
const char* const g_apcFusionCostTables[3] = {"ServerTable\\s_FusionCostDataLand.bin",
                                              "ServerTable\\s_FusionCostDataSea.bin",
                                              "ServerTable\\s_FusionCostDelete.bin"};
// From here on, one constant for each single file. Their place in this block says nothing about
// loading: the crew table is defined second but enters the catalogue only after the travel tables.
// Adding a constant here does not load it either; it also needs a push_back in MakeTableFiles with
// its columns and prefix.
const char* const g_pcClassTable = "ServerTable\\s_Class.bin";
const char* const g_pcCrewTable = "ServerTable\\s_CrewData.bin";
const char* const g_pcCrewResTable = "ClientTable\\c_CrewDataRes.bin";
const char* const g_pcBonusIconTable = "ServerTable\\s_BonusIcon.bin";
const char* const g_pcBonusSkillResTable = "ClientTable\\c_BonusSkillRes.bin";
const char* const g_pcUpgradeRuleTable = "ServerTable\\s_UpgradeRule.bin";
const char* const g_pcSealBreakCostTable = "ServerTable\\s_SealBreakCostData.bin";
const char* const g_pcCommerceIslandGroupTable = "ServerTable\\s_CommerceIslandGroupData.bin";
const char* const g_pcCommerceGoodsGroupTable = "ServerTable\\s_CommerceGoodsGroupData.bin";
const char* const g_pcEtcTable = "ServerTable\\s_EtcData.bin";
const char* const g_pcWorldMapIslandGroupTable = "ServerTable\\s_WorldMapIslandGroupData.bin";
const char* const g_pcWorldMapAreaGroupTable = "ServerTable\\s_WorldMapAreaGroupData.bin";
const char* const g_pcObjChatTable = "ClientTable\\c_ObjChat.bin";
// The lower-case f after "s_" is part of the name and has to match the file wherever names are
// case-sensitive.
const char* const g_pcFusionOptionTable = "ServerTable\\s_fusionOptionData.bin";
const char* const g_pcUpgradeRuleTypeTable = "ServerTable\\s_UpgradeRuleTypeData.bin";
const char* const g_pcMapColorTable = "ClientTable\\c_MapColorSetting.bin";
const char* const g_pcMapNaviTable = "ServerTable\\s_MapNavi.bin";
// XML, unlike the .bin tables around it, so it gets no column list or code prefix.
const char* const g_pcStoreData = "ServerTable\\StoreData.xml";

// Bare file names, without the subfolder the table paths carry. The index is that of
// g_apcCharacterTables, with the same two null slots, which a loop over this array has to skip
// before using a name.
const char* const g_apcCharacterNames[OBJ_TBL_CNT] = {"PlayerCharStr.dat",
                                                      "MonsterCharStr.dat",
                                                      "MerchantCharStr.dat",
                                                      "PetCharStr.dat",
                                                      "GuardCharStr.dat",
                                                      "CitizenCharStr.dat",
                                                      nullptr,
                                                      nullptr,
                                                      "SkillObjStr.dat",
                                                      "GwCharStr.dat"};
// Indexed by item kind, read row by row with four names to a row: kind 41 is the second name of
// the eleventh row, CommerceGoodsStr.dat. A name inserted in the middle would attach the wrong
// texts to all later kinds.
const char* const g_apcItemNames[ITEM_TBL_CNT] = {
    "HatItemStr.dat",           "UpperItemStr.dat",        "LowerItemStr.dat",          "GauntletItemStr.dat",
    "KnifeItemStr.dat",         "GunItemStr.dat",          "MagicBallItemStr.dat",      "ShieldItemStr.dat",
    "ShoeItemStr.dat",          "CloakItemStr.dat",        "ShipBodyItemStr.dat",       "ShipFrontItemStr.dat",
    "ShipRearItemStr.dat",      "ShipHeadMastItemStr.dat", "ShipTailMastItemStr.dat",   "ShipMainMastItemStr.dat",
    "ShipNWeaponItemStr.dat",   "ShipCWeaponItemStr.dat",  "ShipMagicStoneItemStr.dat", "ShipFigureItemStr.dat",
    "ShipAnchorItemStr.dat",    "ShipFlagItemStr.dat",     "ConsumeItemStr.dat",        "ShellItemStr.dat",
    "BulletItemStr.dat",        "QuestScrollItemStr.dat",  "SkillBookItemStr.dat",      "UpgradeMaterialItemStr.dat",
    "StdMaterialItemStr.dat",   "AccessoryItemStr.dat",    "OrnamentItemStr.dat",       "QuestItemStr.dat",
    "RandomBoxItemStr.dat",     "UpgradeStoneItemStr.dat", "UpgradeMustItemStr.dat",    "UpgradeHelpItemStr.dat",
    "FishingItemStr.dat",       "FishMaterialItemStr.dat", "BaitItemStr.dat",           "RecipeItemStr.dat",
    "SealHelpBreakItemStr.dat", "CommerceGoodsStr.dat",    "MagicNeedleStr.dat",        "FusionHelpStr.dat",
    "PetItemStr.dat",           "PetCombineItemStr.dat",   "PetCombineHelpItemStr.dat", "PetSkillStoneItemStr.dat"};
// Index is the act type minus 2, as in the table arrays, but laid out three to a row: index 4, the
// Mob table's slot, is MSkillActionStr.dat.
const char* const g_apcSkillActionNames[ACT_TYPE_TABLE_CNT] = {
    "SkillActionStr.dat",        "SpellActionStr.dat",    "ShipSkillActionStr.dat",
    "ShipSpellActionStr.dat",    "MSkillActionStr.dat",   "LandItemSkillActionStr.dat",
    "SeaItemSkillActionStr.dat", "NpcSkillActionStr.dat", "PetSkillActionStr.dat"};
const char* const g_pcAreaNames = "AreaStr.dat";
const char* const g_pcCrewNames = "CrewDataStr.dat";

namespace
{
// Parallel to the character arrays and used for both the server and the client table of a type.
// The null slots are not reached as long as both arrays are null there; giving type 6 or 7 a table
// means giving it a prefix here too, or its entry would carry a null one.
const char* const s_apcObjPrefixes[OBJ_TBL_CNT] = {"pl", "mt", "me", "pe", "gu", "cz", nullptr, nullptr, "sk", "gw"};

// Builds the catalogue in load order; moving a push_back changes when that file is loaded. With
// the 10, 48 and 9 slots filled above it yields 178 entries. Paths are stored as pointers to
// literals, which last for the whole run. The column lists are stored by address too, so each
// getter has to return a list that outlives the catalogue, never a temporary or a local.
std::vector<TableFile> MakeTableFiles()
{
    std::vector<TableFile> kFiles;
    // Ten slots give eight entries, since the two null ones are skipped. The flag false makes each
    // of these files required.
    for (int32_t t = 0; t < OBJ_TBL_CNT; t++)
        if (g_apcCharacterTables[t])
            kFiles.push_back({g_apcCharacterTables[t], &GetCharacterColumns(), s_apcObjPrefixes[t], false});
    kFiles.push_back({g_pcClassTable, &GetClassColumns(), "cl", false});
    // Walks the load order, not the kinds: the 37th item entry is kind 40, and its path, columns
    // and prefix are all looked up with 40. The flag is a negated test, so the commerce goods and
    // the kinds from item_tbl_pet upwards are required, while the other item tables may be
    // missing. A new kind numbered above item_tbl_pet becomes required without further change.
    for (int32_t iKind : g_aiItemLoadOrder)
        kFiles.push_back({g_apcItemTables[iKind], GetItemColumnsOfKind(iKind), GetItemKindPrefix(iKind),
                          !(iKind == item_tbl_commerce || iKind >= item_tbl_pet)});
    for (int32_t t = 0; t < OBJ_TBL_CNT; t++)
        if (g_apcCharacterResTables[t])
            kFiles.push_back({g_apcCharacterResTables[t], &GetCharacterResColumns(), s_apcObjPrefixes[t], false});
    // Plain kind order, and each entry optional, including the commerce and pet kinds whose server
    // tables are required.
    for (int32_t k = 0; k < ITEM_TBL_CNT; k++)
        kFiles.push_back({g_apcItemResTables[k], GetItemResColumnsOfKind(k), GetItemKindPrefix(k), true});
    // The two experience tables share columns and prefix, so "lv" does not identify one file. The
    // same holds for "tr", "cw", "ba" and "fc", and for the prefixes that a server table shares
    // with its client tables; look an entry up by path.
    kFiles.push_back({g_apcExpTables[0], &GetExpColumns(), "lv", false});
    kFiles.push_back({g_apcExpTables[1], &GetExpColumns(), "lv", false});
    // The + 2 turns the array index into the act type that GetActTypePrefix is called with: 0
    // becomes 2 and 8 becomes 10. Without it the codes would get the prefix of a type two lower.
    for (int32_t a = 0; a < ACT_TYPE_TABLE_CNT; a++)
        kFiles.push_back({g_apcSkillActionTables[a], &GetSkillActionColumns(), GetActTypePrefix(a + 2), false});
    for (int32_t a = 0; a < ACT_TYPE_TABLE_CNT; a++)
        kFiles.push_back({g_apcSkillActionResTables[a], &GetSkillActionResColumns(), GetActTypePrefix(a + 2), false});
    for (const char* pcFile : g_apcTravelTables)
        kFiles.push_back({pcFile, &GetTravelColumns(), "tr", false});
    kFiles.push_back({g_pcCrewTable, &GetCrewColumns(), "cw", false});
    // The crew resource file uses the general item resource columns, so a change to
    // GetItemResColumns also changes what is expected of this file.
    kFiles.push_back({g_pcCrewResTable, &GetItemResColumns(), "cw", false});
    // Required, while the Resp files in the next loop are optional. A new act type therefore has
    // to bring its table, Res and Buff files, but can do without a Resp file.
    for (int32_t a = 0; a < ACT_TYPE_TABLE_CNT; a++)
        kFiles.push_back({g_apcSkillActionBuffTables[a], &GetSkillActionBuffColumns(), GetActTypePrefix(a + 2), false});
    for (int32_t a = 0; a < ACT_TYPE_TABLE_CNT; a++)
        kFiles.push_back({g_apcSkillActionRespTables[a], &GetSkillActionRespColumns(), GetActTypePrefix(a + 2), true});
    // All four may be missing independently, because the flag belongs to the single entry and not
    // to the group.
    for (const char* pcFile : g_apcBonusActionTables)
        kFiles.push_back({pcFile, &GetBonusActionColumns(), "ba", true});
    kFiles.push_back({g_pcBonusIconTable, &GetBonusIconColumns(), "bi", false});
    kFiles.push_back({g_pcBonusSkillResTable, &GetBonusSkillResColumns(), "bk", false});
    kFiles.push_back({g_pcUpgradeRuleTable, &GetUpgradeRuleColumns(), "ur", false});
    kFiles.push_back({g_pcSealBreakCostTable, &GetSealBreakCostColumns(), "sc", false});
    kFiles.push_back({g_pcCommerceIslandGroupTable, &GetCommerceIslandGroupColumns(), "ig", false});
    kFiles.push_back({g_pcCommerceGoodsGroupTable, &GetCommerceGoodsGroupColumns(), "gg", false});
    kFiles.push_back({g_pcEtcTable, &GetEtcColumns(), "et", false});
    kFiles.push_back({g_pcWorldMapIslandGroupTable, &GetWorldMapIslandGroupColumns(), "wi", false});
    kFiles.push_back({g_pcWorldMapAreaGroupTable, &GetWorldMapAreaGroupColumns(), "wa", false});
    kFiles.push_back({g_pcObjChatTable, &GetObjChatColumns(), "oc", false});
    // Optional like the bonus actions, though the fusion option table right after them is
    // required.
    for (const char* pcFile : g_apcFusionCostTables)
        kFiles.push_back({pcFile, &GetFusionCostColumns(), "fc", true});
    kFiles.push_back({g_pcFusionOptionTable, &GetFusionOptionColumns(), "fo", false});
    kFiles.push_back({g_pcUpgradeRuleTypeTable, &GetUpgradeRuleTypeColumns(), "ut", false});
    kFiles.push_back({g_pcMapColorTable, &GetMapColorColumns(), "mc", false});
    kFiles.push_back({g_pcMapNaviTable, &GetMapNaviColumns(), "mp", false});
    return kFiles;
}
} // namespace

// The local static is filled on the first call, and the language makes that safe when several
// threads arrive at once. Nothing changes the vector afterwards, so references and pointers to its
// entries stay valid until the program's static objects are destroyed.
const std::vector<TableFile>& GetTableFiles()
{
    static const std::vector<TableFile> s_kFiles = MakeTableFiles();
    return s_kFiles;
}
} // namespace AppDataTableFiles
