#include "CAppClientItemNetLinks.h"

#include <cstdio>

#include "CAppChangeJobSystem.h"
#include "CAppChattingSystem.h"
#include "CAppEventSound.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppMessageArg.h"
#include "CAppStringTable.h"
#include "CAppTargetInfoSystem.h"

namespace
{
CAppClientItemNetLinks s_kItemNetLinks;
} // namespace

void CAppClientItemNetLinks::Install()
{
    CAppItemNetServices::Set(&s_kItemNetLinks);
}

void CAppClientItemNetLinks::Uninstall()
{
    if (CAppItemNetServices::Get() == &s_kItemNetLinks)
        CAppItemNetServices::Set(nullptr);
}

void CAppClientItemNetLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    if (!pkTable || !pcKey)
        return;
    std::vector<CAppMessageArg> kValues;
    for (const std::string& kArg : kArgs)
        kValues.emplace_back(kArg);
    CAppGameMessageDispatcher::GetInstance()->Dispatch(
        kValues.empty() ? pkTable->GetEntry(pcKey) : pkTable->FormatEntryArgs(pcKey, kValues.data(), kValues.size()));
}

void CAppClientItemNetLinks::ShowSystemLine(const char* pcKey, bool)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer();
    if (!pkTable || !pkChat || !pcKey)
        return;
    CAppChatLineInfo kLine;
    kLine.m_ucKind = CAppChattingSystem::SYSTEM;
    const char* pcText = pkTable->GetString(pcKey);
    std::snprintf(kLine.m_acText, sizeof kLine.m_acText, "%s", pcText ? pcText : pcKey);
    pkChat->RecvChat(kLine);
}

void CAppClientItemNetLinks::PlayEventSound(const char* pcName)
{
    CAppEventSound::GetInstance()->Play(pcName);
}

void CAppClientItemNetLinks::OnJobChanged(std::uint32_t uiNewClass)
{
    CAppChangeJobSystem::GetInstance()->OnJobChanged(static_cast<std::int32_t>(uiNewClass));
}

void CAppClientItemNetLinks::SetPanelTarget(std::uint32_t uiObjectID, std::uint32_t uiLevel)
{
    CAppTargetInfoSystem::GetInstance()->OnSelectAnswer(0, uiObjectID, static_cast<std::int32_t>(uiLevel));
}

void CAppClientItemNetLinks::ClearPanelTarget()
{
    CAppTargetInfoSystem::GetInstance()->ClearTarget();
}

void CAppClientItemNetLinks::ConfirmPanelTarget()
{
    CAppTargetInfoSystem::GetInstance()->OnReleaseAnswer(0);
}

std::uint32_t CAppClientItemNetLinks::GetPanelTargetID()
{
    const CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
    return pkTarget ? static_cast<std::uint32_t>(pkTarget->GetTargetId()) : 0xFFFFFFFFu;
}

void CAppClientItemNetLinks::ShowPanelTargetName(const char* pcName)
{
    CAppTargetInfoSystem::GetInstance()->SetTargetName(pcName);
}
