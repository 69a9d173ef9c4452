// CAppInventorySystem: item activation and the use rules of consumables. Every refusal is reported once and
// changes nothing; requests go out only after the local rules pass (the server remains the judge).
#include "CAppInventorySystem.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "AppItemKind.h"
#include "AppObjectDefine.h"
#include "CAppItemBase.h"
#include "CAppItemClasses.h"
#include "CAppItemUseServices.h"
#include "CAppLinkObjects.h"
#include "CAppQuickSlotSystem.h"

namespace
{
// Consume record columns: use kind, use value and use text.
constexpr uint32_t USE_KIND_OFFSET = 88;
// The meaning depends on the use kind: slots to add for kinds 0 and 30, and for kinds 48 to 50 a
// fixed appearance part, or -1 for a random one.
constexpr uint32_t USE_VALUE_OFFSET = 92;
// Holds a map code for use kind 28 and an act code for use kind -1; it is read with the width
// below as its limit.
constexpr uint32_t USE_TEXT_OFFSET = 96;
constexpr uint32_t USE_TEXT_WIDTH = 12;
// The quick-slot and equipment target that means "no slot".
constexpr int32_t NO_TARGET = 18;
// Random-box records: the land and sea levels the box needs; fuse-help records: the type code.
constexpr uint32_t RANDOMBOX_LAND_LEVEL_OFFSET = 1312;
constexpr uint32_t RANDOMBOX_SEA_LEVEL_OFFSET = 1316;
// Only a record with type 2 opens the fusion extension in ActivateByCategory.
constexpr uint32_t FUSEHELP_TYPE_OFFSET = 48;
// Maps where the save-point item is not used.
const char* const s_apcNoSavePointMaps[] = {"sr1", "ai1", "ai2", "sr3", "bi3", "bi1",
                                            "ci3", "ci5", "ei1", "sr2", "ei4"};

// Appearance parts: part 0 bits 0-7 (16 values), part 1 bits 8-15 (6), part 2 bits 16-23 (17), part 3 bits 24-31 (6).
const uint32_t s_auiPartRange[4] = {16, 6, 17, 6};

uint32_t GetPart(uint32_t uiValue, int32_t iPart)
{
    // Shifts the part down to the low byte: part 2 of 0x04030201 is 0x03.
    return (uiValue >> (iPart * 8)) & 0xFF;
}

void SetPart(uint32_t& uiValue, int32_t iPart, uint32_t uiPart)
{
    // Clears the part's byte and writes the new one, leaving the other three alone: part 1 of
    // 0x04030201 set to 5 gives 0x04030501. The mask on uiPart keeps a larger number from spilling
    // into the next part.
    uiValue = (uiValue & ~(0xFFu << (iPart * 8))) | ((uiPart & 0xFF) << (iPart * 8));
}

// A byte draw takes the low byte modulo the range, a plain draw the whole value; part 0's range 16 is the low four
// bits in both.
uint32_t DrawPart(CAppUseRandom& kRandom, int32_t iPart, bool bByte)
{
    // Each call takes exactly one number from the generator, so the order of calls decides which
    // part gets which number.
    const uint32_t uiValue = kRandom.Next();
    if (iPart == 0)
        return uiValue & 0xF;
    // The two ways can differ for the same number: for part 1, a draw of 300 gives 44 % 6 = 2 as a
    // byte and 300 % 6 = 0 as a plain value.
    return (bByte ? (uiValue & 0xFF) : uiValue) % s_auiPartRange[iPart];
}

std::string Number(int32_t iValue)
{
    return std::to_string(iValue);
}

std::string ThreeNumbers(int32_t iA, int32_t iB, int32_t iC)
{
    // Three 32-bit numbers of at most 11 characters, two commas and the terminator need 36 bytes,
    // so the text is not cut.
    char acText[48];
    std::snprintf(acText, sizeof(acText), "%d,%d,%d", iA, iB, iC);
    return acText;
}

// A recovery item is used only in its world and only while the value is below its maximum; at the maximum the
// message shows and the result is bFullResult.
bool UseRecoveryItem(const CAppItemBase& kItem, int32_t iWorld, const char* pcWrongWorld,
                     void (CAppItemUseStatusServices::*pfnValue)(int32_t&, int32_t&), const char* pcFull,
                     bool bFullResult)
{
    if (CAppItemUseWorldServices::Get().GetWorld() != iWorld)
    {
        CAppItemUseMessageServices::Get().ShowMessage(pcWrongWorld, nullptr);
        return false;
    }
    // The getter fills both through the member pointer, which lets health, action points, ship
    // durability and ship energy share this function.
    int32_t iValue = 0;
    int32_t iMax = 0;
    (CAppItemUseStatusServices::Get().*pfnValue)(iValue, iMax);
    // 450 of 500 goes on to the request, 500 of 500 stops here. A value and maximum of 0 also
    // count as full.
    if (iValue >= iMax)
    {
        CAppItemUseMessageServices::Get().ShowMessage(pcFull, nullptr);
        return bFullResult;
    }
    CAppItemUseRequestServices::Get().SendUseItem(kItem.GetInvenIndex());
    return true;
}

bool IsConsumable(const CAppItemBase* pkItem)
{
    // A null item is simply not a consumable; the kind test also accepts classes derived from
    // CAppItemConsume.
    return pkItem && NiIsKindOf(CAppItemConsume::ms_kTypeRecord, pkItem);
}
} // namespace

