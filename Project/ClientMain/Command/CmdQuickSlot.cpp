/*
 * Lets text commands use, switch, clear and fill the quick slot bar. The shared SetArgument reads
 * up to three numbers and their count, and each Execute that takes numbers checks that count
 * before it reads them, since values past it may be left from an earlier text. Every Execute
 * returns 0, and nothing happens when the bar does not exist.
 */
#include "CmdQuickSlot.h"

#include <cstdio>

#include "CAppInventorySystem.h"
#include "CAppQuickSlotSystem.h"
#include "CAppSkillList.h"
#include "CAppSkillWindow.h"

namespace
{
CAppQuickSlotSystem* QuickSlotBar()
{
    return CAppQuickSlotSystem::GetInstancePointer();
}

// A number that fits a slot or position; anything else becomes NO_SLOT, which the bar ignores.
uint16_t QuickSlotNumber(std::int32_t iValue)
{
    return iValue >= 0 && iValue < 0xFFFF ? static_cast<uint16_t>(iValue) : CAppQuickSlotSystem::NO_SLOT;
}
} // namespace

bool CmdQuickSlotArguments::SetArgument(const char* pcArgument)
{
    m_iCount = 0;
    if (!pcArgument)
        return false;
    char acTail = 0;
    // The trailing %c catches anything after a third number: "1,2,3x" reads four fields and is
    // refused. After one or two numbers extra text just ends the scan, so "1,2x" counts as two. An
    // empty text returns a negative count, taken as 0.
    const int iRead = std::sscanf(pcArgument, "%d,%d,%d%c", &m_aiValues[0], &m_aiValues[1], &m_aiValues[2], &acTail);
    m_iCount = iRead < 0 ? 0 : (iRead > 3 ? 0 : iRead);
    return m_iCount > 0;
}

std::int32_t CmdUseQuickSlot::Execute()
{
    if (CAppQuickSlotSystem* pkBar = QuickSlotBar(); pkBar && m_iCount >= 1)
        pkBar->UseSlot(QuickSlotNumber(m_aiValues[0]));
    return 0;
}

std::int32_t CmdSetQuickSlotSet::Execute()
{
    if (CAppQuickSlotSystem* pkBar = QuickSlotBar(); pkBar && m_iCount >= 1)
        pkBar->SetSet(m_aiValues[0]);
    return 0;
}

std::int32_t CmdNextQuickSlotSet::Execute()
{
    if (CAppQuickSlotSystem* pkBar = QuickSlotBar())
        pkBar->NextSet();
    return 0;
}

std::int32_t CmdPrevQuickSlotSet::Execute()
{
    if (CAppQuickSlotSystem* pkBar = QuickSlotBar())
        pkBar->PrevSet();
    return 0;
}

std::int32_t CmdToggleQuickSlotMode::Execute()
{
    if (CAppQuickSlotSystem* pkBar = QuickSlotBar())
        pkBar->ToggleMode();
    return 0;
}

std::int32_t CmdUnlinkQuickSlot::Execute()
{
    if (CAppQuickSlotSystem* pkBar = QuickSlotBar(); pkBar && m_iCount >= 1)
        pkBar->ClearSlot(QuickSlotNumber(m_aiValues[0]));
    return 0;
}

std::int32_t CmdLinkInvenItemToQuickSlot::Execute()
{
    CAppQuickSlotSystem* pkBar = QuickSlotBar();
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // The serial is range-checked before the cast to 16 bits; otherwise 65536 would wrap to 0 and
    // pick another item.
    if (!pkBar || !pkInven || m_iCount < 2 || m_aiValues[0] < 0 || m_aiValues[0] > 0xFFFF)
        return 0;
    // The second number is a position that the bar converts to a slot index; the equipment command
    // below passes its number as the slot itself.
    if (CAppItemBase* pkItem = pkInven->FindItemBySerial(static_cast<uint16_t>(m_aiValues[0])))
        pkBar->RegisterItem(pkItem, pkBar->GetSlotIndex(QuickSlotNumber(m_aiValues[1])));
    return 0;
}

std::int32_t CmdLinkEquipItemToQuickSlot::Execute()
{
    CAppQuickSlotSystem* pkBar = QuickSlotBar();
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    if (!pkBar || !pkInven || m_iCount < 2 || m_aiValues[0] < 0 || m_aiValues[0] >= CAppInventorySystem::EQUIP_SLOT_CNT)
        return 0;
    if (CAppItemBase* pkItem = pkInven->GetEquipItem(m_aiValues[0]))
        pkBar->RegisterItem(pkItem, QuickSlotNumber(m_aiValues[1]));
    return 0;
}

std::int32_t CmdLinkSkillToQuickSlot::Execute()
{
    CAppQuickSlotSystem* pkBar = QuickSlotBar();
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    CAppSkillList* pkList = pkWindow ? pkWindow->GetCurrentSkillList() : nullptr;
    if (!pkBar || !pkList || m_iCount < 2)
        return 0;
    CAppSkillObjectBase* pkSkill = pkList->GetAt(m_aiValues[0]);
    if (!pkSkill)
        return 0;
    const uint16_t usNumber = QuickSlotNumber(m_aiValues[1]);
    // A third number of 1 marks the second as a slot index to use directly; without it, or with
    // another value, the bar converts it from a position.
    const bool bSlot = m_iCount >= 3 && m_aiValues[2] == 1;
    pkBar->RegisterSkill(pkSkill, bSlot ? usNumber : pkBar->GetSlotIndex(usNumber));
    return 0;
}
