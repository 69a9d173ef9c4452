// CAppDataTableManager: the singleton that owns every data table of the game and the unicode name tables that
// give the records their displayed names.
//
// Created by the program entry (which stores the service region and checks for "Actor.pak"), filled once by
// LoadDataTable in the login stage's loading state, then only read; DestroyDataTableSingletons deletes it at
// shut-down. Tables are grouped by object-table type (characters), item kind 0-47 (items) and act type 2-10
// (skill actions). Main thread only, no locks.
// Failure: loaders show one message box and return false; LoadAllTables stops at the first failing loader and
// the client goes on with what was loaded. Accessors never fail: an unknown code, a type or kind out of range
// or a position at or past the count (positions are unsigned 16-bit) gives null; name look-ups by code give
// " " for an unknown code.
#pragma once

#include <cstdint>

#include "AppCharacterTables.h"
#include "AppItemKind.h"
#include "AppItemTables.h"
#include "AppObjectDefine.h"
#include "AppSingletonBase.h"
#include "AppSkillTables.h"
#include "AppWorldTables.h"
#include "CAppDataTable.h"
#include "CAppUnicodeStringTable.h"

class CStoreRecord;

class CAppDataTableManager : public AppSingletonBase<CAppDataTableManager>
{
public:
    enum
    {
        EXP_TABLE_CNT = 2,    // land, sea
        TRAVEL_TABLE_CNT = 4, // portal, summon, port, stone circle
        BONUS_ACTION_TABLE_CNT = 4,
        FUSION_COST_TABLE_CNT = 3, // land, sea, delete
        CHARACTER_RES_RECORD_SIZE = 516
    };
    enum eTravelTable
    {
        eTravelPortal = 0,
        eTravelSummon = 1,
        eTravelPort = 2,
        eTravelStoneCircle = 3
    };

    static CAppDataTableManager* GetInstance();
    static CAppDataTableManager* Get() { return ms_pkInstance ? ms_pkInstance : GetInstance(); }
    ~CAppDataTableManager() override;

    void SetServiceRegion(int32_t iRegion) { m_iServiceRegion = iRegion; }
    int32_t GetServiceRegion() const { return m_iServiceRegion; }
    // Tries to open "Actor.pak" in the data folder; the flag says whether it opened.
    void CheckActorPak();
    bool IsActorPakPresent() const { return m_bActorPak; }

    // Loads every table ("FAILED : CAppDataTableManager::LoadDataTable()" on failure), then creates the portrait
    // script table and the five description tables.
    static void LoadDataTable();
    bool LoadAllTables();

    // The 28 loaders, in LoadAllTables order.
    bool LoadCharacterTables();
    bool LoadClassTable();
    bool LoadItemTables();
    bool LoadCharacterResTables();
    bool LoadItemResTables();
    bool LoadExpTables();
    bool LoadSkillActionTables();
    bool LoadSkillActionResTables();
    bool LoadTravelTables();
    bool LoadStoreData();
    bool LoadNameTables();
    bool LoadCrewTables();
    bool LoadSkillActionBuffTables();
    bool LoadSkillActionRespTables();
    bool LoadBonusActionTables();
    bool LoadBonusIconTable();
    bool LoadBonusSkillResTable();
    bool LoadUpgradeRuleTable();
    bool LoadSealBreakCostTable();
    bool LoadCommerceGroupTables();
    bool LoadEtcTable();
    bool LoadWorldMapGroupTables();
    bool LoadObjChatTable();
    bool LoadFusionCostTables();
    bool LoadFusionOptionTable();
    bool LoadUpgradeRuleTypeTable();
    bool LoadMapColorTable();
    bool LoadMapNaviTable();

    // A table file's bytes (pack archive in pack mode, else the loose file); the caller delete[]s them.
    static bool ReadTableData(const char* pcPath, uint8_t*& pucData, uint32_t& uiSize);

