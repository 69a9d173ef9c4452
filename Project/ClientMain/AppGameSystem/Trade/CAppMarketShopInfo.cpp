/*
 * Turns a received personal shop record into a list of owned items and keeps that list up to date
 * as items are sold or withdrawn. Read drops the previous contents, decodes the head and passes
 * each item record to ReadItemRecord, which has the item factory build the object. An entry with a
 * null item pointer is empty, and the lookups test for that before they use the item. Each filled
 * entry owns its item, so code that empties an entry must either delete the item or move it to
 * another entry.
 */
#include "CAppMarketShopInfo.h"

#include <cstring>
#include <vector>

#include "AppItemRules.h"
#include "AppTextUtil.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"

namespace
{
// Puts the value together byte by byte, so it works at odd offsets and on any host byte order:
// 0x34 0x12 gives 0x1234.
std::uint16_t MarketU16(const unsigned char* puc)
{
    return static_cast<std::uint16_t>(puc[0] | (puc[1] << 8));
}

// Each byte is widened to unsigned before the shift, since a top byte of 0x80 or more shifted by
// 24 would not fit a signed int.
std::uint32_t MarketU32(const unsigned char* puc)
{
    return static_cast<std::uint32_t>(puc[0]) | (static_cast<std::uint32_t>(puc[1]) << 8) |
           (static_cast<std::uint32_t>(puc[2]) << 16) | (static_cast<std::uint32_t>(puc[3]) << 24);
}

// These caps match the record layout: 5 seals of 8 bytes run from offset 17 to 57, where the
// fusion count stands, and 10 fusion pairs from 58 to 138.
constexpr std::int32_t MARKET_SEAL_CNT = 5;
constexpr std::int32_t MARKET_FUSION_CNT = 10;
} // namespace

CAppMarketShopInfo::~CAppMarketShopInfo()
{
    DeleteItems();
}

// Resets each entry after deleting its item, so a second call, such as the destructor's, finds
// only null pointers.
void CAppMarketShopInfo::DeleteItems()
{
    for (CAppMarketSellItem& kItem : m_akItems)
    {
        delete kItem.m_pkItem;
        kItem = CAppMarketSellItem();
    }
}

// The caller must guarantee 2 * uiUnits readable bytes. Read's head check does: 6 + 2 * 27 = 60 is
// where the shop name starts, and 60 + 2 * 23 = 106 is the item count.
std::string CAppMarketShopInfo::ReadName(const unsigned char* pucField, std::uint32_t uiUnits)
{
    std::vector<WCHAR> kUnits;
    kUnits.reserve(uiUnits + 1);
    for (std::uint32_t i = 0; i < uiUnits; ++i)
    {
        const WCHAR wc = static_cast<WCHAR>(MarketU16(pucField + 2 * i));
        if (wc == 0)
            break;
        kUnits.push_back(wc);
    }
    // Added here because a name that fills its whole field has no terminator of its own.
    kUnits.push_back(0);
    const char* pcText = ConvertToMultiByte(kUnits.data(), true);
    return pcText ? pcText : "";
}

// Writes kItem only at the very end, so a false return leaves it untouched. On success the caller
// owns the new item.
bool CAppMarketShopInfo::ReadItemRecord(const unsigned char* puc, std::uint32_t uiSize, CAppMarketSellItem& kItem)
{
    if (uiSize < ITEM_RECORD_SIZE)
        return false;
    const std::int32_t iKind = puc[0];
    const std::uint16_t usIndex = MarketU16(puc + 1);
    const std::uint16_t usAmount = MarketU16(puc + 5);
    const std::uint32_t uiPrice = MarketU32(puc + 7);
    const std::uint16_t usSerial = MarketU16(puc + 11);
    const std::uint8_t ucInvenIndex = puc[13];
    const std::int32_t iExpiry = static_cast<std::int32_t>(MarketU32(puc + 298));
    CAppItemBase* pkItem = CAppItemFactory::GetInstance()->CreateItem(usSerial, ucInvenIndex, iKind, usIndex, puc + 3,
                                                                      iExpiry, usAmount, 0);
    if (!pkItem)
        return false;
    std::int32_t iSeals = puc[16];
    // A count byte of 7 is treated as 5; without the cap the loop would read the fusion data as
    // seals.
    if (iSeals > MARKET_SEAL_CNT)
        iSeals = MARKET_SEAL_CNT;
    pkItem->SetSealOptionCount(&iSeals);
    for (std::int32_t i = 0; i < iSeals; ++i)
        pkItem->SetSealOption(i, puc + 17 + 8 * i);
    std::int32_t iFusions = puc[57];
    if (iFusions > MARKET_FUSION_CNT)
        iFusions = MARKET_FUSION_CNT;
    pkItem->SetFusionOptionCount(&iFusions);
    // Goes through all ten entries whatever the count, as the record has room for each. The fields
    // lie in parallel arrays: entry 1 has its pair at 66 and its other values at 142, 182, 222 and
    // 262.
    for (std::int32_t i = 0; i < MARKET_FUSION_CNT; ++i)
    {
        const unsigned char* pucPair = puc + 58 + 8 * i;
        pkItem->SetFusionOption(i, static_cast<std::int32_t>(MarketU32(pucPair)),
                                static_cast<std::int32_t>(MarketU32(pucPair + 4)),
                                static_cast<std::int32_t>(MarketU32(puc + 138 + 4 * i)),
                                static_cast<std::int32_t>(MarketU32(puc + 178 + 4 * i)), MarketU32(puc + 218 + 4 * i));
        pkItem->SetFusionOptionValue(i, static_cast<std::int32_t>(MarketU32(puc + 258 + 4 * i)));
    }
    // Only this kind carries pet data; its 208 bytes from offset 302 end exactly at the record
    // size of 510.
    if (iKind == PET_KIND)
        pkItem->SetPetRecord(puc + 302);
    kItem.m_pkItem = pkItem;
    kItem.m_usAmount = usAmount;
    kItem.m_uiPrice = uiPrice;
    return true;
}

