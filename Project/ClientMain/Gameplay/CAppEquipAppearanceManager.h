// CAppEquipAppearanceManager: what every player character seen by the client visibly wears. One record per object
// id keeps the character's appearance value, its name and eighteen equipment slots (item kind, item code, extra),
// so that everything can be put on again when the character's visual is rebuilt (ReapplyAll posts one background
// equip command per slot to the low-priority lane of the loader threads' queue).
//
// Equipping loads the item's model through the item model cache and hands it to the character's equipment
// appearance, then records the slot. Player ships take their thirteen part slots' models from the ship model
// cache (ChangePart): the hull, accessories, masts, and the codes of the weapon slots and the anchor.
//
// A singleton created on first use (it installs itself as the background commands' target) and destroyed at
// shut-down. Main thread, or the loader thread running a command, both under the global lock.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "AppSingletonBase.h"
#include "EquipCommandTarget.h"

class CAppShipData;
class NiAVObject;
class CAppUserShip;

class CAppEquipAppearanceManager : public AppSingletonBase<CAppEquipAppearanceManager>, public EquipCommandTarget
{
public:
    static constexpr std::int32_t SLOT_COUNT = 18;
    static constexpr std::int32_t NO_SLOT = 18;
    static constexpr std::int32_t EMPTY_KIND = 48;
    static constexpr std::int16_t EMPTY_CODE = -1;

    struct Slot
    {
        std::int32_t m_iItemKind = EMPTY_KIND;
        std::int16_t m_sItemCode = EMPTY_CODE;
        std::int16_t m_sExtra = 0;
    };
    struct Record
    {
        std::int16_t m_sAppearance = 0;
        std::string m_kName;
        std::array<Slot, SLOT_COUNT> m_akSlots;
    };

    static CAppEquipAppearanceManager* GetInstance();
    ~CAppEquipAppearanceManager() override;

    // Ignored in the login stage's character selection and creation (states 6 and 7); otherwise, for an existing
    // object, the record (made when missing) takes the object's name and the value.
    void SetLook(std::uint32_t uiActorID, std::int16_t sAppearance) override;
    bool HasLook(std::uint32_t uiActorID, std::int16_t sAppearance) const;
    // Equipment kinds 0-9 and the fishing rod (36) only, for an existing object whose item model loads.
    bool EquipItem(std::uint32_t uiActorID, std::int32_t iItemKind, std::int32_t iItemCode, std::int32_t iModelA,
                   std::int32_t iModelB, std::int32_t iSlot, std::int16_t sExtra) override;
    // The loaded model shown in the slot of a player character whose model and appearance exist, for an equipment
    // kind; not recorded (RecordEquip). False otherwise, nothing changed.
    bool AttachPartModel(std::uint32_t uiActorID, std::int32_t iItemKind, std::int32_t iItemCode, NiAVObject* pkModel,
                         std::int32_t iSlot, std::int16_t sExtra);
    // The slot back to the default look on the character and in its record.
    void RemovePart(std::uint32_t uiActorID, std::int32_t iSlot);
    // A player character shows weapon set iIndex (0-2: main-hand slot 4, 6 or 8); false for any other object.
    bool SetWeaponSet(std::uint32_t uiActorID, std::int32_t iIndex);
    void RecordEquip(std::uint32_t uiActorID, std::int32_t iItemKind, std::int32_t iItemCode, std::int32_t iSlot,
                     std::int16_t sExtra);
    void RecordEquipExtra(std::uint32_t uiActorID, std::int32_t iSlot, std::int16_t sExtra);
    void RemoveEquip(std::uint32_t uiActorID, std::int32_t iSlot);
    // The record's name back on the character, then one CmdBackGroundEquipItem per slot to the low lane.
    void ReapplyAll(std::uint32_t uiActorID);
    const Record* GetRecord(std::uint32_t uiActorID) const;
    void RemoveAllExceptAvatar();
    void RemoveAll();
    std::size_t GetRecordCount() const { return m_kRecords.size(); }

    // One ship part slot (0-12) shows the item code's model; false without a ship, for the code the slot already
    // shows, for a slot outside 0-12, or when the model does not load (the slot unchanged).
    bool ChangePart(CAppUserShip* pkShip, std::int32_t iSlot, std::int32_t iItemCode);
    // The player ship with the id (ChangePart).
    bool ChangeShipPart(std::uint32_t uiShipID, std::int32_t iSlot, std::int32_t iItemCode) override;
    // Every non-empty part slot of the ship data, 0 to 12 in order; the first failure stops with false. False
    // without a ship or for ship data of no slot.
    bool ApplyShipData(CAppUserShip* pkShip, const CAppShipData* pkData);
    // The ship's own part reset; false without a ship.
    bool ResetShipPart(CAppUserShip* pkShip, std::int32_t iSlot);

private:
    CAppEquipAppearanceManager();
    // The record of an existing object, made when missing; null when the object does not exist.
    Record* RecordOf(std::uint32_t uiActorID);

    std::unordered_map<std::uint32_t, Record> m_kRecords;
};
