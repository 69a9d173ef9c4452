// The server switch of the guild-war system: to the battle server and back home, one step per frame. A wait is a
// step that looks again next frame (the network update runs as in every frame); connecting gives up after 30 s,
// and a login answered "again" is sent at most ten times. Every failure closes the connection and shows the quit
// box.
#include <string>

#include "AppLog.h"
#include "CAppGuildWarSystem.h"
#include "CAppGuildWarWorld.h"
#include "CGWTerritoryData.h"

namespace
{
// Positions in the world object's table of switch answers, which StepStatus and StepLogin read
// through GetSwitchStatus.
constexpr std::int32_t GW_STATUS_ADDRESS = 0;
constexpr std::int32_t GW_STATUS_MOVE = 1;
constexpr std::int32_t GW_STATUS_LOGIN = 2;
constexpr std::int32_t GW_STATUS_PORTAL = 3;
// Values an answer can take, not positions: 3 here means no answer yet, although GW_STATUS_PORTAL
// is also 3. Zero is success.
constexpr std::int32_t GW_PENDING = 3;
constexpr std::int32_t GW_LOGIN_AGAIN = 2;
constexpr std::int32_t GW_LOGIN_STATE_ENTER = 14;
constexpr std::int32_t GW_LOGIN_STATE_GAME = 19;

// Steps of both directions, in order; the home switch skips the battle server's address.
enum eSwitchStep : std::uint32_t
{
    // FailSwitch logs a step as its number, so a logged 5 is eStepConnect. Inserting a step shifts
    // the numbers after it.
    eStepPortal,
    eStepPortalAnswer,
    eStepAddress,
    eStepMove,
    eStepClosing,
    eStepConnect,
    eStepConnected,
    eStepLogin,
    eStepEnter,
    eStepInGame,
};
} // namespace

// Sets just the mode and the first step; StepBattleSwitch does the work. A repeated call while
// entering is ignored, since it would throw a running switch back to the portal step.
void CAppGuildWarSystem::WarpBattleField()
{
    if (m_iMode == eModeEntering)
        return;
    SetMode(eModeEntering);
    SetWarpStep(eStepPortal);
}

// Takes the battle scene apart at once (points, item lock, windows, wall) and leaves the
// connection work to StepHomeSwitch. The mode check lets OnReservationCancel and OnHomePortal call
// this without restarting a switch that is already under way.
void CAppGuildWarSystem::WarpHome()
{
    if (m_iMode == eModeLeaving)
        return;
    WriteLog("guild war: switching back to the home server");
    SetMode(eModeLeaving);
    ReleaseAllPoints();
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    if (pkWorld)
        pkWorld->SetWarItemsUsable(true);
    if (m_pkForms)
        m_pkForms->ShowAll(false);
    RemovePvPWall();
    SetWarpStep(eStepPortal);
}

// Each step starts with a fresh clock, but the login count is cleared at the portal step alone.
// StepLogin goes back to eStepConnected for a retry, and a reset there would make the retries
// endless.
void CAppGuildWarSystem::SetWarpStep(std::uint32_t uiStep)
{
    m_uiWarpStep = uiStep;
    m_fStepTime = 0.0f;
    if (uiStep == eStepPortal)
        m_iLoginTries = 0;
}

// Common end of both directions when a step reports bFailed. The log line has to come before
// SetWarpStep, which overwrites the step it names. Ending in eModeNoWar lets either warp be
// started again.
void CAppGuildWarSystem::FailSwitch()
{
    WriteLog(("guild war: the server switch failed at step " + std::to_string(m_uiWarpStep)).c_str());
    if (CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get())
    {
        pkWorld->SetNetworkSuspended(false);
        pkWorld->CloseConnection();
        pkWorld->ShowQuitBox();
    }
    SetMode(eModeNoWar);
    SetWarpStep(eStepPortal);
}

