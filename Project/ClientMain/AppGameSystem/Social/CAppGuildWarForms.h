// CAppGuildWarForms: the ten guild-war windows as the guild-war system drives them, keyed 0-9 (0 information,
// 1 request, 2 timer, 3 score, 4 result, 5 start, 6 management, 7 ranking, 8 reservation box, 9 join box). The
// windows library answers it with its form registry; the guild-war system owns the object it is given. Main
// thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CGWRankEntry;

// One member line of a battle result.
struct CGWResultMember
{
    std::string m_kName;
    std::uint8_t m_ucLandLevel = 0;
    std::uint8_t m_ucSeaLevel = 0;
    std::uint8_t m_ucClass = 21;
    std::uint8_t m_ucPoints = 0;
    std::uint32_t m_uiRank = 0;
};

// The battle result as the server sent it (side 0 attacking, 1 defending, in message order).
struct CGWBattleResult
{
    std::uint32_t m_uiResult = 2;
    std::string m_akGuild[2];
    std::uint32_t m_auiGuildPoints[2] = {0, 0};
    std::vector<CGWResultMember> m_akMembers[2];
};

class CAppGuildWarForms
{
public:
    enum eFormKey
    {
        eInfo = 0,
        eRequest,
        eTimer,
        eScore,
        eResult,
        eStart,
        eManage,
        eRank,
        eReservateBox,
        eJoinBox,
        eFormCount
    };

    virtual ~CAppGuildWarForms() = default;

    // Whether the key has a window; shows or hides one (false without it) or every window; its visible flag.
    virtual bool HasForm(std::int32_t iKey) = 0;
    virtual bool ShowForm(std::int32_t iKey, bool bShow) = 0;
    virtual void ShowAll(bool bShow) = 0;
    virtual bool IsFormShown(std::int32_t iKey) = 0;
    // The per-frame update of every shown window.
    virtual void UpdateShown(float fAccumulateTime, float fDeltaTime) = 0;

    // Timer: mode, total and elapsed seconds; refreshed and running.
    virtual void StartTimer(std::int32_t iMode, float fTotal, float fElapsed) = 0;
    // Score: the scores it shows; new scores; the captured points per side (0 defence, 1 offence); the guilds.
    virtual void GetScores(std::uint32_t& uiOffence, std::uint32_t& uiDefence) = 0;
    virtual void SetScores(std::uint32_t uiOffence, std::uint32_t uiDefence) = 0;
    virtual void SetCapturedPoints(std::uint32_t uiDefence, std::uint32_t uiOffence) = 0;
    virtual void SetGuilds(const std::string& kOffence, std::uint32_t uiOffenceEmblem, const std::string& kDefence,
                           std::uint32_t uiDefenceEmblem) = 0;
    virtual void ResetScore() = 0;
    // Result: filled, sorted, shown (own side and the wait from the territory data).
    virtual void ShowResult(const CGWBattleResult& kResult) = 0;
    // Information: filled, refreshed and shown.
    virtual void ShowTerritoryInfo(std::uint32_t uiMin, std::uint32_t uiMax, std::uint32_t uiMinutes,
                                   const std::string& kImage, const std::string& kGuild, std::uint32_t uiRate) = 0;
    // Management: the change rate and the money (refreshed).
    virtual void SetManageChangeRate(std::uint32_t uiRate) = 0;
    virtual void SetManageMoney(std::uint32_t uiMoney) = 0;
    virtual void OpenManage(std::uint32_t uiRate, std::uint32_t uiNewRate, std::uint32_t uiMoney,
                            std::uint32_t uiMaxRate) = 0;
    // Ranking: shown with a copy of the list.
    virtual void ShowRanking(const std::vector<CGWRankEntry>& kList) = 0;
    // The two arranged boxes: title and text, shown, marked and arranged.
    virtual void ShowReservationBox(const std::string& kTitle, const std::string& kText) = 0;
    virtual void ShowJoinBox(const std::string& kTitle, const std::string& kText) = 0;
};
