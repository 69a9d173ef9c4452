// CAppAvatarShip: the local player's own ship. It sails under keyboard control along its heading (motion mode 0),
// shows the stop marker "ES_shipstop.nif" while it stands still, reports course, speed and blocked state to the
// server on timers, can sail towards another object, and simulates its own movement in the sea tutorial. The
// report timers and the values last sent exist once for the program: a later avatar ship continues from them.
// Main thread only.
#pragma once

#include "CAppUserShip.h"

class CAppAvatarShip : public CAppUserShip
{
    NiDeclareTypeRecord(CAppAvatarShip, CAppUserShip)

public:
    static constexpr float MAX_SPEED = 2000.0f;
    static constexpr float TUTORIAL_MAX_SPEED = 500.0f;
    static constexpr float THROTTLE_RATE = 1000.0f;

    explicit CAppAvatarShip(AppObjectID uiObjectID);
    ~CAppAvatarShip() override;

    void Update(float fTime, float fElapsed) override;
    // The buffs and the PvP mark are the main-actor HUD's when there is one: the list it keeps across the swap
    // between land avatar and ship, and its sea PvP flag (which shows the mark on this ship).
    CAppActorBuffList& GetBuffList() override;
    void SetPvPMark(bool bOn) override;
    bool GetPvPMark() const override;
    void SetFullSpeed() override {}
    // Also puts the mode in force in the user ship control that steers this ship.
    void SetWeaponMode(int32_t iMode) override;

    // 0 heading decreases, 1 increases, 2 no turn.
    void SetTurnState(int32_t iState) { m_iTurnState = iState; }
    int32_t GetTurnState() const { return m_iTurnState; }
    // 0 faster, 1 slower, 2 none.
    void SetThrottleState(int32_t iState) { m_iThrottleState = iState; }
    int32_t GetThrottleState() const { return m_iThrottleState; }
    void SetHeartbeatOff(int32_t iOff) { m_iHeartbeatOff = iOff; }
    int32_t GetHeartbeatOff() const { return m_iHeartbeatOff; }
    void SetBrake(bool bOn) { m_bBrake = bOn; }
    void SetFollowTarget(int32_t iTarget) { m_iFollowTarget = iTarget; }
    int32_t GetFollowTarget() const { return m_iFollowTarget; }
    float GetDesiredSpeed() const { return m_fDesiredSpeed; }
    void SetDesiredSpeed(float fSpeed);
    bool SetHeadPartCode(uint16_t usCode) override;
    void ShowStopMarker();
    void HideStopMarker();
    bool IsStopMarkerVisible() const;
    NiNode* GetStopMarker() const { return m_spStopMarker; }
    // The report timers and values shared by every avatar ship of the run (tests start from a clean state).
    static void ResetReports();

private:
    void SailManually(float fDelta);
    void Follow(float fDelta);
    void ReportStuck(float fDelta);
    void SimulateTutorial(float fDelta);
    void SendMoveOnTimer(const NiVector3& kPredicted);
    void SendSpeedOnTimer();

    float m_fDesiredSpeed = 0.0f;
    float m_fMoveInterval = 1.0f;
    float m_fSpeedInterval = 1.0f;
    float m_fStuckInterval = 1.0f;
    bool m_bHudSpeedInput = false;
    NiRefPtr<NiNode> m_spStopMarker;
    int32_t m_iTurnState = 2;
    int32_t m_iThrottleState = 2;
    int32_t m_iHeartbeatOff = 2;
    int32_t m_iFollowTarget = -1;
    bool m_bBrake = false;
};