// --- Activation ---

bool CAppInventorySystem::ActivateBagItem(int32_t iBagSlot)
{
    // A slot number outside the bag becomes a null item, so it is refused in the same way as an
    // empty slot.
    CAppItemBase* pkItem = iBagSlot >= 0 && iBagSlot < BAG_SLOT_CNT ? m_apkBag[iBagSlot] : nullptr;
    if (!pkItem)
        return false;
    const uint16_t usSlot = static_cast<uint16_t>(iBagSlot);
    // An item already in use must not be handed on or used a second time, so this test precedes
    // the service windows, the split dialog and the use itself.
    if (IsItemInUse(pkItem->GetSerial()))
    {
        CAppItemUseMessageServices::Get().ShowMessage("ITEM_IS_USING", nullptr);
        return false;
    }
    // The first service window holding the inventory takes the item.
    for (int32_t iService = 0; iService < SERVICE_CNT; ++iService)
    {
        if (!m_aucServiceFlags[iService])
            continue;
        // With an NPC object as the target, the first service shows a message instead of selling.
        // The click still counts as handled, so the item is not used as well.
        if (iService == 0 && CAppItemUseWindowServices::Get().IsTargetNpcObject())
            CAppItemUseMessageServices::Get().ShowMessage("COMMERCE_MSG2", nullptr);
        else
            HandToService(iService, usSlot);
        return true;
    }
    // A single item cannot be split, so with Shift held it falls through to ordinary activation.
    if (CAppItemUseWindowServices::Get().IsShiftHeld() && pkItem->GetAmount() > 1)
    {
        OpenSplitDialog(static_cast<int16_t>(usSlot), -1);
        return true;
    }
    return ActivateByCategory(pkItem, usSlot);
}

// The shop sale, the player trade, the personal market and the bank are the inventory's own hand-overs; the
// market list (3) takes nothing; the item service windows take their slot.
void CAppInventorySystem::HandToService(int32_t iService, uint16_t usSlot)
{
    // The number is the index of the flag that ActivateBagItem found set, so these cases and
    // m_aucServiceFlags must keep the same numbering.
    switch (iService)
    {
    case 0:
        SellBagItem(usSlot);
        break;
    case 1:
        AddBagItemToTrade(usSlot);
        break;
    case 2:
        AddBagItemToMarket(usSlot);
        break;
    case 3:
        break;
    case 7:
        DepositBagItem(usSlot);
        break;
    default:
        CAppItemUseWindowServices::Get().HandToService(iService, usSlot);
        break;
    }
}

