// Writes the server's map marker records (a count byte, then 64 entries of 20 bytes) for the marker store's
// tests and the seeds of fuzz_markerstore (a list byte followed by a record).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CAppMapMarkerStore.h"

inline std::vector<uint8_t> WriteMarkerRecord(uint32_t uiEntries, uint8_t ucClaimedCount, int32_t iXBase = 0)
{
    std::vector<uint8_t> kRecord(CAppMapMarkerStore::RECORD_SIZE, 0);
    kRecord[0] = ucClaimedCount;
    for (uint32_t i = 0; i < uiEntries && i < CAppMapMarkerStore::MAX_ENTRIES; ++i)
    {
        uint8_t* pucEntry = kRecord.data() + 1 + CAppMapMarkerStore::ENTRY_SIZE * i;
        const int32_t aiValues[] = {iXBase + static_cast<int32_t>(i) * 10, -static_cast<int32_t>(i), 0,
                                    static_cast<int32_t>(i), 1};
        std::memcpy(pucEntry, &aiValues[0], 4);
        std::memcpy(pucEntry + 4, &aiValues[1], 4);
        const std::string kCode = "n" + std::to_string(i % 100);
        std::memcpy(pucEntry + 8, kCode.c_str(), kCode.size() + 1 <= 4 ? kCode.size() + 1 : 4);
        std::memcpy(pucEntry + 12, &aiValues[3], 4);
        std::memcpy(pucEntry + 16, &aiValues[4], 4);
    }
    return kRecord;
}

// A fuzz input: the list byte, then the record.
inline std::vector<uint8_t> WriteMarkerSeed(uint8_t ucList, uint32_t uiEntries)
{
    std::vector<uint8_t> kSeed{ucList};
    const std::vector<uint8_t> kRecord = WriteMarkerRecord(uiEntries, static_cast<uint8_t>(uiEntries));
    kSeed.insert(kSeed.end(), kRecord.begin(), kRecord.end());
    return kSeed;
}
