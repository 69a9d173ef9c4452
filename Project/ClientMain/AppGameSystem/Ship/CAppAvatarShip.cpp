/*
 * Steers the player's own ship and reports its course, speed and blocked state to the server.
 * Update runs the base ship first, then shows or hides the stop marker and picks one path by world
 * type: manual sailing or following a target at sea, or a local simulation in the tutorial. The
 * sea paths add the frame time to timers in s_kReports, and the Send and Report methods compare
 * these with their intervals and with the last value sent, which keeps traffic low. The buff list,
 * PvP mark and weapon mode are shared with the HUD and the user ship control.
 */
#include "CAppAvatarShip.h"

#include "CAppObjectHudServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppOceanSystem.h"
#include "CAppShipServices.h"
#include "CAppUserShipControl.h"
#include "NiUtilFunc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// The report state of the program's avatar ships.
struct Reports
{
    // Time gathered since the last course report; Follow also measures its heartbeat with it.
    float m_fMoveTimer = 0.0f;
    float m_fHeartbeatTimer = 0.0f;
    float m_fSpeedTimer = 0.0f;
    float m_fStuckTimer = 0.0f;
    // The last values sent. They start at zero, so a still ship with destination heading 0 reports
    // no course at first.
    float m_fLastHeading = 0.0f;
    float m_fLastSpeed = 0.0f;
    bool m_bLastStuck = false;
};
// One state for the whole program, not one for each ship: a new avatar ship carries on with the
// old timers and last values until ResetReports is called.
Reports s_kReports;

float Length(const NiVector3& kV)
{
    return std::sqrt(kV.x * kV.x + kV.y * kV.y + kV.z * kV.z);
}
} // namespace

CAppAvatarShip::CAppAvatarShip(AppObjectID uiObjectID) : CAppUserShip(uiObjectID)
{
    SetObjectTableType(0);
    GetShipMotion()->SetMode(0);
    m_spStopMarker = GetShipEffects().LoadStopMarker();
    if (m_spStopMarker)
        m_spStopMarker->SetName("ES_shipstop.nif");
    m_bHudSpeedInput = GetShipWorld().IsStageState(5);
}

CAppAvatarShip::~CAppAvatarShip()
{
    // The shared list is not owned by this ship and can outlive it, so it must drop its pointer to
    // the owner.
    if (CAppActorBuffList* pkShared = CAppObjectHudServices::Get().GetAvatarBuffList())
        pkShared->ForgetOwner(this);
    // The user ship control must not keep a deleted ship.
    if (CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer())
        if (pkOcean->GetUserShipControl().GetShip() == this)
            pkOcean->GetUserShipControl().SetShip(nullptr);
}

CAppActorBuffList& CAppAvatarShip::GetBuffList()
{
    CAppActorBuffList* pkShared = CAppObjectHudServices::Get().GetAvatarBuffList();
    return pkShared ? *pkShared : CAppUserShip::GetBuffList();
}

void CAppAvatarShip::SetPvPMark(bool bOn)
{
    // The HUD keeps the flag and shows or removes the mark on this ship itself; without one the ship does.
    if (!CAppObjectHudServices::Get().HudSetPvpMark(bOn))
        CAppUserShip::SetPvPMark(bOn);
}

bool CAppAvatarShip::GetPvPMark() const
{
    return CAppObjectHudServices::Get().HudGetReflectPose(CAppUserShip::GetPvPMark());
}

void CAppAvatarShip::SetWeaponMode(int32_t iMode)
{
    CAppUserShip::SetWeaponMode(iMode);
    if (CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer())
        if (pkOcean->GetUserShipControl().GetShip() == this)
            pkOcean->GetUserShipControl().SetBattleMode(iMode);
}

void CAppAvatarShip::ResetReports()
{
    s_kReports = Reports();
}

