/*
 * Holds the state that the item classes share and turns it into icon data, prices and location
 * records. The constructor fixes the identity, the table rows and the row size; the setters then
 * take in the server's state, and the Add helpers copy that state onto a new icon. Price, class
 * and skill columns go through RowI32, RowFloat and RowText, which check the offset against the
 * row size, so an item without a row reads 0 or empty text. The row pointers are kept but not
 * freed, so the tables must outlive the items.
 */
#include "CAppItemBase.h"

#include <array>
#include <cstring>
#include <ctime>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "AppObjectDefine.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppItemSkillServices.h"
#include "CAppLinkObjectBase.h"
#include "CAppTableColumnSpecList.h"

namespace
{
int64_t DefaultItemClock()
{
    return int64_t(std::time(nullptr));
}
// One clock for all items, so SetClock changes the expiry state of every item at once.
CAppItemBase::Clock s_pfnItemClock = DefaultItemClock;
} // namespace

uint32_t GetItemRowSize(int32_t iItemType)
{
    // Computed once per type: the column lists never change after start-up.
    static const std::array<uint32_t, ITEM_TBL_CNT> s_kSizes = []
    {
        std::array<uint32_t, ITEM_TBL_CNT> kSizes{};
        for (int32_t k = 0; k < ITEM_TBL_CNT; k++)
        {
            // The first call fixes the sizes for the rest of the run, so the column lists must be
            // ready before the first item is built. A type without a list gets size 0, which makes
            // the checked column reads of its items return 0 or empty text.
            const CAppTableColumnSpecList* pkList = GetItemColumnsOfKind(k);
            kSizes[size_t(k)] = pkList ? pkList->GetRecordSize() : 0;
        }
        return kSizes;
    }();
    return iItemType >= 0 && iItemType < ITEM_TBL_CNT ? s_kSizes[size_t(iItemType)] : 0;
}

CAppItemBase::CAppItemBase(uint16_t usSerial, uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex,
                           const CAppTableRecordHead* pkItemData, const CAppTableRecordHead* pkClientData)
    : m_usSerial(usSerial), m_iItemType(iItemType), m_usItemIndex(usItemIndex), m_ucInvenIndex(ucInvenIndex),
      m_pkItemData(pkItemData), m_pkClientData(pkClientData), m_uiRowSize(pkItemData ? GetItemRowSize(iItemType) : 0)
{
    std::memset(m_aaucSealOptions, 0, sizeof(m_aaucSealOptions));
    // The first two bytes hold the option code; 0xFFFF marks the record as empty, and
    // AddSealAndFusion skips it.
    for (auto& aucRecord : m_aaucSealOptions)
        aucRecord[0] = aucRecord[1] = 0xFF;
    // These arrays have no initialisers in the class, so they must be filled here; -1 stands for
    // an unset pair or extra value.
    for (int32_t i = 0; i < FUSION_OPTION_CNT; i++)
    {
        m_aaiFusionPairs[i][0] = m_aaiFusionPairs[i][1] = -1;
        m_aiFusionValue1[i] = m_aiFusionValue2[i] = 0;
        m_auiFusionValue3[i] = 0;
        m_aiFusionExtra[i] = -1;
    }
}

CAppItemBase::~CAppItemBase() = default;

const char* CAppItemBase::GetName() const
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    return pkTables ? pkTables->GetItemName(m_iItemType, m_usItemIndex) : nullptr;
}

std::string CAppItemBase::GetIconName() const
{
    if (!m_pkClientData)
        return std::string();
    const char* pcIcon = reinterpret_cast<const char*>(m_pkClientData) + offsetof(CAppItemResRecord, m_acIcon);
    // A name that fills all eight characters has no terminator, so the length is bounded instead
    // of relying on one.
    return std::string(pcIcon, strnlen(pcIcon, 8));
}

bool CAppItemBase::MatchesIcon(const CAppIconData* pkIcon) const
{
    return IconNamePrefixMatches(pkIcon, GetIconName().c_str());
}

