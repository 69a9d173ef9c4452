/*
 * Drives the NPC upgrade, seal and reseal windows through shared helpers, to which each command
 * passes its window kind. For upgrade and seal, the button command reads the placed item and its
 * fee from the trade target, shows either a fee notice or a question, and links the question's OK
 * to the execute command, which then starts the progress. Nothing is stored here between button
 * and execute, so the execute command passes on only the kind.
 */
#include "CmdItemUpgrade.h"

#include <climits>
#include <cstdlib>

#include "CAppCommandManager.h"
#include "CAppSocialActionSystem.h"
#include "CAppStringTable.h"
#include "CmdNumberText.h"
#include "CmdShipService.h"
#include "TradeCommandTarget.h"
#include "UICommandTarget.h"

namespace
{
constexpr std::int32_t UPGRADE_WINDOW_KIND = 21;
constexpr std::int32_t SEAL_WINDOW_KIND = 22;
constexpr std::int32_t RESEAL_WINDOW_KIND = 23;
constexpr std::int32_t ITEM_SERVICE_NOTICE_BOX = 0;
constexpr std::int32_t ITEM_SERVICE_QUESTION_BOX = 1;
constexpr std::int32_t ITEM_SERVICE_BOX_CENTRED = 1;
// The avatar prays while the seal question is open.
constexpr std::int32_t SEAL_PRAYER_ACTION = 11;

TradeCommandTarget* ItemServiceTrade()
{
    return TradeCommandTarget::Get();
}

void OpenItemServiceWindow(std::int32_t iKind)
{
    if (TradeCommandTarget* pkTrade = ItemServiceTrade())
        pkTrade->OpenItemService(iKind);
}

void CloseItemServiceWindow(std::int32_t iKind)
{
    if (TradeCommandTarget* pkTrade = ItemServiceTrade())
        pkTrade->CloseItemService(iKind);
}

void RemoveFromItemServiceSlot(std::int32_t iKind, std::int32_t iSlot)
{
    // A negative slot, such as the -1 a command holds before it took an argument, is dropped here,
    // so the slot commands can pass GetSlot() on unchecked.
    if (TradeCommandTarget* pkTrade = ItemServiceTrade(); pkTrade && iSlot >= 0)
        pkTrade->RemoveFromService(iKind, iSlot);
}

void StartItemServiceProgress(std::int32_t iKind)
{
    if (TradeCommandTarget* pkTrade = ItemServiceTrade())
        pkTrade->StartItemService(iKind);
}

// The key's text formatted with the values (the key itself without a string table), in a modal box with a blank
// title; the box's id, or -1.
template <class... T> std::int32_t ShowItemServiceBox(std::int32_t iKind, const char* pcKey, const T&... kValues)
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (!pkUI)
        return -1;
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    // Null stands for a missing table as well as for a null result of the formatting; in both
    // cases the box shows the raw key.
    const char* pcText = pkStrings ? pkStrings->FormatString(pcKey, kValues...) : nullptr;
    return pkUI->ShowMessageBox(" ", pcText ? pcText : pcKey, iKind, ITEM_SERVICE_BOX_CENTRED, true);
}

void LinkItemServiceOk(std::int32_t iBox, const char* pcCommand)
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    // Buttons are linked by command id, so the name is looked up first. A box that was not shown
    // (-1) or a name without an id makes no link.
    const std::int32_t iCommand = pkCommands ? pkCommands->GetCommandID(pcCommand) : -1;
    if (pkUI && iBox >= 0 && iCommand >= 0)
        pkUI->LinkMessageBoxButton(iBox, true, iCommand, "");
}

// The placed item and its fee when the player can pay it; the fee notice (and false) when not, and false without
// an item.
bool AffordItemService(std::int32_t iKind, const char* pcShortKey, TradeCommandTarget::ServiceItem& kItem)
{
    TradeCommandTarget* pkTrade = ItemServiceTrade();
    if (!pkTrade || !pkTrade->GetItemServiceTarget(iKind, kItem))
        return false;
    // Money equal to the fee is enough: with a fee of 500, 500 passes and 499 brings up the
    // notice. The caller's kItem is already filled at this point, which is where the notice gets
    // the fee.
    if (GetCommandMoney() < kItem.m_llCost)
    {
        ShowItemServiceBox(ITEM_SERVICE_NOTICE_BOX, pcShortKey, kItem.m_llCost);
        return false;
    }
    return true;
}
} // namespace

