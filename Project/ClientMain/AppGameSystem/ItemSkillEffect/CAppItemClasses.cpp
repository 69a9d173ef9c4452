/*
 * Gives the item kinds their own icons and, where they need them, usability rules, links and
 * cooldowns. Two macros write the constructors: one runs Init, which derives slots, a fresh pet
 * record or the taught skill, and the other stores a stack amount. CreateIcon starts from the
 * basic icon or, for equipment, from the item code and upgrade state, then adds the base class's
 * steps such as colour and expiry. CanUse compares the character with row columns whose offsets
 * differ by class, and a consumable may also depend on the current map. Update advances the
 * cooldown that new icons copy.
 */
#include "CAppItemClasses.h"

#include <cstdio>
#include <cstring>

#include "AppItemIcon.h"
#include "AppItemKind.h"
#include "AppObjectDefine.h"
#include "CAppIconData.h"
#include "CAppItemSkillServices.h"
#include "CAppLinkObjects.h"
#include "CAppSkillObjectBase.h"

namespace
{
// The format must take one string and then three integers, in that order. Text beyond 255
// characters is cut, and a null name prints as empty.
std::string FormatItemText(const char* pcFormat, const char* pcName, int32_t iA, int32_t iB, int32_t iC)
{
    char acText[256];
    std::snprintf(acText, sizeof(acText), pcFormat, pcName ? pcName : "", iA, iB, iC);
    return acText;
}

// Both levels must reach their need. A need of 0 or below always passes, and RowI32 gives 0 for a
// column outside the row, so a missing requirement does not block the item.
bool ItemLevelsReached(uint8_t ucCombat, uint8_t ucNaval, int32_t iCombatNeed, int32_t iNavalNeed)
{
    return int32_t(ucCombat) >= iCombatNeed && int32_t(ucNaval) >= iNavalNeed;
}

// The item-icon record of an equipment item from its code and upgrade state, with the item's options.
// The upgrade state is the icon's count word; its first byte, the upgrade level, also goes into the information
// record's level byte, where the item tooltip reads it. The picture is the item's first, as for other items.
CAppIconData* CreateEquipIcon(const CAppItemBase& kItem)
{
    const uint16_t usUpgrade = kItem.GetUpgradeWord();
    CAppIconData* pkIcon = CreateItemIconData(kItem.GetItemCode(), usUpgrade, 1, nullptr);
    // The icon builder can return null, unlike CreateBasicIcon, so the null is passed on and both
    // equipment classes test for it.
    if (pkIcon)
        pkIcon->SetInfoWord(usUpgrade);
    return pkIcon;
}
} // namespace

// For classes that derive state from their type or row. The base constructor has already stored
// the type and the rows when Init runs, so Init may read them; the object kind is set by then too.
#define ITEM_CTOR(classname, kind)                                                                                     \
    classname::classname(uint16_t usSerial, uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex,             \
                         const CAppTableRecordHead* pkItemData, const CAppTableRecordHead* pkClientData)               \
        : CAppItemBase(usSerial, ucInvenIndex, iItemType, usItemIndex, pkItemData, pkClientData)                       \
    {                                                                                                                  \
        m_iObjectKind = kind;                                                                                          \
        Init();                                                                                                        \
    }
// For stackable items. There is no Init call, so a class that needs one must use the other macro;
// the amount replaces the default of 1.
#define ITEM_CTOR_AMOUNT(classname, kind)                                                                              \
    classname::classname(uint16_t usSerial, uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex,             \
                         const CAppTableRecordHead* pkItemData, const CAppTableRecordHead* pkClientData,               \
                         uint16_t usAmount)                                                                            \
        : CAppItemBase(usSerial, ucInvenIndex, iItemType, usItemIndex, pkItemData, pkClientData)                       \
    {                                                                                                                  \
        m_iObjectKind = kind;                                                                                          \
        m_usAmount = usAmount;                                                                                         \
    }

