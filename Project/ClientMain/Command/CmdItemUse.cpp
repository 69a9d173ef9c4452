#include "CmdItemUse.h"

#include <cstdio>

#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemUseServices.h"

bool CmdInvenNumber::SetArgument(const char* pcArgument)
{
    char cTail = 0;
    m_iValue = -1;
    return pcArgument && std::sscanf(pcArgument, "%d%c", &m_iValue, &cTail) == 1;
}

std::int32_t CmdUseInvenSlot::Execute()
{
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->ActivateBagItem(m_iValue);
    return 0;
}

std::int32_t CmdSendUseConsumeItem::Execute()
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    if (!pkInven || m_iValue < 0 || m_iValue > 254)
        return 0;
    if (const CAppItemBase* pkItem = pkInven->FindItemByInvenIndex(static_cast<uint8_t>(m_iValue)))
        CAppItemUseServices::Get().SendUseItem(pkItem->GetInvenIndex());
    return 0;
}