// Sends the warp for the stored portal pair of the wanted direction; the answer is read one step
// later from the GW_STATUS_PORTAL slot. The callers have already checked the world object, so it
// is used here unchecked.
bool CAppGuildWarSystem::StepPortal(bool bToBattle)
{
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    CGWTerritoryData* pkData = CGWTerritoryData::GetInstance();
    const CGWReservation* pkReservation = pkData ? &pkData->GetReservation() : nullptr;
    std::uint16_t usID = 0;
    if (pkReservation &&
        pkWorld->FindPortal(bToBattle ? pkReservation->m_kBattleGroup : pkReservation->m_kHomeGroup,
                            bToBattle ? pkReservation->m_kBattlePortal : pkReservation->m_kHomePortal, usID))
        pkWorld->SendPortalWarp(usID);
    else
    {
        // No record has the pair: the switch fails instead of reading the last switch's answer.
        WriteLog("guild war: no portal record for the switch");
        // Any value other than 0 and GW_PENDING counts as a refusal, so the 1 makes the next
        // StepStatus call report failure.
        pkWorld->SetSwitchStatus(GW_STATUS_PORTAL, 1);
    }
    return true;
}

// Has three outcomes: pending returns false and leaves bFailed alone, 0 returns true, and anything
// else returns false with bFailed set. A caller must therefore look at bFailed before it takes
// false for "wait".
bool CAppGuildWarSystem::StepStatus(std::int32_t iIndex, bool& bFailed)
{
    const std::int32_t iStatus = CAppGuildWarWorld::Get()->GetSwitchStatus(iIndex);
    if (iStatus == GW_PENDING)
        return false;
    bFailed = iStatus != 0;
    return !bFailed;
}

// Serves eStepClosing and eStepConnect. The slot names the first of two neighbouring values,
// address then port: 3 reads slots 3 and 4 for the battle server, 0 reads 0 and 1 for home. False
// without bFailed means that Connect is tried again next frame.
bool CAppGuildWarSystem::StepReconnect(std::uint32_t uiAddressSlot, float fDeltaTime, bool& bFailed)
{
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    m_fStepTime += fDeltaTime;
    if (m_fStepTime > CONNECT_TIMEOUT)
    {
        bFailed = true;
        return false;
    }
    // The old connection must be reported closed before a new one is opened.
    if (m_uiWarpStep == eStepClosing)
    {
        if (pkWorld->IsConnected())
            return false;
        // Assigned directly because SetWarpStep would restart the clock. Closing and connecting
        // share one limit: 10 s spent closing leaves 20 of the 30.
        m_uiWarpStep = eStepConnect;
    }
    const auto uiAddress =
        static_cast<std::uint32_t>(pkWorld->GetAddressValue(static_cast<std::int32_t>(uiAddressSlot)));
    const auto usPort =
        static_cast<std::uint16_t>(pkWorld->GetAddressValue(static_cast<std::int32_t>(uiAddressSlot + 1)));
    return pkWorld->Connect(uiAddress, usPort);
}

// Handles eStepConnected, which waits for the connection and sends the login, and eStepLogin,
// which waits for the answer. The time limit covers the first; a pending answer is waited for
// without one. True means the login was accepted.
bool CAppGuildWarSystem::StepLogin(float fDeltaTime, bool& bFailed)
{
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    if (m_uiWarpStep == eStepConnected)
    {
        m_fStepTime += fDeltaTime;
        if (m_fStepTime > CONNECT_TIMEOUT)
        {
            bFailed = true;
            return false;
        }
        if (!pkWorld->IsConnected())
            return false;
        pkWorld->SendLogin();
        SetWarpStep(eStepLogin);
        return false;
    }
    const std::int32_t iStatus = pkWorld->GetSwitchStatus(GW_STATUS_LOGIN);
    if (iStatus == GW_PENDING)
        return false;
    if (iStatus == 0)
        return true;
    // The count rises just for an "again" answer. With a limit of ten, the ninth such answer gives
    // 9 and allows a tenth login; the tenth gives 10 and fails the switch.
    if (iStatus == GW_LOGIN_AGAIN && ++m_iLoginTries < LOGIN_TRIES)
    {
        SetWarpStep(eStepConnected);
        return false;
    }
    bFailed = true;
    return false;
}

