// CAppDataTableManager: record access by code and position, counts and the cross-table searches.
#include "CAppDataTableManager.h"

#include <cstring>
#include <string>
#include <win32crt.h>

#include "CStoreMgr.h"

namespace
{
// Looks up table records by code or position, returns them as typed read-only pointers, and runs
// the searches that link one table to another. The tables deal in raw bytes, and As only relabels
// the pointer: it copies and checks nothing, passes null through, and relies on the struct
// matching the table's record layout. Small range helpers guard the table arrays, turning a bad
// type or kind into null or a count of 0. The group searches walk rows in order and compare
// fixed-width text fields through terminated copies.
template <class T> const T* As(const uint8_t* pucRecord)
{
    return reinterpret_cast<const T*>(pucRecord);
}

// Both ends are inclusive here, unlike the half-open checks below. Callers subtract
// ACT_TYPE_FIRST_TABLE to get the array index, so this test has to pass before any such access.
bool IsTableActType(int32_t iActType)
{
    return iActType >= ACT_TYPE_FIRST_TABLE && iActType <= ACT_TYPE_LAST_TABLE;
}

bool IsCharacterType(int32_t iType)
{
    return iType >= 0 && iType < OBJ_TBL_CNT;
}

bool IsKind(int32_t iKind)
{
    return iKind >= 0 && iKind < ITEM_TBL_CNT;
}

// A text field of a record (NUL-terminated when shorter than its width) as a terminated copy.
template <size_t N> std::string FieldText(const char (&acField)[N])
{
    // strnlen stops at the field's width, so a field with no terminator is read in full and no
    // further: a 4-byte field holding "ABCD" gives four characters.
    return std::string(acField, strnlen(acField, N));
}

template <size_t N> bool FieldEqualsNoCase(const char (&acField)[N], const char* pcText)
{
    // Null is compared as empty text, so it equals a field that is empty.
    return _stricmp(FieldText(acField).c_str(), pcText ? pcText : "") == 0;
}
} // namespace

const CAppCharacterRecord* CAppDataTableManager::FindCharacterRecord(int32_t iType, const char* pcCode) const
{
    // The type is tested before the array is indexed; the other lookups that take a type, kind or
    // table number follow the same pattern.
    return IsCharacterType(iType) ? As<CAppCharacterRecord>(m_akCharacterTables[iType].FindRecord(pcCode)) : nullptr;
}

const CAppCharacterRecord* CAppDataTableManager::FindCharacterRecordByCode(const char* pcCode, int32_t& iType) const
{
    // iType is written whether or not a record is found, so it tells which type the code points
    // to, not that the record exists. A type outside the tables ends as null in
    // FindCharacterRecord.
    iType = GetObjTblTypeByCode(pcCode);
    return FindCharacterRecord(iType, pcCode);
}

const CAppCharacterResRecord* CAppDataTableManager::FindCharacterResRecord(int32_t iType, const char* pcCode) const
{
    return IsCharacterType(iType) ? As<CAppCharacterResRecord>(m_akCharacterResTables[iType].FindRecord(pcCode))
                                  : nullptr;
}

const CAppClassRecord* CAppDataTableManager::FindClassRecord(const char* pcCode) const
{
    return As<CAppClassRecord>(m_kClassTable.FindRecord(pcCode));
}

const CAppTableRecordHead* CAppDataTableManager::FindItemRecord(int32_t iKind, const char* pcCode) const
{
    return IsKind(iKind) ? As<CAppTableRecordHead>(m_akItemTables[iKind].FindRecord(pcCode)) : nullptr;
}

const CAppTableRecordHead* CAppDataTableManager::FindItemRecordByCode(const char* pcCode, int32_t& iKind) const
{
    // Set before anything can return, so each failing path leaves the caller with -1 rather than a
    // stale kind.
    iKind = -1;
    if (!pcCode)
        return nullptr;
    // Codes name their kind by prefix, so that table almost always holds them; the others follow in kind order.
    const int32_t iPrefixKind = GetItemKindByCode(pcCode);
    // A prefix kind outside the tables is harmless here: FindItemRecord gives null for it and the
    // full scan follows.
    if (const CAppTableRecordHead* pkRecord = FindItemRecord(iPrefixKind, pcCode))
    {
        iKind = iPrefixKind;
        return pkRecord;
    }
    for (int32_t k = 0; k < ITEM_TBL_CNT; k++)
    {
        // This table was already searched above, so a second lookup could not find anything new.
        if (k == iPrefixKind)
            continue;
        if (const CAppTableRecordHead* pkRecord = FindItemRecord(k, pcCode))
        {
            iKind = k;
            return pkRecord;
        }
    }
    return nullptr;
}

