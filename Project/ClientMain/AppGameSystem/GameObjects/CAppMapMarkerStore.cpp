/*
 * Files raw marker records under a list number and a map name, and decodes their entries on
 * request. Store finds the current map's name and passes it to StoreFor, which checks the input,
 * copies the record and files it; Get hands back the held bytes, which the static readers then
 * unpack. The pointers that Get returns stay valid until Clear or the destructor frees that list.
 */
#include "CAppMapMarkerStore.h"

#include <cstring>

#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectNpcServices.h"
#include "CAppObjectServices.h"
#include "win32crt.h"

CAppMapMarkerStore::CAppMapMarkerStore()
{
    ms_pkInstance = this;
}

CAppMapMarkerStore::~CAppMapMarkerStore()
{
    for (int32_t i = 0; i < LIST_COUNT; ++i)
        Clear(i);
}

CAppMapMarkerStore* CAppMapMarkerStore::GetInstance()
{
    // The constructor puts the new object into ms_pkInstance itself, so the result of new is not
    // needed here.
    if (!ms_pkInstance)
        new CAppMapMarkerStore();
    return ms_pkInstance;
}

bool CAppMapMarkerStore::Store(int32_t iList, const uint8_t* pucRecord, size_t stLength)
{
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkMap = pkMaps ? pkMaps->GetCurrentMapInfo() : nullptr;
    if (!pkMap)
        return false;
    return StoreFor(iList, pkMap->GetResName(), pucRecord, stLength);
}

bool CAppMapMarkerStore::StoreFor(int32_t iList, const char* pcMapName, const uint8_t* pucRecord, size_t stLength)
{
    if (iList < 0 || iList >= LIST_COUNT || !pcMapName || !pucRecord || stLength < RECORD_SIZE)
        return false;
    uint8_t* pucHeld = nullptr;
    // Checked before the allocation: setting a second record for the same map would lose the only
    // pointer to the first copy.
    if (m_akLists[iList].GetAt(pcMapName, pucHeld))
        return false;
    uint8_t* pucCopy = new uint8_t[RECORD_SIZE];
    // Input longer than RECORD_SIZE is accepted, but only its first 1281 bytes are kept.
    std::memcpy(pucCopy, pucRecord, RECORD_SIZE);
    m_akLists[iList].SetAt(pcMapName, pucCopy);
    // Comes after SetAt, so a refresh that reads this store already finds the new record.
    if (iList == LIST_NPC)
        CAppObjectNpcServices::Get().RefreshNpcMarks();
    return true;
}

const uint8_t* CAppMapMarkerStore::Get(int32_t iList, const char* pcMapName) const
{
    uint8_t* pucRecord = nullptr;
    if (iList < 0 || iList >= LIST_COUNT || !pcMapName)
        return nullptr;
    return m_akLists[iList].GetAt(pcMapName, pucRecord) ? pucRecord : nullptr;
}

void CAppMapMarkerStore::Clear(int32_t iList)
{
    if (iList < 0 || iList >= LIST_COUNT)
        return;
    NiTStringMap<uint8_t*>& kList = m_akLists[iList];
    auto kPos = kList.GetFirstPos();
    while (kPos)
    {
        const char* pcKey = nullptr;
        uint8_t* pucRecord = nullptr;
        kList.GetNext(kPos, pcKey, pucRecord);
        // The map holds bare pointers, so each copy is freed here before RemoveAll drops the
        // entries.
        delete[] pucRecord;
    }
    kList.RemoveAll();
}

uint32_t CAppMapMarkerStore::GetEntryCount(const uint8_t* pucRecord)
{
    if (!pucRecord)
        return 0;
    // A count byte of 200 gives 64, and 1 + 64 * 20 = 1281 ends exactly at the record's end.
    return pucRecord[0] < MAX_ENTRIES ? pucRecord[0] : MAX_ENTRIES;
}

bool CAppMapMarkerStore::GetEntry(const uint8_t* pucRecord, uint32_t uiIndex, CAppMapMarkerEntry& kOut)
{
    if (uiIndex >= GetEntryCount(pucRecord))
        return false;
    // Skips the count byte: entry 2 starts at 1 + 20 * 2 = 41. Such offsets are not aligned for
    // int32_t, hence the memcpy calls.
    const uint8_t* pucEntry = pucRecord + 1 + ENTRY_SIZE * uiIndex;
    std::memcpy(&kOut.m_iX, pucEntry, 4);
    std::memcpy(&kOut.m_iY, pucEntry + 4, 4);
    std::memcpy(kOut.m_acCode, pucEntry + 8, 4);
    std::memcpy(&kOut.m_iValue1, pucEntry + 12, 4);
    std::memcpy(&kOut.m_iValue2, pucEntry + 16, 4);
    return true;
}

bool CAppMapMarkerStore::FindNpc(const uint8_t* pucRecord, const char* pcCode, CAppMapMarkerEntry& kOut)
{
    if (!pcCode)
        return false;
    const uint32_t uiCount = GetEntryCount(pucRecord);
    // The lowest matching index wins; without a match kOut is left untouched.
    for (uint32_t i = 0; i < uiCount; ++i)
    {
        CAppMapMarkerEntry kEntry{};
        GetEntry(pucRecord, i, kEntry);
        // The code is terminated inside its 4 bytes; one that is not is read as its 4 bytes.
        char acCode[5] = {};
        std::memcpy(acCode, kEntry.m_acCode, 4);
        if (_stricmp(acCode, pcCode) == 0)
        {
            kOut = kEntry;
            return true;
        }
    }
    return false;
}