// Chooses the action by the item's category. The result does not tell whether something was
// started: most branches act and still end in the false at the bottom, while equipment with no
// target slot returns true without doing anything.
bool CAppInventorySystem::ActivateByCategory(CAppItemBase* pkItem, uint16_t usSlot)
{
    switch (GetItemCategoryOfKind(pkItem->GetItemType()))
    {
    case 0:
    {
        // The equipment slot the item goes to; anything outside the body slots is passed as "none".
        const int32_t iTarget = pkItem->GetParts();
        if (iTarget == NO_TARGET)
            return true;
        // Parts 5 goes to slot 5, while parts 13 is outside 0 to 11 and is passed as 18.
        EquipFromBag(usSlot, iTarget >= 0 && iTarget <= 11 ? iTarget : NO_TARGET);
        break;
    }
    case 2:
        UseItem(pkItem);
        break;
    case 5:
    {
        // Uses the same slots as EquipAccessory: part 0 is 14, part 1 is 15, and a ring goes to 16
        // or 17. A ring takes 17 only when 16 is taken and 17 is free; with both taken it is sent
        // to 16. Other parts keep NO_TARGET.
        const int32_t iPart = pkItem->GetParts();
        int32_t iTarget = NO_TARGET;
        if (iPart == 0)
            iTarget = 14;
        else if (iPart == 1)
            iTarget = 15;
        else if (iPart == 2)
            iTarget = (m_apkEquip[16] && m_apkEquip[17]) || !m_apkEquip[16] ? 16 : 17;
        EquipFromBag(usSlot, iTarget);
        break;
    }
    case 3:
    {
        // The world limits only skill books, which are learnt on land or at sea and otherwise do
        // nothing here. Quest scrolls open in any world.
        const int32_t iWorld = CAppItemUseWorldServices::Get().GetWorld();
        if (NiIsKindOf(CAppItemSkillBook::ms_kTypeRecord, pkItem))
        {
            if (iWorld == CAppItemUseWorldServices::WORLD_LAND || iWorld == CAppItemUseWorldServices::WORLD_SEA)
                return LearnSkillBook(pkItem);
        }
        else if (NiIsKindOf(CAppItemScrollQuest::ms_kTypeRecord, pkItem))
            CAppItemUseWindowServices::Get().OpenQuestScroll(usSlot);
        break;
    }
    // Ammunition is linked, not consumed, and no particular weapon set is named. UseItem treats
    // bullets and shells in the same way.
    case 8:
        LinkAmmo(usSlot, NO_TARGET);
        break;
    // A character below either level gets no message from this branch: the confirmation just does
    // not open.
    case 9:
        // Random boxes open only for a character of both levels the record asks.
        if (NiIsKindOf(CAppItemRandombox::ms_kTypeRecord, pkItem) &&
            pkItem->RowI32(RANDOMBOX_LAND_LEVEL_OFFSET) <= CAppItemUseStatusServices::Get().GetLevel(0) &&
            pkItem->RowI32(RANDOMBOX_SEA_LEVEL_OFFSET) <= CAppItemUseStatusServices::Get().GetLevel(1))
            ShowUseConfirmation("RANDOMITEM_USE_MSG1", nullptr, "CID_STARTOPENRANDOMITEMUI",
                                Number(pkItem->GetInvenIndex()));
        break;
    case 11:
        ConfirmRecipe(pkItem);
        break;
    case 15:
        // An open NPC dialog comes first: the player is told to close it, whatever type the record
        // has.
        if (CAppItemUseWindowServices::Get().IsNpcDialogOpen())
            CAppItemUseMessageServices::Get().ShowMessage(
                "UI_CLOSE_MSG1", CAppItemUseMessageServices::Get().GetText("NPC_COMMUNITION").c_str());
        else if (pkItem->RowI32(FUSEHELP_TYPE_OFFSET) == 2)
            CAppItemUseWindowServices::Get().OpenFusionExtension(usSlot);
        break;
    case 16:
        EquipFromBag(usSlot, PET_SLOT);
        break;
    case 18:
        return UsePetSkillStone(pkItem);
    default:
        break;
    }
    return false;
}

// The Ex form takes an equipped item off as the plain one does.
bool CAppInventorySystem::ActivateLinked(CAppLinkObjectBase* pkLink, bool /*bEx*/)
{
    // The object kind is tested before each static_cast, because the cast itself checks nothing. A
    // link of another kind, or one without an item, returns false.
    if (!pkLink)
        return false;
    CAppItemBase* pkItem = nullptr;
    if (pkLink->GetObjectKind() == GOK_LINK_EQUIP)
        pkItem = static_cast<CAppLinkEquipItem*>(pkLink)->GetItem();
    else if (pkLink->GetObjectKind() == GOK_LINK_ACCESSORY)
        pkItem = static_cast<CAppLinkAccesorryItem*>(pkLink)->GetItem();
    if (!pkItem)
        return false;
    // For an equipped item activation means taking it off, so the bag path with its service
    // windows is skipped.
    if (pkItem->GetStorage() == 1)
    {
        UnequipSlot(pkItem->GetSlot());
        return true;
    }
    return ActivateBagItem(pkItem->GetSlot());
}