// ---------------------------------------------------------------- equipment
void CAppItemEquip::Init()
{
    // Hat 0, Upper 1, Lower 2, Gauntlet 3, weapons 4, Shield 5, Shoe 10, Cloak 11; the fishing rod gets 18,
    // which no equipment slot uses.
    m_iParts = GetEquipSlotOfKind(m_iItemType);
}
ITEM_CTOR(CAppItemEquip, GOK_ITEM_EQUIP)

std::string CAppItemEquip::GetDebugString() const
{
    return FormatItemText("CAppItemEquip(name:%s)(serial:%d)(parts:%d)(slot:%d)", GetName(), m_usSerial, m_iParts,
                          m_usSlot);
}

CAppIconData* CAppItemEquip::CreateIcon()
{
    CAppIconData* pkIcon = CreateEquipIcon(*this);
    // The steps below take a reference, so the null must be caught before the first of them.
    if (!pkIcon)
        return nullptr;
    AddSealAndFusion(*pkIcon);
    AddStateFlag(*pkIcon);
    AddColour(*pkIcon);
    AddExpiry(*pkIcon);
    return pkIcon;
}

CAppLinkObjectBase* CAppItemEquip::CreateLink()
{
    return new CAppLinkEquipItem(this);
}

bool CAppItemEquip::CanUse(int32_t iSexType, int32_t iClassType, uint8_t ucCombatLevel, uint8_t ucNavalLevel) const
{
    // A sex column of -1 admits both sexes; any other value must equal the character's. With that
    // column at -1, a combat need of 20 and a naval need of 0, combat level 20 passes and 19
    // fails, provided the class letter matches.
    const int32_t iSex = RowI32(48);
    return PassesClassLetterTest(iClassType) &&
           ItemLevelsReached(ucCombatLevel, ucNavalLevel, RowI32(64), RowI32(68)) && (iSex == -1 || iSex == iSexType);
}

void CAppItemShipEquip::Init()
{
    // Only the part slot is set. The equipment slot stays -1, so IsParts does not match ship
    // equipment to a character slot.
    m_iPartSlot = GetShipPartSlot(m_iItemType);
}
ITEM_CTOR(CAppItemShipEquip, GOK_ITEM_EQUIP)

std::string CAppItemShipEquip::GetDebugString() const
{
    return FormatItemText("CAppItemEquip(name:%s)(serial:%d)(parts:%d)(slot:%d)", GetName(), m_usSerial, m_iPartSlot,
                          m_usSlot);
}

CAppIconData* CAppItemShipEquip::CreateIcon()
{
    // Built like the equipment icon but without the state flag step, so a set flag does not mark
    // this icon.
    CAppIconData* pkIcon = CreateEquipIcon(*this);
    if (!pkIcon)
        return nullptr;
    AddSealAndFusion(*pkIcon);
    AddColour(*pkIcon);
    AddExpiry(*pkIcon);
    return pkIcon;
}

// ---------------------------------------------------------------- accessories, pets, ornaments
void CAppItemAccessory::Init() {}
ITEM_CTOR(CAppItemAccessory, GOK_ITEM_ACCESSORY)

CAppIconData* CAppItemAccessory::CreateIcon()
{
    CAppIconData* pkIcon = CreateBasicIcon(1, 4);
    AddSealAndFusion(*pkIcon);
    AddStateFlag(*pkIcon);
    AddColour(*pkIcon);
    AddExpiry(*pkIcon);
    return pkIcon;
}

CAppLinkObjectBase* CAppItemAccessory::CreateLink()
{
    return new CAppLinkAccesorryItem(this);
}

bool CAppItemAccessory::CanUse(int32_t, int32_t iClassType, uint8_t ucCombatLevel, uint8_t ucNavalLevel) const
{
    // The same class text and level columns as equipment, but the sex argument is ignored.
    return PassesClassLetterTest(iClassType) && ItemLevelsReached(ucCombatLevel, ucNavalLevel, RowI32(64), RowI32(68));
}