    // By code.
    const CAppCharacterRecord* FindCharacterRecord(int32_t iType, const char* pcCode) const;
    const CAppCharacterRecord* FindCharacterRecordByCode(const char* pcCode, int32_t& iType) const;
    const CAppCharacterResRecord* FindCharacterResRecord(int32_t iType, const char* pcCode) const;
    const CAppClassRecord* FindClassRecord(const char* pcCode) const;
    const CAppTableRecordHead* FindItemRecord(int32_t iKind, const char* pcCode) const;
    // The record of the first kind whose table holds the code: the kind its prefix names first, then the
    // others in kind order.
    const CAppTableRecordHead* FindItemRecordByCode(const char* pcCode, int32_t& iKind) const;
    int32_t FindItemKindOfCode(const char* pcCode) const;
    const CAppWeaponResRecord* FindWeaponResRecord(int32_t iKind, const char* pcCode) const;
    const CAppSkillActionRecord* FindSkillActionRecord(int32_t iActType, const char* pcCode) const;
    const CAppSkillActionResRecord* FindSkillActionResRecord(int32_t iActType, const char* pcCode) const;
    const CAppTravelRecord* FindTravelRecord(int32_t iTable, const char* pcCode) const;
    const CAppBonusSkillResRecord* FindBonusSkillResRecord(const char* pcCode) const;
    const CAppUpgradeRuleRecord* FindUpgradeRuleRecord(const char* pcCode) const;
    const CAppObjChatRecord* FindObjChatRecord(const char* pcCode) const;
    const CAppMapColorRecord* FindMapColorRecord(const char* pcCode) const;
    const CAppMapNaviRecord* FindMapNaviRecord(const char* pcCode) const;