bool CAppInventorySystem::ActivateLinkedItem(CAppLinkObjectBase* pkLink)
{
    return ActivateLinked(pkLink, false);
}

bool CAppInventorySystem::ActivateLinkedItemEx(CAppLinkObjectBase* pkLink)
{
    return ActivateLinked(pkLink, true);
}

bool CAppInventorySystem::UseConsumableLink(CAppLinkObjectBase* pkLink)
{
    // The link keeps a kind and an index rather than an item, so it goes on working when one stack
    // is used up and another remains. With no stack left in the bag the result is false.
    if (!pkLink || pkLink->GetObjectKind() != GOK_LINK_CONSUME)
        return false;
    const auto* pkConsume = static_cast<const CAppLinkConsumItem*>(pkLink);
    CAppItemBase* pkItem = FindBagConsumable(pkConsume->GetItemType(), static_cast<int16_t>(pkConsume->GetItemIndex()));
    return pkItem ? UseItem(pkItem) : false;
}

// --- The use dispatcher ---

bool CAppInventorySystem::UseItem(CAppItemBase* pkItem)
{
    // During a cast the item is refused without a message.
    if (!pkItem || CAppItemUseStatusServices::Get().IsCasting())
        return false;
    if (pkItem->GetItemType() == item_tbl_bullet || pkItem->GetItemType() == item_tbl_shell)
    {
        LinkAmmo(pkItem->GetSlot(), NO_TARGET);
        return true;
    }
    // Only items of the consume table carry the use columns.
    if (pkItem->GetItemType() != item_tbl_consume || !pkItem->GetItemData())
        return false;
    // Use kind 14 leaves here with its own request, before the cooldown test, the icon flash and
    // the rules that the other kinds pass through.
    const int32_t iUseKind = pkItem->RowI32(USE_KIND_OFFSET);
    if (iUseKind == 14)
    {
        CAppItemUseRequestServices::Get().SendLinkUse(pkItem->GetInvenIndex(), pkItem->GetItemType(),
                                                      pkItem->GetItemIndex());
        return true;
    }
    const int32_t iGroup = pkItem->GetCooldownGroup();
    // An item whose group is not valid has no cooldown to wait for. The cooldown is only read
    // here; this method does not start it.
    if (CAppItemCooldownTable::IsValidGroup(iGroup) && !m_kCooldowns.IsReady(iGroup))
    {
        CAppItemUseMessageServices::Get().ShowMessage("ERR_SKILLCOOLTIME", nullptr);
        return false;
    }
    // The icons flash before the rule is judged, so they do so even if the use is then refused.
    // There may be no quick-slot bar, hence the pointer test.
    if (CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer())
        pkBar->FlashItemIcons(pkItem->GetItemType(), pkItem->GetItemIndex());
    if (!ApplyUseRule(pkItem, iUseKind))
        return false;
    // Only the four recovery kinds make the sound: health, action points, ship repair and ship
    // energy.
    if (IsConsumable(pkItem) && (iUseKind == 1 || iUseKind == 2 || iUseKind == 12 || iUseKind == 13))
        CAppItemUseMessageServices::Get().PlaySound("potionuse");
    return true;
}

