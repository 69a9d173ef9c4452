#include "CAppClientSocialCommandLinks.h"

#include "CAppChattingSystem.h"
#include "CAppContextMenuSystem.h"
#include "CAppGuildRequests.h"
#include "CAppGuildSystem.h"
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

// --- Guild window, upgrade and emblem commands ---

void CAppClientSocialCommandLinks::RunGuildOperation(GuildOperation eOperation)
{
    CAppGuildSystem* pkGuild = CAppGuildSystem::GetInstancePointer();
    if (!pkGuild)
        return;
    switch (eOperation)
    {
    case GuildOperation::eOpenCreateBox:
        pkGuild->OpenCreateBox();
        break;
    case GuildOperation::eSendCreate:
        pkGuild->SendCreate();
        break;
    case GuildOperation::eOpenDisbandBox:
        pkGuild->OpenDisbandBox();
        break;
    case GuildOperation::eOpenDisbandCheckBox:
        pkGuild->OpenDisbandCheckBox();
        break;
    case GuildOperation::eSendDisband:
        pkGuild->SendDisband();
        break;
    case GuildOperation::eOpenInviteBox:
        pkGuild->OpenInviteBox();
        break;
    case GuildOperation::eSendInviteFromBox:
        pkGuild->SendInviteFromBox();
        break;
    case GuildOperation::eOpenCancelJoinAskBox:
        pkGuild->OpenCancelJoinAskBox();
        break;
    case GuildOperation::eSendCancelJoinAsk:
        pkGuild->SendCancelJoinAsk();
        break;
    case GuildOperation::eToggleGuildWindow:
        pkGuild->ToggleGuildForm();
        break;
    case GuildOperation::eOpenJoinAskForm:
        pkGuild->OpenJoinAskForm();
        break;
    case GuildOperation::eSendJoinAsk:
        pkGuild->SendJoinAsk();
        break;
    case GuildOperation::eOpenLeaveBox:
        pkGuild->OpenLeaveBox();
        break;
    case GuildOperation::eSendLeave:
        pkGuild->SendLeave();
        break;
    case GuildOperation::eStartNoticeEdit:
        pkGuild->StartNoticeEdit();
        break;
    case GuildOperation::eSendNotice:
        pkGuild->SendNotice();
        break;
    case GuildOperation::eStartIntroductionEdit:
        pkGuild->StartIntroEdit();
        break;
    case GuildOperation::eSendIntroduction:
        pkGuild->SendIntro();
        break;
    case GuildOperation::eStartMyInfoEdit:
        pkGuild->StartMyInfoEdit();
        break;
    case GuildOperation::eSendMyInfo:
        pkGuild->SendMyInfo();
        break;
    case GuildOperation::eOpenUpgradeBox:
        pkGuild->CheckUpgrade();
        break;
    case GuildOperation::eConfirmUpgrade:
        pkGuild->Upgrade();
        break;
    case GuildOperation::eSendUpgrade:
        pkGuild->SendUpgrade();
        break;
    case GuildOperation::eCloseUpgradeConfirmBox:
        pkGuild->CancelUpgrade();
        break;
    case GuildOperation::eOpenEmblemConfirmBox:
        pkGuild->OpenEmblemConfirm();
        break;
    case GuildOperation::eSendEmblem:
        pkGuild->SendEmblem();
        break;
    case GuildOperation::eCloseEmblemConfirmBox:
        pkGuild->CloseEmblemConfirm();
        break;
    }
}

void CAppClientSocialCommandLinks::KeepGuildInputText()
{
    if (CAppGuildSystem* pkGuild = CAppGuildSystem::GetInstancePointer())
        pkGuild->KeepInputText();
}

void CAppClientSocialCommandLinks::SendGuildInvite(const char* pcName)
{
    if (CAppGuildSystem* pkGuild = CAppGuildSystem::GetInstancePointer())
        pkGuild->SendInvite(pcName);
}

void CAppClientSocialCommandLinks::AnswerGuildInvitation(std::int32_t iFirstID, std::int32_t iSecondID,
                                                         std::int32_t iAnswer, const char*, const char* pcSecondName)
{
    // The family's request shows a refusal with the guild's name, the invitation's second name.
    if (CAppGuildRequests* pkRequests = CAppGuildRequests::Get())
        pkRequests->SendAnswerInvitation(static_cast<std::uint32_t>(iFirstID), static_cast<std::uint32_t>(iSecondID),
                                         static_cast<std::uint8_t>(iAnswer), pcSecondName);
}

void CAppClientSocialCommandLinks::SetGuildDisbandLock(bool bLocked)
{
    if (CAppGuildSystem* pkGuild = CAppGuildSystem::GetInstancePointer())
        pkGuild->SetLock(bLocked);
}

void CAppClientSocialCommandLinks::AnswerGuildCandidate(bool bAccept)
{
    if (CAppGuildSystem* pkGuild = CAppGuildSystem::GetInstancePointer())
        pkGuild->AnswerCandidate(bAccept ? 1 : 0);
}

void CAppClientSocialCommandLinks::AnswerGuildTransfer(std::int32_t iAnswer)
{
    if (CAppGuildSystem* pkGuild = CAppGuildSystem::GetInstancePointer())
        pkGuild->AnswerTransfer(iAnswer);
}

void CAppClientSocialCommandLinks::ShowGuildEmblemWindow(bool bShow)
{
    if (CAppGuildSystem* pkGuild = CAppGuildSystem::GetInstancePointer())
        pkGuild->ShowEmblemForm(bShow);
}

void CAppClientSocialCommandLinks::SelectGuildEmblem(std::int32_t iEmblem)
{
    if (CAppGuildSystem* pkGuild = CAppGuildSystem::GetInstancePointer())
        pkGuild->SelectEmblem(iEmblem);
}

void CAppClientSocialCommandLinks::UncheckGuildEmblemPage(std::int32_t iPage)
{
    if (CAppGuildSystem* pkGuild = CAppGuildSystem::GetInstancePointer())
        pkGuild->UncheckEmblemTab(iPage);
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