void CAppItemPet::Init()
{
    // The pet record as the server's pet data would leave a fresh pet.
    std::memset(m_aucPetRecord, 0, sizeof(m_aucPetRecord));
    // The record is a plain byte array, so values go in by memcpy at byte offsets. An offset must
    // leave four bytes before the end of the record.
    auto PutI32 = [this](uint32_t uiOffset, int32_t iValue)
    { std::memcpy(m_aucPetRecord + uiOffset, &iValue, sizeof(iValue)); };
    PutI32(76, 5);
    PutI32(84, 3);
    PutI32(88, 4);
    PutI32(92, 5);
    PutI32(96, 5);
    PutI32(112, 4);
    PutI32(116, 4);
    PutI32(120, 4);
    PutI32(148, -1);
    // Sets the five 16-bit words at bytes 152 to 161 to 0xFFFF; the memset to zero above has to
    // come first, or it would wipe them.
    std::memset(m_aucPetRecord + 152, 0xFF, 5 * sizeof(uint16_t));
    // Five 32-bit values at bytes 184, 188, 192, 196 and 200, the last one ending at 204, inside
    // the 208-byte record.
    for (uint32_t i = 0; i < 5; i++)
        PutI32(184 + 4 * i, 3);
}
ITEM_CTOR(CAppItemPet, GOK_ITEM_PET)

void CAppItemPet::SetPetRecord(const uint8_t* pucRecord)
{
    // Replaces the whole record, so the source must hold a full one. Null keeps the present
    // record, which is the fresh one from Init until the server's data arrives.
    if (pucRecord)
        std::memcpy(m_aucPetRecord, pucRecord, sizeof(m_aucPetRecord));
}

CAppIconData* CAppItemPet::CreateIcon()
{
    CAppIconData* pkIcon = CreateBasicIcon(1, 66);
    // Works on a copy of the information that CreateBasicIcon filled and writes it back, so that
    // the kind, type and index survive and only the detail block changes.
    CAppIconItemInfo kInfo = pkIcon->GetItemInfo();
    static_assert(sizeof(kInfo.m_kDetail) >= PET_RECORD_SIZE, "the pet record fits the detail block");
    std::memcpy(&kInfo.m_kDetail, m_aucPetRecord, PET_RECORD_SIZE);
    pkIcon->SetItemInfo(kInfo);
    AddColour(*pkIcon);
    AddExpiry(*pkIcon);
    return pkIcon;
}

CAppLinkObjectBase* CAppItemPet::CreateLink()
{
    return new CAppLinkPetItem(this);
}

bool CAppItemPet::CanUse(int32_t, int32_t iClassType, uint8_t ucCombatLevel, uint8_t ucNavalLevel) const
{
    // The level columns sit four bytes further on than those of equipment and accessories: 68 and
    // 72 instead of 64 and 68.
    return PassesClassLetterTest(iClassType) && ItemLevelsReached(ucCombatLevel, ucNavalLevel, RowI32(68), RowI32(72));
}

void CAppItemOrnament::Init() {}
ITEM_CTOR(CAppItemOrnament, GOK_ITEM_ORNAMENT)

CAppIconData* CAppItemOrnament::CreateIcon()
{
    // An ornament icon gets no colour step, so it does not turn red for a character who cannot use
    // the item.
    CAppIconData* pkIcon = CreateBasicIcon(1, 8);
    AddStateFlag(*pkIcon);
    AddExpiry(*pkIcon);
    return pkIcon;
}

// ---------------------------------------------------------------- skill books and pet skill stones
namespace
{
// The row's class text contains '#' or the class letter; each level requirement of -1 is skipped.
bool CanUseTeachingItem(const CAppItemBase& kItem, int32_t iClassType, uint8_t ucCombat, uint8_t ucNaval)
{
    const std::string kClasses = kItem.RowText(80, 12);
    const char cLetter = GetClassLetter(iClassType);
    // '#' admits every class, even a class type that has no letter. With the text "AB", the letter
    // B passes and C fails; an empty text admits nobody.
    if (kClasses.find('#') == std::string::npos && (cLetter == '\0' || kClasses.find(cLetter) == std::string::npos))
        return false;
    const int32_t iCombat = kItem.RowI32(104);
    const int32_t iNaval = kItem.RowI32(108);
    return (iCombat == -1 || int32_t(ucCombat) >= iCombat) && (iNaval == -1 || int32_t(ucNaval) >= iNaval);
}
} // namespace