// False when a refusal went to the dispatcher or the centre line (or the rule says so); a box refusal goes on.
bool CAppInventorySystem::ApplyUseRule(CAppItemBase* pkItem, int32_t iUseKind)
{
    const int32_t iValue = pkItem->RowI32(USE_VALUE_OFFSET);
    // Built once because Confirm captures it by reference; the lambda must therefore not be kept
    // beyond this call.
    const std::string kIndex = Number(pkItem->GetInvenIndex());
    const char* pcName = pkItem->GetName() ? pkItem->GetName() : "";
    const int32_t iWorld = CAppItemUseWorldServices::Get().GetWorld();
    // Returns false along with the message, so that a case can refuse in a single return
    // statement.
    const auto Refuse = [](const char* pcKey)
    {
        CAppItemUseMessageServices::Get().ShowMessage(pcKey, nullptr);
        return false;
    };
    const auto Centre = [](const char* pcKey)
    {
        CAppItemUseMessageServices::Get().ShowCenterMessage(pcKey);
        return false;
    };
    // Sends the request at once, for the kinds that ask the player nothing first.
    const auto Use = [pkItem]
    {
        CAppItemUseRequestServices::Get().SendUseItem(pkItem->GetInvenIndex());
        return true;
    };
    // Sends no request itself: it opens a box that carries the command and the item's inventory
    // index. True therefore means that the question was put, not that the item was used.
    const auto Confirm = [this, &kIndex](const char* pcKey, const char* pcValue)
    {
        ShowUseConfirmation(pcKey, pcValue, "CID_SENDUSECONSUMEITEM", kIndex);
        return true;
    };
    switch (iUseKind)
    {
    case 0:
        // Reaching BAG_SLOT_CNT exactly is allowed; only a sum beyond it shows the box. Both ways
        // return true.
        if (m_ucBagSlotCount + iValue > BAG_SLOT_CNT)
            CAppItemUseMessageServices::Get().ShowBox("NOTADD_INVENTSLOT_COUNT", "");
        else
            Confirm("BAG_USE_MSG", Number(iValue).c_str());
        return true;
    case 1:
        // The recovery functions show their own refusal messages. Their results are not passed on,
        // so these cases report true either way.
        FlashSameConsumables(pkItem);
        UseHPItem(pkItem);
        return true;
    case 2:
        FlashSameConsumables(pkItem);
        UseMPItem(pkItem);
        return true;
    case 3:
    case 11:
        // Kind 3 belongs to land and kind 11 to the sea; in the right world the avatar must also
        // be dead.
        if (iWorld != (iUseKind == 3 ? CAppItemUseWorldServices::WORLD_LAND : CAppItemUseWorldServices::WORLD_SEA))
            return Refuse("ITEMUSEMSG_WRONGPLACE");
        if (!CAppItemUseStatusServices::Get().IsAvatarDead())
            return Refuse("MSG_WRONGSTATE");
        return Confirm("ITEMSKILL_USEDESC_MSG5", nullptr);
    case 8:
    case 9:
    case 15:
        UseTravelItem(pkItem);
        return true;
    case 10:
        // With 9 ships the sum is 10 and the question opens; with 10 ships it is 11 and the item
        // is refused.
        if (CAppItemUseStatusServices::Get().GetOwnedShipCount() + 1 > 10)
            return Refuse("SHIPBOX_ERROR_MAX");
        return Confirm("PCFREEMARKET_LICENSEUSE", pcName);
    case 12:
        FlashSameConsumables(pkItem);
        UseShipRepairItem(pkItem);
        return true;
    case 13:
        FlashSameConsumables(pkItem);
        UseShipEnergyItem(pkItem);
        return true;
    case 16:
        return Confirm("PCFREEMARKET_LICENSEUSE", pcName);
    case 17:
        return Confirm("STATEPOINT_RESET", nullptr);
    case 18:
        return Confirm("ITEMSKILL_USEDESC_MSG2", nullptr);
    case 19:
        return Confirm("ITEMSKILL_USEDESC_MSG3", nullptr);
    case 22:
    case 45:
    case 46:
    case 47:
    case 48:
    case 49:
    case 50:
    {
        // The new look is drawn before the question is asked and travels in the box's argument, so
        // the player confirms a value that is already fixed.
        const uint32_t uiValue = MakeAppearance(iUseKind, iValue, CAppItemUseStatusServices::Get().GetFeature());
        // Serial 120, inventory index 7 and appearance 0x01020304 become "120,7,16909060".
        const std::string kArgument =
            ThreeNumbers(pkItem->GetSerial(), pkItem->GetInvenIndex(), static_cast<int32_t>(uiValue));
        if (iUseKind == 22)
            ShowUseConfirmation("ITEMSKILL_USEDESC_MSG7", nullptr, "CID_SENDUSECHANGESEX", kArgument);
        else
            ShowUseConfirmation("PCFREEMARKET_LICENSEUSE", pcName, "CID_SENDUSECHANGEFACE", kArgument);
        return true;
    }
    case 23:
        return CAppItemUseSpeakerServices::Get().OpenSpeakerBox(pkItem->GetInvenIndex());
    case 24:
    case 26:
    {
        // Without a map code neither kind can be judged, so the use ends without a message.
        const std::string kMap = CAppItemUseWorldServices::Get().GetMapCode();
        if (kMap.empty())
            return false;
        // The two kinds split the maps: 24 is refused on the listed maps, in port and on map type
        // 3, while 26 works only on map type 3.
        if (iUseKind == 24)
        {
            for (const char* pcMap : s_apcNoSavePointMaps)
                if (kMap == pcMap)
                    return Refuse("ITEMUSEMSG_WRONGPLACE");
            if (iWorld == CAppItemUseWorldServices::WORLD_PORT || CAppItemUseWorldServices::Get().GetMapType() == 3)
                return Refuse("ERR_WRONGAREA");
        }
        else if (CAppItemUseWorldServices::Get().GetMapType() != 3)
            return Refuse("ERR_WRONGAREA");
        if (CAppItemUseStatusServices::Get().IsInCombat())
            return Refuse("MSG_WRONGSTATE");
        Confirm("SAVEPOINT_MSG4", CAppItemUseWorldServices::Get().GetSavePointMapName(iUseKind == 24 ? 0 : 1).c_str());
        // The flag is raised as soon as the box opens, before the player has answered.
        CAppItemUseWorldServices::Get().RaisePositionFlag();
        return true;
    }
    case 25:
        // A count of 17 still passes; 18 is refused.
        if (CAppItemUseWindowServices::Get().GetMarketSlotCount() > 17)
            return Refuse("NOTADD_FREEMARKETSLOT_COUNT");
        return Confirm("ITEMSKILL_USEDESC_MSG8", nullptr);
    case 27:
        CAppItemUseBoxServices::Get().OpenNameInput("ITEMSKILL_USEDESC_MSG9", "CID_SENDUSECHANGENAME", kIndex.c_str());
        return true;
    case 28:
    {
        std::string kMap = pkItem->RowText(USE_TEXT_OFFSET, USE_TEXT_WIDTH);
        // The map names are looked up in lower case, so "SR1" in the record becomes "map_sr1".
        for (char& c : kMap)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        const std::string kDisplay = CAppItemUseWorldServices::Get().GetMapDisplayName("map_" + kMap);
        // A code with no display name ends the use without a message.
        if (kDisplay.empty())
            return false;
        return Confirm("RETURNALLTOWN_MSG1", kDisplay.c_str());
    }
    case 29:
        // This command is given the item's serial, not the inventory index that Confirm passes.
        if (CAppItemUseLearnServices::Get().CanResetClass())
            ShowUseConfirmation("CLASSINIT", CAppItemUseLearnServices::Get().GetOriginClassName().c_str(),
                                "CID_SENDUSECLASSINIT", Number(pkItem->GetSerial()));
        else
            CAppItemUseMessageServices::Get().ShowBox("CLASSINIT_BEFAILED_BY_CLASS", " ");
        return true;
    case 30:
        // The total must stay below 85: 60 slots plus 24 opens the question, 60 plus 25 shows the
        // refusal box.
        if (CAppItemUseWindowServices::Get().GetBankBagSlotCount() + iValue < 85)
            Confirm("BANK_ADD_BAG_MSG", Number(iValue).c_str());
        else
            CAppItemUseMessageServices::Get().ShowBox("BANK_CANT_ADD_INVENTSLOT", "");
        return true;
    case 31:
        return Confirm("BANK_PERIOD_EXTEND_MSG", Number(iValue).c_str());
    case 34:
    case 35:
    case 36:
        FlashSameConsumables(pkItem);
        return Use();
    case 38:
        // False is returned on both paths, so UseItem reports false even when the name input has
        // opened.
        if (CAppItemUsePetServices::Get().HasSummonedPet())
            CAppItemUseBoxServices::Get().OpenNameInput("ITEMSKILL_USEDESC_MSG9", "CID_SENDUSECHANGEPETNAME",
                                                        kIndex.c_str());
        else
            CAppItemUseMessageServices::Get().ShowCenterMessage("PET_NP_SUMMONS_MSG1");
        return false;
    case 39:
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    {
        // These kinds work on the equipped pet item, so it is looked up before any test of the
        // pet's condition.
        const CAppItemBase* pkPet = GetEquippedPetItem();
        if (!pkPet)
            return Centre("PET_NO_EQUIP_MSG1");
        // The conditions differ by kind: 39 needs pet state 2, 40 to 43 need the out flag at 1,
        // and 44 needs no more than the equipped pet.
        if (iUseKind == 39 && CAppItemUsePetServices::Get().GetPetState(pkPet) != 2)
            return Centre("PET_ITEM_USE_NO_DIE");
        if (iUseKind >= 40 && iUseKind <= 43 && CAppItemUsePetServices::Get().GetPetOutFlag(pkPet) != 1)
            return Centre("PET_NP_SUMMONS_MSG1");
        return Use();
    }
    case 51:
    case 52:
        if (!CAppItemUsePetServices::Get().HasSummonedPet())
            return Centre("PET_NP_SUMMONS_MSG1");
        // These two go out through the pet service with serial and use kind, not through the
        // ordinary use request.
        CAppItemUsePetServices::Get().SendPetItemUse(pkItem->GetInvenIndex(), pkItem->GetSerial(), iUseKind);
        return true;
    case -1:
    {
        // The act code decides the world: type 8 is for the sea, type 7 for land, and other types
        // pass in any world.
        const int32_t iActType = GetActTypeByCode(pkItem->RowText(USE_TEXT_OFFSET, USE_TEXT_WIDTH).c_str());
        if ((iActType == 8 && iWorld != CAppItemUseWorldServices::WORLD_SEA) ||
            (iActType == 7 && iWorld != CAppItemUseWorldServices::WORLD_LAND))
            return Refuse("ITEMUSEMSG_WRONGPLACE");
        return Use();
    }
    default:
        // A use kind without a rule sends nothing and still reports true.
        return true;
    }
}

