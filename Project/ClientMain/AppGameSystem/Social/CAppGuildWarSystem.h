// CAppGuildWarSystem: the client's one guild-war object. It keeps the battle's state (warp mode, phase, scores,
// phase lengths and elapsed time), reacts to the guild-war messages of family 80 (passed in by the client's
// guild-war link), runs the per-frame battle clock with its three announcement queues, colours the actors' names
// by side, counts the capture points each side holds, shows the score, kill, capture and result messages, raises
// the wall that fences the start area, and owns the guild-war windows (CAppGuildWarForms, given by the client).
// The server switch to the battle server and back runs one step per frame inside Update and never blocks: each
// wait is a step that looks again next frame, connecting gives up after 30 s and the login after 10 refusals, and
// every failure closes the connection and shows the quit box. It reaches the client through CAppGuildWarWorld;
// without one it keeps its data and shows nothing. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppGuildWarForms.h"

class CAppGuildWarWorld;

class CAppGuildWarSystem : public AppSingletonBase<CAppGuildWarSystem>
{
public:
    // Warp modes.
    enum Mode : int32_t
    {
        eModeEntering = 0,
        eModeLeaving = 1,
        eModeInWar = 2,
        eModeNoWar = 3
    };
    // Battle phases.
    enum ePhase : std::uint32_t
    {
        ePhaseWaiting = 0,
        ePhaseBattle = 1,
        ePhaseAfter = 2,
        ePhaseOver = 3,
        ePhaseNone = 4
    };
    static constexpr float WALL_RADIUS = 2700.0f;
    static constexpr float CONNECT_TIMEOUT = 30.0f;
    static constexpr std::int32_t LOGIN_TRIES = 10;

    // The system, created on first use (mode 3, phase 4).
    static CAppGuildWarSystem* GetInstance();

    CAppGuildWarSystem();
    ~CAppGuildWarSystem() override;

    // Warp mode. Values outside 0-3 are refused (false, mode unchanged).
    int32_t GetMode() const { return m_iMode; }
    bool SetMode(int32_t iMode);
    // True when no switch is in progress (modes 2 and 3).
    bool IsSettled() const { return m_iMode == eModeInWar || m_iMode == eModeNoWar; }
    // Seconds since the mode last changed.
    float GetModeTime() const { return m_fModeTime; }
    std::uint32_t GetWarpStep() const { return m_uiWarpStep; }

    // The windows: the system takes ownership (a second call replaces and deletes the first); null without them.
    void SetForms(CAppGuildWarForms* pkForms);
    CAppGuildWarForms* GetForms() const { return m_pkForms.get(); }
    bool ShowForm(std::int32_t iKey, bool bShow);
    bool IsFormShown(std::int32_t iKey) const;

    // Per frame: one switch step (modes 0, 1), the battle clock (mode 2), the shown windows, and outside phase 4
    // the camp colours and the capture count.
    void Update(float fAccumulateTime, float fDeltaTime);

    // The battle field (the port-war idle state entered and left).
    void EnterWarField();
    void LeaveWarField();
    bool IsInWarField() const { return m_bInWarField; }

    // Forgets the battle (points, wall, phase 4, mode 3, step 0, scores, lengths, elapsed).
    void Clear();
    // The log-out reset: Clear and off the field.
    void Reset();

    // The server switch (nothing when that direction already runs).
    void WarpBattleField();
    void WarpHome();
    // A score message's delayed scores: stored, then shown (the score sound when either rose).
    void SetScores(std::uint32_t uiOffence, std::uint32_t uiDefence);
    // A result message's delayed result: the result window filled, sorted and shown (nothing without windows).
    void ShowResult(const CGWBattleResult& kResult);
    // The local player's side from the reservation: 0 defence, 1 offence, -1 none.
    std::int32_t GetOwnSide() const;
    // Thresholds of the start (120 ... 5 s) and end (300 s) announcements, emptied first; mode 3, step 0.
    void ResetAnnouncements();
    // The HUD's reservation button; "ac_wear00.mp3" when a hidden one is shown.
    void ShowReservationButton(bool bShow);

    // Battle messages (payloads checked by the family's handlers; every read stays inside them).
    bool OnPhaseInfo(const char* pMsg, std::uint32_t uiLength);                // 16
    bool OnPhaseChanged(const char* pMsg, std::uint32_t uiLength);             // 17
    bool OnScore(const char* pMsg, std::uint32_t uiLength);                    // 34
    bool PrintMessage_ObtainScoreBy(const char* pMsg, std::uint32_t uiLength); // 35
    bool OnUserEntered(const char* pMsg, std::uint32_t uiLength);              // 31
    bool CallChangePointOwnerShip(const char* pMsg, std::uint32_t uiLength);   // 36
    bool CallDie(const char* pMsg, std::uint32_t uiLength);                    // 37
    bool OnGuildNames(const char* pMsg, std::uint32_t uiLength);               // 39
    bool OnBattleResult(const char* pMsg, std::uint32_t uiLength);             // 40
    bool OnRespawn(const char* pMsg, std::uint32_t uiLength);                  // 32
    bool OnResurrect(const char* pMsg, std::uint32_t uiLength);                // 33
    // Territory, tax and ranking messages.
    bool OnTerritoryInfo(const char* pMsg, std::uint32_t uiLength);  // 14
    bool OnTaxInfo(const char* pMsg, std::uint32_t uiLength);        // 55
    bool OnTaxRateChanged(const char* pMsg, std::uint32_t uiLength); // 53
    bool OnTaxDrawnOut(const char* pMsg, std::uint32_t uiLength);    // 57
    bool OnTaxRates(const char* pMsg, std::uint32_t uiLength);       // 59
    bool OnRanking(const char* pMsg, std::uint32_t uiLength);        // 51
    // Reservation messages.
    bool OnReservationResult(const char* pMsg, std::uint32_t uiLength); // 2
    bool OnReservationState(const char* pMsg, std::uint32_t uiLength);  // 63
    bool OnReservationCancel(const char* pMsg, std::uint32_t uiLength); // 4
    bool OnCallIn(const char* pMsg, std::uint32_t uiLength);            // 12
    bool OnHomePortal(const char* pMsg, std::uint32_t uiLength);        // 64
    // Code 8 of subtype 100: the button hidden and the reservation reset.
    void OnBattleServerDead();

