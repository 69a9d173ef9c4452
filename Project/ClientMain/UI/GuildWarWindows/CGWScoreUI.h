// CGWScoreUI (key 3): the battle's score window: both guilds' names, emblems and scores and five base icons per
// side lit from number 5 downward by the capture points the side holds. Its form lets the input it receives reach
// the game.
#pragma once

#include "CUIBase.h"

class CGWScoreUI : public CUIBase
{
public:
    CGWScoreUI();

    void Update(float, float) override {}
    void Reset() override;
    const char* GetFormID() const override { return "UID_GW_MAIN_FORM"; }
    const char* GetLayoutFileName() const override { return "GW_Main.xml"; }

    void Refresh();
    void SetScores(std::uint32_t uiOffence, std::uint32_t uiDefence);
    void GetScores(std::uint32_t& uiOffence, std::uint32_t& uiDefence) const;
    // Side 0 defence, 1 offence.
    void SetCapturedPoints(std::uint32_t uiDefence, std::uint32_t uiOffence);
    void SetGuilds(const std::string& kOffence, std::uint32_t uiOffenceEmblem, const std::string& kDefence,
                   std::uint32_t uiDefenceEmblem);
    // Whether the base icon of the side ("UID_DEFENCE_BASE_n" for side 0, "UID_OFFENCE_BASE_n" for 1) is lit.
    bool IsBaseLit(std::uint32_t uiSide, std::uint32_t uiNumber) const;

private:
    std::uint32_t m_auiEmblems[2];
    std::string m_akNames[2];
    std::uint32_t m_auiScores[2] = {0, 0};
    std::uint32_t m_auiCaptured[2] = {0, 0};
    bool m_abLit[2][5] = {};
};