    // By position.
    const CAppCharacterRecord* GetCharacterRecord(int32_t iType, uint16_t usPos) const;
    const CAppCharacterRecord* GetPlayerRecord(uint16_t usPos) const { return GetCharacterRecord(0, usPos); }
    const CAppCharacterRecord* GetMonsterRecord(uint16_t usPos) const { return GetCharacterRecord(1, usPos); }
    const CAppCharacterRecord* GetMerchantRecord(uint16_t usPos) const { return GetCharacterRecord(2, usPos); }
    const CAppCharacterRecord* GetCitizenRecord(uint16_t usPos) const { return GetCharacterRecord(5, usPos); }
    const CAppCharacterResRecord* GetCharacterResRecord(int32_t iType, uint16_t usPos) const;
    const CAppCharacterResRecord* GetPlayerResRecord(uint16_t usPos) const { return GetCharacterResRecord(0, usPos); }
    const CAppCharacterResRecord* GetMonsterResRecord(uint16_t usPos) const { return GetCharacterResRecord(1, usPos); }
    const CAppCharacterResRecord* GetMerchantResRecord(uint16_t usPos) const { return GetCharacterResRecord(2, usPos); }
    const CAppCharacterResRecord* GetPetResRecord(uint16_t usPos) const { return GetCharacterResRecord(3, usPos); }
    const CAppCharacterResRecord* GetGuardResRecord(uint16_t usPos) const { return GetCharacterResRecord(4, usPos); }
    const CAppCharacterResRecord* GetCitizenResRecord(uint16_t usPos) const { return GetCharacterResRecord(5, usPos); }
    const CAppClassRecord* GetClassRecord(uint16_t usPos) const;
    const CAppTableRecordHead* GetItemRecord(int32_t iKind, uint16_t usPos) const;
    // The same check in every build (the kind is validated, never assumed).
    const CAppTableRecordHead* GetItemRecordUnchecked(int32_t iKind, uint16_t usPos) const
    {
        return GetItemRecord(iKind, usPos);
    }
    const CAppEquipItemRecord* GetHatItemRecord(uint16_t usPos) const { return EquipRecord(item_tbl_hat, usPos); }
    const CAppEquipItemRecord* GetUpperItemRecord(uint16_t usPos) const { return EquipRecord(item_tbl_upper, usPos); }
    const CAppEquipItemRecord* GetLowerItemRecord(uint16_t usPos) const { return EquipRecord(item_tbl_lower, usPos); }
    const CAppEquipItemRecord* GetGauntletItemRecord(uint16_t usPos) const
    {
        return EquipRecord(item_tbl_gauntlet, usPos);
    }
    const CAppEquipItemRecord* GetShieldItemRecord(uint16_t usPos) const { return EquipRecord(item_tbl_shield, usPos); }
    const CAppEquipItemRecord* GetShoeItemRecord(uint16_t usPos) const { return EquipRecord(item_tbl_shoe, usPos); }
    const CAppEquipItemRecord* GetCloakItemRecord(uint16_t usPos) const { return EquipRecord(item_tbl_cloak, usPos); }
    const CAppConsumeItemRecord* GetConsumeItemRecord(uint16_t usPos) const
    {
        return reinterpret_cast<const CAppConsumeItemRecord*>(GetItemRecord(item_tbl_consume, usPos));
    }
    const CAppTableRecordHead* GetItemResRecord(int32_t iKind, uint16_t usPos) const;
    const CAppItemResRecord* GetHatItemResRecord(uint16_t usPos) const { return ResRecord(item_tbl_hat, usPos); }
    const CAppItemResRecord* GetUpperItemResRecord(uint16_t usPos) const { return ResRecord(item_tbl_upper, usPos); }
    const CAppItemResRecord* GetLowerItemResRecord(uint16_t usPos) const { return ResRecord(item_tbl_lower, usPos); }
    const CAppItemResRecord* GetGauntletItemResRecord(uint16_t usPos) const
    {
        return ResRecord(item_tbl_gauntlet, usPos);
    }
    const CAppItemResRecord* GetShieldItemResRecord(uint16_t usPos) const { return ResRecord(item_tbl_shield, usPos); }
    const CAppItemResRecord* GetShoeItemResRecord(uint16_t usPos) const { return ResRecord(item_tbl_shoe, usPos); }
    const CAppItemResRecord* GetCloakItemResRecord(uint16_t usPos) const { return ResRecord(item_tbl_cloak, usPos); }
    const CAppItemResRecord* GetConsumeItemResRecord(uint16_t usPos) const
    {
        return ResRecord(item_tbl_consume, usPos);
    }
    // The resource table of a kind, or null outside 0-47.
    const CAppDataTable* GetItemResTable(int32_t iKind) const;
    const CAppDataTable* GetExpTable(int32_t iTable) const;
    const CAppSkillActionRecord* GetSkillActionRecord(int32_t iActType, uint16_t usPos) const;
    const CAppSkillActionRecord* GetCharSkillActionRecord(uint16_t usPos) const
    {
        return GetSkillActionRecord(act_type_skill, usPos);
    }
    const CAppSkillActionRecord* GetMobSkillActionRecord(uint16_t usPos) const
    {
        return GetSkillActionRecord(act_type_mskill, usPos);
    }
    const CAppSkillActionResRecord* GetSkillActionResRecord(int32_t iActType, uint16_t usPos) const;
    const CAppSkillActionResRecord* GetCharSkillActionResRecord(uint16_t usPos) const
    {
        return GetSkillActionResRecord(act_type_skill, usPos);
    }
    const CAppSkillActionResRecord* GetMobSkillActionResRecord(uint16_t usPos) const
    {
        return GetSkillActionResRecord(act_type_mskill, usPos);
    }
    const CAppTravelRecord* GetTravelRecord(int32_t iTable, uint16_t usPos) const;
    const CAppTravelRecord* GetPortalRecord(uint16_t usPos) const { return GetTravelRecord(eTravelPortal, usPos); }
    const CAppTravelRecord* GetSummonRecord(uint16_t usPos) const { return GetTravelRecord(eTravelSummon, usPos); }
    const CAppTravelRecord* GetPortRecord(uint16_t usPos) const { return GetTravelRecord(eTravelPort, usPos); }
    const CAppCrewRecord* GetCrewRecord(uint16_t usPos) const;
    const CAppItemResRecord* GetCrewResRecord(uint16_t usPos) const;
    const CAppBonusIconRecord* GetBonusIconRecord(uint16_t usPos) const;
    const CAppUpgradeRuleRecord* GetUpgradeRuleRecord(uint16_t usPos) const;
    const CAppSealBreakCostRecord* GetSealBreakCostRecord(uint16_t usPos) const;
    const CAppCommerceIslandGroupRecord* GetCommerceIslandGroupRecord(uint16_t usPos) const;
    const CAppEtcRecord* GetEtcRecord(uint16_t usPos) const;
    const CAppWorldMapIslandGroupRecord* GetWorldMapIslandGroupRecord(uint16_t usPos) const;
    const CAppWorldMapAreaGroupRecord* GetWorldMapAreaGroupRecord(uint16_t usPos) const;
    const CAppFusionOptionRecord* GetFusionOptionRecord(uint16_t usPos) const;
    const CAppUpgradeRuleTypeRecord* GetUpgradeRuleTypeRecord(uint16_t usPos) const;
    const CAppMapNaviRecord* GetMapNaviRecord(uint16_t usPos) const;
    const CAppFusionCostRecord* GetFusionCostRecord(int32_t iTable, uint16_t usPos) const;
    // Slot 0 reads the first bonus-action table, slots 1 and 2 both the second, 3 the third, 4 the fourth.
    const CAppBonusActionRecord* GetBonusActionRecord(int32_t iSlot, uint16_t usPos) const;