    // Operations of the windows' commands. The territory of the current town map for the first four.
    void OpenInfo();
    void OpenRanking();
    // The management window for the owner's leader; else a "FAILURE" box.
    bool OpenManage();
    // A rate not above the maximum is stored and sent; else the refusal with the maximum.
    bool ChangeTaxRate(std::uint32_t uiRate);
    bool CollectTaxMoney();
    // The request window's enter: at least the territory's minimum selected, stored and sent.
    bool RequestEnter(std::uint32_t uiTerritory, const std::vector<std::uint32_t>& kMembers);
    // The reservation (state 0) or join (state 1) box.
    void ShowReservationInfo();
    // The cancel request of the reserved territory.
    bool CancelReservation();

    // A territory guard's head display (record type 34): false when the actor keeps its own; else the owner's
    // guild name and emblem for the current town.
    bool GetGuardHeadInfo(std::int32_t iRecordType, std::string& kGuild, std::uint32_t& uiEmblem) const;

    // Read-back for the tests and the developer panel.
    std::uint32_t GetPhase() const { return m_uiPhase; }
    std::uint32_t GetOffenceScore() const { return m_uiOffenceScore; }
    std::uint32_t GetDefenceScore() const { return m_uiDefenceScore; }
    float GetElapsed() const { return m_fElapsed; }
    float GetResurrectCountdown() const { return m_fResurrectCountdown; }
    std::int32_t GetStartWait() const { return m_iStartWait; }
    std::int32_t GetBattleLength() const { return m_iBattleLength; }
    std::int32_t GetAfterLength() const { return m_iAfterLength; }
    std::size_t GetPointModelCount() const { return m_kPointObjects.size(); }
    bool HasWall() const { return m_bWall; }

private:
    enum eQueue
    {
        eQueueStart,
        eQueueEnd,
        eQueueResurrect
    };
    void ApplyPhase();
    void AnnouncePhase();
    void RefreshScore();
    void UpdateClock(float fDeltaTime);
    void CheckAnnouncements(eQueue eWhich, float fRemaining);
    void UpdateCampColor(float fDeltaTime);
    void CountCapturedPoints(float fDeltaTime);
    void ReleasePoint(std::uint32_t uiObjectID);
    void ReleaseAllPoints();
    void CreatePvPWall();
    void RemovePvPWall();
    std::string SideName(std::uint32_t uiSide) const;
    bool ReadPhase(const char* pMsg, std::uint32_t uiLength, std::uint32_t uiOffset);

    // The switch (CAppGuildWarSystem_Switch.cpp).
    void StepBattleSwitch(float fDeltaTime);
    void StepHomeSwitch(float fDeltaTime);
    // The shared connection steps; true when the step finished (the caller moves on).
    bool StepPortal(bool bToBattle);
    bool StepStatus(std::int32_t iIndex, bool& bFailed);
    bool StepReconnect(std::uint32_t uiAddressSlot, float fDeltaTime, bool& bFailed);
    bool StepLogin(float fDeltaTime, bool& bFailed);
    void FailSwitch();
    void SetWarpStep(std::uint32_t uiStep);

    int32_t m_iMode = eModeNoWar;
    float m_fModeTime = 0.0f;
    bool m_bInWarField = false;

    std::uint32_t m_uiPhase = ePhaseNone;
    std::uint32_t m_uiOffenceScore = 0;
    std::uint32_t m_uiDefenceScore = 0;
    std::int32_t m_iStartWait = 0;
    std::int32_t m_iBattleLength = 0;
    std::int32_t m_iAfterLength = 0;
    float m_fElapsed = 0.0f;
    std::string m_kScratch;
    std::uint8_t m_aucFlags[2] = {0, 0};
    bool m_bWall = false;
    std::unique_ptr<CAppGuildWarForms> m_pkForms;
    std::map<std::uint32_t, std::uint32_t> m_kPointObjects; // object id -> model handle
    std::uint32_t m_uiWarpStep = 0;
    std::deque<float> m_akQueues[3];
    float m_fResurrectCountdown = 0.0f;
    float m_fCampColorTimer = 1.0f;
    float m_fCaptureTimer = 0.0f;

    // The switch's per-step clock and the login refusals answered 2.
    float m_fStepTime = 0.0f;
    std::int32_t m_iLoginTries = 0;
};