bool CmdItemServiceSlotCommand::SetArgument(const char* pcArgument)
{
    // Returns before either member is written, so an earlier slot and text stay as they were.
    if (!pcArgument)
        return false;
    m_kText = pcArgument;
    const long long llValue = std::strtoll(pcArgument, nullptr, 10);
    // A plain cast could turn a huge number into an ordinary slot, 4294967297 into slot 1 for
    // example; hence the 64-bit parse and the separate narrowing.
    m_iSlot = SaturateToInt32(llValue);
    return true;
}

std::int32_t CmdOpenItemUpgradeUI::Execute()
{
    OpenItemServiceWindow(UPGRADE_WINDOW_KIND);
    return 0;
}

std::int32_t CmdCloseItemUpgradeUI::Execute()
{
    CloseItemServiceWindow(UPGRADE_WINDOW_KIND);
    return 0;
}

std::int32_t CmdRemoveItemFromUpgradeSlot::Execute()
{
    RemoveFromItemServiceSlot(UPGRADE_WINDOW_KIND, GetSlot());
    return 0;
}

std::int32_t CmdButtonItemUpgrade::Execute()
{
    TradeCommandTarget::ServiceItem kItem;
    // False covers both an empty window and short money. Any notice that is due has been shown by
    // then, so the command just ends.
    if (!AffordItemService(UPGRADE_WINDOW_KIND, "ITEMUPGRADE_FAIL_MSG8", kItem))
        return 0;
    // The values are passed in the order name, next level, fee, which the text's placeholders have
    // to follow. An item at level 4 is announced with level 5.
    const std::int32_t iBox = ShowItemServiceBox(ITEM_SERVICE_QUESTION_BOX, "ITEMUPGRADE_TRY_MSG1", kItem.m_kName,
                                                 kItem.m_iUpgradeLevel + 1, kItem.m_llCost);
    LinkItemServiceOk(iBox, "CID_EXCUTEITEMUPGRADE");
    return 0;
}

std::int32_t CmdExcuteItemUpgrade::Execute()
{
    StartItemServiceProgress(UPGRADE_WINDOW_KIND);
    return 0;
}

std::int32_t CmdOpenSealedItemUI::Execute()
{
    OpenItemServiceWindow(SEAL_WINDOW_KIND);
    return 0;
}

std::int32_t CmdCloseSealedItemUI::Execute()
{
    CloseItemServiceWindow(SEAL_WINDOW_KIND);
    return 0;
}

std::int32_t CmdRemoveItemFromSealedSlot::Execute()
{
    RemoveFromItemServiceSlot(SEAL_WINDOW_KIND, GetSlot());
    return 0;
}

std::int32_t CmdButtonSealedItem::Execute()
{
    TradeCommandTarget::ServiceItem kItem;
    if (!AffordItemService(SEAL_WINDOW_KIND, "ITEMSEAL_FAIL_MSG8", kItem))
        return 0;
    const std::int32_t iBox = ShowItemServiceBox(ITEM_SERVICE_QUESTION_BOX, "ITEMSEAL_TRY_MSG1", kItem.m_llCost);
    // The link needs the id of the box, so it can only follow the showing of the question.
    LinkItemServiceOk(iBox, "CID_EXCUTESEALEDITEM");
    // Reached only after the fee test, so a player short of money sees the notice without the
    // prayer.
    if (CAppSocialActionSystem* pkActions = CAppSocialActionSystem::GetInstancePointer())
        pkActions->PerformAction(SEAL_PRAYER_ACTION);
    return 0;
}

std::int32_t CmdExcuteSealedItem::Execute()
{
    StartItemServiceProgress(SEAL_WINDOW_KIND);
    return 0;
}

std::int32_t CmdOpenReSealItemUI::Execute()
{
    OpenItemServiceWindow(RESEAL_WINDOW_KIND);
    return 0;
}

std::int32_t CmdCloseReSealItemUI::Execute()
{
    CloseItemServiceWindow(RESEAL_WINDOW_KIND);
    return 0;
}

std::int32_t CmdRemoveItemFromReSealItemSlot::Execute()
{
    RemoveFromItemServiceSlot(RESEAL_WINDOW_KIND, GetSlot());
    return 0;
}

std::int32_t CmdOkReSealItem::Execute()
{
    StartItemServiceProgress(RESEAL_WINDOW_KIND);
    return 0;
}

std::int32_t CmdExuteReSealItem::Execute()
{
    StartItemServiceProgress(RESEAL_WINDOW_KIND);
    return 0;
}
