// AppDataTableFiles: the names of every table file and unicode name file the data-table manager loads, relative
// to the data-table folder (tables) or the string-table folder (names), and the catalogue of all table files in
// load order with their column lists, shared by the manager, the skeleton writer and the table tool.
// Constant data; any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "AppItemKind.h"
#include "AppObjectDefine.h"

class CAppTableColumnSpecList;

namespace AppDataTableFiles
{
// Null where a type has no table (object-table types 6 and 7).
extern const char* const g_apcCharacterTables[OBJ_TBL_CNT];
extern const char* const g_apcCharacterResTables[OBJ_TBL_CNT];
extern const char* const g_apcItemTables[ITEM_TBL_CNT];
extern const char* const g_apcItemResTables[ITEM_TBL_CNT];
// The item tables' load order (by kind).
extern const int32_t g_aiItemLoadOrder[ITEM_TBL_CNT];
extern const char* const g_apcExpTables[2];
// Per act type 2-10 (index = act type - 2).
extern const char* const g_apcSkillActionTables[ACT_TYPE_TABLE_CNT];
extern const char* const g_apcSkillActionResTables[ACT_TYPE_TABLE_CNT];
extern const char* const g_apcSkillActionRespTables[ACT_TYPE_TABLE_CNT];
extern const char* const g_apcSkillActionBuffTables[ACT_TYPE_TABLE_CNT];
extern const char* const g_apcTravelTables[4];
extern const char* const g_apcBonusActionTables[4];
extern const char* const g_apcFusionCostTables[3];
extern const char* const g_pcClassTable;
extern const char* const g_pcCrewTable;
extern const char* const g_pcCrewResTable;
extern const char* const g_pcBonusIconTable;
extern const char* const g_pcBonusSkillResTable;
extern const char* const g_pcUpgradeRuleTable;
extern const char* const g_pcSealBreakCostTable;
extern const char* const g_pcCommerceIslandGroupTable;
extern const char* const g_pcCommerceGoodsGroupTable;
extern const char* const g_pcEtcTable;
extern const char* const g_pcWorldMapIslandGroupTable;
extern const char* const g_pcWorldMapAreaGroupTable;
extern const char* const g_pcObjChatTable;
extern const char* const g_pcFusionOptionTable;
extern const char* const g_pcUpgradeRuleTypeTable;
extern const char* const g_pcMapColorTable;
extern const char* const g_pcMapNaviTable;
extern const char* const g_pcStoreData;

// Unicode name files in the string-table folder.
extern const char* const g_apcCharacterNames[OBJ_TBL_CNT];
extern const char* const g_apcItemNames[ITEM_TBL_CNT];
extern const char* const g_apcSkillActionNames[ACT_TYPE_TABLE_CNT];
extern const char* const g_pcAreaNames;
extern const char* const g_pcCrewNames;

// One table file of the catalogue.
struct TableFile
{
    const char* m_pcPath;                       // relative to the data-table folder
    const CAppTableColumnSpecList* m_pkColumns; // the expected columns
    const char* m_pcCodePrefix;                 // the prefix of the table's codes (for generated data)
    bool m_bOptional;                           // a missing file is passed over
};

// Every table file the manager loads, in load order (store data and name files excluded).
const std::vector<TableFile>& GetTableFiles();
} // namespace AppDataTableFiles