// Runs one step per call. The cases only set bFailed, and the check after the switch turns it into
// FailSwitch. Without a world object the step stays where it is.
void CAppGuildWarSystem::StepBattleSwitch(float fDeltaTime)
{
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    if (!pkWorld)
        return;
    bool bFailed = false;
    switch (m_uiWarpStep)
    {
    case eStepPortal:
        StepPortal(true);
        SetWarpStep(eStepPortalAnswer);
        return;
    case eStepPortalAnswer:
        // An accepted warp is not enough here: the switch also waits until the port-war loading
        // has begun. A refusal fails at once, as StepStatus is evaluated first.
        if (StepStatus(GW_STATUS_PORTAL, bFailed) && pkWorld->IsPortWarLoading())
        {
            pkWorld->PrepareSwitch(true);
            pkWorld->SendRequestBattleServer();
            SetWarpStep(eStepAddress);
        }
        break;
    case eStepAddress:
        if (StepStatus(GW_STATUS_ADDRESS, bFailed))
        {
            pkWorld->SendRequestServerMove();
            SetWarpStep(eStepMove);
        }
        break;
    case eStepMove:
        if (StepStatus(GW_STATUS_MOVE, bFailed))
        {
            pkWorld->CloseConnection();
            SetWarpStep(eStepClosing);
        }
        break;
    case eStepClosing:
    case eStepConnect:
        if (StepReconnect(3, fDeltaTime, bFailed))
            SetWarpStep(eStepConnected);
        break;
    case eStepConnected:
    case eStepLogin:
        if (StepLogin(fDeltaTime, bFailed))
            SetWarpStep(eStepEnter);
        break;
    case eStepEnter:
        if (pkWorld->GetLoginState() == GW_LOGIN_STATE_ENTER)
        {
            // Suspended from here until the login state reaches GW_LOGIN_STATE_GAME, where the
            // next step lifts it again.
            pkWorld->SetNetworkSuspended(true);
            if (m_pkForms)
                m_pkForms->ResetScore();
            pkWorld->EnterGame(true);
            SetWarpStep(eStepInGame);
        }
        break;
    case eStepInGame:
        if (pkWorld->GetLoginState() == GW_LOGIN_STATE_GAME)
        {
            pkWorld->SetNetworkSuspended(false);
            ResetAnnouncements();
        }
        break;
    default:
        break;
    }
    if (bFailed)
        FailSwitch();
}

// Differs from StepBattleSwitch in going straight from the portal answer to the server move, in
// connecting through slots 0 and 1, and in ending the war mode itself.
void CAppGuildWarSystem::StepHomeSwitch(float fDeltaTime)
{
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    if (!pkWorld)
        return;
    bool bFailed = false;
    switch (m_uiWarpStep)
    {
    case eStepPortal:
        StepPortal(false);
        SetWarpStep(eStepPortalAnswer);
        return;
    case eStepPortalAnswer:
        if (StepStatus(GW_STATUS_PORTAL, bFailed))
        {
            pkWorld->PrepareSwitch(false);
            pkWorld->SendRequestServerMove();
            SetWarpStep(eStepMove);
        }
        break;
    case eStepMove:
        if (StepStatus(GW_STATUS_MOVE, bFailed))
        {
            pkWorld->CloseConnection();
            SetWarpStep(eStepClosing);
        }
        break;
    case eStepClosing:
    case eStepConnect:
        if (StepReconnect(0, fDeltaTime, bFailed))
            SetWarpStep(eStepConnected);
        break;
    case eStepConnected:
    case eStepLogin:
        if (StepLogin(fDeltaTime, bFailed))
            SetWarpStep(eStepEnter);
        break;
    case eStepEnter:
        if (pkWorld->GetLoginState() == GW_LOGIN_STATE_ENTER)
        {
            pkWorld->SetNetworkSuspended(true);
            pkWorld->EnterGame(false);
            SetWarpStep(eStepInGame);
        }
        break;
    case eStepInGame:
        if (pkWorld->GetLoginState() == GW_LOGIN_STATE_GAME)
        {
            pkWorld->SetNetworkSuspended(false);
            // Reached once the home server's game state is in. The war data is cleared before the
            // mode drops to eModeNoWar, and the step returns to its start for the next switch.
            pkWorld->FinishHome();
            Clear();
            m_fResurrectCountdown = 0.0f;
            SetMode(eModeNoWar);
            SetWarpStep(eStepPortal);
        }
        break;
    default:
        break;
    }
    if (bFailed)
        FailSwitch();
}
