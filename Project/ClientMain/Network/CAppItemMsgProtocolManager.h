// CAppItemMsgProtocolManager: family 7, the items of the inventory and what other characters and ships wear:
// moves (guarded by the item request flag: one move on its way at a time), splits, swaps, amounts, items
// obtained with their reason messages, the bag size, equipment changes (background equip commands, run at once
// for the player's own character and posted to the loader threads' low lane for others) and the answers of the
// item services. Records and counts are checked against the payload before anything changes. Main thread only.
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"

class CAppItemMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 7;
    static constexpr std::uint32_t OBTAINED_RECORD_SIZE = 516;
    static constexpr std::uint32_t EQUIP_SLOTS = 18;
    static constexpr std::uint32_t EQUIP_RECORD_SIZE = 10;
    static constexpr std::uint32_t SHIP_PARTS = 13;
    static constexpr std::uint32_t BASE_BAG_SLOTS = 18;

    // A place of an item: storage, slot, serial as the server reads them.
    struct Location
    {
        std::uint32_t m_uiStorage = 0;
        std::uint32_t m_uiSlot = 0;
        std::uint32_t m_uiSerial = 0;
    };

    CAppItemMsgProtocolManager();

    static CAppItemMsgProtocolManager* Get();

    // The item request flag: set while a move waits for its answer.
    static bool IsRequestPending();
    static void SetRequestPending(bool bPending);

    bool SendItemReq20(std::uint32_t uiA, std::uint32_t uiB);
    bool SendItemReq40(std::uint32_t uiA, std::uint32_t uiB);
    // Refused (false, nothing sent) while the item request flag is set; sets it when sent.
    bool SendItemMove(const Location& kFrom, const Location& kTo);
    // One place of the equipment move: storage, slot, what lies there (kind 255: nothing), as 12 bytes
    // {i32 storage, u16 slot, u8 kind, one byte 0, u16 index, u16 serial}.
    struct EquipPlace
    {
        std::int32_t m_iStorage = 0;
        std::uint16_t m_usSlot = 0;
        std::uint8_t m_ucKind = 255;
        std::uint16_t m_usIndex = 0;
        std::uint16_t m_usSerial = 0;
    };
    static constexpr std::uint32_t EQUIP_PLACE_SIZE = 12;
    // Subtype 60 with the source and target places; refused like SendItemMove while a move is unanswered.
    bool SendEquipMove(const EquipPlace& kFrom, const EquipPlace& kTo);
    bool SendItemSlotPair(std::uint8_t ucA, std::uint8_t ucB);
    bool SendItemDivide(std::uint16_t usA, std::uint16_t usB, std::uint8_t ucC);
    bool SendItemInfo(std::uint32_t uiStorage, std::uint16_t usSlot, std::uint8_t ucType, std::uint16_t usIndex,
                      std::uint16_t usSerial);
    bool SendItemReq150(std::uint32_t uiA, std::uint16_t usB, std::uint16_t usC, std::uint8_t ucD);
    bool SendCashListReq();
    bool SendCashItemTake(std::uint32_t uiA, std::uint16_t usB);
    bool SendItemReq184(std::uint32_t uiA, std::uint16_t usB, std::uint16_t usC);
    bool SendAppearanceReq(std::uint32_t uiA, std::uint32_t uiB);

    static bool RecvBagSize(const char* pMsg, std::uint32_t uiLength);
    static bool RecvEquipChange(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPlayerAllInfo(const char* pMsg, std::uint32_t uiLength);
    static bool RecvShipEquip(const char* pMsg, std::uint32_t uiLength);
    static bool RecvEquipAll(const char* pMsg, std::uint32_t uiLength);
    static bool RecvIgnored(const char* pMsg, std::uint32_t uiLength);
    static bool RecvItemSwap(const char* pMsg, std::uint32_t uiLength);
    static bool RecvItemError(const char* pMsg, std::uint32_t uiLength);
    static bool RecvItemObtained(const char* pMsg, std::uint32_t uiLength);
    static bool RecvItemRemove(const char* pMsg, std::uint32_t uiLength);
    static bool RecvItemAmount(const char* pMsg, std::uint32_t uiLength);
    static bool RecvItemAmountChange(const char* pMsg, std::uint32_t uiLength);
    static bool RecvItemUseResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvItemService(const char* pMsg, std::uint32_t uiLength);
    static bool RecvItemServiceResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPetRecord(const char* pMsg, std::uint32_t uiLength);
    static bool RecvItemCooldown(const char* pMsg, std::uint32_t uiLength);
    // Another player's equipment: the answer record goes to the equipment view, which reads it bounded.
    static bool RecvUserEquipInfo(const char* pMsg, std::uint32_t uiLength);

private:
    // The requests of two u32.
    bool SendWordPair(std::uint8_t ucSubtype, std::uint32_t uiA, std::uint32_t uiB);

    static const CAppMsgHandlerEntry ms_akHandlers[];
};
