// The fifteen item classes below CAppItemBase, one per group of item categories (CAppItemFactory picks them):
// each sets its object kind and adds its rules for prices, use, icons, links and debug texts. Classes that take
// an amount keep the one they are given; the others keep 1. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppItemBase.h"

class CAppLinkObjectBase;

// Prices and the equip value come straight from fixed positions in the row, while use, icon, link
// and debug text have bodies of their own. The constructor has no amount parameter, so the amount
// given to CreateItem never reaches this class.
class CAppItemEquip : public CAppItemBase
{
    // The pair repeats the class and base of the declaration above it, so a change of base class
    // has to be made in both places.
    NiDeclareTypeRecord(CAppItemEquip, CAppItemBase)
public:
    CAppItemEquip(uint16_t usSerial, uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex,
                  const CAppTableRecordHead* pkItemData, const CAppTableRecordHead* pkClientData);
    // Sets what the class derives from its rows.
    void Init();
    std::string GetDebugString() const override;
    CAppIconData* CreateIcon() override;
    CAppLinkObjectBase* CreateLink() override;
    // The position belongs to this class's row layout: 236 here, but 228 for ship equipment, 108
    // for consumables and 60 for quest scrolls. In each of them the sell price sits 4 further on
    // (236 + 4 = 240), the size of one float. A changed table layout therefore means new numbers
    // in the matching class alone.
    float GetBuyPrice() const override { return RowFloat(236); }
    float GetSellPrice() const override { return RowFloat(240); }
    // Read as a whole number at 96, where CAppItemShipEquip reads 84. Callers can ask through the
    // base without knowing which layout the row has.
    int32_t GetEquipValue() const override { return RowI32(96); }
    bool CanUse(int32_t iSexType, int32_t iClassType, uint8_t ucCombatLevel, uint8_t ucNavalLevel) const override;
};

// Unlike CAppItemEquip it overrides neither CreateLink nor CanUse, so the base class answers those
// two and a rule added to CAppItemEquip::CanUse has no effect here.
class CAppItemShipEquip : public CAppItemBase
{
    NiDeclareTypeRecord(CAppItemShipEquip, CAppItemBase)
public:
    CAppItemShipEquip(uint16_t usSerial, uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex,
                      const CAppTableRecordHead* pkItemData, const CAppTableRecordHead* pkClientData);
    // Sets what the class derives from its rows.
    void Init();
    std::string GetDebugString() const override;
    CAppIconData* CreateIcon() override;
    float GetBuyPrice() const override { return RowFloat(228); }
    float GetSellPrice() const override { return RowFloat(232); }
    int32_t GetEquipValue() const override { return RowI32(84); }
};

// Has its own link and use check like CAppItemEquip, but no price or equip value override, so
// callers get the base's answers for those.
class CAppItemAccessory : public CAppItemBase
{
    NiDeclareTypeRecord(CAppItemAccessory, CAppItemBase)
public:
    CAppItemAccessory(uint16_t usSerial, uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex,
                      const CAppTableRecordHead* pkItemData, const CAppTableRecordHead* pkClientData);
    // Sets what the class derives from its rows.
    void Init();
    CAppIconData* CreateIcon() override;
    CAppLinkObjectBase* CreateLink() override;
    bool CanUse(int32_t iSexType, int32_t iClassType, uint8_t ucCombatLevel, uint8_t ucNavalLevel) const override;
};

