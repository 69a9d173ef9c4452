// Every face of SocialCommandTarget answered neutrally, for the doubles of tests that record only some of them:
// a client without chat side forms, guild windows, guild lists or guild-war windows, whose requests go nowhere.
// A double derives from it and overrides what it looks at.
#pragma once

#include "SocialCommandTarget.h"

class SocialTargetStub : public SocialCommandTarget
{
public:
    // Chat forms and the context menu.
    void ToggleChatForm(ChatForm, bool) override {}
    void ToggleChatOptionWindow() override {}
    bool IsContextMenuOnTarget() override { return false; }
    // The guild window.
    void RunGuildOperation(GuildOperation) override {}
    void KeepGuildInputText() override {}
    void SendGuildInvite(const char*) override {}
    void AnswerGuildInvitation(std::int32_t, std::int32_t, std::int32_t, const char*, const char*) override {}
    void SetGuildDisbandLock(bool) override {}
    void AnswerGuildCandidate(bool) override {}
    void AnswerGuildTransfer(std::int32_t) override {}
    void ShowGuildEmblemWindow(bool) override {}
    void SelectGuildEmblem(std::int32_t) override {}
    void UncheckGuildEmblemPage(std::int32_t) override {}
    // The guild member window, the applicant list and the guild list.
    void SelectGuildMemberRow(GuildMemberRows, std::int32_t) override {}
    void RunGuildMemberAction(GuildMemberAction) override {}
    // The guild war.
    bool GetGuildWarTerritory(std::uint32_t, GuildWarTerritory&) override { return false; }
    GuildWarState GetGuildWarState() override { return {}; }
    GuildWarPlayer GetGuildWarPlayer() override { return {}; }
    GuildWarAdmission GetGuildWarAdmission() override { return {}; }
    void SetGuildWarChosenTerritory(std::uint32_t, const std::vector<std::uint32_t>&) override {}
    void SetGuildWarNewTaxRate(std::uint32_t, std::uint32_t) override {}
    bool IsPortWarStage() override { return false; }
    bool HasGuildWarForm(GuildWarForm) override { return false; }
    void ShowGuildWarForm(GuildWarForm, bool) override {}
    void ResetGuildWarForm(GuildWarForm) override {}
    void FillGuildWarRequestForm(const std::string&, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void SelectGuildWarRequestMember(std::int32_t) override {}
    std::vector<std::uint32_t> GetGuildWarChosenMembers() override { return {}; }
    void OpenGuildWarManageForm(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void SetGuildWarManageNewRate(std::uint32_t) override {}
    void ShowGuildWarBox(GuildWarForm, const std::string&, const std::string&) override {}
    void RequestGuildWarTerritoryInfo(std::uint32_t) override {}
    void RequestGuildWarRanking(std::uint32_t) override {}
    void RequestGuildWarJoin(std::uint32_t, std::int32_t, const std::vector<std::uint32_t>&) override {}
    void RequestGuildWarCancel(std::uint32_t, std::int32_t) override {}
    void RequestGuildWarTaxRate(std::uint32_t, std::uint32_t) override {}
    void RequestGuildWarDrawOutTax(std::uint32_t, std::uint32_t) override {}
    void WarpGuildWarBattleField() override {}
    void WarpGuildWarHome() override {}
};
