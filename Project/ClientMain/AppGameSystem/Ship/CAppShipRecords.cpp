/*
 * Converts the ship combat records between their packed bytes and plain structs, and turns single
 * entries into attack results. Each Read checks the header length, takes the fields from fixed
 * offsets, then sizes its list from the clamped count byte that ends the header. Each Write fills
 * the same offsets in a zeroed buffer, so bytes that Read passes over go out as zero. The offsets
 * of a Read and its Write must therefore change together. Both ResultOf methods build on
 * BaseResult and differ in how they choose the result code.
 */
#include "CAppShipRecords.h"

#include <algorithm>
#include <cstring>

namespace
{
// Copies with memcpy because the fields are packed and may lie unaligned, such as the int32_t at
// offset 14 of the attack record. Bytes are taken in the machine's own order, and the caller must
// have checked the length.
template <class T> T Get(const uint8_t* pucData, size_t uiOffset)
{
    T kValue;
    std::memcpy(&kValue, pucData + uiOffset, sizeof(T));
    return kValue;
}

// Nothing grows here: the buffer must already hold uiOffset + sizeof(T) bytes. T comes from the
// argument, so changing a member's declared width changes how many bytes the record gets.
template <class T> void Put(std::vector<uint8_t>& kBytes, size_t uiOffset, T kValue)
{
    std::memcpy(kBytes.data() + uiOffset, &kValue, sizeof(T));
}

// The count the record announces, limited to the entries that arrived whole.
size_t Clamped(uint8_t ucCount, size_t uiSize, size_t uiHeader, size_t uiEntry)
{
    // The subtraction is unsigned, so callers must first refuse sizes below uiHeader. With 60
    // bytes, a 26-byte header and 15-byte entries, 34 / 15 gives 2: an announced 5 becomes 2 and
    // the last 4 bytes are ignored.
    return std::min<size_t>(ucCount, (uiSize - uiHeader) / uiEntry);
}

// Leaves m_iResultCode at 0, because the two record kinds judge the hit kind differently and set
// the code themselves.
CAppShipResult BaseResult(const CAppShipHitEntry& kEntry, int32_t iAttackerID)
{
    CAppShipResult kResult;
    kResult.m_iAttackerID = iAttackerID;
    kResult.m_iTargetID = kEntry.m_iTargetID;
    kResult.m_iDamage = kEntry.m_sDamage;
    kResult.m_iPartNumber = 1;
    kResult.m_iHitKind = kEntry.m_ucHitKind;
    // Without an extra the result keeps its own defaults (kind 12, value 255, amount 0), not the
    // entry's 255 and whatever follows it.
    if (kEntry.m_ucExtraKind != 255)
    {
        kResult.m_iExtraKind = kEntry.m_ucExtraKind;
        kResult.m_usExtraValue = kEntry.m_usExtraValue;
        kResult.m_iExtraAmount = kEntry.m_iExtraAmount;
    }
    return kResult;
}
} // namespace

bool CAppShipAttackRecord::Read(const uint8_t* pucData, size_t uiSize)
{
    // Must come before the first field is read, as the header fields reach up to byte 31. A
    // refused record keeps its earlier contents.
    if (!pucData || uiSize < HEADER_SIZE)
        return false;
    m_iVolleyID = Get<int32_t>(pucData, 4);
    m_iKind = Get<int32_t>(pucData, 8);
    m_usSkillIndex = Get<uint16_t>(pucData, 12);
    m_iTimeMs = Get<int32_t>(pucData, 14);
    m_ucSided = pucData[18];
    m_kTargets.resize(Clamped(pucData[31], uiSize, HEADER_SIZE, TARGET_SIZE));
    for (size_t i = 0; i < m_kTargets.size(); i++)
    {
        m_kTargets[i].m_fX = Get<float>(pucData, HEADER_SIZE + i * TARGET_SIZE);
        m_kTargets[i].m_fY = Get<float>(pucData, HEADER_SIZE + i * TARGET_SIZE + 4);
    }
    return true;
}