void CAppAvatarShip::Update(float fTime, float fElapsed)
{
    CAppUserShip::Update(fTime, fElapsed);
    // The visibility tests mean that the node's cull flag is written when the ship stops or
    // starts, not in every frame. Without a head part the marker counts as hidden and
    // ShowStopMarker does nothing.
    if (GetShipMotion()->GetSpeed() <= 0.0f)
    {
        if (!IsStopMarkerVisible())
            ShowStopMarker();
    }
    else if (IsStopMarkerVisible())
    {
        HideStopMarker();
    }
    const int32_t iWorld = GetShipWorld().GetWorldType();
    if (iWorld == CAppShipWorldServices::SEA_WORLD)
    {
        // This return comes before the sailing step, so the report timers stand still as well.
        if (!IsPlaceEnabled() || TestFlags(0x40))
            return;
        // The server's course reports bring the current speed; the speed bar measures it against this top speed.
        GetShipHud().SetSpeedScale(MAX_SPEED);
        // -1 means that no target is followed.
        if (m_iFollowTarget == -1)
            SailManually(fElapsed);
        else
            Follow(fElapsed);
    }
    else if (iWorld == CAppShipWorldServices::SEA_TUTORIAL_WORLD)
    {
        SimulateTutorial(fElapsed);
    }
}

void CAppAvatarShip::SendMoveOnTimer(const NiVector3& kPredicted)
{
    if (s_kReports.m_fMoveTimer < m_fMoveInterval)
        return;
    const float fDest = GetShipMotion()->GetDestHeading();
    // A still ship that keeps its course has nothing to report.
    if (fDest == s_kReports.m_fLastHeading && GetShipMotion()->GetSpeed() <= 0.0f)
        return;
    GetShipNet().SendSeaMove(GetNode()->GetTranslate(), kPredicted, fDest);
    s_kReports.m_fMoveTimer = 0.0f;
    s_kReports.m_fLastHeading = fDest;
}

void CAppAvatarShip::SendSpeedOnTimer()
{
    if (s_kReports.m_fSpeedTimer < m_fSpeedInterval)
        return;
    // The timer restarts even if the speed is unchanged, so the speed is compared once per
    // interval.
    s_kReports.m_fSpeedTimer = 0.0f;
    if (m_fDesiredSpeed != s_kReports.m_fLastSpeed)
    {
        GetShipNet().SendSpeed(m_fDesiredSpeed);
        s_kReports.m_fLastSpeed = m_fDesiredSpeed;
    }
}

void CAppAvatarShip::SailManually(float fDelta)
{
    CAppShipMotion& kMotion = *GetShipMotion();
    s_kReports.m_fMoveTimer += fDelta;
    s_kReports.m_fHeartbeatTimer += fDelta;
    s_kReports.m_fSpeedTimer += fDelta;
    s_kReports.m_fStuckTimer += fDelta;
    const NiVector3 kAt = GetNode()->GetTranslate();
    const NiVector3 kForward = GetShipForward();
    const float fAhead = kMotion.GetSpeed() * 2.0f;
    // The ship moves against its forward vector, hence the minus. The point lies two time units
    // ahead: at speed 5 it is 10 units away.
    NiVector3 kPredicted = kAt - kForward * fAhead;
    if (m_iTurnState == 0 || m_iTurnState == 1)
    {
        const float fStep = kMotion.GetTurnRate() * fDelta;
        // The step is added to the current heading, not to the old destination, so the destination
        // stays one frame's turn ahead and the turn ends soon after the key is released. A turn
        // rate of 0.5 and a delta of 0.1 give a step of 0.05.
        kMotion.SetDestHeading(kMotion.GetHeading() + (m_iTurnState == 0 ? -fStep : fStep));
        kPredicted = kAt - kForward * (fAhead * std::cos(fStep));
    }
    SendMoveOnTimer(kPredicted);
    // This timer keeps growing while the ship is stopped, so the first heartbeat can go out as
    // soon as it moves again.
    if (s_kReports.m_fHeartbeatTimer >= m_fMoveInterval && kMotion.GetSpeed() > 0.0f && m_iHeartbeatOff == 0)
    {
        GetShipNet().SendHeartbeat();
        s_kReports.m_fHeartbeatTimer = 0.0f;
    }
    // State 0 raises the wanted speed and 1 lowers it, within 0 and MAX_SPEED; any other state
    // holds it.
    if (m_iThrottleState == 0)
        m_fDesiredSpeed = std::min(m_fDesiredSpeed + fDelta * THROTTLE_RATE, MAX_SPEED);
    else if (m_iThrottleState == 1)
        m_fDesiredSpeed = std::max(m_fDesiredSpeed - fDelta * THROTTLE_RATE, 0.0f);
    GetShipHud().SetThrottleIndicator(m_fDesiredSpeed / MAX_SPEED);
    SendSpeedOnTimer();
    // The stuck timer was already advanced above, so zero is passed to avoid counting the frame
    // twice.
    ReportStuck(0.0f);
}

