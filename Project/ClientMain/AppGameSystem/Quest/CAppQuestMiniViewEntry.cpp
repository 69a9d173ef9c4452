/*
 * Fills the text lines of one running quest in the mini view, looking the quest up by slot at each
 * refresh instead of holding a pointer that could outlive it.
 */
#include "CAppQuestMiniViewEntry.h"

#include "AppStringText.h"
#include "CAppQuestSystem.h"
#include "NiColorA.h"
#include "UIStaticText.h"

CAppQuestMiniViewEntry::CAppQuestMiniViewEntry(std::uint16_t usSlot) : m_usSlot(usSlot)
{
    // The key is signed, so slots above 0x7FFF become negative keys; NO_SLOT becomes -1.
    SetKey(static_cast<std::int16_t>(usSlot));
}

void CAppQuestMiniViewEntry::UpdateTexts()
{
    const CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer();
    const CAppRunningQuest* pkQuest = pkQuests && m_usSlot != NO_SLOT ? pkQuests->FindRunningQuest(m_usSlot) : nullptr;
    if (pkQuest == nullptr || pkQuest->m_pkInfo == nullptr)
        return;
    const CQuestInfo& kInfo = *pkQuest->m_pkInfo;
    if (UIStaticText* pkTitle = GetTitle())
        pkTitle->SetText(AppStringText::Format("[%s]", kInfo.m_kTitle.c_str()).c_str(), false);
    const std::int32_t iWorks = pkQuest->GetWorkCount();
    for (std::int32_t i = 0; i < LINE_COUNT; ++i)
    {
        UIStaticText* pkLine = GetLine(i);
        if (pkLine == nullptr)
            continue;
        // Lines beyond the quest's works are blanked, or they would keep text from an earlier
        // refresh.
        if (i >= iWorks)
        {
            pkLine->SetText("", false);
            continue;
        }
        pkLine->SetColor(pkQuest->m_aucPass[i] ? NiColorA(1.0f, 1.0f, 1.0f, 1.0f) : NiColorA(0.7f, 0.7f, 0.7f, 1.0f));
        pkLine->SetText(AppStringText::Format("-%s %d/%d", kInfo.m_kWorks[i].m_kText.c_str(),
                                              int(pkQuest->m_ausCounts[i]), int(pkQuest->GetMissionMaxCount(i)))
                            .c_str(),
                        false);
    }
    // The title counts as a text too: a quest with two works reports 3.
    SetTextCount(iWorks + 1);
}