// Besides its rows it carries a block of bytes that belongs to the single pet. CreateItem does not
// pass one, so it arrives through a later SetPetRecord call.
class CAppItemPet : public CAppItemBase
{
    NiDeclareTypeRecord(CAppItemPet, CAppItemBase)
public:
    CAppItemPet(uint16_t usSerial, uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex,
                const CAppTableRecordHead* pkItemData, const CAppTableRecordHead* pkClientData);
    // Sets what the class derives from its rows.
    void Init();
    CAppIconData* CreateIcon() override;
    CAppLinkObjectBase* CreateLink() override;
    bool CanUse(int32_t iSexType, int32_t iClassType, uint8_t ucCombatLevel, uint8_t ucNavalLevel) const override;
    // Copies 208 bytes over the record.
    void SetPetRecord(const uint8_t* pucRecord) override;
    // Points into the item itself: the pointer must not outlive the item, and a later SetPetRecord
    // changes the bytes seen through it.
    const uint8_t* GetPetRecord() const override { return m_aucPetRecord; }

private:
    // Held by value, so it goes away with the item, and the buffer given to SetPetRecord may be
    // released once that call returns.
    uint8_t m_aucPetRecord[PET_RECORD_SIZE];
};

// Has a category to itself, so the factory picks it by category alone; the skill book also needs a
// matching item type.
class CAppItemPetSkillStone : public CAppItemBase
{
    NiDeclareTypeRecord(CAppItemPetSkillStone, CAppItemBase)
public:
    CAppItemPetSkillStone(uint16_t usSerial, uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex,
                          const CAppTableRecordHead* pkItemData, const CAppTableRecordHead* pkClientData);
    // Sets what the class derives from its rows.
    void Init();
    CAppIconData* CreateIcon() override;
    bool CanUse(int32_t iSexType, int32_t iClassType, uint8_t ucCombatLevel, uint8_t ucNavalLevel) const override;
};

// The icon is its one override; prices, links and the use check are left to the base.
class CAppItemOrnament : public CAppItemBase
{
    NiDeclareTypeRecord(CAppItemOrnament, CAppItemBase)
public:
    CAppItemOrnament(uint16_t usSerial, uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex,
                     const CAppTableRecordHead* pkItemData, const CAppTableRecordHead* pkClientData);
    // Sets what the class derives from its rows.
    void Init();
    CAppIconData* CreateIcon() override;
};

// Shares the book category with CAppItemScrollQuest, and the factory tells them apart by item
// type. With an amount of 5 a quest scroll keeps 5, while a skill book has no parameter for it and
// stays at 1.
class CAppItemSkillBook : public CAppItemBase
{
    NiDeclareTypeRecord(CAppItemSkillBook, CAppItemBase)
public:
    CAppItemSkillBook(uint16_t usSerial, uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex,
                      const CAppTableRecordHead* pkItemData, const CAppTableRecordHead* pkClientData);
    // Sets what the class derives from its rows.
    void Init();
    CAppIconData* CreateIcon() override;
    bool CanUse(int32_t iSexType, int32_t iClassType, uint8_t ucCombatLevel, uint8_t ucNavalLevel) const override;
};

// Like the other classes that take an amount it declares no Init; the classes without an amount
// each have one.
class CAppItemQuest : public CAppItemBase
{
    NiDeclareTypeRecord(CAppItemQuest, CAppItemBase)
public:
    CAppItemQuest(uint16_t usSerial, uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex,
                  const CAppTableRecordHead* pkItemData, const CAppTableRecordHead* pkClientData, uint16_t usAmount);
    CAppIconData* CreateIcon() override;
};

// The factory's fallback class: a category from 0 to 18 without a case of its own ends up here, so
// its behaviour has to suit quite different kinds of items.
class CAppItemMaterial : public CAppItemBase
{
    NiDeclareTypeRecord(CAppItemMaterial, CAppItemBase)
public:
    CAppItemMaterial(uint16_t usSerial, uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex,
                     const CAppTableRecordHead* pkItemData, const CAppTableRecordHead* pkClientData, uint16_t usAmount);
    CAppIconData* CreateIcon() override;
};

