// CAppInventorySystem: the items that teach or make something (skill books, recipes, pet skill stones) and the
// second step of the rename and speaker items, run when the player presses OK in their boxes.
#include "CAppInventorySystem.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "AppSkillTables.h"
#include "CAppDataTable.h"
#include "CAppDataTableManager.h"
#include "CAppItemBase.h"
#include "CAppItemClasses.h"
#include "CAppItemUseServices.h"

namespace
{
namespace learn
{
// Skill-action records list up to five prerequisite codes; "*" ends the list early.
constexpr int32_t PARENT_CNT = 5;
// Recipe records: six materials of 16 bytes {code text of 12, count} from this offset; "#" ends the list.
constexpr uint32_t RECIPE_MATERIAL_OFFSET = 80;
// For the third material, i = 2, the code starts at 80 + 2 * 16 = 112 and its count at 112 + 12 =
// 124. The six entries end at byte 176.
constexpr uint32_t RECIPE_MATERIAL_SIZE = 16;
constexpr int32_t RECIPE_MATERIAL_CNT = 6;
constexpr uint32_t CODE_WIDTH = 12;
constexpr int32_t SPEAKER_CHAT_MODE = 12;
constexpr int32_t NORMAL_CHAT_MODE = 1;

// A code that fills all 12 characters has no terminator, so the length is bounded here instead of
// relying on one.
std::string CodeText(const char* pcCode)
{
    return std::string(pcCode, strnlen(pcCode, CODE_WIDTH));
}

// Null gives false, so the result of FindItemByInvenIndex can be passed in unchecked.
bool IsConsumable(const CAppItemBase* pkItem)
{
    return pkItem && NiIsKindOf(CAppItemConsume::ms_kTypeRecord, pkItem);
}

// The row position of an item record in its kind's table, -1 when it is not there.
int32_t RecordPosition(const CAppDataTableManager& kTables, int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    const CAppDataTable* pkTable = kTables.GetItemTable(iKind);
    const int32_t iCount = pkTable ? pkTable->GetRecordCount() : 0;
    // GetRecord takes a 16-bit row, so the search stops after 0xFFFF; a higher i would wrap round
    // to row 0. Records are matched by address, so pkRecord has to point into this table and not
    // to a copy.
    for (int32_t i = 0; i < iCount && i <= 0xFFFF; ++i)
        if (pkTable->GetRecord(static_cast<uint16_t>(i)) == reinterpret_cast<const uint8_t*>(pkRecord))
            return i;
    return -1;
}

// The typed text up to its first carriage return.
std::string FirstLine(const std::string& kText)
{
    // Without a carriage return, find gives npos and the whole text is kept. "abc\rdef" gives
    // "abc", and a text starting with '\r' gives an empty string.
    return kText.substr(0, kText.find('\r'));
}
} // namespace learn
} // namespace

// True means the book was dealt with, either by sending the request or by showing the refusal
// message. False means it could not be judged: no record or tables, a prerequisite code that is
// not found, or a negative answer from CheckSkillParent.
bool CAppInventorySystem::LearnSkillBook(CAppItemBase* pkItem)
{
    const CAppSkillActionRecord* pkRecord = pkItem ? pkItem->GetSkillActionRecord() : nullptr;
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkRecord || !pkTables)
        return false;
    const int32_t iActType = pkItem->GetSkillActType();
    // A book whose list starts with "*" has no prerequisites and goes straight to the request.
    bool bResult = true;
    for (int32_t i = 0; i < learn::PARENT_CNT; ++i)
    {
        const std::string kCode = learn::CodeText(pkRecord->m_aacRequiredSkills[i]);
        if (kCode == "*")
            break;
        // A book of another act type has no list to learn its prerequisites in: it cannot be learnt.
        if (iActType < 2 || iActType > 5)
        {
            bResult = false;
            break;
        }
        // Prerequisites are looked up under the book's own act type, so a code from another type's
        // table is not found.
        const CAppSkillActionRecord* pkParent = pkTables->FindSkillActionRecord(iActType, kCode.c_str());
        if (!pkParent)
            return false;
        const int32_t iParent = CAppItemUseLearnServices::Get().CheckSkillParent(iActType, pkParent);
        if (iParent < 0)
            return false;
        bResult = iParent == 1;
    }
    if (bResult)
        CAppItemUseLearnServices::Get().SendLearnSkillBook(pkItem->GetSerial(), pkItem->GetSkillIndex(),
                                                           static_cast<uint8_t>(iActType));
    else
        CAppItemUseMessageServices::Get().ShowMessage("LEARN_SKILL_FAIL_BY_PARENT", nullptr);
    return true;
}

