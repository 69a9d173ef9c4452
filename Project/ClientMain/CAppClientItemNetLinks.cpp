#include "CAppClientItemNetLinks.h"

#include <cstdio>

#include "CAppChangeJobSystem.h"
#include "CAppChattingSystem.h"
#include "CAppEventSound.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppMessageArg.h"
#include "CAppSkillWindow.h"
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

void CAppClientItemNetLinks::SkillWindowEvent(std::int32_t iSubtype, std::uint32_t uiA, std::uint32_t uiB,
                                              std::uint32_t uiC, const char* pcBlock, std::uint32_t uiBlockSize)
{
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstance();
    switch (iSubtype)
    {
    case 37:
        // Side, points, entry count and the 4-byte entries; a count past the message is cut to what arrived.
        pkWindow->OnSkillReset(static_cast<std::int32_t>(uiA), static_cast<std::int32_t>(uiB),
                               uiC <= uiBlockSize / 4 ? uiC : uiBlockSize / 4,
                               reinterpret_cast<const std::uint8_t*>(pcBlock));
        break;
    case 38:
        pkWindow->SetResetPoints(0, static_cast<std::int32_t>(uiA));
        pkWindow->SetResetPoints(1, static_cast<std::int32_t>(uiB));
        break;
    case 40:
        pkWindow->OnSkillLearnt(static_cast<std::int32_t>(uiB), static_cast<std::uint8_t>(uiA),
                                static_cast<std::uint16_t>(uiC), nullptr);
        break;
    case 42:
        pkWindow->OnSkillLevelUp(static_cast<std::uint8_t>(uiA), static_cast<std::uint16_t>(uiB));
        break;
    case 43:
        pkWindow->SetSkillPoints(static_cast<std::int32_t>(uiA), static_cast<std::int32_t>(uiB));
        break;
    case 72:
    case 73:
        pkWindow->SetToggleFromServer(static_cast<std::int32_t>(uiA), static_cast<std::uint16_t>(uiB), iSubtype == 72);
        break;
    default:
        break;
    }
}
