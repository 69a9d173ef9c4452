// CGWRankUI (key 7): a territory's ranking: the first guild's name, points and emblem, and nine rows for ranks
// 2-10 (rank, emblem icon, name, points), which keep their empty defaults where the list has no entry.
#pragma once

#include <vector>

#include "CGWTerritoryData.h"
#include "CUIBase.h"

class CGWRankUI : public CUIBase
{
public:
    struct Row
    {
        std::uint32_t m_uiRank = 0;
        std::string m_kIcon;
        bool m_bIconShown = false;
        std::string m_kName;
        std::uint32_t m_uiPoints = 0;
    };

    CGWRankUI();

    void Update(float, float) override {}
    void Reset() override;
    const char* GetFormID() const override { return "UID_GW_RANK_FORM"; }
    const char* GetLayoutFileName() const override { return "GW_Rank.xml"; }

    // A copy of the list, refreshed.
    void SetRanking(const std::vector<CGWRankEntry>& kList);
    void Refresh();

    const std::string& GetFirstName() const { return m_kFirstName; }
    std::uint32_t GetFirstPoints() const { return m_uiFirstPoints; }
    const Row& GetRow(std::size_t uiRow) const { return m_akRows[uiRow]; }

private:
    std::vector<CGWRankEntry> m_kList;
    std::string m_kFirstName;
    std::uint32_t m_uiFirstPoints = 0;
    Row m_akRows[9];
};