void CAppItemPetSkillStone::Init()
{
    // The skill code of a stone starts at byte 52; a skill book has it at 48. The lookup happens
    // once, during construction.
    FindTaughtSkill(52);
}
ITEM_CTOR(CAppItemPetSkillStone, GOK_ITEM_TEACHING)

CAppIconData* CAppItemPetSkillStone::CreateIcon()
{
    // Unlike the skill book, the stone gets no colour step, although both share the same usability
    // rule.
    CAppIconData* pkIcon = CreateBasicIcon(1, 74);
    AddExpiry(*pkIcon);
    return pkIcon;
}

bool CAppItemPetSkillStone::CanUse(int32_t, int32_t iClassType, uint8_t ucCombatLevel, uint8_t ucNavalLevel) const
{
    return CanUseTeachingItem(*this, iClassType, ucCombatLevel, ucNavalLevel);
}

void CAppItemSkillBook::Init()
{
    FindTaughtSkill(48);
}
ITEM_CTOR(CAppItemSkillBook, GOK_ITEM_TEACHING)

CAppIconData* CAppItemSkillBook::CreateIcon()
{
    CAppIconData* pkIcon = CreateBasicIcon(1, 11);
    AddColour(*pkIcon);
    AddExpiry(*pkIcon);
    return pkIcon;
}

bool CAppItemSkillBook::CanUse(int32_t, int32_t iClassType, uint8_t ucCombatLevel, uint8_t ucNavalLevel) const
{
    return CanUseTeachingItem(*this, iClassType, ucCombatLevel, ucNavalLevel);
}

// ---------------------------------------------------------------- stackable items
ITEM_CTOR_AMOUNT(CAppItemQuest, GOK_ITEM_QUEST)

CAppIconData* CAppItemQuest::CreateIcon()
{
    CAppIconData* pkIcon = CreateBasicIcon(m_usAmount, 12);
    AddExpiry(*pkIcon);
    return pkIcon;
}

// Materials share the object kind of quest items, so code that must tell the two apart has to look
// at the item type or class.
ITEM_CTOR_AMOUNT(CAppItemMaterial, GOK_ITEM_QUEST)

CAppIconData* CAppItemMaterial::CreateIcon()
{
    CAppIconData* pkIcon = CreateBasicIcon(m_usAmount, 13);
    AddExpiry(*pkIcon);
    return pkIcon;
}

ITEM_CTOR_AMOUNT(CAppItemRecipe, GOK_ITEM_RECIPE)

CAppIconData* CAppItemRecipe::CreateIcon()
{
    CAppIconData* pkIcon = CreateBasicIcon(m_usAmount, 43);
    AddExpiry(*pkIcon);
    return pkIcon;
}

ITEM_CTOR_AMOUNT(CAppItemRandombox, GOK_ITEM_RANDOMBOX)

CAppIconData* CAppItemRandombox::CreateIcon()
{
    CAppIconData* pkIcon = CreateBasicIcon(m_usAmount, 27);
    AddColour(*pkIcon);
    AddExpiry(*pkIcon);
    return pkIcon;
}

bool CAppItemRandombox::CanUse(int32_t, int32_t, uint8_t ucCombatLevel, uint8_t ucNavalLevel) const
{
    // These columns lie far into the row. For a type whose row is shorter, both needs read as 0
    // and any level passes.
    return ItemLevelsReached(ucCombatLevel, ucNavalLevel, RowI32(1312), RowI32(1316));
}

ITEM_CTOR_AMOUNT(CAppItemCommerce, GOK_ITEM_COMMERCE)

