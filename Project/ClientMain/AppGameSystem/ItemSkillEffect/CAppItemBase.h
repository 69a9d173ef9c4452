// CAppItemBase: an item the player holds: its identity (serial, inventory index, item type and row), the rows of
// its item tables, and the server-side state the inventory sets (upgrade state, seal and fusion options, expiry,
// amount, placement, state flag). The fifteen item classes (CAppItemClasses.h) add their rules for prices, use,
// icons and links; CAppItemFactory picks the class by the item category.
//
// Rows are read by byte offset and never past the row size of the item type; a column outside the row reads as
// 0. The expiry clock is the C run-time time unless a test sets one. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppGameObjectBase.h"

struct CAppSkillActionRecord;
struct CAppTableRecordHead;
class CAppIconData;

// Where an item sits: {storage, slot, item type, item index, serial}.
struct CAppItemLocation
{
    int32_t m_iStorage;
    uint16_t m_usSlot;
    uint16_t m_usItemType;
    uint16_t m_usItemIndex;
    uint16_t m_usSerial;
};

class CAppItemBase : public CAppGameObjectBase
{
    NiDeclareTypeRecord(CAppItemBase, CAppGameObjectBase)
public:
    enum
    {
        SEAL_OPTION_CNT = 5,
        FUSION_OPTION_CNT = 10,
        PET_RECORD_SIZE = 208,
        INVEN_INDEX_NONE = 255
    };
    // The buy price of a category without a price column.
    static constexpr float NO_BUY_PRICE = 4294967296.0f;

    CAppItemBase(uint16_t usSerial, uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex,
                 const CAppTableRecordHead* pkItemData, const CAppTableRecordHead* pkClientData);
    ~CAppItemBase() override;

    // The item table's name of the type and index.
    const char* GetName() const override;
    bool MatchesIcon(const CAppIconData* pkIcon) const override;
    // Information kind -1 with no extras.
    CAppIconData* CreateIcon() override;

    virtual bool IsSameItem(int32_t iItemType, uint16_t usItemIndex) const;
    virtual float GetBuyPrice() const;
    virtual float GetSellPrice() const;
    virtual int32_t GetEquipValue() const { return 0; }
    virtual bool CanUse(int32_t iSexType, int32_t iClassType, uint8_t ucCombatLevel, uint8_t ucNavalLevel) const;
    virtual uint16_t GetAmount() const { return m_usAmount; }
    virtual void SetAmount(uint16_t usAmount) { m_usAmount = usAmount; }
    virtual void SetPetRecord(const uint8_t* /*pucRecord*/) {}
    virtual const uint8_t* GetPetRecord() const { return nullptr; }

    uint16_t GetSerial() const { return m_usSerial; }
    // A new serial from the server (the holder re-keys its serial map).
    void SetSerial(uint16_t usSerial) { m_usSerial = usSerial; }
    uint16_t GetItemIndex() const { return m_usItemIndex; }
    int32_t GetItemType() const { return m_iItemType; }
    const CAppTableRecordHead* GetItemData() const { return m_pkItemData; }
    const CAppTableRecordHead* GetClientData() const { return m_pkClientData; }
    // The code text at byte 4 of the item row ("" without one).
    const char* GetItemCode() const;
    uint8_t GetInvenIndex() const { return m_ucInvenIndex; }
    void SetInvenIndex(uint8_t ucIndex) { m_ucInvenIndex = ucIndex; }
    int32_t GetStorage() const { return m_iStorage; }
    void SetStorage(int32_t iStorage) { m_iStorage = iStorage; }
    uint16_t GetSlot() const { return m_usSlot; }
    void SetSlot(uint16_t usSlot) { m_usSlot = usSlot; }
    void GetLocation(CAppItemLocation& kLocation) const;

    int32_t GetExpiryTime() const { return m_iExpiryTime; }
    void SetExpiryTime(int32_t iTime) { m_iExpiryTime = iTime; }
    // 0 does not expire (0 or -1), 1 running, 2 expired (less than a second left).
    int32_t GetExpiryState() const;

    uint8_t* GetUpgradeState() { return m_aucUpgrade; }
    void SetUpgradeState(const void* pvState);
    uint16_t GetUpgradeWord() const;

    // Records 0-4 (8 bytes each, option code 0xFFFF when empty); null for another index.
    const uint8_t* GetSealOption(int32_t iIndex) const;
    void SetSealOption(int32_t iIndex, const void* pvRecord);
    int32_t GetSealOptionCount() const { return m_iSealOptionCount; }
    // Counts from the server are clamped to 0-5.
    void SetSealOptionCount(const int32_t* piCount);
    int32_t GetFusionOptionCount() const { return m_iFusionOptionCount; }
    // Counts from the server are clamped to 0-10.
    void SetFusionOptionCount(const int32_t* piCount);
    void SetFusionOption(int32_t iIndex, int32_t iFirst, int32_t iSecond, int32_t iValue1, int32_t iValue2,
                         uint32_t uiValue3);
    bool GetFusionOption(int32_t iIndex, int32_t& iFirst, int32_t& iSecond, int32_t& iValue1, int32_t& iValue2,
                         uint32_t& uiValue3) const;
    void SetFusionOptionValue(int32_t iIndex, int32_t iValue);
    int32_t GetFusionOptionValue(int32_t iIndex) const;
    uint8_t GetStateFlag() const { return m_ucStateFlag; }
    void SetStateFlag(uint8_t ucFlag) { m_ucStateFlag = ucFlag; }