// Runs the full lookup and keeps just the kind. The result is the table that really holds the
// code, which may differ from the kind its prefix names, or -1 for a null or unknown code.
int32_t CAppDataTableManager::FindItemKindOfCode(const char* pcCode) const
{
    int32_t iKind = -1;
    FindItemRecordByCode(pcCode, iKind);
    return iKind;
}

const CAppWeaponResRecord* CAppDataTableManager::FindWeaponResRecord(int32_t iKind, const char* pcCode) const
{
    // Only these three kinds have their resource rows viewed as CAppWeaponResRecord. Other kinds
    // are refused so that their rows are not read through this layout; a new weapon kind has to be
    // added here.
    if (iKind != item_tbl_knife && iKind != item_tbl_gun && iKind != item_tbl_magicball)
        return nullptr;
    return As<CAppWeaponResRecord>(m_akItemResTables[iKind].FindRecord(pcCode));
}

const CAppSkillActionRecord* CAppDataTableManager::FindSkillActionRecord(int32_t iActType, const char* pcCode) const
{
    // With the type checked, the subtraction yields a valid index: ACT_TYPE_FIRST_TABLE reads
    // table 0, the next type table 1.
    return IsTableActType(iActType)
               ? As<CAppSkillActionRecord>(m_akSkillActionTables[iActType - ACT_TYPE_FIRST_TABLE].FindRecord(pcCode))
               : nullptr;
}

const CAppSkillActionResRecord* CAppDataTableManager::FindSkillActionResRecord(int32_t iActType,
                                                                               const char* pcCode) const
{
    return IsTableActType(iActType) ? As<CAppSkillActionResRecord>(
                                          m_akSkillActionResTables[iActType - ACT_TYPE_FIRST_TABLE].FindRecord(pcCode))
                                    : nullptr;
}

const CAppTravelRecord* CAppDataTableManager::FindTravelRecord(int32_t iTable, const char* pcCode) const
{
    return iTable >= 0 && iTable < TRAVEL_TABLE_CNT ? As<CAppTravelRecord>(m_akTravelTables[iTable].FindRecord(pcCode))
                                                    : nullptr;
}

const CAppBonusSkillResRecord* CAppDataTableManager::FindBonusSkillResRecord(const char* pcCode) const
{
    return As<CAppBonusSkillResRecord>(m_kBonusSkillResTable.FindRecord(pcCode));
}

const CAppUpgradeRuleRecord* CAppDataTableManager::FindUpgradeRuleRecord(const char* pcCode) const
{
    return As<CAppUpgradeRuleRecord>(m_kUpgradeRuleTable.FindRecord(pcCode));
}

const CAppObjChatRecord* CAppDataTableManager::FindObjChatRecord(const char* pcCode) const
{
    return As<CAppObjChatRecord>(m_kObjChatTable.FindRecord(pcCode));
}

const CAppMapColorRecord* CAppDataTableManager::FindMapColorRecord(const char* pcCode) const
{
    return As<CAppMapColorRecord>(m_kMapColorTable.FindRecord(pcCode));
}

const CAppMapNaviRecord* CAppDataTableManager::FindMapNaviRecord(const char* pcCode) const
{
    return As<CAppMapNaviRecord>(m_kMapNaviTable.FindRecord(pcCode));
}

const CAppCharacterRecord* CAppDataTableManager::GetCharacterRecord(int32_t iType, uint16_t usPos) const
{
    return IsCharacterType(iType) ? As<CAppCharacterRecord>(m_akCharacterTables[iType].GetRecord(usPos)) : nullptr;
}

const CAppCharacterResRecord* CAppDataTableManager::GetCharacterResRecord(int32_t iType, uint16_t usPos) const
{
    return IsCharacterType(iType) ? As<CAppCharacterResRecord>(m_akCharacterResTables[iType].GetRecord(usPos))
                                  : nullptr;
}