// Checks the materials and then only opens a confirmation box; no request is sent here. The loop
// goes on after a shortage, so the player gets a message for each material that is lacking.
bool CAppInventorySystem::ConfirmRecipe(CAppItemBase* pkItem)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkItem || !pkTables)
        return false;
    bool bAll = true;
    for (int32_t i = 0; i < learn::RECIPE_MATERIAL_CNT; ++i)
    {
        const uint32_t uiOffset =
            learn::RECIPE_MATERIAL_OFFSET + learn::RECIPE_MATERIAL_SIZE * static_cast<uint32_t>(i);
        const std::string kCode = pkItem->RowText(uiOffset, learn::CODE_WIDTH);
        if (kCode == "#")
            break;
        const uint16_t usNeeded = static_cast<uint16_t>(pkItem->RowI32(uiOffset + learn::CODE_WIDTH));
        int32_t iKind = -1;
        const CAppTableRecordHead* pkMaterial = pkTables->FindItemRecordByCode(kCode.c_str(), iKind);
        // A code that names no item record counts as a missing material.
        const int32_t iIndex = pkMaterial ? learn::RecordPosition(*pkTables, iKind, pkMaterial) : -1;
        // The row is tested first, because -1 stands for an unknown material and must not reach
        // HasItemAmount.
        if (iIndex >= 0 && HasItemAmount(iKind, static_cast<int16_t>(iIndex), usNeeded))
            continue;
        // The message falls back to the raw code when the material has no row or no name.
        const char* pcName = iIndex >= 0 ? pkTables->GetItemName(iKind, static_cast<uint16_t>(iIndex)) : nullptr;
        CAppItemUseMessageServices::Get().ShowMessage("RECIPEMSG_NOTENOUGHMATERIAL", pcName ? pcName : kCode.c_str());
        bAll = false;
    }
    if (!bAll)
        return false;
    // Two 32-bit numbers take at most 11 characters each, so with the comma and the terminator 24
    // bytes are enough. The text carries the serial and the inventory index to the
    // CID_SENDUSERECIPE command.
    char acArgument[32];
    std::snprintf(acArgument, sizeof(acArgument), "%d,%d", pkItem->GetSerial(), pkItem->GetInvenIndex());
    ShowUseConfirmation("RECIPEITEM_USE_MSG", nullptr, "CID_SENDUSERECIPE", acArgument);
    return true;
}

// The pet must be equipped and out before the stone is looked at, and each of these two failures
// has its own message. A wrong item or a world other than land or sea is refused without one.
bool CAppInventorySystem::UsePetSkillStone(CAppItemBase* pkItem)
{
    const CAppItemBase* pkPet = GetEquippedPetItem();
    if (!pkPet)
    {
        CAppItemUseMessageServices::Get().ShowCenterMessage("PET_NO_EQUIP_MSG1");
        return false;
    }
    if (CAppItemUsePetServices::Get().GetPetOutFlag(pkPet) != 1)
    {
        CAppItemUseMessageServices::Get().ShowCenterMessage("PET_NP_SUMMONS_MSG1");
        return false;
    }
    const int32_t iWorld = CAppItemUseWorldServices::Get().GetWorld();
    if (!pkItem || !NiIsKindOf(CAppItemPetSkillStone::ms_kTypeRecord, pkItem) ||
        (iWorld != CAppItemUseWorldServices::WORLD_LAND && iWorld != CAppItemUseWorldServices::WORLD_SEA))
        return false;
    CAppItemUsePetServices::Get().SendPetSkillStone(pkItem->GetSerial(), pkItem->GetSkillIndex(),
                                                    static_cast<uint8_t>(pkItem->GetSkillActType()));
    return true;
}

