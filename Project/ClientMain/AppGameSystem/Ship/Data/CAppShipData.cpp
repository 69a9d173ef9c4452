/*
 * Keeps one ship's parts, figures and fusion options in fixed arrays and derives from them whether
 * it is complete, usable and able to sail. SetPartItem is central: it caches the table record
 * beside the item index, and a body record sets the size class that IsHullSlot, IsComplete and
 * CanUseAllParts branch on. Completeness looks at item indices and the level rules at cached
 * records, so an item without a record counts as fitted but not as usable. Damage, costs and ship
 * state are computed on each call from the current durability values.
 */
#include "CAppShipData.h"

#include <cctype>
#include <cstring>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataTableManager.h"
#include "CAppItemSkillServices.h"
#include "CAppStringEntry.h"
#include "CAppStringTable.h"

namespace
{
// The stat id of each statistics field, in field order.
constexpr int32_t s_aiStatIds[CAppShipData::STAT_CNT] = {0,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 13,
                                                         21, 22, 23, 24, 26, 25, 28, 29, 30, 31, 33, 36, 35, 34};

// The record is cast without a check, so iKind must be a kind whose table holds ship item records.
// Null when there is no table manager.
const CAppShipItemRecord* ShipRecord(int32_t iKind, uint16_t usItem)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    return pkTables ? reinterpret_cast<const CAppShipItemRecord*>(pkTables->GetItemRecord(iKind, usItem)) : nullptr;
}

int32_t SizeClassOfRecord(const CAppShipItemRecord* pkBody)
{
    if (!pkBody)
        return CAppShipData::SIZE_NONE;
    // The cast keeps the argument in the range toupper accepts; a negative char would be undefined
    // behaviour.
    switch (std::toupper(static_cast<unsigned char>(pkBody->m_acType[0])))
    {
    case 'S':
        return CAppShipData::SIZE_S;
    case 'M':
        return CAppShipData::SIZE_M;
    case 'B':
        return CAppShipData::SIZE_B;
    case 'G':
        return CAppShipData::SIZE_G;
    default:
        return CAppShipData::SIZE_NONE;
    }
}

// Falls back to the key itself when the table, the entry or its text is missing, so callers get a
// printable string for any non-null key.
const char* StringTableText(const char* pcKey)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const CAppStringEntry* pkEntry = pkTable ? pkTable->GetEntry(pcKey) : nullptr;
    return pkEntry && pkEntry->GetText() ? pkEntry->GetText() : pcKey;
}

bool ReachesLevel(const CAppShipItemRecord* pkRecord)
{
    // The required naval level is kept as one unsigned byte.
    return int32_t(GetItemSkillServices().GetAvatarLevel(1)) >= int32_t(uint8_t(pkRecord->m_iSeaLevel));
}
} // namespace

int32_t CAppShipSizeClassOfBody(uint16_t usBodyItem)
{
    return SizeClassOfRecord(ShipRecord(item_tbl_ship_body, usBodyItem));
}

CAppShipData::CAppShipData()
{
    for (int32_t i = 0; i < SLOT_CNT; i++)
    {
        m_ausPartItems[i] = EMPTY_ITEM;
        m_apkPartRecords[i] = nullptr;
        m_ausPartKeys[i] = 0;
        m_aiFusionCounts[i] = 0;
    }
    std::memset(m_aiStats, 0, sizeof(m_aiStats));
    // Filling every byte with 0xFF makes each int32_t -1, so unset first values and extra values
    // read as -1 while the other fusion values start at 0.
    std::memset(m_aaaiFusionFirst, 0xFF, sizeof(m_aaaiFusionFirst));
    std::memset(m_aaiFusionSecond, 0, sizeof(m_aaiFusionSecond));
    std::memset(m_aaiFusionThird, 0, sizeof(m_aaiFusionThird));
    std::memset(m_aaiFusionFourth, 0, sizeof(m_aaiFusionFourth));
    std::memset(m_aaiFusionExtra, 0xFF, sizeof(m_aaiFusionExtra));
}

CAppShipData::~CAppShipData() = default;