    // Counts (0 for a type, kind or table out of range).
    int32_t GetCharacterCount(int32_t iType) const;
    int32_t GetPlayerCount() const { return GetCharacterCount(0); }
    int32_t GetMonsterCount() const { return GetCharacterCount(1); }
    int32_t GetMerchantCount() const { return GetCharacterCount(2); }
    int32_t GetCharacterResCount(int32_t iType) const;
    int32_t GetPlayerResCount() const { return GetCharacterResCount(0); }
    int32_t GetMonsterResCount() const { return GetCharacterResCount(1); }
    int32_t GetMerchantResCount() const { return GetCharacterResCount(2); }
    int32_t GetPetResCount() const { return GetCharacterResCount(3); }
    int32_t GetGuardResCount() const { return GetCharacterResCount(4); }
    int32_t GetCitizenResCount() const { return GetCharacterResCount(5); }
    int32_t GetItemCount(int32_t iKind) const;
    int32_t GetItemResCount(int32_t iKind) const;
    int32_t GetSkillActionCount(int32_t iActType) const;
    int32_t GetCharSkillActionCount() const { return GetSkillActionCount(act_type_skill); }
    int32_t GetMobSkillActionCount() const { return GetSkillActionCount(act_type_mskill); }
    int32_t GetSkillActionResCount(int32_t iActType) const;
    int32_t GetCharSkillActionResCount() const { return GetSkillActionResCount(act_type_skill); }
    int32_t GetMobSkillActionResCount() const { return GetSkillActionResCount(act_type_mskill); }
    int32_t GetTravelCount(int32_t iTable) const;
    int32_t GetPortalCount() const { return GetTravelCount(eTravelPortal); }
    int32_t GetSummonCount() const { return GetTravelCount(eTravelSummon); }
    int32_t GetPortCount() const { return GetTravelCount(eTravelPort); }
    int32_t GetCrewCount() const { return m_kCrewTable.GetRecordCount(); }
    int32_t GetCommerceIslandGroupCount() const { return m_kCommerceIslandGroupTable.GetRecordCount(); }
    int32_t GetCommerceGoodsGroupCount() const { return m_kCommerceGoodsGroupTable.GetRecordCount(); }
    int32_t GetWorldMapIslandGroupCount() const { return m_kWorldMapIslandGroupTable.GetRecordCount(); }
    int32_t GetWorldMapAreaGroupCount() const { return m_kWorldMapAreaGroupTable.GetRecordCount(); }

    // The stores of the store data (g_StoreMgr).
    int32_t GetStoreCount() const;
    const CStoreRecord* GetStore(uint16_t usPos) const;

    // Cross-table look-ups and searches.
    const CAppSkillActionBuffRecord* GetSkillActionBuffRecord(int32_t iActType, uint16_t usPos) const;
    const CAppSkillActionRespRecord* GetSkillActionRespRecord(int32_t iActType, uint16_t usPos) const;
    const CAppCharacterResRecord* FindNpcResRecordByScan(int32_t iType, const char* pcCode) const;
    int32_t FindCommerceIslandGroup(const char* pcIslandCode) const;
    int32_t FindCommerceGoodsGroup(const char* pcCode) const;
    int32_t FindIslandGroupOfArea(const char* pcClassCode) const;
    int32_t FindFirstAreaOfIslandGroup(uint16_t usIslandGroup) const;
    int32_t FindAreaByClassCode(const char* pcClassCode) const;
    int32_t FindLastAreaOfRun(uint16_t usArea) const;

    // Names.
    const char* GetCharacterName(int32_t iType, uint16_t usPos) const;
    const char* GetItemName(int32_t iKind, uint16_t usPos) const;
    const char* GetItemNameByCode(const char* pcCode) const;
    const char* GetSkillActionName(int32_t iActType, uint16_t usPos) const;
    const char* GetCrewName(uint16_t usPos) const;
    const char* GetAreaName(const char* pcAreaCode) const;