const CAppClassRecord* CAppDataTableManager::GetClassRecord(uint16_t usPos) const
{
    return As<CAppClassRecord>(m_kClassTable.GetRecord(usPos));
}

// Rows of different kinds come back through one type, the common record head, so a caller must
// know the kind before it views more of the row.
const CAppTableRecordHead* CAppDataTableManager::GetItemRecord(int32_t iKind, uint16_t usPos) const
{
    return IsKind(iKind) ? As<CAppTableRecordHead>(m_akItemTables[iKind].GetRecord(usPos)) : nullptr;
}

// Reads the same tables as FindWeaponResRecord but accepts each valid kind, which is why the
// result is typed as the head alone.
const CAppTableRecordHead* CAppDataTableManager::GetItemResRecord(int32_t iKind, uint16_t usPos) const
{
    return IsKind(iKind) ? As<CAppTableRecordHead>(m_akItemResTables[iKind].GetRecord(usPos)) : nullptr;
}

// Hands out the table itself, for callers that need more than single rows; the pointer refers to a
// member and is valid only as long as this manager.
const CAppDataTable* CAppDataTableManager::GetItemResTable(int32_t iKind) const
{
    return IsKind(iKind) ? &m_akItemResTables[iKind] : nullptr;
}

const CAppDataTable* CAppDataTableManager::GetItemTable(int32_t iKind) const
{
    return IsKind(iKind) ? &m_akItemTables[iKind] : nullptr;
}

const CAppDataTable* CAppDataTableManager::GetExpTable(int32_t iTable) const
{
    return iTable >= 0 && iTable < EXP_TABLE_CNT ? &m_akExpTables[iTable] : nullptr;
}

const CAppSkillActionRecord* CAppDataTableManager::GetSkillActionRecord(int32_t iActType, uint16_t usPos) const
{
    return IsTableActType(iActType)
               ? As<CAppSkillActionRecord>(m_akSkillActionTables[iActType - ACT_TYPE_FIRST_TABLE].GetRecord(usPos))
               : nullptr;
}

const CAppSkillActionResRecord* CAppDataTableManager::GetSkillActionResRecord(int32_t iActType, uint16_t usPos) const
{
    return IsTableActType(iActType) ? As<CAppSkillActionResRecord>(
                                          m_akSkillActionResTables[iActType - ACT_TYPE_FIRST_TABLE].GetRecord(usPos))
                                    : nullptr;
}

const CAppTravelRecord* CAppDataTableManager::GetTravelRecord(int32_t iTable, uint16_t usPos) const
{
    return iTable >= 0 && iTable < TRAVEL_TABLE_CNT ? As<CAppTravelRecord>(m_akTravelTables[iTable].GetRecord(usPos))
                                                    : nullptr;
}

const CAppCrewRecord* CAppDataTableManager::GetCrewRecord(uint16_t usPos) const
{
    return As<CAppCrewRecord>(m_kCrewTable.GetRecord(usPos));
}

// Crew resource rows are viewed through the item resource layout, so a change to CAppItemResRecord
// affects this table as well.
const CAppItemResRecord* CAppDataTableManager::GetCrewResRecord(uint16_t usPos) const
{
    return As<CAppItemResRecord>(m_kCrewResTable.GetRecord(usPos));
}

const CAppBonusIconRecord* CAppDataTableManager::GetBonusIconRecord(uint16_t usPos) const
{
    return As<CAppBonusIconRecord>(m_kBonusIconTable.GetRecord(usPos));
}

const CAppUpgradeRuleRecord* CAppDataTableManager::GetUpgradeRuleRecord(uint16_t usPos) const
{
    return As<CAppUpgradeRuleRecord>(m_kUpgradeRuleTable.GetRecord(usPos));
}

const CAppSealBreakCostRecord* CAppDataTableManager::GetSealBreakCostRecord(uint16_t usPos) const
{
    return As<CAppSealBreakCostRecord>(m_kSealBreakCostTable.GetRecord(usPos));
}

const CAppCommerceIslandGroupRecord* CAppDataTableManager::GetCommerceIslandGroupRecord(uint16_t usPos) const
{
    return As<CAppCommerceIslandGroupRecord>(m_kCommerceIslandGroupTable.GetRecord(usPos));
}

