// Fuzzes the map marker store: the first byte picks the list, the rest is a received record of any length. The
// store keeps it or refuses it, and the stored entries are then walked as the world map and the quest system
// read them (count, every entry, a code search). Nothing may read past the stored 1281 bytes.
#include <cstddef>
#include <cstdint>

#include "CAppMapMarkerStore.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
// Keeps the reads from being optimised away.
volatile int64_t s_iSink = 0;
} // namespace

// The store's maps take their entries from the engine's allocator.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    if (stSize < 1)
        return 0;
    CAppMapMarkerStore* pkStore = CAppMapMarkerStore::GetInstance();
    const int32_t iList = pucData[0] % CAppMapMarkerStore::LIST_COUNT;
    pkStore->StoreFor(iList, "FuzzMap", pucData + 1, stSize - 1);
    const uint8_t* pucRecord = pkStore->Get(iList, "FuzzMap");
    int64_t iSum = 0;
    const uint32_t uiCount = CAppMapMarkerStore::GetEntryCount(pucRecord);
    for (uint32_t i = 0; i < uiCount; ++i)
    {
        CAppMapMarkerEntry kEntry{};
        if (CAppMapMarkerStore::GetEntry(pucRecord, i, kEntry))
            iSum += static_cast<int64_t>(kEntry.m_iX) + kEntry.m_iY + kEntry.m_acCode[0] + kEntry.m_iValue1;
    }
    CAppMapMarkerEntry kFound{};
    CAppMapMarkerStore::FindNpc(pucRecord, "n1", kFound);
    pkStore->Clear(iList);
    s_iSink = iSum + kFound.m_iX;
    return 0;
}
