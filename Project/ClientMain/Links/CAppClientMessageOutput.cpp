/*
 * Passes each text straight on to the UI system that shows it and keeps no state between calls.
 * The portrait system may be absent, in which case nobody is talking and a script is dropped.
 */
#include "CAppClientMessageOutput.h"

#include "CAppChattingSystem.h"
#include "CAppPortraitSystem.h"
#include "UICenterSysMsgManager.h"
#include "UIMessageBoxManager.h"

void CAppClientMessageOutput::AddChatLine(int32_t iChatKind, const char* pcText)
{
    // The range is tested before the narrowing cast: a kind of 256 would otherwise become 0 as a
    // byte and pass for a valid kind.
    if (iChatKind >= 0 && iChatKind < static_cast<int32_t>(CAppChattingSystem::KIND_COUNT))
        CAppChattingSystem::GetInstance()->AddSystemLine(static_cast<std::uint8_t>(iChatKind), pcText);
}

void CAppClientMessageOutput::AddCenterMessage(const char* pcText)
{
    UICenterSysMsgManager::GetInstance()->AddMessage(pcText);
}

void CAppClientMessageOutput::ShowMessageBox(const char* pcTitle, const char* pcText, int32_t iKind, int32_t iPosition,
                                             bool bModal)
{
    // A text an open box already shows is refused by the manager.
    UIMessageBoxManager::GetInstance()->ShowMessageBox(pcTitle, pcText, iKind, iPosition, bModal);
}

bool CAppClientMessageOutput::IsTalking() const
{
    const CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
    return pkPortrait && pkPortrait->IsTalking();
}

void CAppClientMessageOutput::SetPortraitScript(const char* pcText)
{
    if (CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer())
        pkPortrait->SetScript(pcText);
}