// --- The rule functions ---

bool CAppInventorySystem::UseHPItem(CAppItemBase* pkItem)
{
    // The only recovery item whose result at full value is true; the other three return false
    // there.
    return UseRecoveryItem(*pkItem, CAppItemUseWorldServices::WORLD_LAND, "ONLYUSEINLANDMODEITEM",
                           &CAppItemUseStatusServices::GetHP, "MSG_FULLHP", true);
}

bool CAppInventorySystem::UseMPItem(CAppItemBase* pkItem)
{
    // Action points, read with GetACT, are what this kind restores.
    return UseRecoveryItem(*pkItem, CAppItemUseWorldServices::WORLD_LAND, "ONLYUSEINLANDMODEITEM",
                           &CAppItemUseStatusServices::GetACT, "MSG_FULLMP", false);
}

bool CAppInventorySystem::UseShipRepairItem(CAppItemBase* pkItem)
{
    return UseRecoveryItem(*pkItem, CAppItemUseWorldServices::WORLD_SEA, "ONLYUSEINSEAMODEITEM",
                           &CAppItemUseStatusServices::GetShipHP, "MSG_FULLDUR", false);
}

bool CAppInventorySystem::UseShipEnergyItem(CAppItemBase* pkItem)
{
    return UseRecoveryItem(*pkItem, CAppItemUseWorldServices::WORLD_SEA, "ONLYUSEINSEAMODEITEM",
                           &CAppItemUseStatusServices::GetShipEnergy, "MSG_FULLENERGE", false);
}