// A linear search, because the ids are neither contiguous nor fully ascending: id 14 is field 11,
// id 13 is field 13, and id 1 has no field and gives -1.
int32_t CAppShipData::FieldOfStatId(int32_t iStatID)
{
    for (int32_t i = 0; i < STAT_CNT; i++)
        if (s_aiStatIds[i] == iStatID)
            return i;
    return -1;
}

int32_t CAppShipData::StatIdOfField(int32_t iField)
{
    return iField >= 0 && iField < STAT_CNT ? s_aiStatIds[iField] : -1;
}

void CAppShipData::SetStat(int32_t iField, int32_t iValue)
{
    if (iField >= 0 && iField < STAT_CNT)
        m_aiStats[iField] = iValue;
}

int32_t CAppShipData::GetStat(int32_t iField) const
{
    return iField >= 0 && iField < STAT_CNT ? m_aiStats[iField] : 0;
}

bool CAppShipData::SetStatById(int32_t iStatID, int32_t iValue)
{
    const int32_t iField = FieldOfStatId(iStatID);
    if (iField < 0)
        return false;
    m_aiStats[iField] = iValue;
    return true;
}

void CAppShipData::SetPartItem(int32_t iSlot, uint16_t usItem)
{
    if (!IsSlot(iSlot))
        return;
    m_ausPartItems[iSlot] = usItem;
    m_apkPartRecords[iSlot] = usItem == EMPTY_ITEM ? nullptr : ShipRecord(GetShipPartKind(iSlot), usItem);
    // Runs after the record is cached. Removing the body, or setting one without a record, keeps
    // the last size class, so the hull's slot layout does not change while the body is being
    // swapped.
    if (iSlot == 0 && m_apkPartRecords[0])
        m_iSizeClass = SizeClassOfRecord(m_apkPartRecords[0]);
}

uint16_t CAppShipData::GetPartItem(int32_t iSlot) const
{
    return IsSlot(iSlot) ? m_ausPartItems[iSlot] : uint16_t(EMPTY_ITEM);
}

const CAppShipItemRecord* CAppShipData::GetPartRecord(int32_t iSlot) const
{
    return IsSlot(iSlot) ? m_apkPartRecords[iSlot] : nullptr;
}

void CAppShipData::SetPartKey(int32_t iSlot, uint16_t usKey)
{
    if (IsSlot(iSlot))
        m_ausPartKeys[iSlot] = usKey;
}

uint16_t CAppShipData::GetPartKey(int32_t iSlot) const
{
    return IsSlot(iSlot) ? m_ausPartKeys[iSlot] : 0;
}

// Both outputs are written only on a match. Slots whose key was never set hold 0, so a search for
// key 0 stops at the first of those.
bool CAppShipData::FindPartByKey(uint16_t usKey, int32_t& iSlot, uint16_t& usItem) const
{
    for (int32_t i = 0; i < SLOT_CNT; i++)
        if (m_ausPartKeys[i] == usKey)
        {
            iSlot = i;
            usItem = m_ausPartItems[i];
            return true;
        }
    return false;
}

void CAppShipData::SetPartFusionCount(int32_t iSlot, const int32_t* piCount)
{
    // A null count leaves the stored one as it is; otherwise -3 becomes 0 and 12 becomes 10.
    if (IsSlot(iSlot) && piCount)
        m_aiFusionCounts[iSlot] = *piCount < 0 ? 0 : (*piCount > FUSION_OPTION_CNT ? FUSION_OPTION_CNT : *piCount);
}

int32_t CAppShipData::GetPartFusionCount(int32_t iSlot) const
{
    return IsSlot(iSlot) ? m_aiFusionCounts[iSlot] : 0;
}

void CAppShipData::SetPartFusionOption(int32_t iOption, int32_t iSlot, int32_t iFirstLow, int32_t iFirstHigh,
                                       int32_t iSecond, int32_t iThird, int32_t iFourth)
{
    if (!IsSlot(iSlot) || !IsOption(iOption))
        return;
    m_aaaiFusionFirst[iSlot][iOption][0] = iFirstLow;
    m_aaaiFusionFirst[iSlot][iOption][1] = iFirstHigh;
    m_aaiFusionSecond[iSlot][iOption] = iSecond;
    m_aaiFusionThird[iSlot][iOption] = iThird;
    m_aaiFusionFourth[iSlot][iOption] = iFourth;
}

