/*
 * Handles bringing a dead pet back at a merchant NPC, and fills the amount dialog with the
 * player's money. The first command checks pet and money on the client and opens either a notice
 * or a question; the question's left button is linked to the second command, which sends the
 * request through the quest target. The two share no state: the second reads the current target
 * when it runs, not when the box was opened. Each command returns 0, even when it did nothing.
 */
#include "CmdPetResurrect.h"

#include <cstdio>
#include <string>

#include "CAppCommandManager.h"
#include "CAppObjectBase.h"
#include "CAppPetRecord.h"
#include "CAppPetServices.h"
#include "CAppStringTable.h"
#include "CAppTargetInfoSystem.h"
#include "InventoryCommandTarget.h"
#include "QuestCommandTarget.h"
#include "UICalculator.h"
#include "UICommandTarget.h"

namespace
{
constexpr std::int32_t NOTICE_BOX = 0, QUESTION_BOX = 1;
// Compared with the pet record's condition; MERCHANT_NPC has the same number but is an object
// type, so the two are not interchangeable.
constexpr std::int32_t PET_DEAD = 2;
constexpr std::int32_t MERCHANT_NPC = 2;

// Falls back to the key itself when the string table is absent or its text is null or empty, so a
// box still has something to show.
const char* PetText(const char* pcKey)
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcText = pkStrings ? pkStrings->GetString(pcKey) : nullptr;
    return pcText && *pcText ? pcText : pcKey;
}

std::int32_t PetCommandID(const char* pcName)
{
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    return pkCommands ? pkCommands->GetCommandID(pcName) : -1;
}

// Every button of these boxes also takes the NPC dialog back to its first page.
void LinkBackToDialog(UICommandTarget& kUI, std::int32_t iBox, bool bLeft)
{
    kUI.LinkMessageBoxButton(iBox, bLeft, PetCommandID("CID_PORTRAIT_CHANGESTATE"), "0");
}

void ShowNotice(UICommandTarget& kUI, const char* pcTextKey)
{
    const std::int32_t iBox = kUI.ShowMessageBox(PetText("PET_REVIVAL"), PetText(pcTextKey), NOTICE_BOX, 1, false);
    if (iBox >= 0)
        LinkBackToDialog(kUI, iBox, true);
}
} // namespace

std::int32_t CmdOpenPetResurrectRequestBox::Execute()
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (!pkUI)
        return 0;
    const std::uint8_t* pucRecord = CAppPetServices::Get().GetEquippedPetRecord();
    if (!pucRecord)
    {
        ShowNotice(*pkUI, "PET_NO_EQUIP_MSG1");
        return 0;
    }
    const CAppPetRecord kRecord = CAppPetRecord::Read(pucRecord);
    if (kRecord.m_iCondition != PET_DEAD)
    {
        ShowNotice(*pkUI, "PET_ITEM_USE_NO_DIE");
        return 0;
    }
    const std::uint32_t uiCost = GetCost(kRecord.m_ucLevel);
    // No inventory counts as no money. A level 37 pet costs 3700, so 3699.9 is cut to 3699 and
    // refused. The limits are applied before the cast because converting a double outside the
    // 32-bit range is undefined.
    InventoryCommandTarget* pkInventory = InventoryCommandTarget::Get();
    const double dMoney = pkInventory ? pkInventory->GetMoney() : 0.0;
    // The money compares as a whole unsigned 32-bit number.
    const std::uint32_t uiMoney = dMoney <= 0.0 ? 0u : dMoney >= 4294967295.0 ? 0xFFFFFFFFu : std::uint32_t(dMoney);
    if (uiMoney < uiCost)
    {
        ShowNotice(*pkUI, "NOMONEY_MSG");
        return 0;
    }
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcText = pkStrings ? pkStrings->FormatString("PET_REVIVAL_MSG1", uiCost) : nullptr;
    const std::int32_t iBox = pkUI->ShowMessageBox(
        PetText("PET_REVIVAL"), pcText && *pcText ? pcText : "PET_REVIVAL_MSG1", QUESTION_BOX, 1, false);
    if (iBox < 0)
        return 0;
    // Button commands carry their argument as text, so the box id is passed as decimal digits. The
    // close command uses it; the request command accepts any argument and ignores it.
    const std::string kBox = std::to_string(iBox);
    pkUI->LinkMessageBoxButton(iBox, true, PetCommandID("CID_SENDPETRESURRECTREQUEST"), kBox.c_str());
    LinkBackToDialog(*pkUI, iBox, true);
    pkUI->LinkMessageBoxButton(iBox, false, PetCommandID("CID_UICLOSEMESSAGEBOX"), kBox.c_str());
    LinkBackToDialog(*pkUI, iBox, false);
    return 0;
}

std::int32_t CmdPetResurrectRequest::Execute()
{
    const CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    const CAppObjectBase* pkTarget = pkTargets ? pkTargets->GetTargetObject() : nullptr;
    if (!pkTarget || !pkTarget->IsObjectType(MERCHANT_NPC))
        return 0;
    if (QuestCommandTarget* pkQuest = QuestCommandTarget::Get())
        pkQuest->RequestPetResurrect(static_cast<std::int32_t>(pkTarget->GetSecondID()));
    return 0;
}

std::int32_t CmdSetTotalMoneyToCalculator::Execute()
{
    InventoryCommandTarget* pkInventory = InventoryCommandTarget::Get();
    UICalculator* pkCalculator = UICalculator::GetInstancePointer();
    if (!pkInventory || !pkCalculator)
        return 0;
    char acText[64];
    // With no decimals the value is rounded, not cut: 1234.6 becomes "1235".
    std::snprintf(acText, sizeof(acText), "%.f", pkInventory->GetMoney());
    pkCalculator->SetEditText(acText);
    return 0;
}
