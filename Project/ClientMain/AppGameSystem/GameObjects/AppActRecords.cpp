/*
 * Converts act and item records between packed little-endian bytes and structs, with one Read and
 * Write pair per record type. A Read wraps the bytes in an ActFieldReader, checks the whole fixed
 * part once, then fetches fields by literal offset. A Write allocates a zero-filled buffer of the
 * final size, stores the fields at the same offsets and moves the buffer out. The offsets are
 * repeated in both directions, so a layout change must be made in both functions of a pair.
 */
#include "AppActRecords.h"

#include <algorithm>
#include <cstring>

namespace
{
// Little-endian fields at fixed offsets of one record; a field past the end reads as failed.
class ActFieldReader
{
public:
    // Null data gets length 0, so Has fails for any field and null input takes the same path as a
    // record that is too short.
    ActFieldReader(const uint8_t* pucData, uint32_t uiLength) : m_pucData(pucData), m_uiLength(pucData ? uiLength : 0)
    {
    }
    bool Has(uint32_t uiOffset, uint32_t uiBytes) const
    {
        // Subtracting instead of adding keeps a large offset from wrapping past the check, and the
        // first test keeps the subtraction from going below zero. With length 31, offset 30 and 4
        // bytes, 4 <= 1 fails.
        return uiOffset <= m_uiLength && uiBytes <= m_uiLength - uiOffset;
    }
    // The getters do no bounds check; the caller must first cover the bytes with Has or with a
    // count derived from GetLength.
    uint32_t U32(uint32_t uiOffset) const
    {
        // Each byte is widened before its shift, so the top byte cannot land in the sign bit of an
        // int. Reading bytewise also works at odd offsets such as 9 or 27: bytes 78 56 34 12 give
        // 0x12345678.
        return uint32_t(m_pucData[uiOffset]) | uint32_t(m_pucData[uiOffset + 1]) << 8 |
               uint32_t(m_pucData[uiOffset + 2]) << 16 | uint32_t(m_pucData[uiOffset + 3]) << 24;
    }
    uint16_t U16(uint32_t uiOffset) const { return uint16_t(m_pucData[uiOffset] | m_pucData[uiOffset + 1] << 8); }
    uint8_t U8(uint32_t uiOffset) const { return m_pucData[uiOffset]; }
    int32_t I32(uint32_t uiOffset) const { return int32_t(U32(uiOffset)); }
    float F32(uint32_t uiOffset) const
    {
        const uint32_t uiBits = U32(uiOffset);
        float fValue;
        // Copying the bits avoids reading a uint32_t through a float pointer, which the aliasing
        // rules forbid.
        std::memcpy(&fValue, &uiBits, sizeof(fValue));
        return fValue;
    }
    void Floats(uint32_t uiOffset, float* pfOut, int iCount) const
    {
        for (int i = 0; i < iCount; i++)
            pfOut[i] = F32(uiOffset + 4 * uint32_t(i));
    }
    uint32_t GetLength() const { return m_uiLength; }

private:
    const uint8_t* m_pucData;
    uint32_t m_uiLength;
};

// The buffer never grows: the constructor's length must cover every offset written later. Bytes
// that no call writes stay 0.
class ActFieldWriter
{
public:
    explicit ActFieldWriter(uint32_t uiLength) : m_kBytes(uiLength, 0) {}
    void U32(uint32_t uiOffset, uint32_t uiValue)
    {
        for (int i = 0; i < 4; i++)
            m_kBytes[uiOffset + uint32_t(i)] = uint8_t(uiValue >> (8 * i));
    }
    void U16(uint32_t uiOffset, uint16_t usValue)
    {
        m_kBytes[uiOffset] = uint8_t(usValue);
        m_kBytes[uiOffset + 1] = uint8_t(usValue >> 8);
    }
    void U8(uint32_t uiOffset, uint8_t ucValue) { m_kBytes[uiOffset] = ucValue; }
    void Floats(uint32_t uiOffset, const float* pfValues, int iCount)
    {
        for (int i = 0; i < iCount; i++)
        {
            uint32_t uiBits;
            std::memcpy(&uiBits, &pfValues[i], sizeof(uiBits));
            U32(uiOffset + 4 * uint32_t(i), uiBits);
        }
    }
    // Hands out a mutable reference so that the Write functions can move the vector out instead of
    // copying it; the writer is not used after that.
    std::vector<uint8_t>& Bytes() { return m_kBytes; }

private:
    std::vector<uint8_t> m_kBytes;
};

// End of the last field: the target id at 27 plus 4 bytes. MISS_LENGTH is likewise 16 plus 2.
constexpr uint32_t CASTING_LENGTH = 31;
constexpr uint32_t MISS_LENGTH = 18;
} // namespace