const CAppEtcRecord* CAppDataTableManager::GetEtcRecord(uint16_t usPos) const
{
    return As<CAppEtcRecord>(m_kEtcTable.GetRecord(usPos));
}

const CAppWorldMapIslandGroupRecord* CAppDataTableManager::GetWorldMapIslandGroupRecord(uint16_t usPos) const
{
    return As<CAppWorldMapIslandGroupRecord>(m_kWorldMapIslandGroupTable.GetRecord(usPos));
}

const CAppWorldMapAreaGroupRecord* CAppDataTableManager::GetWorldMapAreaGroupRecord(uint16_t usPos) const
{
    return As<CAppWorldMapAreaGroupRecord>(m_kWorldMapAreaGroupTable.GetRecord(usPos));
}

const CAppFusionOptionRecord* CAppDataTableManager::GetFusionOptionRecord(uint16_t usPos) const
{
    return As<CAppFusionOptionRecord>(m_kFusionOptionTable.GetRecord(usPos));
}

const CAppUpgradeRuleTypeRecord* CAppDataTableManager::GetUpgradeRuleTypeRecord(uint16_t usPos) const
{
    return As<CAppUpgradeRuleTypeRecord>(m_kUpgradeRuleTypeTable.GetRecord(usPos));
}

const CAppMapNaviRecord* CAppDataTableManager::GetMapNaviRecord(uint16_t usPos) const
{
    return As<CAppMapNaviRecord>(m_kMapNaviTable.GetRecord(usPos));
}

const CAppFusionCostRecord* CAppDataTableManager::GetFusionCostRecord(int32_t iTable, uint16_t usPos) const
{
    return iTable >= 0 && iTable < FUSION_COST_TABLE_CNT
               ? As<CAppFusionCostRecord>(m_akFusionCostTables[iTable].GetRecord(usPos))
               : nullptr;
}

const CAppBonusActionRecord* CAppDataTableManager::GetBonusActionRecord(int32_t iSlot, uint16_t usPos) const
{
    // Five slots share four tables: slots 1 and 2 both read table 1, slot 3 reads table 2 and slot
    // 4 reads table 3. The bound of 5 in the check below must follow the length of this array.
    static const int32_t s_aiTableOfSlot[5] = {0, 1, 1, 2, 3};
    return iSlot >= 0 && iSlot < 5
               ? As<CAppBonusActionRecord>(m_akBonusActionTables[s_aiTableOfSlot[iSlot]].GetRecord(usPos))
               : nullptr;
}

// A bad type counts as 0 records, so a loop up to this count simply does nothing. The other counts
// that take an index behave the same way.
int32_t CAppDataTableManager::GetCharacterCount(int32_t iType) const
{
    return IsCharacterType(iType) ? m_akCharacterTables[iType].GetRecordCount() : 0;
}

int32_t CAppDataTableManager::GetCharacterResCount(int32_t iType) const
{
    return IsCharacterType(iType) ? m_akCharacterResTables[iType].GetRecordCount() : 0;
}

int32_t CAppDataTableManager::GetItemCount(int32_t iKind) const
{
    return IsKind(iKind) ? m_akItemTables[iKind].GetRecordCount() : 0;
}

int32_t CAppDataTableManager::GetItemResCount(int32_t iKind) const
{
    return IsKind(iKind) ? m_akItemResTables[iKind].GetRecordCount() : 0;
}

int32_t CAppDataTableManager::GetSkillActionCount(int32_t iActType) const
{
    return IsTableActType(iActType) ? m_akSkillActionTables[iActType - ACT_TYPE_FIRST_TABLE].GetRecordCount() : 0;
}

int32_t CAppDataTableManager::GetSkillActionResCount(int32_t iActType) const
{
    return IsTableActType(iActType) ? m_akSkillActionResTables[iActType - ACT_TYPE_FIRST_TABLE].GetRecordCount() : 0;
}

int32_t CAppDataTableManager::GetTravelCount(int32_t iTable) const
{
    return iTable >= 0 && iTable < TRAVEL_TABLE_CNT ? m_akTravelTables[iTable].GetRecordCount() : 0;
}