bool CAppInventorySystem::UseTravelItem(CAppItemBase* pkItem)
{
    // The flash comes before the tests, so it is seen even when the travel item is then refused.
    FlashSameConsumables(pkItem);
    if (CAppItemUseStatusServices::Get().IsInCombat())
    {
        CAppItemUseMessageServices::Get().ShowMessage("MSG_WRONGSTATE", nullptr);
        return false;
    }
    const int32_t iUseKind = pkItem->RowI32(USE_KIND_OFFSET);
    const int32_t iMapType = CAppItemUseWorldServices::Get().GetMapType();
    bool bPlace = false;
    // Kinds 8 and 9 need a map type above 0 other than 3, so 1, 2 and 4 pass while 0, 3 and
    // negative types fail. Kind 15 is the reverse case and needs exactly 3.
    if (iUseKind == 8 || iUseKind == 9)
        bPlace = iMapType >= 0 && iMapType != 0 && iMapType != 3;
    else if (iUseKind == 15)
        bPlace = iMapType == 3;
    else
        return false;
    if (!bPlace)
    {
        CAppItemUseMessageServices::Get().ShowMessage("ITEMUSEMSG_WRONGPLACE", nullptr);
        return false;
    }
    CAppItemUseRequestServices::Get().SendUseItem(pkItem->GetInvenIndex());
    // Raised only after the request has gone out; the refusals above leave the flag alone.
    CAppItemUseWorldServices::Get().RaisePositionFlag();
    return true;
}

