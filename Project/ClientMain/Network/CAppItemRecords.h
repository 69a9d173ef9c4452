// The item records the item, bank and download families share, read from a received payload, and the one way
// every holder (bag, equipment, cargo hold, banks) adds an item from such a record.
//
// The short record (10 bytes) is the download's form of an item; the full record (299 bytes) carries a complete
// item with its seal and fusion options. Readers use CAppMsgReader, so a record running past the payload fails
// and fills nothing. Main thread only.
#pragma once

#include <cstdint>

class CAppItemBase;
class CAppMsgReader;

// Item containers of the records' storage field.
enum CAppItemStorage : std::uint8_t
{
    ITEM_STORAGE_BAG = 0,
    ITEM_STORAGE_EQUIP = 1,
    ITEM_STORAGE_CARGO = 2,
    ITEM_STORAGE_BANK = 3,
    ITEM_STORAGE_SHARED_BANK = 4
};

// A record position without a slot: the holder picks the first free place (a full record so marked is empty).
constexpr std::uint16_t ITEM_NO_SLOT = 0xFFFF;

struct CAppShortItemRecord
{
    static constexpr std::uint32_t SIZE = 10;

    std::uint8_t m_ucItemType = 0;
    std::uint16_t m_usItemIndex = 0;
    std::uint8_t m_ucStorage = 0;
    std::uint16_t m_usPosition = ITEM_NO_SLOT;
    std::uint8_t m_ucInvenIndex = 0;
    std::uint16_t m_usSerial = 0;
    std::uint8_t m_ucInfoByte = 0;
};

struct CAppFullItemRecord
{
    static constexpr std::uint32_t SIZE = 299;
    static constexpr int SEAL_CNT = 5;
    static constexpr int FUSION_CNT = 10;
    static constexpr std::uint32_t OPTION_SIZE = 8;

    std::uint8_t m_ucItemType = 0;
    std::uint16_t m_usItemIndex = 0;
    std::uint16_t m_usPosition = ITEM_NO_SLOT;
    std::uint8_t m_ucInvenIndex = 0;
    std::uint16_t m_usSerial = 0;
    // Two bytes as they travel: the second is the upgrade level.
    std::uint8_t m_aucUpgradeState[2] = {};
    std::uint16_t m_usAmount = 1;
    // Seconds since 1970; 0 or 0xFFFFFFFF: no expiry.
    std::uint32_t m_uiExpiryTime = 0;
    std::uint8_t m_ucSealCount = 0;
    std::uint8_t m_aaucSeal[SEAL_CNT][OPTION_SIZE] = {};
    std::uint8_t m_ucFusionCount = 0;
    // Each fusion option's pair as two 32-bit halves.
    std::int32_t m_aaiFusionPair[FUSION_CNT][2] = {};
    std::int32_t m_aiFusionA[FUSION_CNT] = {};
    std::int32_t m_aiFusionB[FUSION_CNT] = {};
    std::int32_t m_aiFusionC[FUSION_CNT] = {};
    std::int32_t m_aiFusionExtra[FUSION_CNT] = {};
    std::uint8_t m_ucInfoByte = 0;
};

bool ReadShortItemRecord(CAppMsgReader& kReader, CAppShortItemRecord& kRecord);
bool ReadFullItemRecord(CAppMsgReader& kReader, CAppFullItemRecord& kRecord);

// A container of items that records fill: the bag with the equipment and cargo hold, or a bank.
class CAppItemHolder
{
public:
    virtual ~CAppItemHolder() = default;

    // The holder already has an item with that serial.
    virtual bool HasItemSerial(std::uint16_t usSerial) = 0;
    // Places the item at (storage, position), ITEM_NO_SLOT meaning the first free place, and takes it over; false
    // when it does not fit, the caller keeping the item.
    virtual bool PlaceItem(CAppItemBase* pkItem, std::uint8_t ucStorage, std::uint16_t usPosition) = 0;
};

// Adds the record's item to the holder at (storage, the record's position): nothing when the holder has the
// serial or the item factory knows no such item; an item the holder refuses is destroyed. True when the holder
// took a new item.
bool AddItemFromRecord(CAppItemHolder& kHolder, const CAppFullItemRecord& kRecord, std::uint8_t ucStorage);
// The same for a short record at usPosition: that amount, no expiry, zero upgrade state, the new item's empty
// options.
bool AddItemFromRecord(CAppItemHolder& kHolder, const CAppShortItemRecord& kRecord, std::uint8_t ucStorage,
                       std::uint16_t usPosition, std::uint16_t usAmount = 1);
