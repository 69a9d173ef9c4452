#include "CAppClientSocialCommandLinks.h"

#include "CAppChattingSystem.h"
#include "CAppContextMenuSystem.h"
#include "CAppGuildCandidateSystem.h"
#include "CAppGuildListSystem.h"
#include "CAppGuildMemberInfoSystem.h"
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

void CAppClientSocialCommandLinks::SelectGuildMemberRow(GuildMemberRows eList, std::int32_t iRow)
{
    switch (eList)
    {
    case GuildMemberRows::eMember:
        if (CAppGuildMemberInfoSystem* pkMembers = CAppGuildMemberInfoSystem::GetInstancePointer())
            pkMembers->RequestMemberInfo(iRow);
        return;
    case GuildMemberRows::eMemberGrade:
        if (CAppGuildMemberInfoSystem* pkMembers = CAppGuildMemberInfoSystem::GetInstancePointer())
            pkMembers->SetChosenGrade(iRow);
        return;
    case GuildMemberRows::eCandidate:
        if (CAppGuildCandidateSystem* pkCandidates = CAppGuildCandidateSystem::GetInstancePointer())
            pkCandidates->RequestCandidateInfo(iRow);
        return;
    case GuildMemberRows::eGuild:
        if (CAppGuildListSystem* pkGuilds = CAppGuildListSystem::GetInstancePointer())
            pkGuilds->RequestGuildInfo(iRow);
        return;
    }
}

void CAppClientSocialCommandLinks::RunGuildMemberAction(GuildMemberAction eAction)
{
    CAppGuildMemberInfoSystem* pkMembers = CAppGuildMemberInfoSystem::GetInstancePointer();
    CAppGuildListSystem* pkGuilds = CAppGuildListSystem::GetInstancePointer();
    switch (eAction)
    {
    case GuildMemberAction::eOpenGradeChange:
        if (pkMembers)
            pkMembers->ChangeMemberGrade();
        return;
    case GuildMemberAction::eSendGradeChange:
        if (pkMembers)
            pkMembers->SendMemberGrade();
        return;
    case GuildMemberAction::eSendMasterChange:
        if (pkMembers)
            pkMembers->SendChangeMaster();
        return;
    case GuildMemberAction::eWhisper:
        if (pkMembers)
            pkMembers->WhisperMember();
        return;
    case GuildMemberAction::eMail:
        if (pkMembers)
            pkMembers->MailMember();
        return;
    case GuildMemberAction::eInviteToParty:
        if (pkMembers)
            pkMembers->InviteMemberToParty();
        return;
    case GuildMemberAction::eOpenKickBox:
        if (pkMembers)
            pkMembers->OpenKickBox();
        return;
    case GuildMemberAction::eSendKick:
        if (pkMembers)
            pkMembers->SendMemberKick();
        return;
    case GuildMemberAction::eRequestGuildList:
        if (pkGuilds)
            pkGuilds->RequestGuildList();
        return;
    case GuildMemberAction::eToggleGuildList:
        if (pkGuilds)
            pkGuilds->ToggleGuildList();
        return;
    case GuildMemberAction::eShowAllGuilds:
        // The guild list's "all" control: the list system searches nothing.
        if (pkGuilds)
            pkGuilds->ShowAll();
        return;
    }
}
