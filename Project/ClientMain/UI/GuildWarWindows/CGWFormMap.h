// CGWFormMap: the guild-war windows by key 0-9, owned here, and the guild-war system's window interface answered
// through them. Create makes the ten controllers in key order, each hidden, the two boxes marked for arranging.
// Arrange puts the shown and marked windows in the screen centre (one centred, two side by side meeting at the
// centre, three in an L). The guild-war system owns the registry. Main thread only.
#pragma once

#include <map>
#include <memory>

#include "CAppGuildWarForms.h"
#include "CUIBase.h"

class CGWFormMap : public CAppGuildWarForms
{
public:
    CGWFormMap() = default;
    ~CGWFormMap() override = default;

    // The ten windows in key order, hidden; keys 8 and 9 arranged.
    static CGWFormMap* Create();

    void Insert(std::int32_t iKey, CUIBase* pkForm);
    CUIBase* GetForm(std::int32_t iKey) const;
    // The key of the window whose form has the name, 10 when none.
    std::int32_t IndexOf(const char* pcFormID) const;
    CUIBase* GetFormByName(const char* pcFormID) const;
    bool ShowFormByName(const char* pcFormID, bool bShow);
    void SetArrange(std::int32_t iKey, bool bArrange);
    bool IsArranged(std::int32_t iKey) const;
    std::size_t CountArrangedShown() const;
    void Remove(std::int32_t iKey);
    void DeleteAll() { m_kForms.clear(); }
    void Arrange();

    // CAppGuildWarForms.
    bool HasForm(std::int32_t iKey) override { return GetForm(iKey) != nullptr; }
    bool ShowForm(std::int32_t iKey, bool bShow) override;
    void ShowAll(bool bShow) override;
    bool IsFormShown(std::int32_t iKey) override;
    void UpdateShown(float fAccumulateTime, float fDeltaTime) override;
    void StartTimer(std::int32_t iMode, float fTotal, float fElapsed) override;
    void GetScores(std::uint32_t& uiOffence, std::uint32_t& uiDefence) override;
    void SetScores(std::uint32_t uiOffence, std::uint32_t uiDefence) override;
    void SetCapturedPoints(std::uint32_t uiDefence, std::uint32_t uiOffence) override;
    void SetGuilds(const std::string& kOffence, std::uint32_t uiOffenceEmblem, const std::string& kDefence,
                   std::uint32_t uiDefenceEmblem) override;
    void ResetScore() override;
    void ShowResult(const CGWBattleResult& kResult) override;
    void ShowTerritoryInfo(std::uint32_t uiMin, std::uint32_t uiMax, std::uint32_t uiMinutes, const std::string& kImage,
                           const std::string& kGuild, std::uint32_t uiRate) override;
    void SetManageChangeRate(std::uint32_t uiRate) override;
    void SetManageMoney(std::uint32_t uiMoney) override;
    void OpenManage(std::uint32_t uiRate, std::uint32_t uiNewRate, std::uint32_t uiMoney,
                    std::uint32_t uiMaxRate) override;
    void ShowRanking(const std::vector<CGWRankEntry>& kList) override;
    void ShowReservationBox(const std::string& kTitle, const std::string& kText) override;
    void ShowJoinBox(const std::string& kTitle, const std::string& kText) override;

private:
    template <class T> T* Window(std::int32_t iKey) const { return static_cast<T*>(GetForm(iKey)); }

    std::map<std::int32_t, std::unique_ptr<CUIBase>> m_kForms;
};