    int32_t GetCooldownGroup() const { return RowI32(76); }
    int32_t GetUseType() const { return RowI32(88); }

    // Equipment: the equipment slot (18, no slot, for the fishing rod); ship equipment: the part slot.
    int32_t GetParts() const { return m_iParts; }
    void SetParts(int32_t iParts) { m_iParts = iParts; }
    bool IsParts(int32_t iParts) const { return m_iParts == iParts; }
    int32_t GetPartSlot() const { return m_iPartSlot; }
    // Consumables and quest scrolls: the cooldown (total, elapsed), set by the inventory from its groups.
    void GetCoolTime(float& fTotal, float& fElapsed) const
    {
        fTotal = m_fCoolTotal;
        fElapsed = m_fCoolElapsed;
    }
    void SetCoolTime(float fTotal, float fElapsed)
    {
        m_fCoolTotal = fTotal;
        m_fCoolElapsed = fElapsed;
    }
    bool IsCoolTimeDone() const { return m_fCoolElapsed >= m_fCoolTotal; }
    // Skill books and pet skill stones: the skill they teach (null when the code names no skill).
    const CAppSkillActionRecord* GetSkillActionRecord() const { return m_pkSkillRecord; }
    int32_t GetSkillActType() const { return m_iSkillActType; }
    // The first 16 bits of the skill's row; 0xFFFF without one.
    uint16_t GetSkillIndex() const;

    // A plain CAppItemBase with the same identity, rows and usable flag; nothing else is copied.
    CAppItemBase* CloneBasic() const;

    // Row columns by byte offset; 0 (or "") outside the row.
    int32_t RowI32(uint32_t uiOffset) const;
    float RowFloat(uint32_t uiOffset) const;
    // The text inline at the offset, at most uiWidth characters, terminated in a buffer of the item.
    std::string RowText(uint32_t uiOffset, uint32_t uiWidth) const;
    // The eight-character icon name at byte 112 of the client row.
    std::string GetIconName() const;

    // The clock GetExpiryState reads: the C run-time time by default; null restores it.
    using Clock = int64_t (*)();
    static void SetClock(Clock pfnClock);
    static int64_t Now();

protected:
    // A new icon with the row's icon name and count, its information record filled with kind 0, the item type
    // and index and the information kind.
    CAppIconData* CreateBasicIcon(uint32_t uiCount, int32_t iInfoKind) const;
    void AddSealAndFusion(CAppIconData& kIcon) const;
    void AddStateFlag(CAppIconData& kIcon) const;
    void AddColour(CAppIconData& kIcon) const;
    void AddExpiry(CAppIconData& kIcon) const;
    // The class letter of the class type occurs in the text (or the text is empty of requirements where noted).
    static bool HasClassLetter(const std::string& kText, int32_t iClassType);
    // The class text of the item category: pointed to at byte 52 (categories 0, 2, 5, 6, 16), inline at 48 (1);
    // true (no test) for 3, 4 and 9.
    bool PassesClassLetterTest(int32_t iClassType) const;
    float PriceColumn(bool bBuy) const;

    uint8_t m_aucUpgrade[2] = {0, 0};
    uint8_t m_aaucSealOptions[SEAL_OPTION_CNT][8];
    int32_t m_iSealOptionCount = 0;
    int32_t m_iExpiryTime = 0;
    int32_t m_iStorage = 0;
    uint16_t m_usSlot = 0;
    uint16_t m_usAmount = 1;
    uint16_t m_usSerial;
    int32_t m_iItemType;
    uint16_t m_usItemIndex;
    uint8_t m_ucInvenIndex;
    const CAppTableRecordHead* m_pkItemData;
    const CAppTableRecordHead* m_pkClientData;
    uint32_t m_uiRowSize;
    int32_t m_iFusionOptionCount = 0;
    int32_t m_aaiFusionPairs[FUSION_OPTION_CNT][2];
    int32_t m_aiFusionValue1[FUSION_OPTION_CNT];
    int32_t m_aiFusionValue2[FUSION_OPTION_CNT];
    uint32_t m_auiFusionValue3[FUSION_OPTION_CNT];
    int32_t m_aiFusionExtra[FUSION_OPTION_CNT];
    uint8_t m_ucStateFlag = 0;
    int32_t m_iParts = -1;
    int32_t m_iPartSlot = -1;
    float m_fCoolTotal = 0.0f;
    float m_fCoolElapsed = 0.0f;
    const CAppSkillActionRecord* m_pkSkillRecord = nullptr;
    int32_t m_iSkillActType = -1;
    // Ticks the cooldown (consumables and quest scrolls): clamps at the total and updates the links.
    void TickCoolTime(float fTime, float fDelta);
    // Reads the code at the offset of the row and finds the skill it teaches.
    void FindTaughtSkill(uint32_t uiCodeOffset);
};

// The in-memory row size of an item type's table (0 outside 0-47).
uint32_t GetItemRowSize(int32_t iItemType);
