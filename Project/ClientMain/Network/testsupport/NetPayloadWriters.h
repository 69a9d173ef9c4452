// Whole server payloads of the login, lobby and download families, written from a description: the world list, the
// character list and the download's item, bank and ship blocks. Shared by the network tests, the seed writer of the
// login and lobby fuzzer and the demo server, so that a fixture, a seed and what the demo server sends never drift
// apart.
#pragma once

#include <cstdint>
#include <vector>

#include "NetPayloadBuilder.h"

namespace nettest
{
struct ListedServer
{
    const char* m_pcName;
    std::uint8_t m_ucOpen;
    std::uint8_t m_ucAvailable;
    std::uint32_t m_uiLoad;
};

struct ListedWorld
{
    const char* m_pcName;
    std::vector<ListedServer> m_kServers;
};

// The answer to the world-list request: result 0, the server count, the world count, the world entries and then
// every world's server entries in world order, 42 bytes each.
Bytes WorldListPayload(const std::vector<ListedWorld>& kWorlds);

// The two worlds of the tests and the seeds: "Alpha" with "A-1", "A-2", "A-3" and "Beta" with "B-1", "B-2"; all
// open, the second server of each world congested (load 2).
std::vector<ListedWorld> SampleWorlds();

// The answer to the character-list request: result 0, the last used character's id, the record count and the
// 339-byte records.
Bytes CharacterListPayload(std::uint32_t uiLastUsedID, const std::vector<Bytes>& kRecords);

// One 10-byte item record of the download's item block.
struct ShortItem
{
    std::uint8_t m_ucType;
    std::uint16_t m_usIndex;
    std::uint8_t m_ucStorage;
    std::uint16_t m_usPosition;
    std::uint8_t m_ucInvenIndex;
    std::uint16_t m_usSerial;
    std::uint8_t m_ucInfo;
};

// The item block (17, 11): result, bag size, the record count (usCount, or the records' number when 0xFFFFFFFF)
// and the records.
Bytes ItemBlockPayload(std::uint32_t uiResult, std::uint8_t ucBagSize, const std::vector<ShortItem>& kItems,
                       std::uint32_t uiCount = 0xFFFFFFFF);

// A 299-byte full item record with two seal options, a fusion count of 3 and all ten fusion entries filled with
// values derived from the serial (pair i, 100 + i; values 1000 + i + serial, 2000 + ..., 3000 + ..., extra 4000 +
// ...), amount 25, upgrade level 4, no expiry, info byte 9.
void PutFullItemRecord(PayloadBuilder& kOut, std::uint8_t ucType, std::uint16_t usIndex, std::uint16_t usPosition,
                       std::uint16_t usSerial);

// A 508-byte bank item record: as the full record above (two seal options, fusion count 3, the ten fusion entries
// from the serial, amount 25, upgrade level 4, no expiry) in the bank's field order, with the storage and cell, a
// pet block of bytes 0x30 + (i % 16) and info byte 9.
void PutBankItemRecord(PayloadBuilder& kOut, std::uint8_t ucType, std::uint16_t usIndex, std::uint8_t ucStorage,
                       std::uint16_t usCell, std::uint16_t usSerial, std::uint8_t ucInvenIndex = 7);

// A 245-byte fusion option entry of the inventory index: the option count, then ten slots whose pair, values A, B,
// C and extra value are iBase + slot, iBase + 100 + slot, ... iBase + 500 + slot.
void PutFusionOptionEntry(PayloadBuilder& kOut, std::uint8_t ucInvenIndex, std::uint16_t usCell,
                          std::uint8_t ucLocation, std::uint8_t ucCount, std::int32_t iBase);

// A 3224-byte ship record of the slot: values 1-5 as 11-15, code "shp01", part 0 item 3 with serial 333 and its
// fusion options (pair i, 50 + i; values 100 + i, 200 + i, 300 + i, extra 400 + i), the other parts empty, crew 16,
// values 7 and 8 as 17 and 18.
void PutShipRecord(PayloadBuilder& kOut, std::uint8_t ucSlot);
} // namespace nettest