CAppIconData* CAppItemCommerce::CreateIcon()
{
    // The basic icon is returned as it is: commerce goods show neither a usability colour nor an
    // expiry time.
    return CreateBasicIcon(m_usAmount, 64);
}

ITEM_CTOR_AMOUNT(CAppItemScrollQuest, GOK_ITEM_SCROLL_QUEST)

std::string CAppItemScrollQuest::GetDebugString() const
{
    return FormatItemText("CAppItemConsume(name:%s)(serial:%d)(slot:%d)(amount:%d)", GetName(), m_usSerial, m_usSlot,
                          m_usAmount);
}

CAppIconData* CAppItemScrollQuest::CreateIcon()
{
    CAppIconData* pkIcon = CreateBasicIcon(m_usAmount, 10);
    // The icon receives the cooldown as it stands now. Later ticks change the item and update its
    // links, not this copy.
    pkIcon->SetCoolTime(m_fCoolTotal, m_fCoolElapsed);
    AddColour(*pkIcon);
    AddExpiry(*pkIcon);
    return pkIcon;
}

CAppLinkObjectBase* CAppItemScrollQuest::CreateLink()
{
    return new CAppLinkScrollQuest(this);
}

void CAppItemScrollQuest::Update(float fTime, float fDelta)
{
    TickCoolTime(fTime, fDelta);
}

bool CAppItemScrollQuest::CanUse(int32_t, int32_t, uint8_t ucCombatLevel, uint8_t ucNavalLevel) const
{
    // The type test comes first, so the services are asked only for a real quest scroll. The
    // temporary string lives until the call returns, which keeps its c_str pointer valid for the
    // check.
    return m_iItemType == item_tbl_questscroll &&
           GetItemSkillServices().CheckQuestLevel(RowText(48, 12).c_str(), ucCombatLevel, ucNavalLevel);
}

// ---------------------------------------------------------------- consumables
ITEM_CTOR_AMOUNT(CAppItemConsume, GOK_ITEM_CONSUME)

std::string CAppItemConsume::GetDebugString() const
{
    return FormatItemText("CAppItemConsume(name:%s)(serial:%d)(slot:%d)(amount:%d)", GetName(), m_usSerial, m_usSlot,
                          m_usAmount);
}

// Ammunition and bait have a fixed kind for their table; only the consume table goes on to the use
// type. Any other item type gives -1.
int32_t CAppItemConsume::GetInfoKind() const
{
    switch (m_iItemType)
    {
    case item_tbl_shell:
        return 56;
    case item_tbl_bullet:
        return 7;
    case item_tbl_bait:
        return 41;
    case item_tbl_consume:
        break;
    default:
        return -1;
    }
    // By the use type 0-52; -1 where a use type has no information kind.
    static constexpr int8_t s_acKinds[53] = {15, 5,  6,  28, -1, 23, 24, 25, 18, 19, 22, 29, 16, 17, 21, 20, 26, 30,
                                             31, 32, 33, 34, 35, 36, 37, 38, 37, 39, 40, 65, -1, -1, -1, -1, -1, -1,
                                             -1, -1, 67, 68, 69, 70, 71, 72, 73, 76, 77, 78, 79, 80, 81, 75, 75};
    // Use type 3 gives 28, while 4 and 53 both give -1. The mapping cannot be reversed, as 24 and
    // 26 both give 37. Entries are signed bytes, so a kind above 127 needs a wider element type.
    const int32_t iUseType = GetUseType();
    return iUseType >= 0 && iUseType < 53 ? s_acKinds[iUseType] : -1;
}

CAppIconData* CAppItemConsume::CreateIcon()
{
    CAppIconData* pkIcon = CreateBasicIcon(m_usAmount, GetInfoKind());
    pkIcon->SetCoolTime(m_fCoolTotal, m_fCoolElapsed);
    AddColour(*pkIcon);
    AddExpiry(*pkIcon);
    return pkIcon;
}