bool ReadActCasting(const uint8_t* pucData, uint32_t uiLength, AppActCasting& kOut)
{
    const ActFieldReader kIn(pucData, uiLength);
    // Nothing is written to kOut before this check, so a failed read leaves it as it was. Longer
    // records pass and their extra bytes are ignored.
    if (!kIn.Has(0, CASTING_LENGTH))
        return false;
    kOut.m_uiCasterID = kIn.U32(0);
    // Bytes 4 to 7 are skipped here, and WriteActCasting leaves them 0.
    kOut.m_ucActKind = kIn.U8(8);
    kOut.m_usSkillCode = kIn.U16(9);
    kOut.m_iCastingValue = kIn.I32(11);
    kIn.Floats(15, kOut.m_afTarget, 3);
    kOut.m_uiTargetID = kIn.U32(27);
    return true;
}

bool ReadActSuccess(const uint8_t* pucData, uint32_t uiLength, AppActSuccess& kOut)
{
    const ActFieldReader kIn(pucData, uiLength);
    if (!kIn.Has(0, AppActSuccess::HEADER_LENGTH))
        return false;
    kOut.m_uiCasterID = kIn.U32(0);
    kOut.m_uiMainTargetID = kIn.U32(4);
    kIn.Floats(8, kOut.m_afActPosition, 3);
    kOut.m_uiActSerial = kIn.U32(20);
    // Bytes 24 and 25, between the serial and this field, are not read.
    kOut.m_ucActKind = kIn.U8(26);
    kOut.m_usSkillCode = kIn.U16(27);
    kOut.m_ucMotion = kIn.U8(29);
    kOut.m_iDelay = kIn.I32(30);
    kIn.Floats(34, kOut.m_afCasterPosition, 3);
    kOut.m_ucCount = kIn.U8(46);
    // The count byte is not trusted: only entries the record holds, and no more than the command keeps.
    const uint32_t uiHeld = (kIn.GetLength() - AppActSuccess::HEADER_LENGTH) / AppActSuccess::ENTRY_LENGTH;
    // Example: a 101-byte record holds (101 - 47) / 18 = 3 entries, so a count byte of 5 gives 3
    // entries while m_ucCount stays 5. The length check above keeps that subtraction from
    // wrapping.
    const uint32_t uiCount = std::min({uint32_t(kOut.m_ucCount), AppActSuccess::MAX_ENTRIES, uiHeld});
    // A reused kOut may keep old elements here; the loop overwrites every field of each entry, so
    // nothing stale remains.
    kOut.m_kEntries.resize(uiCount);
    for (uint32_t i = 0; i < uiCount; i++)
    {
        const uint32_t uiAt = AppActSuccess::HEADER_LENGTH + i * AppActSuccess::ENTRY_LENGTH;
        AppActResultEntry& kEntry = kOut.m_kEntries[i];
        kEntry.m_uiTargetID = kIn.U32(uiAt);
        kEntry.m_ucCritical = kIn.U8(uiAt + 4);
        kEntry.m_ucDisplay = kIn.U8(uiAt + 5);
        kEntry.m_iDamage = kIn.I32(uiAt + 6);
        kEntry.m_ucResult = kIn.U8(uiAt + 10);
        kEntry.m_ucActType = kIn.U8(uiAt + 11);
        kEntry.m_usActionIndex = kIn.U16(uiAt + 12);
        kEntry.m_iSecondAmount = kIn.I32(uiAt + 14);
    }
    return true;
}

bool ReadActMiss(const uint8_t* pucData, uint32_t uiLength, AppActMiss& kOut)
{
    const ActFieldReader kIn(pucData, uiLength);
    if (!kIn.Has(0, MISS_LENGTH))
        return false;
    kOut.m_uiCasterID = kIn.U32(0);
    kOut.m_uiActSerial = kIn.U32(4);
    kOut.m_uiTargetID = kIn.U32(8);
    // The kind is a signed 32-bit field in this record, not a single byte as in the others.
    kOut.m_iActKind = kIn.I32(12);
    kOut.m_usSkillCode = kIn.U16(16);
    return true;
}

bool ReadItemSuccess(const uint8_t* pucData, uint32_t uiLength, AppItemSuccess& kOut)
{
    const ActFieldReader kIn(pucData, uiLength);
    if (!kIn.Has(0, AppItemSuccess::HEADER_LENGTH))
        return false;
    kOut.m_uiUserID = kIn.U32(0);
    kOut.m_uiTargetID = kIn.U32(4);
    kOut.m_ucActKind = kIn.U8(8);
    kOut.m_usIndex = kIn.U16(9);
    // Bytes 11 to 15 are not read.
    kOut.m_ucCount = kIn.U8(16);
    const uint32_t uiHeld = (kIn.GetLength() - AppItemSuccess::HEADER_LENGTH) / 4;
    // No separate cap is needed, as the count byte limits the list to 255. A 27-byte record holds
    // (27 - 17) / 4 = 2 ids and its last 2 bytes are ignored.
    const uint32_t uiCount = std::min(uint32_t(kOut.m_ucCount), uiHeld);
    kOut.m_kObjectIDs.resize(uiCount);
    for (uint32_t i = 0; i < uiCount; i++)
        kOut.m_kObjectIDs[i] = kIn.U32(AppItemSuccess::HEADER_LENGTH + 4 * i);
    return true;
}

