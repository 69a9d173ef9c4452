// CAppShipData: one owned ship: the items fitted in its thirteen part slots (0 body, 1 front, 2 rear, 3 and 4 main
// masts, 5 head mast, 6 tail mast, 7 cannon, 8 special weapon, 9 magic stone, 10 figure, 11 anchor, 12 flag), the
// hull size class of its body, energy and durability, the 28 statistics of the server, name, crew and the
// fusion options of every part; with the rules for which slots a hull has, completeness, level requirements,
// repair and recovery costs and the state texts.
//
// Reference counted and shared (NiRefPtr) by the windows that show ships and the sea code. Filled by the ship
// message handlers and the dock window; main thread only. Slot and option indices out of range are ignored on
// write and read as empty.
#pragma once

#include <cstdint>
#include <string>

#include "NiRefCountedBase.h"
#include "NiRefPtr.h"

struct CAppShipItemRecord;

class CAppShipData : public NiRefCountedBase
{
public:
    enum
    {
        SLOT_CNT = 13,
        STAT_CNT = 28,
        FUSION_OPTION_CNT = 10,
        EMPTY_ITEM = 0xFFFF,
        NO_CREW = 0xFFFF,
        EMPTY_SLOT_INDEX = 255,
        CREW_STATE_NONE = 6
    };
    enum SizeClass : int32_t
    {
        SIZE_S = 0,
        SIZE_M = 1,
        SIZE_B = 2,
        SIZE_G = 3,
        SIZE_NONE = 4
    };

    CAppShipData();
    ~CAppShipData() override;

    void SetSlotIndex(uint8_t ucIndex) { m_ucSlotIndex = ucIndex; }
    uint8_t GetSlotIndex() const { return m_ucSlotIndex; }
    void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }
    const char* GetName() const { return m_kName.c_str(); }

    void SetMaxEnergy(int32_t i) { m_iMaxEnergy = i; }
    int32_t GetMaxEnergy() const { return m_iMaxEnergy; }
    void SetCurEnergy(int32_t i) { m_iCurEnergy = i; }
    int32_t GetCurEnergy() const { return m_iCurEnergy; }
    void SetMaxDurability(int32_t i) { m_iMaxDurability = i; }
    int32_t GetMaxDurability() const { return m_iMaxDurability; }
    void SetRPDurability(int32_t i) { m_iRPDurability = i; }
    int32_t GetRPDurability() const { return m_iRPDurability; }
    void SetCurDurability(int32_t i) { m_iCurDurability = i; }
    int32_t GetCurDurability() const { return m_iCurDurability; }

    // The statistics by field position 0-27 (in the server's stat-id order, StatIdOfField).
    void SetStat(int32_t iField, int32_t iValue);
    int32_t GetStat(int32_t iField) const;
    // A statistic update of the server: false (nothing changes) for a stat id without a field.
    bool SetStatById(int32_t iStatID, int32_t iValue);
    // The field of a stat id, -1 for none; the stat id of a field, -1 outside 0-27.
    static int32_t FieldOfStatId(int32_t iStatID);
    static int32_t StatIdOfField(int32_t iField);

    // Stores the item index and its record for the slot's kind; a found body sets the hull size class.
    void SetPartItem(int32_t iSlot, uint16_t usItem);
    uint16_t GetPartItem(int32_t iSlot) const;
    const CAppShipItemRecord* GetPartRecord(int32_t iSlot) const;
    void SetPartKey(int32_t iSlot, uint16_t usKey);
    uint16_t GetPartKey(int32_t iSlot) const;
    // The first slot whose key equals it, with that slot's item.
    bool FindPartByKey(uint16_t usKey, int32_t& iSlot, uint16_t& usItem) const;
    // Counts are clamped to 0-10.
    void SetPartFusionCount(int32_t iSlot, const int32_t* piCount);
    int32_t GetPartFusionCount(int32_t iSlot) const;
    void SetPartFusionOption(int32_t iOption, int32_t iSlot, int32_t iFirstLow, int32_t iFirstHigh, int32_t iSecond,
                             int32_t iThird, int32_t iFourth);
    bool GetPartFusionOption(int32_t iOption, int32_t iSlot, int32_t* piFirst, int32_t& iSecond, int32_t& iThird,
                             int32_t& iFourth) const;
    void SetPartFusionValue(int32_t iOption, int32_t iSlot, int32_t iValue);
    int32_t GetPartFusionValue(int32_t iOption, int32_t iSlot) const;

    // No crew (0xFFFF) also sets the crew state to 6.
    void SetCrew(uint16_t usCrew);
    uint16_t GetCrewID() const { return m_usCrew; }
    void SetCrewState(int32_t iState) { m_iCrewState = iState; }
    int32_t GetCrewState() const { return m_iCrewState; }
    void SetSailDays(int32_t iDays) { m_iSailDays = iDays; }
    int32_t GetSailDays() const { return m_iSailDays; }

    int32_t GetSizeClass() const { return m_iSizeClass; }
    bool IsHullSlot(int32_t iSlot) const;
    bool HasSlot(int32_t iSlot) const;
    bool IsComplete() const;

    // Part level rules against the avatar's naval level.
    bool CanUseBody() const;
    bool CanUsePart(int32_t iSlot) const;
    bool CanUseAllParts() const;
    bool CanSail() const;

    float GetDamagePercent() const;
    int32_t GetRecoveryCost() const;
    int32_t GetRepairCost() const;
    // Side 0 the body's front guns, sides 2 and 3 its broadside guns; 0 otherwise or without a body.
    int32_t GetGunCount(int32_t iSide) const;
    // " " without crew, else the crew table's name.
    const char* GetCrewName() const;
    // The string table's text of the crew state; " " for no crew or a state outside 0-6.
    const char* GetCrewStateText() const;
    int32_t GetCrewStateModifier() const;
    // The string table's text of the ship's state.
    const char* GetShipStateText() const;
    // The key GetShipStateText looks up.
    const char* GetShipStateKey() const;

