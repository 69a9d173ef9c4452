/*
 * Runs the cash windows' commands by handing them to the cash list system or the cash mall system.
 * A list command keeps only an id from its argument; at execution it looks the control up again,
 * switches the system to the tab of that list and then asks for the move. The order matters
 * because the move calls take no tab.
 */
#include "CmdCash.h"

#include "CAppCashListSystem.h"
#include "CAppCashMallSystem.h"
#include "NiRefString.h"
#include "UICommandTarget.h"

std::int32_t CmdToggleUICashItemList::Execute()
{
    CAppCashListSystem::GetInstance()->Toggle();
    return 0;
}

bool CmdCashListCommand::SetArgument(const char* pcArgument)
{
    const char* pcText = pcArgument ? pcArgument : "";
    std::int32_t iID = -1;
    if (NiRefString(pcText).ToInt(iID))
        m_iListID = iID;
    else
    {
        UICommandTarget* pkUI = UICommandTarget::Get();
        // Without a UI, or with an empty name, the id becomes -1, which FindList answers with
        // null, so the list of an earlier argument is not used again.
        m_iListID = pkUI && *pcText ? pkUI->GetID(pcText) : -1;
    }
    return true;
}

UIObjectBase* CmdCashListCommand::FindList() const
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    UIObjectBase* pkObject = pkUI && m_iListID >= 0 ? pkUI->FindObjectByID(m_iListID) : nullptr;
    return pkObject && pkUI->IsListControl(pkObject) ? pkObject : nullptr;
}

void CmdCashListCommand::SelectTab() const
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    // The callers have already had FindList succeed, so any other id here belongs to a real list
    // control and counts as the bought items.
    const bool bPresents = pkUI && m_iListID == pkUI->GetID("UID_CASHITEM_PRESENTLIST_LISTCONTROL");
    CAppCashListSystem::GetInstance()->SetTab(bPresents ? CAppCashListSystem::TAB_PRESENT
                                                        : CAppCashListSystem::TAB_BOUGHT);
}

std::int32_t CmdMoveToInvenCashItem::Execute()
{
    UIObjectBase* pkList = FindList();
    if (!pkList)
        return 0;
    SelectTab();
    UICommandTarget* pkUI = UICommandTarget::Get();
    // The system takes the row counted from the first visible entry: with top index 20 and
    // selected index 23 the row is 3. A selection scrolled out of view gives a negative row or one
    // past the row count, and nothing is moved.
    const std::int32_t iRow = pkUI->GetListSelectedIndex(pkList) - pkUI->GetListTopIndex(pkList);
    if (iRow < 0 || iRow >= pkUI->GetListRowCount(pkList))
        return 0;
    CAppCashListSystem::GetInstance()->MoveToInventory(iRow, CAppCashListSystem::ANY_BAG_SLOT);
    return 0;
}

std::int32_t CmdSelectItemPop::Execute()
{
    UIObjectBase* pkList = FindList();
    if (!pkList)
        return 0;
    SelectTab();
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (pkUI->GetListSelectedRow(pkList) < 0)
        return 0;
    const std::int32_t iRow = pkUI->GetListSelectedIndex(pkList) - pkUI->GetListTopIndex(pkList);
    CAppCashListSystem::GetInstance()->MoveToInventory(iRow, CAppCashListSystem::ANY_BAG_SLOT);
    return 0;
}

std::int32_t CmdAllItemPop::Execute()
{
    if (!FindList())
        return 0;
    SelectTab();
    CAppCashListSystem::GetInstance()->MoveAllToInventory();
    return 0;
}

std::int32_t CmdToggleRanking::Execute()
{
    return 0;
}

std::int32_t CmdToggleCashMall::Execute()
{
    CAppCashMallSystem::GetInstance()->Toggle();
    return 0;
}