CAppIconData* CAppItemBase::CreateBasicIcon(uint32_t uiCount, int32_t iInfoKind) const
{
    // The caller takes over the icon. The result is never null, so the item classes use it without
    // a test.
    CAppIconData* pkIcon = new CAppIconData(-1);
    pkIcon->SetIcon(GetIconName().c_str(), uiCount, -1, 0);
    CAppIconItemInfo kInfo;
    kInfo.Reset();
    kInfo.m_iKind = 0;
    kInfo.m_iID = m_iItemType;
    kInfo.m_ausWords[0] = m_usItemIndex;
    kInfo.m_iValue = iInfoKind;
    pkIcon->SetItemInfo(kInfo);
    return pkIcon;
}

CAppIconData* CAppItemBase::CreateIcon()
{
    return CreateBasicIcon(1, -1);
}

void CAppItemBase::AddSealAndFusion(CAppIconData& kIcon) const
{
    kIcon.SetSocketCount(m_iSealOptionCount);
    // The count setter keeps this within the five records. A skipped empty record leaves a gap:
    // the later ones keep their own socket numbers.
    for (int32_t i = 0; i < m_iSealOptionCount; i++)
    {
        CAppIconSocket kSocket;
        std::memcpy(&kSocket, m_aaucSealOptions[i], sizeof(kSocket));
        if (kSocket.m_usCode != 0xFFFF)
            kIcon.SetSocket(kSocket, uint32_t(i));
    }
    kIcon.SetInfoByte(uint8_t(m_iFusionOptionCount));
    // All ten options are copied whatever the count says; the count travels separately in the
    // information byte.
    for (int32_t i = 0; i < FUSION_OPTION_CNT; i++)
    {
        kIcon.SetOption(uint32_t(i), m_aaiFusionPairs[i][0], m_aaiFusionPairs[i][1], m_aiFusionValue1[i],
                        m_aiFusionValue2[i], m_auiFusionValue3[i]);
        kIcon.SetOptionExtra(uint32_t(i), m_aiFusionExtra[i]);
    }
}

void CAppItemBase::AddStateFlag(CAppIconData& kIcon) const
{
    if (m_ucStateFlag == 1)
        kIcon.SetMarked(true);
}

void CAppItemBase::AddColour(CAppIconData& kIcon) const
{
    // White when the services let the item be used, light red when not. The answer is taken once,
    // so an existing icon needs a new call after the character changes.
    const bool bUsable = GetItemSkillServices().CanUseItem(this);
    kIcon.SetColor(bUsable ? NiColor(1.0f, 1.0f, 1.0f) : NiColor(1.0f, 0.5f, 0.5f));
}

void CAppItemBase::AddExpiry(CAppIconData& kIcon) const
{
    kIcon.SetExpiryTime(m_iExpiryTime);
}

bool CAppItemBase::IsSameItem(int32_t iItemType, uint16_t usItemIndex) const
{
    return iItemType == m_iItemType && usItemIndex == m_usItemIndex;
}

// Picks the column by item category, then reads it as a float. Category 0 buys at byte 236 and
// sells at 240; category 7 has only a sell column, at 48; category 12 has neither, so it returns
// NO_BUY_PRICE for buying and 0 for selling. A new category needs a row here and a larger bound
// below.
float CAppItemBase::PriceColumn(bool bBuy) const
{
    struct Columns
    {
        int32_t m_iBuy, m_iSell;
    };
    // By item category; -1 where the category has no column.
    static constexpr Columns s_akColumns[19] = {{236, 240}, {228, 232}, {108, 112}, {60, 64},   {52, 56},
                                                {124, 128}, {124, 128}, {-1, 48},   {120, 124}, {1272, 1276},
                                                {88, 92},   {176, 180}, {-1, -1},   {108, 112}, {60, 64},
                                                {104, 108}, {192, 196}, {76, 80},   {64, 68}};
    const int32_t iCategory = GetItemCategoryOfKind(m_iItemType);
    const int32_t iColumn =
        iCategory >= 0 && iCategory < 19 ? (bBuy ? s_akColumns[iCategory].m_iBuy : s_akColumns[iCategory].m_iSell) : -1;
    if (iColumn < 0)
        return bBuy ? NO_BUY_PRICE : 0.0f;
    return RowFloat(uint32_t(iColumn));
}

float CAppItemBase::GetBuyPrice() const
{
    return PriceColumn(true);
}

float CAppItemBase::GetSellPrice() const
{
    return PriceColumn(false);
}

bool CAppItemBase::CanUse(int32_t, int32_t, uint8_t, uint8_t) const
{
    return true;
}

const char* CAppItemBase::GetItemCode() const
{
    return m_pkItemData ? m_pkItemData->m_acCode : "";
}