// A non-null piFirst must have room for two values; null skips them. Bad indices return false and
// leave all outputs untouched.
bool CAppShipData::GetPartFusionOption(int32_t iOption, int32_t iSlot, int32_t* piFirst, int32_t& iSecond,
                                       int32_t& iThird, int32_t& iFourth) const
{
    if (!IsSlot(iSlot) || !IsOption(iOption))
        return false;
    if (piFirst)
    {
        piFirst[0] = m_aaaiFusionFirst[iSlot][iOption][0];
        piFirst[1] = m_aaaiFusionFirst[iSlot][iOption][1];
    }
    iSecond = m_aaiFusionSecond[iSlot][iOption];
    iThird = m_aaiFusionThird[iSlot][iOption];
    iFourth = m_aaiFusionFourth[iSlot][iOption];
    return true;
}

void CAppShipData::SetPartFusionValue(int32_t iOption, int32_t iSlot, int32_t iValue)
{
    if (IsSlot(iSlot) && IsOption(iOption))
        m_aaiFusionExtra[iSlot][iOption] = iValue;
}

int32_t CAppShipData::GetPartFusionValue(int32_t iOption, int32_t iSlot) const
{
    return IsSlot(iSlot) && IsOption(iOption) ? m_aaiFusionExtra[iSlot][iOption] : -1;
}

void CAppShipData::SetCrew(uint16_t usCrew)
{
    m_usCrew = usCrew;
    // Dropping the crew resets the state, but assigning one does not set it, so the caller has to
    // follow with SetCrewState.
    if (usCrew == NO_CREW)
        m_iCrewState = CREW_STATE_NONE;
}

// Slots 0 and 3 belong to every hull. Size M adds 1 and 5, B adds 1, 2, 5 and 6, and G has 0 to 6;
// S and an unknown class add nothing. IsComplete and CanUseAllParts list the same slots by hand,
// so a change here must be made there too.
bool CAppShipData::IsHullSlot(int32_t iSlot) const
{
    if (iSlot == 0 || iSlot == 3)
        return true;
    switch (m_iSizeClass)
    {
    case SIZE_M:
        return iSlot == 1 || iSlot == 5;
    case SIZE_B:
        return iSlot == 1 || iSlot == 2 || iSlot == 5 || iSlot == 6;
    case SIZE_G:
        return iSlot >= 1 && iSlot <= 6;
    default:
        return false;
    }
}

bool CAppShipData::HasSlot(int32_t iSlot) const
{
    return IsHullSlot(iSlot) || (iSlot >= 7 && iSlot <= 12);
}

// Only hull slots count; an empty cannon, anchor or other slot from 7 to 12 does not make a ship
// incomplete. The lambda indexes the array directly, so the lists must hold valid slots.
bool CAppShipData::IsComplete() const
{
    auto Filled = [this](std::initializer_list<int32_t> kSlots)
    {
        for (int32_t iSlot : kSlots)
            if (m_ausPartItems[iSlot] == EMPTY_ITEM)
                return false;
        return true;
    };
    if (!Filled({0, 3}))
        return false;
    switch (m_iSizeClass)
    {
    case SIZE_M:
        return Filled({5, 1});
    case SIZE_B:
        return Filled({5, 1, 6, 2});
    case SIZE_G:
        return Filled({1, 2, 5, 6, 4});
    default:
        return true;
    }
}

bool CAppShipData::CanUsePart(int32_t iSlot) const
{
    const CAppShipItemRecord* pkRecord = GetPartRecord(iSlot);
    // An empty slot or an item without a record has no level to compare and is refused.
    return pkRecord && ReachesLevel(pkRecord);
}

bool CAppShipData::CanUseBody() const
{
    // A missing body is refused rather than read.
    return CanUsePart(0);
}

bool CAppShipData::CanUseAllParts() const
{
    auto All = [this](std::initializer_list<int32_t> kSlots)
    {
        for (int32_t iSlot : kSlots)
            if (!CanUsePart(iSlot))
                return false;
        return true;
    };
    switch (m_iSizeClass)
    {
    case SIZE_S:
        return All({3, 0});
    case SIZE_M:
        return All({0, 5, 1, 3});
    case SIZE_B:
        return All({0, 5, 3, 1, 6, 2});
    case SIZE_G:
        return All({0, 5, 3, 4, 1, 6, 2});
    default:
        return true;
    }
}

