#include "CAppClientSocialCommandLinks.h"

#include "CAppChattingSystem.h"
#include "CAppContextMenuSystem.h"
#include "CAppUIManager.h"
#include "UIForm.h"

namespace
{
const char* FormName(SocialCommandTarget::ChatForm eForm)
{
    switch (eForm)
    {
    case SocialCommandTarget::ChatForm::eModeSelect:
        return "UID_CHTYPE_SELECT_VIEW";
    case SocialCommandTarget::ChatForm::eHelp:
        return "UID_CHAT_HELP_VIEW";
    case SocialCommandTarget::ChatForm::eActionCommands:
        return "UID_ACTION_HELP_VIEW";
    case SocialCommandTarget::ChatForm::eWhisperList:
        return "UID_WHISPERLIST_VIEW";
    }
    return "";
}
} // namespace

void CAppClientSocialCommandLinks::ToggleChatForm(ChatForm eForm, bool bClose)
{
    CAppUIManager* pkManager = CAppUIManager::GetInstancePointer();
    UIForm* pkForm = pkManager ? pkManager->FindForm(FormName(eForm)) : nullptr;
    if (!pkForm)
        return;
    if (bClose)
    {
        pkForm->SetShow(false);
        pkManager->SetPopup(nullptr);
        return;
    }
    const bool bShow = !pkForm->IsShow();
    pkForm->SetShow(bShow);
    if (!bShow)
        return;
    // The help view and the emote list share the place beside the chat window.
    if (eForm == ChatForm::eHelp)
        if (UIForm* pkActions = pkManager->FindForm(FormName(ChatForm::eActionCommands)))
            pkActions->SetShow(false);
    pkManager->SetPopup(pkForm);
}

void CAppClientSocialCommandLinks::ToggleChatOptionWindow()
{
    CAppUIManager* pkManager = CAppUIManager::GetInstancePointer();
    UIForm* pkForm = pkManager ? pkManager->FindForm("UID_CHATOPTIONFORM") : nullptr;
    if (!pkForm)
        return;
    const bool bShow = !pkForm->IsShow();
    pkForm->SetShow(bShow);
    // Shown, its check boxes take the stored options.
    if (bShow)
        if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
            pkChat->LoadChatOption();
}

bool CAppClientSocialCommandLinks::IsContextMenuOnTarget()
{
    const CAppContextMenuSystem* pkMenu = CAppContextMenuSystem::GetInstancePointer();
    return pkMenu && pkMenu->IsFromTarget();
}