void CAppItemBase::GetLocation(CAppItemLocation& kLocation) const
{
    kLocation.m_iStorage = m_iStorage;
    kLocation.m_usSlot = m_usSlot;
    kLocation.m_usItemType = uint16_t(m_iItemType);
    kLocation.m_usItemIndex = m_usItemIndex;
    kLocation.m_usSerial = m_usSerial;
}

int32_t CAppItemBase::GetExpiryState() const
{
    if (m_iExpiryTime == 0 || m_iExpiryTime == -1)
        return 0;
    // The subtraction is done in 64 bits. With an expiry time of 1000, the state is 1 at time 999
    // and 2 from time 1000 on.
    return int64_t(m_iExpiryTime) - Now() < 1 ? 2 : 1;
}

void CAppItemBase::SetUpgradeState(const void* pvState)
{
    if (pvState)
        std::memcpy(m_aucUpgrade, pvState, sizeof(m_aucUpgrade));
}

uint16_t CAppItemBase::GetUpgradeWord() const
{
    uint16_t usWord;
    // Copied bytewise because the array has no alignment for a 16-bit read. On a little-endian
    // machine the bytes 5, 1 give 0x0105, so the first byte is the low one.
    std::memcpy(&usWord, m_aucUpgrade, sizeof(usWord));
    return usWord;
}

const uint8_t* CAppItemBase::GetSealOption(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < SEAL_OPTION_CNT ? m_aaucSealOptions[iIndex] : nullptr;
}

void CAppItemBase::SetSealOption(int32_t iIndex, const void* pvRecord)
{
    if (iIndex >= 0 && iIndex < SEAL_OPTION_CNT && pvRecord)
        std::memcpy(m_aaucSealOptions[iIndex], pvRecord, 8);
}

void CAppItemBase::SetSealOptionCount(const int32_t* piCount)
{
    if (piCount)
        m_iSealOptionCount = *piCount < 0 ? 0 : (*piCount > SEAL_OPTION_CNT ? SEAL_OPTION_CNT : *piCount);
}

void CAppItemBase::SetFusionOptionCount(const int32_t* piCount)
{
    if (piCount)
        m_iFusionOptionCount = *piCount < 0 ? 0 : (*piCount > FUSION_OPTION_CNT ? FUSION_OPTION_CNT : *piCount);
}

void CAppItemBase::SetFusionOption(int32_t iIndex, int32_t iFirst, int32_t iSecond, int32_t iValue1, int32_t iValue2,
                                   uint32_t uiValue3)
{
    if (iIndex < 0 || iIndex >= FUSION_OPTION_CNT)
        return;
    // The extra value of the option is left as it was; SetFusionOptionValue sets it separately.
    // The option count does not change either.
    m_aaiFusionPairs[iIndex][0] = iFirst;
    m_aaiFusionPairs[iIndex][1] = iSecond;
    m_aiFusionValue1[iIndex] = iValue1;
    m_aiFusionValue2[iIndex] = iValue2;
    m_auiFusionValue3[iIndex] = uiValue3;
}

bool CAppItemBase::GetFusionOption(int32_t iIndex, int32_t& iFirst, int32_t& iSecond, int32_t& iValue1,
                                   int32_t& iValue2, uint32_t& uiValue3) const
{
    // On a bad index the output arguments keep whatever the caller had in them.
    if (iIndex < 0 || iIndex >= FUSION_OPTION_CNT)
        return false;
    iFirst = m_aaiFusionPairs[iIndex][0];
    iSecond = m_aaiFusionPairs[iIndex][1];
    iValue1 = m_aiFusionValue1[iIndex];
    iValue2 = m_aiFusionValue2[iIndex];
    uiValue3 = m_auiFusionValue3[iIndex];
    return true;
}

void CAppItemBase::SetFusionOptionValue(int32_t iIndex, int32_t iValue)
{
    if (iIndex >= 0 && iIndex < FUSION_OPTION_CNT)
        m_aiFusionExtra[iIndex] = iValue;
}

int32_t CAppItemBase::GetFusionOptionValue(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < FUSION_OPTION_CNT ? m_aiFusionExtra[iIndex] : -1;
}

uint16_t CAppItemBase::GetSkillIndex() const
{
    if (!m_pkSkillRecord)
        return 0xFFFF;
    uint16_t usIndex;
    std::memcpy(&usIndex, m_pkSkillRecord, sizeof(usIndex));
    return usIndex;
}