private:
    static bool IsSlot(int32_t iSlot) { return iSlot >= 0 && iSlot < SLOT_CNT; }
    static bool IsOption(int32_t iOption) { return iOption >= 0 && iOption < FUSION_OPTION_CNT; }

    int32_t m_iSizeClass = SIZE_S;
    uint16_t m_ausPartItems[SLOT_CNT];
    const CAppShipItemRecord* m_apkPartRecords[SLOT_CNT];
    uint16_t m_ausPartKeys[SLOT_CNT];
    uint8_t m_ucSlotIndex = EMPTY_SLOT_INDEX;
    int32_t m_iMaxEnergy = 0;
    int32_t m_iCurEnergy = 0;
    int32_t m_iMaxDurability = 0;
    int32_t m_iRPDurability = 0;
    int32_t m_iCurDurability = 0;
    int32_t m_aiStats[STAT_CNT];
    std::string m_kName;
    uint16_t m_usCrew = NO_CREW;
    int32_t m_iCrewState = CREW_STATE_NONE;
    int32_t m_iSailDays = 0;
    int32_t m_aiFusionCounts[SLOT_CNT];
    int32_t m_aaaiFusionFirst[SLOT_CNT][FUSION_OPTION_CNT][2];
    int32_t m_aaiFusionSecond[SLOT_CNT][FUSION_OPTION_CNT];
    int32_t m_aaiFusionThird[SLOT_CNT][FUSION_OPTION_CNT];
    int32_t m_aaiFusionFourth[SLOT_CNT][FUSION_OPTION_CNT];
    int32_t m_aaiFusionExtra[SLOT_CNT][FUSION_OPTION_CNT];
};

using CAppShipDataPtr = NiRefPtr<CAppShipData>;

// The size class of a body item: its record's size letter (S 0, M 1, B 2, G 3, any case); 4 for another letter
// or a body that does not exist.
int32_t CAppShipSizeClassOfBody(uint16_t usBodyItem);