bool CAppShipData::CanSail() const
{
    // The three tests are separate conditions: a complete ship with parts of a suitable level
    // still cannot sail at durability 0.
    return IsComplete() && CanUseAllParts() && m_iCurDurability > 0;
}

float CAppShipData::GetDamagePercent() const
{
    const int32_t iMissing = m_iMaxDurability - m_iCurDurability;
    if (m_iMaxDurability <= 0 || iMissing <= 0)
        return 0.0f;
    // Multiplying in 64 bits keeps large durabilities from overflowing, and the integer division
    // drops the fraction: 200 of 300 left gives 100 * 100 / 300 = 33.
    return float(int64_t(iMissing) * 100 / m_iMaxDurability);
}

int32_t CAppShipData::GetRecoveryCost() const
{
    // Equal values return early so that the fixed 5 is not charged for nothing. With 500 against a
    // current 455 the cost is 45 / 10 + 5 = 9, the division rounding down.
    if (m_iRPDurability == m_iCurDurability)
        return 0;
    return (m_iRPDurability - m_iCurDurability) / 10 + 5;
}

int32_t CAppShipData::GetRepairCost() const
{
    if (m_iCurDurability == m_iMaxDurability)
        return 0;
    // The sum is the maximum's distance to the current value plus its distance to the RP value:
    // 1000, 900 and 950 give (100 + 50) / 10 + 5 = 20. The 64-bit step protects the doubling.
    return int32_t((2 * int64_t(m_iMaxDurability) - m_iCurDurability - m_iRPDurability) / 10 + 5);
}

int32_t CAppShipData::GetGunCount(int32_t iSide) const
{
    const CAppShipItemRecord* pkBody = m_apkPartRecords[0];
    if (!pkBody)
        return 0;
    if (iSide == 0)
        return pkBody->m_iBowGuns;
    if (iSide == 2 || iSide == 3)
        return pkBody->m_iBroadsideGuns;
    return 0;
}

const char* CAppShipData::GetCrewName() const
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (m_usCrew == NO_CREW || !pkTables)
        return " ";
    const char* pcName = pkTables->GetCrewName(m_usCrew);
    return pcName ? pcName : " ";
}

const char* CAppShipData::GetCrewStateText() const
{
    static constexpr const char* s_apcKeys[6] = {"GOOD",           "CREW_STATE_FINE",  "CREW_STATE_NORMAL",
                                                 "CREW_STATE_BAD", "CREW_STATE_WORST", "CREW_STATE_END"};
    // State 6, no crew, has no key and takes this path with the out-of-range values.
    if (m_iCrewState < 0 || m_iCrewState >= 6)
        return " ";
    return StringTableText(s_apcKeys[m_iCrewState]);
}

int32_t CAppShipData::GetCrewStateModifier() const
{
    static constexpr int32_t s_aiModifiers[7] = {10, 5, 0, -10, -20, -60, 0};
    return m_iCrewState >= 0 && m_iCrewState <= 6 ? s_aiModifiers[m_iCrewState] : 0;
}

// The order of the tests decides the answer: a ship lacking parts reports that even at durability
// 0, and 0 is caught before the ratio. Of 1000, 350 is good and 250 falls below the 0.3 limit.
const char* CAppShipData::GetShipStateKey() const
{
    if (!IsComplete())
        return "SHIPSTATE_NOTENOUGHPARTS";
    if (m_iCurDurability == 0)
        return "SHIPSTATE_NEEDREPARE";
    // A maximum of 0 leaves nothing to compare: the ship counts as destroyed.
    if (m_iMaxDurability > 0 && float(m_iCurDurability) / float(m_iMaxDurability) >= 0.3f)
        return "SHIPSTATE_GOOD";
    return "SHIPSTATE_DESTROYED";
}

const char* CAppShipData::GetShipStateText() const
{
    return StringTableText(GetShipStateKey());
}