// Stores are not held in this class's tables; this call and GetStore forward to g_StoreMgr, so the
// count and the positions both come from there.
int32_t CAppDataTableManager::GetStoreCount() const
{
    return g_StoreMgr.GetStoreCount();
}

const CStoreRecord* CAppDataTableManager::GetStore(uint16_t usPos) const
{
    return g_StoreMgr.GetStore(usPos);
}

const CAppSkillActionBuffRecord* CAppDataTableManager::GetSkillActionBuffRecord(int32_t iActType, uint16_t usPos) const
{
    // This call also validates iActType. Once it returns a record, the subtraction below is known
    // to give a valid index.
    const CAppSkillActionRecord* pkAction = GetSkillActionRecord(iActType, usPos);
    if (!pkAction)
        return nullptr;
    const CAppDataTable& kTable = m_akSkillActionBuffTables[iActType - ACT_TYPE_FIRST_TABLE];
    // The action's own code is tried first and its prototype's code second, so an action without a
    // buff row of its own uses the one of its prototype. Reversing the order would hide rows made
    // for the action itself.
    const uint8_t* pucRecord = kTable.FindRecord(FieldText(pkAction->m_kHead.m_acCode).c_str());
    if (!pucRecord)
        pucRecord = kTable.FindRecord(FieldText(pkAction->m_acPrototypeCode).c_str());
    return As<CAppSkillActionBuffRecord>(pucRecord);
}

const CAppSkillActionRespRecord* CAppDataTableManager::GetSkillActionRespRecord(int32_t iActType, uint16_t usPos) const
{
    const CAppSkillActionRecord* pkAction = GetSkillActionRecord(iActType, usPos);
    if (!pkAction)
        return nullptr;
    const CAppDataTable& kTable = m_akSkillActionRespTables[iActType - ACT_TYPE_FIRST_TABLE];
    // Same order as for buffs: the action's own response row wins, and the prototype's row is the
    // fallback. Null means that neither code has a row.
    const uint8_t* pucRecord = kTable.FindRecord(FieldText(pkAction->m_kHead.m_acCode).c_str());
    if (!pucRecord)
        pucRecord = kTable.FindRecord(FieldText(pkAction->m_acPrototypeCode).c_str());
    return As<CAppSkillActionRespRecord>(pucRecord);
}

// Walks the rows in order and returns the first whose code matches, where FindCharacterResRecord
// leaves the lookup to the table. Just the four listed types are accepted; others give null, as
// does a null code.
const CAppCharacterResRecord* CAppDataTableManager::FindNpcResRecordByScan(int32_t iType, const char* pcCode) const
{
    if ((iType != obj_tbl_merchant && iType != obj_tbl_guard && iType != obj_tbl_citizen &&
         iType != obj_tbl_gwobject) ||
        !pcCode)
        return nullptr;
    const CAppDataTable& kTable = m_akCharacterResTables[iType];
    // Positions are 16 bits wide, so the loop stops at 65536: a cast of row 65536 would wrap to 0
    // and read the first row again. The scans below carry the same limit for the same reason.
    for (int32_t i = 0; i < kTable.GetRecordCount() && i < 65536; i++)
    {
        const uint8_t* pucRecord = kTable.GetRecord(uint16_t(i));
        if (pucRecord && CAppDataTable::CodeOf(pucRecord) == pcCode)
            return As<CAppCharacterResRecord>(pucRecord);
    }
    return nullptr;
}

// Returns the position of the first group that lists the island in one of its fields, ignoring
// case, or -1. An island listed in two groups is therefore reported for the earlier one.
int32_t CAppDataTableManager::FindCommerceIslandGroup(const char* pcIslandCode) const
{
    for (int32_t i = 0; i < GetCommerceIslandGroupCount() && i < 65536; i++)
    {
        const CAppCommerceIslandGroupRecord* pkGroup = GetCommerceIslandGroupRecord(uint16_t(i));
        for (const auto& acIsland : pkGroup->m_aacIslands)
            if (FieldEqualsNoCase(acIsland, pcIslandCode))
                return i;
    }
    return -1;
}