// --- Confirmations and appearance ---

void CAppInventorySystem::ShowUseConfirmation(const char* pcKey, const char* pcValue, const char* pcCommand,
                                              const std::string& kArgument)
{
    // At most one use confirmation is tracked: an earlier box is cancelled before its handle is
    // overwritten, or it would stay open with nothing here able to close it. -1 means that no box
    // has been recorded.
    if (m_iConfirmBox != -1)
        CAppItemUseBoxServices::Get().CancelBox(m_iConfirmBox);
    m_iConfirmBox = CAppItemUseBoxServices::Get().OpenConfirmation(pcKey, pcValue, pcCommand, kArgument.c_str());
}

// Works out a new appearance value from the current one. Only the parts belonging to the use kind
// change; the others are carried over, and an unknown kind returns the current value. It stores
// nothing, so the result counts only once the caller passes it on.
uint32_t CAppInventorySystem::MakeAppearance(int32_t iUseKind, int32_t iUseValue, uint32_t uiCurrent)
{
    // Dereferenced without a test, so the generator must be set before an appearance item is used.
    CAppUseRandom& kRandom = *m_pkRandom;
    uint32_t uiNew = uiCurrent;
    // The part drawn again until it differs from the current one, at most seven more times.
    const auto Redraw = [&](int32_t iPart)
    {
        // The first draw has been made by the caller. If all seven further draws match as well,
        // the old part stands.
        for (int32_t i = 0; i < 7 && GetPart(uiNew, iPart) == GetPart(uiCurrent, iPart); ++i)
            SetPart(uiNew, iPart, DrawPart(kRandom, iPart, true));
    };
    switch (iUseKind)
    {
    case 22:
    case 45:
        // The tick count fixes the whole sequence, so the order 3, 1, 2, 0 is part of the result:
        // swapping two calls would give another look for the same tick.
        kRandom.Seed(CAppItemUseWorldServices::Get().GetTickCount());
        SetPart(uiNew, 3, DrawPart(kRandom, 3, true));
        SetPart(uiNew, 1, DrawPart(kRandom, 1, true));
        SetPart(uiNew, 2, DrawPart(kRandom, 2, true));
        SetPart(uiNew, 0, DrawPart(kRandom, 0, true));
        break;
    case 46:
        kRandom.Seed(CAppItemUseWorldServices::Get().GetTickCount());
        SetPart(uiNew, 1, DrawPart(kRandom, 1, true));
        SetPart(uiNew, 2, DrawPart(kRandom, 2, true));
        // Only part 1 is drawn again for a difference; part 2 may come out as it was.
        Redraw(1);
        break;
    case 47:
        kRandom.Seed(CAppItemUseWorldServices::Get().GetTickCount());
        SetPart(uiNew, 3, DrawPart(kRandom, 3, true));
        SetPart(uiNew, 0, DrawPart(kRandom, 0, true));
        // Here part 3 is the one that should differ, while part 0 keeps its single draw.
        Redraw(3);
        break;
    case 48:
    case 49:
    case 50:
    {
        // Each of these kinds changes one part: 48 part 2, 49 part 0 and 50 part 1.
        const int32_t iPart = iUseKind == 48 ? 2 : (iUseKind == 49 ? 0 : 1);
        if (iUseValue != -1)
        {
            // A fixed value needs no draw: kind 50 with value 4 turns 0x02050301 into 0x02050401.
            // SetPart keeps only the low byte of the value.
            SetPart(uiNew, iPart, static_cast<uint32_t>(iUseValue));
            break;
        }
        // Plain draws until the part differs, seven in all; the seventh stands.
        for (int32_t i = 0; i < 7; ++i)
        {
            SetPart(uiNew, iPart, DrawPart(kRandom, iPart, false));
            if (GetPart(uiNew, iPart) != GetPart(uiCurrent, iPart))
                break;
        }
        break;
    }
    default:
        break;
    }
    return uiNew;
}
