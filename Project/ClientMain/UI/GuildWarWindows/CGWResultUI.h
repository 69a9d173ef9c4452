// CGWResultUI (key 4): the battle result: both guilds' outcome, names and points, each side's members ranked by
// points (a stable sort, highest first), the player's own entry on the own side, and the wait until the way home
// counted down in minutes and seconds.
#pragma once

#include <vector>

#include "CAppGuildWarForms.h"
#include "CUIBase.h"

class CGWResultUI : public CUIBase
{
public:
    CGWResultUI();

    void Update(float fAccumulateTime, float fDeltaTime) override;
    void Reset() override;
    const char* GetFormID() const override { return "UID_GW_RESULT_FORM"; }
    const char* GetLayoutFileName() const override { return "GW_Result.xml"; }

    // Reset, fill, sort and rank, find the own entry (own side 1 attacking, 0 defending, 2 none), refresh.
    void ShowResult(const CGWBattleResult& kResult, std::uint32_t uiOwnSide, const std::string& kOwnName,
                    float fWaitTotal);
    void Refresh();

    // Side 0 attacking, 1 defending, as in the result record.
    const std::vector<CGWResultMember>& GetMembers(std::uint32_t uiSide) const { return m_kResult.m_akMembers[uiSide]; }
    const CGWResultMember& GetOwnEntry() const { return m_kOwn; }
    const std::string& GetWaitMinutes() const { return m_kMinutes; }
    const std::string& GetWaitSeconds() const { return m_kSeconds; }

private:
    void ShowWait();

    std::uint32_t m_uiOwnSide = 2;
    CGWBattleResult m_kResult;
    CGWResultMember m_kOwn;
    float m_fWaitTotal = 0.0f;
    float m_fWaitElapsed = 0.0f;
    float m_fWaitRemaining = 0.0f;
    float m_fSecond = 0.0f;
    std::string m_kMinutes = "00";
    std::string m_kSeconds = "00";
};