// Scans by position because the caller needs the row number, not the record. The match ignores
// case, and -1 means no row has the code.
int32_t CAppDataTableManager::FindCommerceGoodsGroup(const char* pcCode) const
{
    for (int32_t i = 0; i < GetCommerceGoodsGroupCount() && i < 65536; i++)
    {
        const auto* pkGroup = As<CAppCommerceGoodsGroupRecord>(m_kCommerceGoodsGroupTable.GetRecord(uint16_t(i)));
        if (FieldEqualsNoCase(pkGroup->m_kHead.m_acCode, pcCode))
            return i;
    }
    return -1;
}

// Works in two steps: the area's class code leads to its type code, and that is matched against
// the class codes of the island groups. For example, an area with class code "A1" and type code
// "G2" yields the position of the island group whose class code is "G2".
int32_t CAppDataTableManager::FindIslandGroupOfArea(const char* pcClassCode) const
{
    std::string kTypeCode;
    for (int32_t i = 0; i < GetWorldMapAreaGroupCount() && i < 65536; i++)
    {
        const CAppWorldMapAreaGroupRecord* pkArea = GetWorldMapAreaGroupRecord(uint16_t(i));
        if (FieldEqualsNoCase(pkArea->m_acClassCode, pcClassCode))
        {
            kTypeCode = FieldText(pkArea->m_acTypeCode);
            // The first area with the class code decides; later rows with the same code are not
            // looked at.
            break;
        }
    }
    for (int32_t i = 0; i < GetWorldMapIslandGroupCount() && i < 65536; i++)
        if (FieldEqualsNoCase(GetWorldMapIslandGroupRecord(uint16_t(i))->m_acClassCode, kTypeCode.c_str()))
            return i;
    return -1;
}

// Goes the opposite way to FindIslandGroupOfArea: the island group's class code is matched against
// the type codes of the areas. Row 0 is the fallback for an unknown group and for a group without
// areas, so a result of 0 does not prove a match.
int32_t CAppDataTableManager::FindFirstAreaOfIslandGroup(uint16_t usIslandGroup) const
{
    const CAppWorldMapIslandGroupRecord* pkIsland = GetWorldMapIslandGroupRecord(usIslandGroup);
    if (!pkIsland)
        return 0;
    const std::string kClassCode = FieldText(pkIsland->m_acClassCode);
    for (int32_t i = 0; i < GetWorldMapAreaGroupCount() && i < 65536; i++)
        if (FieldEqualsNoCase(GetWorldMapAreaGroupRecord(uint16_t(i))->m_acTypeCode, kClassCode.c_str()))
            return i;
    return 0;
}

// Falls back to row 0 when nothing matches, unlike the group searches above that return -1. The
// result can be used as a position, but 0 does not tell a hit from a miss.
int32_t CAppDataTableManager::FindAreaByClassCode(const char* pcClassCode) const
{
    for (int32_t i = 0; i < GetWorldMapAreaGroupCount() && i < 65536; i++)
        if (FieldEqualsNoCase(GetWorldMapAreaGroupRecord(uint16_t(i))->m_acClassCode, pcClassCode))
            return i;
    return 0;
}

// Finds where the unbroken run of areas with the same type code ends, counting from usArea. With
// type codes X, X, X, Y in rows 0 to 3, starting at 0 or 1 gives 2, and starting at 3 gives 3. A
// later row with the same code after a gap is not part of the run.
int32_t CAppDataTableManager::FindLastAreaOfRun(uint16_t usArea) const
{
    const CAppWorldMapAreaGroupRecord* pkFirst = GetWorldMapAreaGroupRecord(usArea);
    // Without a starting row the result lies one before usArea, so a loop from usArea up to the
    // result runs zero times. The signed cast allows -1 when usArea is 0.
    if (!pkFirst)
        return int32_t(usArea) - 1;
    const std::string kTypeCode = FieldText(pkFirst->m_acTypeCode);
    int32_t iLast = usArea;
    // Both limits are tested before the next row is fetched, since the record is used without a
    // null check and its position must fit 16 bits.
    while (iLast + 1 < GetWorldMapAreaGroupCount() && iLast + 1 < 65536 &&
           FieldEqualsNoCase(GetWorldMapAreaGroupRecord(uint16_t(iLast + 1))->m_acTypeCode, kTypeCode.c_str()))
        iLast++;
    return iLast;
}