void CAppAvatarShip::ReportStuck(float fDelta)
{
    s_kReports.m_fStuckTimer += fDelta;
    if (s_kReports.m_fStuckTimer < m_fStuckInterval)
        return;
    const bool bStuck = GetShipMotion()->IsStuck();
    // An unchanged state leaves the timer running, so a change after a long quiet time is reported
    // at once.
    if (bStuck == s_kReports.m_bLastStuck)
        return;
    GetShipNet().SendBlocked(GetNode()->GetTranslate(), bStuck);
    s_kReports.m_fStuckTimer = 0.0f;
    // The two values differ at this point, so flipping the old one makes it equal to bStuck.
    s_kReports.m_bLastStuck = !s_kReports.m_bLastStuck;
}

void CAppAvatarShip::Follow(float fDelta)
{
    CAppObjectBase* pkTarget = CAppObjectRegistry::GetInstance()->GetObject(static_cast<AppObjectID>(m_iFollowTarget));
    if (!pkTarget || !pkTarget->GetNode())
    {
        // A target that is gone or has no node ends the following. Nothing is sent in this frame,
        // and the next Update sails manually.
        m_iFollowTarget = -1;
        return;
    }
    CAppShipMotion& kMotion = *GetShipMotion();
    s_kReports.m_fMoveTimer += fDelta;
    s_kReports.m_fSpeedTimer += fDelta;
    s_kReports.m_fStuckTimer += fDelta;
    NiNode* pkNode = pkTarget->GetNode();
    // The aim is not the target itself but a point along its y axis, twice this ship's GetSizeB
    // away.
    const NiVector3 kAim = pkNode->GetWorldTranslate() + pkNode->GetWorldRotate().GetColumn(1) * (GetSizeB() * 2.0f);
    const NiVector3 kAt = GetNode()->GetTranslate();
    NiVector3 kD = kAt - kAim;
    const float fLength = Length(kD);
    // A ship exactly on the aim has no direction; the test avoids a division by zero and leaves kD
    // at zero.
    if (fLength > 0.0f)
        kD = kD * (1.0f / fLength);
    const NiVector3 kPoint = kAt - kD * 2.0f;
    // The ship steers while two time units of travel would not reach the aim. At speed 10 and
    // distance 30, 20 is less than 30, so it steers and wants speed 15, if MAX_SPEED allows; at
    // distance 18 it keeps its course and wanted speed and sends just heartbeats.
    if (2.0f * kMotion.GetSpeed() < fLength)
    {
        // kD points from the aim to the ship, and the quarter turn converts its angle from the x
        // axis into a ship heading.
        kMotion.SetDestHeading(GetAngleFullCircle(1, NiVector3(1.0f, 0.0f, 0.0f), NiVector3(0.0f, 1.0f, 0.0f), kD) +
                               std::numbers::pi_v<float> / 2.0f);
        SendMoveOnTimer(kPoint);
        m_fDesiredSpeed = fLength < 2.0f ? 0.0f : std::clamp(fLength / 2.0f, 0.0f, MAX_SPEED);
        GetShipHud().SetThrottleIndicator(m_fDesiredSpeed / MAX_SPEED);
        SendSpeedOnTimer();
    }
    else if (s_kReports.m_fMoveTimer >= m_fMoveInterval && kMotion.GetSpeed() > 0.0f)
    {
        GetShipNet().SendHeartbeat();
        s_kReports.m_fMoveTimer = 0.0f;
    }
    ReportStuck(0.0f);
}

