#include "CAppClientQuestNetLinks.h"

#include "CAppClientSocialOutput.h"
#include "CAppEventSound.h"
#include "CAppQuestMsgProtocolManager.h"
#include "CAppQuestSystem.h"
#include "CAppUnansweredServices.h"

namespace
{
CAppClientQuestNetLinks s_kQuestNetLinks;

void QuestRuntime()
{
    ReportNotBuilt(CAppUnanswered::eQuestRuntime);
}
} // namespace

void CAppClientQuestNetLinks::Install()
{
    CAppQuestMsgProtocolManager::SetServices(&s_kQuestNetLinks);
}

void CAppClientQuestNetLinks::Uninstall()
{
    if (CAppQuestMsgProtocolManager::GetServices() == &s_kQuestNetLinks)
        CAppQuestMsgProtocolManager::SetServices(nullptr);
}

void CAppClientQuestNetLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppClientSocialOutput::ShowMessage(pcKey, kArgs);
}

void CAppClientQuestNetLinks::ShowBox(const char* pcKey)
{
    CAppClientSocialOutput::ShowBox(pcKey, {});
}

void CAppClientQuestNetLinks::PlayEventSound(const char* pcName)
{
    CAppEventSound::GetInstance()->Play(pcName);
}

void CAppClientQuestNetLinks::AddQuest(std::uint16_t, std::uint8_t)
{
    ShowMessage("QUESTGET_MSG1", {});
    PlayEventSound("questaccept");
    QuestRuntime();
}

bool CAppClientQuestNetLinks::HasQuest(std::uint8_t)
{
    QuestRuntime();
    return false;
}

void CAppClientQuestNetLinks::RemoveQuestMarks(std::uint8_t)
{
    QuestRuntime();
}

void CAppClientQuestNetLinks::OnRewarded(std::uint8_t)
{
    PlayEventSound("questcomplete");
    QuestRuntime();
}

void CAppClientQuestNetLinks::SetWorkCount(std::uint8_t, std::uint8_t, std::uint16_t)
{
    QuestRuntime();
}

void CAppClientQuestNetLinks::SetWorkPass(std::uint8_t, std::uint8_t, std::uint8_t)
{
    QuestRuntime();
}

void CAppClientQuestNetLinks::SetComplete(std::uint8_t, bool)
{
    QuestRuntime();
}

void CAppClientQuestNetLinks::SetFailure(std::uint8_t, bool bFailure)
{
    if (bFailure)
        PlayEventSound("questfail");
    QuestRuntime();
}

void CAppClientQuestNetLinks::EndQuest(std::uint8_t)
{
    QuestRuntime();
}

void CAppClientQuestNetLinks::AddHistory(std::uint16_t, std::uint16_t)
{
    QuestRuntime();
}

void CAppClientQuestNetLinks::SetQuestTimer(std::uint8_t, std::uint32_t)
{
    QuestRuntime();
}

void CAppClientQuestNetLinks::ShowJointResult(std::uint32_t uiResult)
{
    if (uiResult == 20)
        ShowMessage("TARGETPC_FAR_FROMPC_MSG1", {});
}

void CAppClientQuestNetLinks::OnJointAsk(std::uint32_t, std::uint16_t)
{
    QuestRuntime();
}

void CAppClientQuestNetLinks::OnJointQuestGiven(std::uint32_t uiResult)
{
    if (uiResult != 0)
        ShowMessage("QUESTGET_FAILUREMSG1", {});
}

void CAppClientQuestNetLinks::OnJointAnswer(std::uint32_t, std::uint32_t, std::uint16_t)
{
    QuestRuntime();
}

void CAppClientQuestNetLinks::SetQuestState(std::uint16_t, std::uint8_t)
{
    QuestRuntime();
}

void CAppClientQuestNetLinks::ShowPartyQuestResult(std::uint32_t, std::uint8_t)
{
    QuestRuntime();
}

void CAppClientQuestNetLinks::SetGuardNPC(std::int32_t)
{
    QuestRuntime();
}

void CAppClientQuestNetLinks::SetGuardNPCState(std::uint32_t uiObjectID, std::uint32_t uiValue)
{
    CAppQuestSystem::GetInstance()->SetGuardInfo(uiObjectID, static_cast<std::int32_t>(uiValue));
}

void CAppClientQuestNetLinks::SetGuardNPCPath(std::uint32_t, std::uint32_t, std::uint16_t)
{
    QuestRuntime();
}

void CAppClientQuestNetLinks::SetLimitTime(std::uint16_t, std::uint32_t)
{
    QuestRuntime();
}

void CAppClientQuestNetLinks::SetQuestItemInfo(std::uint16_t, std::uint32_t)
{
    QuestRuntime();
}