CAppLinkObjectBase* CAppItemConsume::CreateLink()
{
    return new CAppLinkConsumItem(this);
}

void CAppItemConsume::Update(float fTime, float fDelta)
{
    TickCoolTime(fTime, fDelta);
}

namespace
{
bool IsMapIn(const char* pcMap, std::initializer_list<const char*> kMaps)
{
    // An exact, case-sensitive comparison; the map code must not be null.
    for (const char* pcEntry : kMaps)
        if (std::strcmp(pcMap, pcEntry) == 0)
            return true;
    return false;
}

// The map and world rules of a Consume item's use type.
bool CanUseConsumeHere(int32_t iUseType, const char* pcSkillCode)
{
    CAppItemSkillServices& kServices = GetItemSkillServices();
    const char* pcMap = kServices.GetCurrentMapCode();
    // The comparisons below need a real string. The empty code equals none of the listed maps, so
    // without a map code the map kind alone decides.
    if (!pcMap)
        pcMap = "";
    const int32_t iMapKind = kServices.GetCurrentMapKind();
    switch (iUseType)
    {
    case 1:
    case 2:
    case 3:
        return kServices.IsLandWorld();
    case 8:
    case 9:
        // Refused on map as1 and on map kinds 0 and 3.
        return std::strcmp(pcMap, "as1") != 0 && iMapKind != 0 && iMapKind != 3;
    case 11:
        return kServices.IsSeaWorld();
    case 15:
        // Not quite the reverse of use types 8 and 9: on a map of kind 0 other than as1, all three
        // are refused.
        return std::strcmp(pcMap, "as1") == 0 || iMapKind == 3;
    case 24:
        // Refused on eleven named maps and on the whole of map kind 3, the one kind where use type
        // 26 is allowed.
        return !IsMapIn(pcMap, {"sr1", "ai1", "ai2", "sr3", "bi3", "bi1", "ci3", "ci5", "ei1", "sr2", "ei4"}) &&
               iMapKind != 3;
    case 26:
        return iMapKind == 3;
    case -1:
        // Without a use type, the skill code of the item decides: act type 7 needs the land world,
        // 8 the sea world, and the others work anywhere.
        switch (GetActTypeByCode(pcSkillCode))
        {
        case 7:
            return kServices.IsLandWorld();
        case 8:
            return kServices.IsSeaWorld();
        default:
            return true;
        }
    default:
        return true;
    }
}
} // namespace

bool CAppItemConsume::CanUse(int32_t, int32_t, uint8_t ucCombatLevel, uint8_t ucNavalLevel) const
{
    // The item type picks both the rule and the columns, since the four tables are laid out
    // differently; class and sex play no part.
    switch (m_iItemType)
    {
    case item_tbl_consume:
        // The levels are tested first, so the map rule runs only for a character who reaches them.
        // The text at byte 96 matters only when the use type is -1.
        return ItemLevelsReached(ucCombatLevel, ucNavalLevel, RowI32(68), RowI32(72)) &&
               CanUseConsumeHere(GetUseType(), RowText(96, 12).c_str());
    case item_tbl_shell:
        // Shells look at the naval level alone and bullets at the combat level alone, though both
        // keep the need at byte 60.
        return int32_t(ucNavalLevel) >= RowI32(60);
    case item_tbl_bullet:
        return int32_t(ucCombatLevel) >= RowI32(60);
    case item_tbl_bait:
    {
        if (int32_t(ucCombatLevel) < RowI32(60))
            return false;
        const CAppSkillObjectBase* pkSkill = GetItemSkillServices().FindLearntSkill("ck500000");
        // Bait also needs a learnt skill. Its level is compared as a float because the column is
        // one: a need of 3.0 passes at level 3 and fails at 2. Level 0 is refused even where the
        // row asks for 0.
        return pkSkill && pkSkill->GetLevel() != 0 && float(pkSkill->GetLevel()) >= RowFloat(116);
    }
    default:
        return true;
    }
}
