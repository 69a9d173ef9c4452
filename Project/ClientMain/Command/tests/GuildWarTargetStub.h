// The guild-war face of SocialCommandTarget for the doubles of tests that do not look at the guild war: a client
// without guild-war windows, territory records or a guild, whose requests go nowhere.
#pragma once

#include "SocialCommandTarget.h"

// Overrides just the guild-war calls and records nothing; the remaining calls of
// SocialCommandTarget are left to the double that derives from it.
class GuildWarTargetStub : public SocialCommandTarget
{
public:
    // The false answer leaves the caller's territory object as it was, so a test that needs
    // territory data has to override this and fill the object itself.
    bool GetGuildWarTerritory(std::uint32_t, GuildWarTerritory&) override { return false; }
    // This and the next two answers are value-initialised, so what a command reads from them is
    // whatever defaults those types declare.
    GuildWarState GetGuildWarState() override { return {}; }
    GuildWarPlayer GetGuildWarPlayer() override { return {}; }
    GuildWarAdmission GetGuildWarAdmission() override { return {}; }
    void SetGuildWarChosenTerritory(std::uint32_t, const std::vector<std::uint32_t>&) override {}
    void SetGuildWarNewTaxRate(std::uint32_t, std::uint32_t) override {}
    bool IsPortWarStage() override { return false; }
    // No form exists whichever one is asked for, yet the calls that show, reset or fill a form are
    // still accepted and do nothing.
    bool HasGuildWarForm(GuildWarForm) override { return false; }
    void ShowGuildWarForm(GuildWarForm, bool) override {}
    void ResetGuildWarForm(GuildWarForm) override {}
    void FillGuildWarRequestForm(const std::string&, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void SelectGuildWarRequestMember(std::int32_t) override {}
    // Stays empty even after SelectGuildWarRequestMember, because that call keeps nothing.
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