CAppItemBase* CAppItemBase::CloneBasic() const
{
    // The clone shares the row pointers but runs no derived Init, so it has no parts, part slot or
    // taught skill, and its amount is back to 1. It also answers virtual calls as the base class
    // does: CanUse is true and CreateIcon uses information kind -1.
    CAppItemBase* pkClone =
        new CAppItemBase(m_usSerial, m_ucInvenIndex, m_iItemType, m_usItemIndex, m_pkItemData, m_pkClientData);
    pkClone->m_ucUsable = m_ucUsable;
    return pkClone;
}

int32_t CAppItemBase::RowI32(uint32_t uiOffset) const
{
    int32_t iValue = 0;
    // The whole value must fit: in a row of 80 bytes, offset 76 is read and offset 77 gives 0.
    if (m_pkItemData && uiOffset + sizeof(iValue) <= m_uiRowSize)
        std::memcpy(&iValue, reinterpret_cast<const uint8_t*>(m_pkItemData) + uiOffset, sizeof(iValue));
    return iValue;
}

float CAppItemBase::RowFloat(uint32_t uiOffset) const
{
    float fValue = 0.0f;
    if (m_pkItemData && uiOffset + sizeof(fValue) <= m_uiRowSize)
        std::memcpy(&fValue, reinterpret_cast<const uint8_t*>(m_pkItemData) + uiOffset, sizeof(fValue));
    return fValue;
}

std::string CAppItemBase::RowText(uint32_t uiOffset, uint32_t uiWidth) const
{
    if (!m_pkItemData || uiOffset >= m_uiRowSize)
        return std::string();
    // A text that crosses the end of the row is cut there: offset 96 and width 12 in a row of 100
    // bytes leave 4 characters.
    if (uiOffset + uiWidth > m_uiRowSize)
        uiWidth = m_uiRowSize - uiOffset;
    const char* pcText = reinterpret_cast<const char*>(m_pkItemData) + uiOffset;
    return std::string(pcText, strnlen(pcText, uiWidth));
}

bool CAppItemBase::HasClassLetter(const std::string& kText, int32_t iClassType)
{
    const char cLetter = GetClassLetter(iClassType);
    // A class type without a letter fails, and so does an empty text; there is no wildcard here,
    // unlike the rule for teaching items.
    return cLetter != '\0' && kText.find(cLetter) != std::string::npos;
}

bool CAppItemBase::PassesClassLetterTest(int32_t iClassType) const
{
    switch (GetItemCategoryOfKind(m_iItemType))
    {
    case item_cat_equip:
    case item_cat_consume:
    case item_cat_accessory:
    case item_cat_ornament:
    case item_cat_pet:
        return HasClassLetter(RowText(52, 12), iClassType);
    case item_cat_ship:
        return HasClassLetter(RowText(48, 12), iClassType);
    default:
        return true;
    }
}

void CAppItemBase::TickCoolTime(float fTime, float fDelta)
{
    // A finished cooldown returns early, so the links are updated only while it runs and once on
    // the tick that ends it. With a total of 10, an elapsed 9.9 and a delta of 0.2, this tick
    // stores 10 and updates the links; the next one does nothing.
    if (m_fCoolElapsed >= m_fCoolTotal)
        return;
    m_fCoolElapsed += fDelta;
    if (m_fCoolElapsed > m_fCoolTotal)
        m_fCoolElapsed = m_fCoolTotal;
    UpdateLinks(fTime, fDelta);
}

void CAppItemBase::FindTaughtSkill(uint32_t uiCodeOffset)
{
    const std::string kCode = RowText(uiCodeOffset, 12);
    // The code first gives the act type, which the record lookup then needs. The lookup is not
    // repeated, so the skill tables must be loaded before the item is built, or the record stays
    // null.
    m_iSkillActType = GetActTypeByCode(kCode.c_str());
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    m_pkSkillRecord = pkTables ? pkTables->FindSkillActionRecord(m_iSkillActType, kCode.c_str()) : nullptr;
}

void CAppItemBase::SetClock(Clock pfnClock)
{
    s_pfnItemClock = pfnClock ? pfnClock : DefaultItemClock;
}

int64_t CAppItemBase::Now()
{
    return s_pfnItemClock();
}