std::vector<uint8_t> CAppShipAttackRecord::Write() const
{
    // The count travels in one byte. Without this limit 256 targets would be announced as 0; now
    // the targets past 255 are left out.
    const size_t uiCount = std::min<size_t>(m_kTargets.size(), 255);
    std::vector<uint8_t> kBytes(HEADER_SIZE + uiCount * TARGET_SIZE, 0);
    Put(kBytes, 4, m_iVolleyID);
    Put(kBytes, 8, m_iKind);
    Put(kBytes, 12, m_usSkillIndex);
    Put(kBytes, 14, m_iTimeMs);
    kBytes[18] = m_ucSided;
    kBytes[31] = static_cast<uint8_t>(uiCount);
    for (size_t i = 0; i < uiCount; i++)
    {
        Put(kBytes, HEADER_SIZE + i * TARGET_SIZE, m_kTargets[i].m_fX);
        Put(kBytes, HEADER_SIZE + i * TARGET_SIZE + 4, m_kTargets[i].m_fY);
    }
    return kBytes;
}

bool CAppShipHitRecord::Read(const uint8_t* pucData, size_t uiSize)
{
    if (!pucData || uiSize < HEADER_SIZE)
        return false;
    m_iVolleyID = Get<int32_t>(pucData, 4);
    m_ucVolleyKey = pucData[8];
    m_ucKind = pucData[9];
    m_usSkillIndex = Get<uint16_t>(pucData, 10);
    // Resizing also drops surplus entries of an earlier Read, and the loop overwrites each
    // remaining one in full, so a record can be reused.
    m_kEntries.resize(Clamped(pucData[25], uiSize, HEADER_SIZE, ENTRY_SIZE));
    for (size_t i = 0; i < m_kEntries.size(); i++)
    {
        const uint8_t* pucEntry = pucData + HEADER_SIZE + i * ENTRY_SIZE;
        CAppShipHitEntry& kEntry = m_kEntries[i];
        kEntry.m_ucHitKind = pucEntry[0];
        kEntry.m_sDamage = Get<int16_t>(pucEntry, 2);
        kEntry.m_iTargetID = Get<int32_t>(pucEntry, 4);
        kEntry.m_ucExtraKind = pucEntry[8];
        // No padding follows the one-byte extra kind: the value takes bytes 9 and 10, the amount
        // 11 to 14, which ends the entry at 15.
        kEntry.m_usExtraValue = Get<uint16_t>(pucEntry, 9);
        kEntry.m_iExtraAmount = Get<int32_t>(pucEntry, 11);
    }
    return true;
}

std::vector<uint8_t> CAppShipHitRecord::Write() const
{
    const size_t uiCount = std::min<size_t>(m_kEntries.size(), 255);
    std::vector<uint8_t> kBytes(HEADER_SIZE + uiCount * ENTRY_SIZE, 0);
    Put(kBytes, 4, m_iVolleyID);
    kBytes[8] = m_ucVolleyKey;
    kBytes[9] = m_ucKind;
    Put(kBytes, 10, m_usSkillIndex);
    kBytes[25] = static_cast<uint8_t>(uiCount);
    for (size_t i = 0; i < uiCount; i++)
    {
        const size_t uiAt = HEADER_SIZE + i * ENTRY_SIZE;
        const CAppShipHitEntry& kEntry = m_kEntries[i];
        kBytes[uiAt] = kEntry.m_ucHitKind;
        Put(kBytes, uiAt + 2, kEntry.m_sDamage);
        Put(kBytes, uiAt + 4, kEntry.m_iTargetID);
        kBytes[uiAt + 8] = kEntry.m_ucExtraKind;
        Put(kBytes, uiAt + 9, kEntry.m_usExtraValue);
        Put(kBytes, uiAt + 11, kEntry.m_iExtraAmount);
    }
    return kBytes;
}