    // The developer effect tool: sets the effect columns of one character resource record, and writes the
    // character resource tables back.
    bool SetCharacterResEffects(int32_t iType, uint16_t usPos, const char* pcDamageEffect, const char* pcDamageSound,
                                const char* pcCriticalEffect, const char* pcCriticalSound, const char* pcDamageDummy,
                                const char* pcProjectileModel, const char* pcProjectileEffect, float fProjectileSpeed,
                                const char* pcProjectileSound, bool bProjectile, const char* pcProjectileDamageEffect,
                                const char* pcProjectileDamageSound, const char* pcProjectileCriticalEffect,
                                const char* pcProjectileCriticalSound, const char* pcProjectileDamageDummy);
    // Refuses (message box, false) a file whose columns are not the 21 of the character resource list in order;
    // writes each table through a temporary file that replaces the original.
    bool SaveCharacterResTables();

    // The table objects, for the table tool and the tests.
    const CAppDataTable& GetCharacterTable(int32_t iType) const { return m_akCharacterTables[Clamp(iType)]; }
    const CAppDataTable* GetItemTable(int32_t iKind) const;
    const CAppUnicodeStringTable* GetItemNameTable(int32_t iKind) const;

private:
    CAppDataTableManager();

    static int32_t Clamp(int32_t iType) { return iType >= 0 && iType < OBJ_TBL_CNT ? iType : 6; }
    const CAppEquipItemRecord* EquipRecord(int32_t iKind, uint16_t usPos) const
    {
        return reinterpret_cast<const CAppEquipItemRecord*>(GetItemRecord(iKind, usPos));
    }
    const CAppItemResRecord* ResRecord(int32_t iKind, uint16_t usPos) const
    {
        return reinterpret_cast<const CAppItemResRecord*>(GetItemResRecord(iKind, usPos));
    }
    // Loads one file of the data-table folder; see the .cpp for the boxes shown on failure.
    bool LoadTable(CAppDataTable& kTable, const char* pcFile, const CAppTableColumnSpecList& kColumns, bool bOptional,
                   bool bCharacterBoxes = false);

    // Members in construction order (destroyed in reverse).
    CAppDataTable m_akCharacterTables[OBJ_TBL_CNT];
    CAppDataTable m_akCharacterResTables[OBJ_TBL_CNT];
    CAppUnicodeStringTable m_akCharacterNames[OBJ_TBL_CNT];
    CAppUnicodeStringTable m_akItemNames[ITEM_TBL_CNT];
    CAppUnicodeStringTable m_akSkillActionNames[ACT_TYPE_TABLE_CNT];
    CAppUnicodeStringTable m_kAreaNames;
    CAppUnicodeStringTable m_kCrewNames;
    CAppDataTable m_kClassTable;
    CAppDataTable m_akItemTables[ITEM_TBL_CNT];
    CAppDataTable m_akItemResTables[ITEM_TBL_CNT];
    CAppDataTable m_akExpTables[EXP_TABLE_CNT];
    CAppDataTable m_akSkillActionTables[ACT_TYPE_TABLE_CNT];
    CAppDataTable m_akSkillActionResTables[ACT_TYPE_TABLE_CNT];
    CAppDataTable m_akTravelTables[TRAVEL_TABLE_CNT];
    CAppDataTable m_kCrewTable;
    CAppDataTable m_kCrewResTable;
    CAppDataTable m_akSkillActionRespTables[ACT_TYPE_TABLE_CNT];
    CAppDataTable m_akSkillActionBuffTables[ACT_TYPE_TABLE_CNT];
    CAppDataTable m_akBonusActionTables[BONUS_ACTION_TABLE_CNT];
    CAppDataTable m_kBonusIconTable;
    CAppDataTable m_kBonusSkillResTable;
    CAppDataTable m_kUpgradeRuleTable;
    CAppDataTable m_kSealBreakCostTable;
    CAppDataTable m_kCommerceIslandGroupTable;
    CAppDataTable m_kCommerceGoodsGroupTable;
    CAppDataTable m_kEtcTable;
    CAppDataTable m_kWorldMapIslandGroupTable;
    CAppDataTable m_kWorldMapAreaGroupTable;
    CAppDataTable m_kObjChatTable;
    CAppDataTable m_akFusionCostTables[FUSION_COST_TABLE_CNT];
    CAppDataTable m_kFusionOptionTable;
    CAppDataTable m_kUpgradeRuleTypeTable;
    CAppDataTable m_kMapColorTable;
    CAppDataTable m_kMapNaviTable;
    int32_t m_iServiceRegion;
    bool m_bActorPak;
};

// Deletes, in this order and each when it exists, the data-table manager, the seal-help, upgrade, skill-action
// and crew description tables, the portrait script table and the object chat description table.
void DestroyDataTableSingletons();
