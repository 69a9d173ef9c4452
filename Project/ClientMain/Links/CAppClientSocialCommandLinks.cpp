/*
 * Carries out the social commands by handing each one to the chat, guild or guild-war system that
 * does the work. Systems are looked up at the moment of the call, and where a lookup comes back
 * null the command is dropped or a default answer is returned. Nothing is stored here: the chosen
 * territory and the new tax rate are written into CGWTerritoryData, and GetGuildWarState and
 * GetGuildWarTerritory read them back from there. Guild-war windows are reached through the form
 * map, while requests go out through CAppGuildWarMsgProtocolManager. Changing a local record,
 * updating a window and sending a request are separate calls that the command code has to combine.
 */
#include "CAppClientSocialCommandLinks.h"

#include <algorithm>

#include "AppGameAccessors.h"
#include "CAppActorModelInstance.h"
#include "CAppAvatarActor.h"
#include "CAppBankSystem.h"
#include "CAppChattingSystem.h"
#include "CAppContextMenuSystem.h"
#include "CAppGuildCandidateSystem.h"
#include "CAppGuildInfo.h"
#include "CAppGuildListSystem.h"
#include "CAppGuildMemberInfoSystem.h"
#include "CAppGuildRequests.h"
#include "CAppGuildSystem.h"
#include "CAppGuildWarMsgProtocolManager.h"
#include "CAppGuildWarSystem.h"
#include "CAppPCTradeSystem.h"
#include "CAppPartySystem.h"
#include "CAppStageManager.h"
#include "CAppUIManager.h"
#include "CGWFormMap.h"
#include "CGWRequestUI.h"
#include "CGWTerritoryData.h"

namespace
{
// The guild-war windows (null before they are made).
CGWFormMap* GuildWarForms()
{
    // The cast gives null both for missing forms and for a container of another type, so each
    // caller tests the result before using it.
    return dynamic_cast<CGWFormMap*>(CAppGuildWarSystem::GetInstance()->GetForms());
}

// Finds one guild-war window and casts it to the type the caller expects. The enum value is used
// directly as the form map's number, so the two numberings have to stay in step. The result is
// null when the map or the form is missing, or when the form is not a T.
template <class T> T* GuildWarWindow(SocialCommandTarget::GuildWarForm eForm)
{
    CGWFormMap* pkForms = GuildWarForms();
    return pkForms ? dynamic_cast<T*>(pkForms->GetForm(static_cast<std::int32_t>(eForm))) : nullptr;
}

// The pointer may be null; the request methods below test it and send nothing in that case.
CAppGuildWarMsgProtocolManager* GuildWarFamily()
{
    return CAppGuildWarMsgProtocolManager::Get();
}

// The territory index of a command (4 and above are no territory).
std::uint32_t GuildWarTerritoryIndex(std::uint32_t uiTerritory)
{
    // Folding every index out of range into one marker leaves readers a single value to test. With
    // a count of 4, index 3 stays 3, while 4 and 0xFFFFFFFF both become NO_TERRITORY. It is
    // applied when the reservation is written and again when it is read.
    return uiTerritory < CGWTerritoryData::TERRITORY_COUNT ? uiTerritory : CGWTerritoryData::NO_TERRITORY;
}
} // namespace

// The chat forms belong to the chat system the client made at start-up: a command makes none of its own.
void CAppClientSocialCommandLinks::ToggleChatForm(ChatForm eForm, bool bClose)
{
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer();
    if (!pkChat)
        return;
    // bClose is handed on as it came, and a value without a case changes nothing.
    switch (eForm)
    {
    case ChatForm::eModeSelect:
        pkChat->ToggleInputModeSelectForm(bClose);
        break;
    case ChatForm::eHelp:
        pkChat->ToggleChatHelpForm(bClose);
        break;
    case ChatForm::eActionCommands:
        pkChat->ToggleActionHelpForm(bClose);
        break;
    case ChatForm::eWhisperList:
        pkChat->ToggleWhisperListForm(bClose);
        break;
    }
}

void CAppClientSocialCommandLinks::ToggleChatOptionWindow()
{
    if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
        pkChat->ToggleOptionForm();
}