void CAppAvatarShip::SimulateTutorial(float fDelta)
{
    CAppShipMotion& kMotion = *GetShipMotion();
    if (m_iTurnState == 0)
        kMotion.SetDestHeading(kMotion.GetHeading() - kMotion.GetTurnRate() * fDelta);
    else if (m_iTurnState == 1)
        kMotion.SetDestHeading(kMotion.GetHeading() + kMotion.GetTurnRate() * fDelta);
    if (m_iThrottleState == 0)
        m_fDesiredSpeed = std::min(m_fDesiredSpeed + fDelta * TUTORIAL_MAX_SPEED * 0.5f, TUTORIAL_MAX_SPEED);
    else if (m_iThrottleState == 1)
        m_fDesiredSpeed = std::max(m_fDesiredSpeed - fDelta * TUTORIAL_MAX_SPEED * 0.5f, 0.0f);
    GetShipHud().SetThrottleIndicator(m_fDesiredSpeed / TUTORIAL_MAX_SPEED);
    float fSpeed = kMotion.GetSpeed();
    // The brake takes off 80 per time unit, twice the normal change of 40: with a delta of 0.1
    // that is 8 instead of 4.
    if (m_bBrake)
        fSpeed -= fDelta * 0.4f * 200.0f;
    else if (fSpeed < m_fDesiredSpeed)
        fSpeed += fDelta * 0.4f * 100.0f;
    else if (fSpeed > m_fDesiredSpeed)
        fSpeed -= fDelta * 0.4f * 100.0f;
    // The clamp stops the speed from passing the wanted one: 38 on the way to 40 becomes 42 with a
    // delta of 0.1 and is cut to 40.
    fSpeed = std::min(std::clamp(fSpeed, 0.0f, m_fDesiredSpeed), TUTORIAL_MAX_SPEED);
    const NiVector3 kAt = GetNode()->GetTranslate();
    // No server moves the ship here, so it is given a course itself: from where it is to the point
    // one time unit ahead.
    PlaceShip(kAt - GetShipForward() * fSpeed, kAt, kMotion.GetHeading(), fSpeed, 1.0f);
    GetShipHud().SetSpeedScale(TUTORIAL_MAX_SPEED);
    GetShipHud().ShowShipSpeed(fSpeed);
}

void CAppAvatarShip::SetDesiredSpeed(float fSpeed)
{
    // The flag is set once in the constructor from the stage state; without it the call changes
    // and sends nothing. With it the speed is sent at once, without waiting for the speed timer.
    if (!m_bHudSpeedInput)
        return;
    m_fDesiredSpeed = fSpeed;
    GetShipNet().SendSpeed(fSpeed);
}

bool CAppAvatarShip::SetHeadPartCode(uint16_t usCode)
{
    // The part is set even for NO_PART, and the false result then tells the caller that there is
    // no head to carry the marker.
    SetPartItem(11, usCode);
    if (usCode == NO_PART)
        return false;
    NiNode* pkHead = GetPartNode(11);
    if (pkHead && m_spStopMarker)
    {
        pkHead->AddChildNode(m_spStopMarker);
        // The marker hangs below the head node, so culling that node hides both. It starts hidden,
        // and Update shows it once the ship stands still.
        pkHead->SetAppCulled(true);
    }
    return true;
}

void CAppAvatarShip::ShowStopMarker()
{
    if (NiNode* pkHead = GetPartNode(11))
        pkHead->SetAppCulled(false);
}

void CAppAvatarShip::HideStopMarker()
{
    if (NiNode* pkHead = GetPartNode(11))
        pkHead->SetAppCulled(true);
}

bool CAppAvatarShip::IsStopMarkerVisible() const
{
    NiNode* pkHead = GetPartNode(11);
    // A ship without a head part counts as having no visible marker.
    return pkHead && !pkHead->GetAppCulled();
}
