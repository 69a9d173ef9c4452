// CAppInventoryNetServices: what the inventory asks of the rest of the client about the item, ground and link requests
// it sends (false: nothing went out). Every operation is pure: the client answers them with its inventory link of this
// topic (Links/CAppClientInventoryNetLinks), installed with the other inventory links at start-up; its start-up check
// names the topic when it is missing (GetMissingInventoryServices). While nothing is installed (a library's own test, a
// tool) the neutral CAppInventoryNetServicesNeutral answers and says so once in the debug log; tests derive their
// doubles from CAppInventoryNetServicesStub of the inventory test support. Main thread only.
#pragma once

#include <cstdint>

class CAppItemBase;

// One place of the equipment move request: storage, slot and what lies there (kind 255 for an empty place).
struct CAppEquipMoveRecord
{
    int32_t m_iStorage = 0;
    uint16_t m_usSlot = 0;
    uint8_t m_ucKind = 255;
    uint16_t m_usIndex = 0;
    uint16_t m_usSerial = 0;
};

class CAppInventoryNetServices
{
public:
    virtual ~CAppInventoryNetServices();
    // The installed implementation, or the stand-in; never null.
    static CAppInventoryNetServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppInventoryNetServices* pkServices);
    static bool IsInstalled();

    // Item family 75: where an item now lies.
    virtual bool SendItemPosition(int32_t iStorage, uint16_t usSlot, uint8_t ucKind, uint16_t usIndex,
                                  uint16_t usSerial) = 0;
    // Item family 60: refused while a previous equipment move is unanswered.
    virtual bool SendEquipMove(const CAppEquipMoveRecord& kFrom, const CAppEquipMoveRecord& kTo) = 0;
    // Item family 71 {u16, u16, u8 0}.
    virtual bool SendMergeStacks(uint16_t usFirst, uint16_t usSecond) = 0;
    // Item family 61 {u8, u8}.
    virtual bool SendSwapWeaponSlots(uint8_t ucA, uint8_t ucB) = 0;
    // Link family 1 {u8 set, u16 index (0xFFFF unlink), i32 kind}.
    virtual bool SendLink(uint8_t ucSet, uint16_t usIndex, int32_t iKind) = 0;
    // Ground family 150: the drop of an amount of an item.
    virtual bool SendDropItem(const CAppItemBase& kItem, uint16_t usAmount) = 0;
    // Item family 184: a split of an amount of the item to a bag slot (-1: the server chooses).
    virtual bool SendSplitItem(uint16_t usSerial, int32_t iTarget, uint16_t usAmount) = 0;
};