std::vector<uint8_t> WriteActCasting(const AppActCasting& kRecord)
{
    ActFieldWriter kOut(CASTING_LENGTH);
    kOut.U32(0, kRecord.m_uiCasterID);
    kOut.U8(8, kRecord.m_ucActKind);
    kOut.U16(9, kRecord.m_usSkillCode);
    kOut.U32(11, uint32_t(kRecord.m_iCastingValue));
    kOut.Floats(15, kRecord.m_afTarget, 3);
    kOut.U32(27, kRecord.m_uiTargetID);
    return std::move(kOut.Bytes());
}

std::vector<uint8_t> WriteActSuccess(const AppActSuccess& kRecord)
{
    const uint32_t uiCount = uint32_t(kRecord.m_kEntries.size());
    // The size follows the entries present, not m_ucCount, so the loop below stays inside the
    // buffer: 3 entries give 47 + 54 = 101 bytes.
    ActFieldWriter kOut(AppActSuccess::HEADER_LENGTH + uiCount * AppActSuccess::ENTRY_LENGTH);
    kOut.U32(0, kRecord.m_uiCasterID);
    kOut.U32(4, kRecord.m_uiMainTargetID);
    kOut.Floats(8, kRecord.m_afActPosition, 3);
    kOut.U32(20, kRecord.m_uiActSerial);
    kOut.U8(26, kRecord.m_ucActKind);
    kOut.U16(27, kRecord.m_usSkillCode);
    kOut.U8(29, kRecord.m_ucMotion);
    kOut.U32(30, uint32_t(kRecord.m_iDelay));
    kOut.Floats(34, kRecord.m_afCasterPosition, 3);
    // A record read with count 5 but only 3 entries writes the 5 back, so the byte may differ from
    // the entries that follow.
    kOut.U8(46, kRecord.m_ucCount ? kRecord.m_ucCount : uint8_t(uiCount));
    for (uint32_t i = 0; i < uiCount; i++)
    {
        const uint32_t uiAt = AppActSuccess::HEADER_LENGTH + i * AppActSuccess::ENTRY_LENGTH;
        const AppActResultEntry& kEntry = kRecord.m_kEntries[i];
        kOut.U32(uiAt, kEntry.m_uiTargetID);
        kOut.U8(uiAt + 4, kEntry.m_ucCritical);
        kOut.U8(uiAt + 5, kEntry.m_ucDisplay);
        kOut.U32(uiAt + 6, uint32_t(kEntry.m_iDamage));
        kOut.U8(uiAt + 10, kEntry.m_ucResult);
        kOut.U8(uiAt + 11, kEntry.m_ucActType);
        kOut.U16(uiAt + 12, kEntry.m_usActionIndex);
        kOut.U32(uiAt + 14, uint32_t(kEntry.m_iSecondAmount));
    }
    return std::move(kOut.Bytes());
}

std::vector<uint8_t> WriteActMiss(const AppActMiss& kRecord)
{
    ActFieldWriter kOut(MISS_LENGTH);
    kOut.U32(0, kRecord.m_uiCasterID);
    kOut.U32(4, kRecord.m_uiActSerial);
    kOut.U32(8, kRecord.m_uiTargetID);
    kOut.U32(12, uint32_t(kRecord.m_iActKind));
    kOut.U16(16, kRecord.m_usSkillCode);
    return std::move(kOut.Bytes());
}

std::vector<uint8_t> WriteItemSuccess(const AppItemSuccess& kRecord)
{
    const uint32_t uiCount = uint32_t(kRecord.m_kObjectIDs.size());
    ActFieldWriter kOut(AppItemSuccess::HEADER_LENGTH + 4 * uiCount);
    kOut.U32(0, kRecord.m_uiUserID);
    kOut.U32(4, kRecord.m_uiTargetID);
    kOut.U8(8, kRecord.m_ucActKind);
    kOut.U16(9, kRecord.m_usIndex);
    kOut.U8(16, kRecord.m_ucCount ? kRecord.m_ucCount : uint8_t(uiCount));
    for (uint32_t i = 0; i < uiCount; i++)
        kOut.U32(AppItemSuccess::HEADER_LENGTH + 4 * i, kRecord.m_kObjectIDs[i]);
    // The explicit move is needed because Bytes returns a reference, which a return statement
    // would otherwise copy.
    return std::move(kOut.Bytes());
}