bool CAppMarketShopInfo::Read(const char* pcRecord, std::uint32_t uiSize)
{
    const unsigned char* puc = reinterpret_cast<const unsigned char*>(pcRecord);
    if (!puc || uiSize < HEAD_SIZE)
        return false;
    // The old items must go first, because the loop below overwrites entries without deleting what
    // they hold.
    DeleteItems();
    m_bClosed = false;
    m_uiIndex = MarketU16(puc);
    m_uiShopID = MarketU32(puc + 2);
    m_kSeller = ReadName(puc + 6, SELLER_UNITS);
    m_kName = ReadName(puc + 60, NAME_UNITS);
    std::uint32_t uiCount = puc[106];
    if (uiCount > ITEM_CNT)
        uiCount = ITEM_CNT;
    // Counts the items made, not the records read, so a skipped record leaves no gap: if the
    // second of three fails, the third goes to position 1.
    std::uint32_t uiPosition = 0;
    for (std::uint32_t i = 0; i < uiCount; ++i)
    {
        const std::uint32_t uiOffset = HEAD_SIZE + i * ITEM_RECORD_SIZE;
        // A payload cut short keeps its complete records and Read still returns true. With a count
        // of 3 and 1127 bytes, two records fit (107 + 2 * 510) and the third is left out.
        if (uiOffset + ITEM_RECORD_SIZE > uiSize)
            break;
        CAppMarketSellItem kItem;
        if (ReadItemRecord(puc + uiOffset, uiSize - uiOffset, kItem))
            m_akItems[uiPosition++] = kItem;
    }
    return true;
}

// The items, seller and index stay; the next successful Read clears the flag again.
void CAppMarketShopInfo::MarkClosed(const std::string& kClosedText)
{
    m_bClosed = true;
    m_uiShopID = CLOSED_ID;
    m_kName = kClosedText;
}

// The result points into the shop's own array, so a later ReduceItem can empty that entry or move
// another item into it.
const CAppMarketSellItem* CAppMarketShopInfo::GetItem(std::uint32_t uiPosition) const
{
    return uiPosition < ITEM_CNT && m_akItems[uiPosition].m_pkItem ? &m_akItems[uiPosition] : nullptr;
}

std::uint32_t CAppMarketShopInfo::GetItemCount() const
{
    std::uint32_t uiCount = 0;
    for (const CAppMarketSellItem& kItem : m_akItems)
        uiCount += kItem.m_pkItem ? 1 : 0;
    return uiCount;
}

const CAppMarketSellItem* CAppMarketShopInfo::FindBySerial(std::uint16_t usSerial) const
{
    for (const CAppMarketSellItem& kItem : m_akItems)
        if (kItem.m_pkItem && kItem.m_pkItem->GetSerial() == usSerial)
            return &kItem;
    return nullptr;
}

// Copies the pointer, not the item object, so after a true return the caller must no longer delete
// it.
bool CAppMarketShopInfo::SetItem(std::uint32_t uiPosition, const CAppMarketSellItem& kItem)
{
    if (uiPosition >= ITEM_CNT || m_akItems[uiPosition].m_pkItem || !kItem.m_pkItem)
        return false;
    m_akItems[uiPosition] = kItem;
    return true;
}

// Leaves the other items at their positions, unlike ReduceItem, which closes the gap.
bool CAppMarketShopInfo::RemoveBySerial(std::uint16_t usSerial)
{
    for (CAppMarketSellItem& kItem : m_akItems)
        if (kItem.m_pkItem && kItem.m_pkItem->GetSerial() == usSerial)
        {
            delete kItem.m_pkItem;
            kItem = CAppMarketSellItem();
            return true;
        }
    return false;
}

bool CAppMarketShopInfo::ReduceItem(std::uint16_t usSerial, std::uint16_t usAmount)
{
    for (CAppMarketSellItem& kItem : m_akItems)
    {
        if (!kItem.m_pkItem || kItem.m_pkItem->GetSerial() != usSerial)
            continue;
        const bool bStacks = GetItemMaxStack(kItem.m_pkItem->GetItemType(), kItem.m_pkItem->GetItemData()) > 1;
        // Also keeps the subtraction below from wrapping: of 10 for sale, selling 4 leaves 6,
        // while 10 or more removes the entry.
        if (!bStacks || usAmount >= kItem.m_usAmount)
        {
            delete kItem.m_pkItem;
            kItem = CAppMarketSellItem();
        }
        else
        {
            kItem.m_usAmount = static_cast<std::uint16_t>(kItem.m_usAmount - usAmount);
            // The item object carries its own amount, which has to stay equal to the entry's.
            kItem.m_pkItem->SetAmount(kItem.m_usAmount);
        }
        Compact();
        return true;
    }
    return false;
}

void CAppMarketShopInfo::Compact()
{
    std::uint32_t uiTo = 0;
    for (std::uint32_t i = 0; i < ITEM_CNT; ++i)
        if (m_akItems[i].m_pkItem)
        {
            // Copy, clear, then store: when uiTo equals i the entry is put back unchanged. As uiTo
            // never passes i, no unvisited entry is overwritten; items at 0, 2 and 5 end up at 0,
            // 1 and 2.
            const CAppMarketSellItem kItem = m_akItems[i];
            m_akItems[i] = CAppMarketSellItem();
            m_akItems[uiTo++] = kItem;
        }
}
