/*
 * Turns item bytes from a received payload into record structs, and records into items placed in a
 * holder. Both readers fill a local copy first and hand it over only when the whole record was
 * read. Both AddItemFromRecord overloads then check the serial, create the item, finish its state
 * and only then offer it to the holder.
 */
#include "CAppItemRecords.h"

#include <memory>
#include <utility>

#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppMsgReader.h"

bool ReadShortItemRecord(CAppMsgReader& kReader, CAppShortItemRecord& kRecord)
{
    CAppShortItemRecord kRead;
    // The fields are read in wire order, 1+2+1+2+1+2+1 = 10 bytes, and the chain stops at the
    // first failed read, leaving kRecord untouched.
    if (!kReader.U8(kRead.m_ucItemType) || !kReader.U16(kRead.m_usItemIndex) || !kReader.U8(kRead.m_ucStorage) ||
        !kReader.U16(kRead.m_usPosition) || !kReader.U8(kRead.m_ucInvenIndex) || !kReader.U16(kRead.m_usSerial) ||
        !kReader.U8(kRead.m_ucInfoByte))
        return false;
    kRecord = kRead;
    return true;
}

namespace
{
bool ReadI32Array(CAppMsgReader& kReader, std::int32_t* piOut, int iCount)
{
    for (int i = 0; i < iCount; ++i)
    {
        std::uint32_t ui = 0;
        if (!kReader.U32(ui))
            return false;
        // Keeps the bit pattern as a signed value: 0xFFFFFFFF becomes -1.
        piOut[i] = static_cast<std::int32_t>(ui);
    }
    return true;
}
} // namespace

bool ReadFullItemRecord(CAppMsgReader& kReader, CAppFullItemRecord& kRecord)
{
    // Checked up front, so the unchecked reads below have all 299 bytes available.
    if (kReader.Remaining() < CAppFullItemRecord::SIZE)
    {
        kReader.Skip(CAppFullItemRecord::SIZE);
        return false;
    }
    CAppFullItemRecord kRead;
    kReader.U8(kRead.m_ucItemType);
    kReader.U16(kRead.m_usItemIndex);
    // Unlike the short record, no storage byte comes before the position; the caller of
    // AddItemFromRecord supplies the storage.
    kReader.U16(kRead.m_usPosition);
    kReader.U8(kRead.m_ucInvenIndex);
    kReader.U16(kRead.m_usSerial);
    kReader.Bytes(kRead.m_aucUpgradeState, 2);
    kReader.U16(kRead.m_usAmount);
    kReader.U32(kRead.m_uiExpiryTime);
    kReader.U8(kRead.m_ucSealCount);
    kReader.Bytes(kRead.m_aaucSeal, sizeof kRead.m_aaucSeal);
    kReader.U8(kRead.m_ucFusionCount);
    // The fusion data travels array by array, not entry by entry: all ten pairs, then ten values
    // each of A, B, C and Extra. Entry 3 therefore has its pair at byte 82 and its other values at
    // 150, 190, 230 and 270.
    for (auto& aiPair : kRead.m_aaiFusionPair)
        ReadI32Array(kReader, aiPair, 2);
    ReadI32Array(kReader, kRead.m_aiFusionA, CAppFullItemRecord::FUSION_CNT);
    ReadI32Array(kReader, kRead.m_aiFusionB, CAppFullItemRecord::FUSION_CNT);
    ReadI32Array(kReader, kRead.m_aiFusionC, CAppFullItemRecord::FUSION_CNT);
    ReadI32Array(kReader, kRead.m_aiFusionExtra, CAppFullItemRecord::FUSION_CNT);
    kReader.U8(kRead.m_ucInfoByte);
    if (kReader.Failed())
        return false;
    kRecord = kRead;
    return true;
}

namespace
{
// Places the item, or destroys it when the holder refuses it.
bool PlaceOrDestroy(CAppItemHolder& kHolder, std::unique_ptr<CAppItemBase> spItem, std::uint8_t ucStorage,
                    std::uint16_t usPosition)
{
    // Passes the raw pointer while spItem still owns it, so a refusal destroys the item on return.
    if (!kHolder.PlaceItem(spItem.get(), ucStorage, usPosition))
        return false;
    // The holder owns the item now; without this release it would be deleted here as well.
    spItem.release();
    return true;
}
} // namespace

bool AddItemFromRecord(CAppItemHolder& kHolder, const CAppShortItemRecord& kRecord, std::uint8_t ucStorage,
                       std::uint16_t usPosition, std::uint16_t usAmount)
{
    // Checked before creation, so a record received twice leaves the existing item as it is.
    if (kHolder.HasItemSerial(kRecord.m_usSerial))
        return false;
    static const std::uint8_t s_aucNoUpgrade[2] = {0, 0};
    std::unique_ptr<CAppItemBase> spItem(
        CAppItemFactory::GetInstance()->CreateItem(kRecord.m_usSerial, kRecord.m_ucInvenIndex, kRecord.m_ucItemType,
                                                   kRecord.m_usItemIndex, s_aucNoUpgrade, 0, usAmount, 0));
    if (!spItem)
        return false;
    spItem->SetStateFlag(kRecord.m_ucInfoByte);
    return PlaceOrDestroy(kHolder, std::move(spItem), ucStorage, usPosition);
}

bool AddItemFromRecord(CAppItemHolder& kHolder, const CAppFullItemRecord& kRecord, std::uint8_t ucStorage)
{
    if (kHolder.HasItemSerial(kRecord.m_usSerial))
        return false;
    // The cast turns the no-expiry value 0xFFFFFFFF into -1, while 0 stays 0.
    std::unique_ptr<CAppItemBase> spItem(CAppItemFactory::GetInstance()->CreateItem(
        kRecord.m_usSerial, kRecord.m_ucInvenIndex, kRecord.m_ucItemType, kRecord.m_usItemIndex,
        kRecord.m_aucUpgradeState, static_cast<std::int32_t>(kRecord.m_uiExpiryTime), kRecord.m_usAmount, 0));
    if (!spItem)
        return false;
    const std::int32_t iSealCount = kRecord.m_ucSealCount;
    spItem->SetSealOptionCount(&iSealCount);
    // All five seal entries are copied too, independent of the seal count.
    for (int i = 0; i < CAppFullItemRecord::SEAL_CNT; ++i)
        spItem->SetSealOption(i, kRecord.m_aaucSeal[i]);
    // All ten fusion entries travel and are kept, whatever the count says.
    const std::int32_t iFusionCount = kRecord.m_ucFusionCount;
    spItem->SetFusionOptionCount(&iFusionCount);
    for (int i = 0; i < CAppFullItemRecord::FUSION_CNT; ++i)
    {
        spItem->SetFusionOption(i, kRecord.m_aaiFusionPair[i][0], kRecord.m_aaiFusionPair[i][1], kRecord.m_aiFusionA[i],
                                kRecord.m_aiFusionB[i], static_cast<std::uint32_t>(kRecord.m_aiFusionC[i]));
        spItem->SetFusionOptionValue(i, kRecord.m_aiFusionExtra[i]);
    }
    // Set before placement, so the holder receives a complete item.
    spItem->SetStateFlag(kRecord.m_ucInfoByte);
    return PlaceOrDestroy(kHolder, std::move(spItem), ucStorage, kRecord.m_usPosition);
}