// --- Rename and speaker boxes ---

void CAppInventorySystem::ConfirmName(uint8_t ucInvenIndex, bool bPet)
{
    // Only the inventory index comes back from the box, so the item is looked up again on OK. If
    // it is gone or is no consumable, nothing is sent and the box is left as it is.
    const CAppItemBase* pkItem = FindItemByInvenIndex(ucInvenIndex);
    std::string kText;
    if (!learn::IsConsumable(pkItem) || !CAppItemUseBoxServices::Get().GetNameInputText(kText) || kText.empty())
        return;
    const std::string kName = learn::FirstLine(kText);
    // Text that begins with a carriage return leaves no name; this closes the box without a
    // request.
    if (kName.empty())
    {
        CAppItemUseBoxServices::Get().CloseNameInput();
        return;
    }
    // A name with a space or tab, or one caught by the filter, only brings up the message. The box
    // stays open so that the player can correct the name.
    if (kName.find_first_of(" \t") != std::string::npos || CAppItemUseMessageServices::Get().IsFilteredText(kName))
    {
        CAppItemUseMessageServices::Get().ShowMessage("CHATTING_MSG_FILTERING", nullptr);
        return;
    }
    CAppItemUseBoxServices::Get().CloseNameInput();
    if (bPet)
        CAppItemUsePetServices::Get().SendPetRename(ucInvenIndex, pkItem->GetSerial(), kName.c_str());
    else
        CAppItemUseRequestServices::Get().SendCharRename(ucInvenIndex, pkItem->GetSerial(), kName.c_str());
}

void CAppInventorySystem::ConfirmCharacterName(uint8_t ucInvenIndex)
{
    ConfirmName(ucInvenIndex, false);
}

void CAppInventorySystem::ConfirmPetName(uint8_t ucInvenIndex)
{
    ConfirmName(ucInvenIndex, true);
}

// Follows the same steps as ConfirmName, but spaces and tabs are allowed because this is a
// sentence and not a name.
void CAppInventorySystem::ConfirmSpeakerText(uint8_t ucInvenIndex)
{
    std::string kText;
    if (!learn::IsConsumable(FindItemByInvenIndex(ucInvenIndex)) ||
        !CAppItemUseSpeakerServices::Get().GetSpeakerText(kText) || kText.empty())
        return;
    const std::string kLine = learn::FirstLine(kText);
    if (kLine.empty())
    {
        CAppItemUseSpeakerServices::Get().HideSpeakerBox(false);
        return;
    }
    if (CAppItemUseMessageServices::Get().IsFilteredText(kLine))
    {
        CAppItemUseMessageServices::Get().ShowMessage("CHATTING_MSG_FILTERING", nullptr);
        return;
    }
    CAppItemUseSpeakerServices::Get().HideSpeakerBox(true);
    // The speaker mode is set before sending and taken back only if SendSpeaker fails; after a
    // successful send it stays on.
    CAppItemUseSpeakerServices::Get().SetChatInputMode(learn::SPEAKER_CHAT_MODE);
    if (!CAppItemUseSpeakerServices::Get().SendSpeaker(kLine.c_str(), ucInvenIndex))
        CAppItemUseSpeakerServices::Get().SetChatInputMode(learn::NORMAL_CHAT_MODE);
}

// Only the low 16 bits of iValue are sent, so 65536 would go out as 0.
void CAppInventorySystem::RequestClassInit(int32_t iValue)
{
    CAppItemUseLearnServices::Get().SendClassInit(static_cast<uint16_t>(iValue));
}