CAppShipResult CAppShipHitRecord::ResultOf(const CAppShipHitEntry& kEntry, int32_t iAttackerID)
{
    CAppShipResult kResult = BaseResult(kEntry, iAttackerID);
    // Kinds above 3 also give 1 here, while a broadside entry of kind 4 gives 0.
    kResult.m_iResultCode = kEntry.m_ucHitKind == 0 ? 0 : 1;
    return kResult;
}

bool CAppShipBroadsideRecord::Read(const uint8_t* pucData, size_t uiSize)
{
    if (!pucData || uiSize < HEADER_SIZE)
        return false;
    m_iSerial = Get<int32_t>(pucData, 4);
    m_iSideMode = Get<int32_t>(pucData, 8);
    m_ucKind = pucData[12];
    m_usSkillIndex = Get<uint16_t>(pucData, 13);
    m_kEntries.resize(Clamped(pucData[27], uiSize, HEADER_SIZE, ENTRY_SIZE));
    for (size_t i = 0; i < m_kEntries.size(); i++)
    {
        const uint8_t* pucEntry = pucData + HEADER_SIZE + i * ENTRY_SIZE;
        CAppShipHitEntry& kEntry = m_kEntries[i];
        // The entry struct is shared with the hit record but the byte order is not: here the
        // target comes first and no byte is unused, hence 14 bytes instead of 15.
        kEntry.m_iTargetID = Get<int32_t>(pucEntry, 0);
        kEntry.m_sDamage = Get<int16_t>(pucEntry, 4);
        kEntry.m_ucHitKind = pucEntry[6];
        kEntry.m_ucExtraKind = pucEntry[7];
        kEntry.m_usExtraValue = Get<uint16_t>(pucEntry, 8);
        kEntry.m_iExtraAmount = Get<int32_t>(pucEntry, 10);
    }
    return true;
}

std::vector<uint8_t> CAppShipBroadsideRecord::Write() const
{
    const size_t uiCount = std::min<size_t>(m_kEntries.size(), 255);
    std::vector<uint8_t> kBytes(HEADER_SIZE + uiCount * ENTRY_SIZE, 0);
    Put(kBytes, 4, m_iSerial);
    Put(kBytes, 8, m_iSideMode);
    kBytes[12] = m_ucKind;
    Put(kBytes, 13, m_usSkillIndex);
    kBytes[27] = static_cast<uint8_t>(uiCount);
    for (size_t i = 0; i < uiCount; i++)
    {
        const size_t uiAt = HEADER_SIZE + i * ENTRY_SIZE;
        const CAppShipHitEntry& kEntry = m_kEntries[i];
        Put(kBytes, uiAt, kEntry.m_iTargetID);
        Put(kBytes, uiAt + 4, kEntry.m_sDamage);
        kBytes[uiAt + 6] = kEntry.m_ucHitKind;
        kBytes[uiAt + 7] = kEntry.m_ucExtraKind;
        Put(kBytes, uiAt + 8, kEntry.m_usExtraValue);
        Put(kBytes, uiAt + 10, kEntry.m_iExtraAmount);
    }
    return kBytes;
}

CAppShipResult CAppShipBroadsideRecord::ResultOf(const CAppShipHitEntry& kEntry, int32_t iAttackerID, bool bMultiHit)
{
    CAppShipResult kResult = BaseResult(kEntry, iAttackerID);
    const int32_t iKind = kEntry.m_ucHitKind;
    // Kind 2 gives 1 in a single replay but 0 in a multi-hit one; kind 1 gives 1 in both, and kind
    // 0 or 4 gives 0 in both.
    kResult.m_iResultCode = bMultiHit ? (iKind == 1 ? 1 : 0) : (iKind >= 1 && iKind <= 3 ? 1 : 0);
    return kResult;
}