// Serves both the consume and the ammo category, so a rule added here applies to both unless it
// tests the item type.
class CAppItemConsume : public CAppItemBase
{
    NiDeclareTypeRecord(CAppItemConsume, CAppItemBase)
public:
    CAppItemConsume(uint16_t usSerial, uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex,
                    const CAppTableRecordHead* pkItemData, const CAppTableRecordHead* pkClientData, uint16_t usAmount);
    std::string GetDebugString() const override;
    CAppIconData* CreateIcon() override;
    CAppLinkObjectBase* CreateLink() override;
    // Among these classes only this one and CAppItemScrollQuest have their own Update, so a change
    // to timed behaviour has to consider both bodies as well as the base.
    void Update(float fTime, float fDelta) override;
    float GetBuyPrice() const override { return RowFloat(108); }
    float GetSellPrice() const override { return RowFloat(112); }
    bool CanUse(int32_t iSexType, int32_t iClassType, uint8_t ucCombatLevel, uint8_t ucNavalLevel) const override;
    // The tooltip's information kind by item type and use type (-1 when none).
    int32_t GetInfoKind() const;
};

class CAppItemRecipe : public CAppItemBase
{
    NiDeclareTypeRecord(CAppItemRecipe, CAppItemBase)
public:
    CAppItemRecipe(uint16_t usSerial, uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex,
                   const CAppTableRecordHead* pkItemData, const CAppTableRecordHead* pkClientData, uint16_t usAmount);
    CAppIconData* CreateIcon() override;
};

// Overrides the same set of methods as CAppItemConsume, but reads its prices from other positions
// and has no information kind. The two are not related by inheritance, so a fix in one does not
// reach the other.
class CAppItemScrollQuest : public CAppItemBase
{
    NiDeclareTypeRecord(CAppItemScrollQuest, CAppItemBase)
public:
    CAppItemScrollQuest(uint16_t usSerial, uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex,
                        const CAppTableRecordHead* pkItemData, const CAppTableRecordHead* pkClientData,
                        uint16_t usAmount);
    std::string GetDebugString() const override;
    CAppIconData* CreateIcon() override;
    CAppLinkObjectBase* CreateLink() override;
    void Update(float fTime, float fDelta) override;
    float GetBuyPrice() const override { return RowFloat(60); }
    float GetSellPrice() const override { return RowFloat(64); }
    bool CanUse(int32_t iSexType, int32_t iClassType, uint8_t ucCombatLevel, uint8_t ucNavalLevel) const override;
};

// Adds a use check to what the quest, material and recipe classes have, but no link or price
// override.
class CAppItemRandombox : public CAppItemBase
{
    NiDeclareTypeRecord(CAppItemRandombox, CAppItemBase)
public:
    CAppItemRandombox(uint16_t usSerial, uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex,
                      const CAppTableRecordHead* pkItemData, const CAppTableRecordHead* pkClientData,
                      uint16_t usAmount);
    CAppIconData* CreateIcon() override;
    bool CanUse(int32_t iSexType, int32_t iClassType, uint8_t ucCombatLevel, uint8_t ucNavalLevel) const override;
};

// Carries a value that does not come from its rows: the sale price is stored at run time and kept
// apart from GetSellPrice, which is not overridden here.
class CAppItemCommerce : public CAppItemBase
{
    NiDeclareTypeRecord(CAppItemCommerce, CAppItemBase)
public:
    CAppItemCommerce(uint16_t usSerial, uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex,
                     const CAppTableRecordHead* pkItemData, const CAppTableRecordHead* pkClientData, uint16_t usAmount);
    CAppIconData* CreateIcon() override;
    // The price the port's NPC shop last gave the goods (0 before).
    void SetSalePrice(float fPrice) { m_fSalePrice = fPrice; }
    // A result of 0 can mean that no price has been set or that the price set was 0; the two
    // cannot be told apart here.
    float GetSalePrice() const { return m_fSalePrice; }

private:
    // CreateItem does not fill this in, so a newly created item starts at 0 even if an earlier
    // item of the same goods had a price.
    float m_fSalePrice = 0.0f;
};
