// CAppGuildWarSystem: the guild-war singleton as far as the port-war stage needs it: the mode that tells the
// battle field's loading and exit states whether the connection is being moved (0 entering the war server, 1
// leaving it) or not (2 in a war, 3 no war), the per-frame update, and the battle field's set-up and tear-down.
// The server move itself, the war's timers, sides, scores and windows are not part of this form: while a move is
// asked for (modes 0 and 1) Update says once in the log that it cannot run it, and the stages' time-outs end the
// wait. Main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"

class CAppGuildWarSystem : public AppSingletonBase<CAppGuildWarSystem>
{
public:
    enum Mode : int32_t
    {
        eModeEntering = 0,
        eModeLeaving = 1,
        eModeInWar = 2,
        eModeNoWar = 3
    };

    // The system, created on first use (mode 3).
    static CAppGuildWarSystem* GetInstance();

    CAppGuildWarSystem();
    ~CAppGuildWarSystem() override;

    int32_t GetMode() const { return m_iMode; }
    // Values outside 0-3 are refused (false, mode unchanged).
    bool SetMode(int32_t iMode);
    // True when no connection move is in progress (modes 2 and 3).
    bool IsSettled() const { return m_iMode == eModeInWar || m_iMode == eModeNoWar; }

    // Counts the time spent in the current mode; in modes 0 and 1 logs once that the server move is not built.
    void Update(float fAccumulateTime, float fDeltaTime);
    // Seconds since the mode last changed.
    float GetModeTime() const { return m_fModeTime; }

    // The battle field's set-up (the idle state is entered) and tear-down (it is left).
    void EnterWarField();
    void LeaveWarField();
    bool IsInWarField() const { return m_bInWarField; }

    // Back to mode 3 outside the field (log-out).
    void Reset();

private:
    int32_t m_iMode = eModeNoWar;
    float m_fModeTime = 0.0f;
    bool m_bInWarField = false;
    bool m_bMoveLogged = false;
};
