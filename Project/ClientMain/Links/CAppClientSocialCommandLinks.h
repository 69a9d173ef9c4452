// CAppClientSocialCommandLinks: the client's answer to what the commands ask of the chat windows
// (SocialCommandTarget): the chat window's side forms and its option form, shown and hidden through the UI
// manager as the UI manager's popup, the option form's check boxes filled by the chat system (a form the layouts
// lack is left alone); the context menu's origin from the context menu system; the guild commands' operations from
// the guild window system, the guild member window's, the applicant list's and the guild list's from theirs; the
// guild war's commands by the guild-war system, its windows and the territory data, the player's guild and member
// list, the stage, the avatar, the party, trade and bank systems and the family-80 requests. Installed while the
// UI managers exist.
// Main thread only.
#pragma once

#include "SocialCommandTarget.h"

class CAppClientSocialCommandLinks : public SocialCommandTarget
{
public:
    void ToggleChatForm(ChatForm eForm, bool bClose) override;
    void ToggleChatOptionWindow() override;
    bool IsContextMenuOnTarget() override;

    // Guild window, upgrade and emblem commands: the guild window system's operations (nothing while it does not
    // exist); the invitation answer goes straight to the guild requests.
    void RunGuildOperation(GuildOperation eOperation) override;
    void KeepGuildInputText() override;
    void SendGuildInvite(const char* pcName) override;
    void AnswerGuildInvitation(std::int32_t iFirstID, std::int32_t iSecondID, std::int32_t iAnswer,
                               const char* pcFirstName, const char* pcSecondName) override;
    void SetGuildDisbandLock(bool bLocked) override;
    void AnswerGuildCandidate(bool bAccept) override;
    void AnswerGuildTransfer(std::int32_t iAnswer) override;
    void ShowGuildEmblemWindow(bool bShow) override;
    void SelectGuildEmblem(std::int32_t iEmblem) override;
    void UncheckGuildEmblemPage(std::int32_t iPage) override;
    // Guild members, applicants and the guild list: the operations of the member, applicant and guild list systems
    // (a system not made yet does nothing).
    void SelectGuildMemberRow(GuildMemberRows eList, std::int32_t iRow) override;
    void RunGuildMemberAction(GuildMemberAction eAction) override;
    // Guild war.
    bool GetGuildWarTerritory(std::uint32_t uiTerritory, GuildWarTerritory& kTerritory) override;
    GuildWarState GetGuildWarState() override;
    GuildWarPlayer GetGuildWarPlayer() override;
    GuildWarAdmission GetGuildWarAdmission() override;
    void SetGuildWarChosenTerritory(std::uint32_t uiTerritory, const std::vector<std::uint32_t>& kMembers) override;
    void SetGuildWarNewTaxRate(std::uint32_t uiTerritory, std::uint32_t uiRate) override;
    bool IsPortWarStage() override;
    bool HasGuildWarForm(GuildWarForm eForm) override;
    void ShowGuildWarForm(GuildWarForm eForm, bool bShow) override;
    void ResetGuildWarForm(GuildWarForm eForm) override;
    void FillGuildWarRequestForm(const std::string& kTitle, std::uint32_t uiMin, std::uint32_t uiMax,
                                 std::uint32_t uiMinutes) override;
    void SelectGuildWarRequestMember(std::int32_t iRow) override;
    std::vector<std::uint32_t> GetGuildWarChosenMembers() override;
    void OpenGuildWarManageForm(std::uint32_t uiRate, std::uint32_t uiNewRate, std::uint32_t uiMoney,
                                std::uint32_t uiMaxRate) override;
    void SetGuildWarManageNewRate(std::uint32_t uiRate) override;
    void ShowGuildWarBox(GuildWarForm eBox, const std::string& kTitle, const std::string& kText) override;
    void RequestGuildWarTerritoryInfo(std::uint32_t uiTerritory) override;
    void RequestGuildWarRanking(std::uint32_t uiTerritory) override;
    void RequestGuildWarJoin(std::uint32_t uiTerritory, std::int32_t iGuildID,
                             const std::vector<std::uint32_t>& kMembers) override;
    void RequestGuildWarCancel(std::uint32_t uiTerritory, std::int32_t iGuildID) override;
    void RequestGuildWarTaxRate(std::uint32_t uiTerritory, std::uint32_t uiRate) override;
    void RequestGuildWarDrawOutTax(std::uint32_t uiTerritory, std::uint32_t uiMoney) override;
    void WarpGuildWarBattleField() override;
    void WarpGuildWarHome() override;
};