// Without a context menu system the answer is false, the same as for a menu opened from somewhere
// else.
bool CAppClientSocialCommandLinks::IsContextMenuOnTarget()
{
    const CAppContextMenuSystem* pkMenu = CAppContextMenuSystem::GetInstancePointer();
    return pkMenu && pkMenu->IsFromTarget();
}

// --- Guild window, upgrade and emblem commands ---

void CAppClientSocialCommandLinks::RunGuildOperation(GuildOperation eOperation)
{
    // One test covers the whole switch below. Each value runs exactly one call, and the order of
    // the steps, such as opening a box before sending its content, is not tracked here.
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
    // The upgrade values do not match the guild system's method names: opening the box runs
    // CheckUpgrade, confirming runs Upgrade, sending runs SendUpgrade and closing the confirm box
    // runs CancelUpgrade. Keep this mapping in mind when searching for callers.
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

// The signed IDs keep their 32 bits when cast to unsigned, but the answer is cut to its low byte,
// so only 0 to 255 arrive unchanged; 256 would arrive as 0. The first name has no parameter name
// because the request does not take it.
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

// The guild system takes this answer as a number, so accept becomes 1 and refuse 0;
// AnswerGuildTransfer below passes its number through as it is.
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
}

void CAppClientSocialCommandLinks::SelectGuildMemberRow(GuildMemberRows eList, std::int32_t iRow)
{
    // The row counts within the list that eList names. For members, applicants and guilds it
    // starts an information request, while for the grade list it only sets the chosen grade. Each
    // system is looked up inside its own case, so a missing one silences only its own rows.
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
    // Both systems are fetched first, but each case tests only the one it uses, so the guild list
    // still works without the member system. The actions carry no member or row: the systems act
    // on what they already hold, and SelectGuildMemberRow is the method here that gives them a
    // row.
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

// Joins two records of the same territory: the fixed conditions of the war and the owner's guild,
// taxes and money. Both must exist, and on false kTerritory is left untouched, so a caller must
// test the result before reading it.
bool CAppClientSocialCommandLinks::GetGuildWarTerritory(std::uint32_t uiTerritory, GuildWarTerritory& kTerritory)
{
    CGWTerritoryData* pkData = CGWTerritoryData::GetInstance();
    const CGWTerritoryRecord* pkRecord = pkData ? pkData->GetTerritory(uiTerritory) : nullptr;
    const CGWOwnerRecord* pkOwner = pkData ? pkData->GetOwner(uiTerritory) : nullptr;
    if (!pkRecord || !pkOwner)
        return false;
    kTerritory.m_kRequestKey = pkRecord->m_kRequestKey;
    kTerritory.m_uiMinMembers = pkRecord->m_uiMinMembers;
    kTerritory.m_uiMaxMembers = pkRecord->m_uiMaxMembers;
    // The limit is copied without conversion into a field counted in seconds, whereas
    // FillGuildWarRequestForm takes minutes; 1800 stays 1800 here.
    kTerritory.m_uiSeconds = pkRecord->m_uiTimeLimit;
    kTerritory.m_kOwnerGuild = pkOwner->m_kGuildName;
    kTerritory.m_uiTaxRate = pkOwner->m_uiTaxRate;
    // This is the value SetGuildWarNewTaxRate writes, kept apart from the current rate above.
    kTerritory.m_uiNewTaxRate = pkOwner->m_uiNewTaxRate;
    kTerritory.m_uiMoney = pkOwner->m_uiMoney;
    kTerritory.m_uiMaxTaxRate = pkOwner->m_uiMaxTaxRate;
    return true;
}

// Without territory data the caller gets a default-constructed state, with no separate sign that
// the data was missing.
SocialCommandTarget::GuildWarState CAppClientSocialCommandLinks::GetGuildWarState()
{
    GuildWarState kState;
    if (CGWTerritoryData* pkData = CGWTerritoryData::GetInstance())
    {
        const CGWReservation& kReservation = pkData->GetReservation();
        kState.m_uiPhase = kReservation.m_uiState;
        // GetReservation hands out a reference that other code can write through, so the index is
        // folded again here instead of relying on SetGuildWarChosenTerritory having done it.
        kState.m_uiChosenTerritory = GuildWarTerritoryIndex(kReservation.m_uiTerritory);
        kState.m_iStartHour = kReservation.m_sHour;
        kState.m_iStartMinute = kReservation.m_sMinute;
    }
    return kState;
}

// The two halves are filled independently: the guild fields keep their defaults when the player
// has no guild, while the member count depends only on the member system.
SocialCommandTarget::GuildWarPlayer CAppClientSocialCommandLinks::GetGuildWarPlayer()
{
    GuildWarPlayer kPlayer;
    if (const CAppGuildInfo* pkGuild = CAppGuildInfo::GetInstancePointer(); pkGuild && pkGuild->HasGuild())
    {
        kPlayer.m_iGuildID = pkGuild->GetGuildID();
        kPlayer.m_iMemberGrade = pkGuild->GetMemberGrade();
        kPlayer.m_kGuildName = pkGuild->GetGuildName();
    }
    // The clamp must come before the cast: a count of -1 would otherwise turn into 4294967295
    // eligible members.
    if (const CAppGuildMemberInfoSystem* pkMembers = CAppGuildMemberInfoSystem::GetInstancePointer())
        kPlayer.m_uiEligibleMembers = static_cast<std::uint32_t>(std::max(0, pkMembers->CountOnlineAboveBasic()));
    return kPlayer;
}

// Gathers the facts that decide whether the player may enter, but judges none of them; that is
// left to the caller.
SocialCommandTarget::GuildWarAdmission CAppClientSocialCommandLinks::GetGuildWarAdmission()
{
    GuildWarAdmission kState;
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    kState.m_bLandWorld = pkStages && pkStages->IsLandWorld();
    // Without an avatar the fields in this block keep their defaults, and m_bHasAvatar lets the
    // caller tell those from real answers.
    if (const CAppAvatarActor* pkAvatar = GetAvatarActor())
    {
        kState.m_bHasAvatar = true;
        kState.m_bStunned = pkAvatar->IsStunned();
        kState.m_iActionState = pkAvatar->GetActionState();
        kState.m_bSeated = pkAvatar->TestFlags(1);
        // Moving needs the walk and run sequences of the avatar's animation set.
        const CAppActorAnimation* pkAnimation = pkAvatar->GetActorManager();
        // Both sequences are required, so an avatar that has 10 but lacks 20 counts as unable to
        // move, as does one without an animation set.
        kState.m_bCanMove = pkAnimation && pkAnimation->HasSequence(10) && pkAnimation->HasSequence(20);
        // The avatar marks "no opponent" with 0xFFFFFFFF, which is reported as -1; an opponent
        // 1234 is passed on as 1234.
        kState.m_iDuelTarget =
            pkAvatar->GetDuelOpponent() == 0xFFFFFFFFu ? -1 : static_cast<std::int32_t>(pkAvatar->GetDuelOpponent());
    }
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    // A party, trade or bank system that does not exist reads as no party, trade state 0 and no
    // bank window, so it raises no obstacle of its own.
    kState.m_bInParty = pkParty && pkParty->HasMembers();
    const CAppPCTradeSystem* pkTrade = CAppPCTradeSystem::GetInstancePointer();
    kState.m_iTradeState = pkTrade ? pkTrade->GetTradeState() : 0;
    const CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer();
    kState.m_bBankShown = pkBank && pkBank->IsShown();
    return kState;
}

// Records the choice locally and sends nothing; RequestGuildWarJoin does the sending. The new
// member list replaces the earlier one, and it is stored even when the territory index is folded
// to NO_TERRITORY.
void CAppClientSocialCommandLinks::SetGuildWarChosenTerritory(std::uint32_t uiTerritory,
                                                              const std::vector<std::uint32_t>& kMembers)
{
    if (CGWTerritoryData* pkData = CGWTerritoryData::GetInstance())
    {
        CGWReservation& kReservation = pkData->GetReservation();
        kReservation.m_uiTerritory = GuildWarTerritoryIndex(uiTerritory);
        kReservation.m_kMembers = kMembers;
    }
}

// Changes only the new rate in the owner record and leaves the current rate alone. The manage
// window is updated by SetGuildWarManageNewRate and the request is sent by RequestGuildWarTaxRate;
// none of the three calls another. A territory without an owner record is ignored.
void CAppClientSocialCommandLinks::SetGuildWarNewTaxRate(std::uint32_t uiTerritory, std::uint32_t uiRate)
{
    CGWTerritoryData* pkData = CGWTerritoryData::GetInstance();
    if (CGWOwnerRecord* pkOwner = pkData ? pkData->GetOwner(uiTerritory) : nullptr)
        pkOwner->m_uiNewTaxRate = uiRate;
}

bool CAppClientSocialCommandLinks::IsPortWarStage()
{
    // A static call, so it needs no protocol manager instance, unlike the requests below.
    return CAppGuildWarMsgProtocolManager::IsPortWarStage();
}

bool CAppClientSocialCommandLinks::HasGuildWarForm(GuildWarForm eForm)
{
    CGWFormMap* pkForms = GuildWarForms();
    return pkForms && pkForms->HasForm(static_cast<std::int32_t>(eForm));
}

// Showing and hiding goes through the guild-war system, not directly to the form map that
// HasGuildWarForm asks.
void CAppClientSocialCommandLinks::ShowGuildWarForm(GuildWarForm eForm, bool bShow)
{
    CAppGuildWarSystem::GetInstance()->ShowForm(static_cast<std::int32_t>(eForm), bShow);
}

void CAppClientSocialCommandLinks::ResetGuildWarForm(GuildWarForm eForm)
{
    // Asking for the base type CUIBase lets one call reset any kind of guild-war window.
    if (CUIBase* pkForm = GuildWarWindow<CUIBase>(eForm))
        pkForm->Reset();
}

void CAppClientSocialCommandLinks::FillGuildWarRequestForm(const std::string& kTitle, std::uint32_t uiMin,
                                                           std::uint32_t uiMax, std::uint32_t uiMinutes)
{
    CGWRequestUI* pkRequest = GuildWarWindow<CGWRequestUI>(GuildWarForm::eRequest);
    // Leaving early avoids copying the whole member list for a window that is not there.
    if (!pkRequest)
        return;
    // The guild's member list is the list to choose from; the player's own record picks the group shown.
    std::vector<CAppGuildMember> kMembers;
    // Members are copied by value, so the list does not depend on the member system's pointers
    // afterwards. Rows without a record are skipped, which means the list can be shorter than
    // GetMemberCount and its positions can differ from the member system's.
    if (const CAppGuildMemberInfoSystem* pkMembers = CAppGuildMemberInfoSystem::GetInstancePointer())
        for (std::int32_t i = 0; i < pkMembers->GetMemberCount(); ++i)
            if (const CAppGuildMember* pkMember = pkMembers->GetMemberAt(i))
                kMembers.push_back(*pkMember);
    const CAppAvatarActor* pkAvatar = GetAvatarActor();
    // Without an avatar the name is passed as an empty string.
    pkRequest->Set(kTitle, uiMin, uiMax, uiMinutes, kMembers, pkAvatar ? pkAvatar->GetName() : std::string());
}

void CAppClientSocialCommandLinks::SelectGuildWarRequestMember(std::int32_t iRow)
{
    // Negative rows are dropped before the cast, since -1 as a size_t would become the largest
    // possible index.
    if (CGWRequestUI* pkRequest = GuildWarWindow<CGWRequestUI>(GuildWarForm::eRequest); pkRequest && iRow >= 0)
        pkRequest->SelectRow(static_cast<std::size_t>(iRow));
}

// An empty result means either that nobody is chosen or that the request window does not exist;
// HasGuildWarForm can tell the two apart.
std::vector<std::uint32_t> CAppClientSocialCommandLinks::GetGuildWarChosenMembers()
{
    const CGWRequestUI* pkRequest = GuildWarWindow<CGWRequestUI>(GuildWarForm::eRequest);
    return pkRequest ? pkRequest->GetSelectedIDs() : std::vector<std::uint32_t>();
}

// Passes in all four figures at once; a later change of the new rate alone goes through
// SetGuildWarManageNewRate.
void CAppClientSocialCommandLinks::OpenGuildWarManageForm(std::uint32_t uiRate, std::uint32_t uiNewRate,
                                                          std::uint32_t uiMoney, std::uint32_t uiMaxRate)
{
    if (CGWFormMap* pkForms = GuildWarForms())
        pkForms->OpenManage(uiRate, uiNewRate, uiMoney, uiMaxRate);
}

void CAppClientSocialCommandLinks::SetGuildWarManageNewRate(std::uint32_t uiRate)
{
    if (CGWFormMap* pkForms = GuildWarForms())
        pkForms->SetManageChangeRate(uiRate);
}

void CAppClientSocialCommandLinks::ShowGuildWarBox(GuildWarForm eBox, const std::string& kTitle,
                                                   const std::string& kText)
{
    // Only the reservation box and the join box take a title and text here. Any other form value,
    // like a missing form map, falls through both branches and shows nothing.
    CGWFormMap* pkForms = GuildWarForms();
    if (pkForms && eBox == GuildWarForm::eReservateBox)
        pkForms->ShowReservationBox(kTitle, kText);
    else if (pkForms && eBox == GuildWarForm::eJoinBox)
        pkForms->ShowJoinBox(kTitle, kText);
}

void CAppClientSocialCommandLinks::RequestGuildWarTerritoryInfo(std::uint32_t uiTerritory)
{
    if (CAppGuildWarMsgProtocolManager* pkFamily = GuildWarFamily())
        pkFamily->SendRequestTerritoryInfo(uiTerritory);
}

// The ranking is asked for with the territory list request, so its name differs from the
// command's.
void CAppClientSocialCommandLinks::RequestGuildWarRanking(std::uint32_t uiTerritory)
{
    if (CAppGuildWarMsgProtocolManager* pkFamily = GuildWarFamily())
        pkFamily->SendRequestTerritoryList(uiTerritory);
}

// The members come from the parameter and not from the stored reservation, so the caller has to
// pass the same list to both. The request takes the guild ID last, after the members.
void CAppClientSocialCommandLinks::RequestGuildWarJoin(std::uint32_t uiTerritory, std::int32_t iGuildID,
                                                       const std::vector<std::uint32_t>& kMembers)
{
    if (CAppGuildWarMsgProtocolManager* pkFamily = GuildWarFamily())
        pkFamily->SendGuildWarReservation(uiTerritory, kMembers, static_cast<std::uint32_t>(iGuildID));
}

// Sends the request only; the reservation held in the territory data is not cleared here.
void CAppClientSocialCommandLinks::RequestGuildWarCancel(std::uint32_t uiTerritory, std::int32_t iGuildID)
{
    if (CAppGuildWarMsgProtocolManager* pkFamily = GuildWarFamily())
        pkFamily->SendGuildWarCancel(uiTerritory, static_cast<std::uint32_t>(iGuildID));
}

void CAppClientSocialCommandLinks::RequestGuildWarTaxRate(std::uint32_t uiTerritory, std::uint32_t uiRate)
{
    if (CAppGuildWarMsgProtocolManager* pkFamily = GuildWarFamily())
        pkFamily->SendChangeTaxRate(uiTerritory, uiRate);
}

// The owner record's money is not lowered here, so GetGuildWarTerritory goes on returning the old
// sum until that record is updated.
void CAppClientSocialCommandLinks::RequestGuildWarDrawOutTax(std::uint32_t uiTerritory, std::uint32_t uiMoney)
{
    if (CAppGuildWarMsgProtocolManager* pkFamily = GuildWarFamily())
        pkFamily->SendDrawoutTax(uiTerritory, uiMoney);
}

// Both warps are run by the guild-war system itself and do not use the request family above.
void CAppClientSocialCommandLinks::WarpGuildWarBattleField()
{
    CAppGuildWarSystem::GetInstance()->WarpBattleField();
}

void CAppClientSocialCommandLinks::WarpGuildWarHome()
{
    CAppGuildWarSystem::GetInstance()->WarpHome();
}
