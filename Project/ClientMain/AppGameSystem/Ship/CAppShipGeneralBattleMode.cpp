/*
 * Turns clicks on the sea and automatic aiming into cannon requests and close attacks of the
 * player's ship. CannonZone and CloseZone map a point to a side of the ship or to -1, and the
 * click, the cursor, the aiming and the target list all decide by them. A click and AutoAim both
 * end in FireAt and SendCannonRequest. Firing does not start a cooldown here; StartCooldown does
 * so from a record, with one countdown for the cannons and one for close attacks.
 */
#include "CAppShipGeneralBattleMode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "CAppActorBase.h"
#include "CAppAvatarShip.h"
#include "CAppFrameTimer.h"
#include "CAppObjectRegistry.h"
#include "CAppShipCannonFxRecord.h"
#include "CAppShipServices.h"
#include "CAppUserShipControl.h"
#include "NiNode.h"
#include "win32crt.h"
#include "winuser_wnd.h"

namespace
{
constexpr int32_t ZONE_MONSTER_TABLE_TYPE = 1;
} // namespace

CAppShipGeneralBattleMode::CAppShipGeneralBattleMode(CAppAvatarShip* pkShip, const CAppShipRangeRecord& kRecord)
    : CAppShipBattleMode(pkShip), m_kRecord(kRecord),
      m_upDisplay(std::make_unique<CAppCannonRangeDisplay>(pkShip, kRecord))
{
    // Can be null when the model does not load, so the uses of the marker check it.
    m_spMarker = GetShipEffects().LoadHitRangeMarker();
    m_kLockOn.Load("%sLockon2.xml", "UID_LOCKON_02_ANIM");
}

CAppShipGeneralBattleMode::~CAppShipGeneralBattleMode()
{
    // Without this the marker would stay under the mode root after the mode is gone.
    HideMarker();
}

void CAppShipGeneralBattleMode::HideMarker()
{
    if (m_bMarkerShown && m_spMarker)
        if (NiNode* pkParent = m_spMarker->GetParent())
            pkParent->RemoveChildNode(m_spMarker);
    m_bMarkerShown = false;
}

void CAppShipGeneralBattleMode::DrawLockOn(NiRenderer* pkRenderer, const NiCamera* pkCamera)
{
    m_kLockOn.Draw(pkRenderer, pkCamera, m_kTargets);
}

int32_t CAppShipGeneralBattleMode::CannonZone(const NiVector3& kPoint) const
{
    NiNode* pkNode = m_pkShip ? m_pkShip->GetNode() : nullptr;
    if (!pkNode || !m_upDisplay)
        return -1;
    const NiVector3 kP = pkNode->GetTranslate();
    const NiVector3 kL = m_pkShip->GetShipSide();
    const NiVector3 kF = m_pkShip->GetShipForward() * -1.0f;
    const float fA = m_pkShip->GetBodyWidth();
    const float c = m_upDisplay->GetSideApex(), f = m_upDisplay->GetFrontApex();
    // The apex lies c beyond the ship's centre on the opposite side, so c is added to both limits.
    // With a width of 40, c = 100, a minimum of 50 and a maximum of 300, the band runs from 170 to
    // 420 from the apex, which is 70 to 320 from the centre along the axis.
    const float fSideNear = fA / 2.0f + m_kRecord.m_fSideMin + c, fSideFar = fA / 2.0f + m_kRecord.m_fSideMax + c;
    const float fSideArc = m_kRecord.m_fSideArc / 2.0f;
    // The sides are tested before the front, so a point in both sectors counts as a side shot.
    if (InZoneSector(kPoint, kP + kL * c, fSideNear, fSideFar, kL * -1.0f, fSideArc))
        return 3;
    if (InZoneSector(kPoint, kP - kL * c, fSideNear, fSideFar, kL, fSideArc))
        return 2;
    // This apex is only f/2 behind the centre while the limits grow by f, so along the axis the
    // band starts m_fFrontMin + f/2 from the centre.
    if (InZoneSector(kPoint, kP - kF * (f / 2.0f), m_kRecord.m_fFrontMin + f, m_kRecord.m_fFrontMax + f, kF,
                     m_kRecord.m_fFrontArc / 2.0f))
        return 0;
    return -1;
}

int32_t CAppShipGeneralBattleMode::CloseZone(const NiVector3& kPoint) const
{
    NiNode* pkNode = m_pkShip ? m_pkShip->GetNode() : nullptr;
    if (!pkNode || !m_upDisplay)
        return -1;
    const NiVector3 kP = pkNode->GetTranslate();
    const NiVector3 kL = m_pkShip->GetShipSide();
    const float c = m_upDisplay->GetSideApex();
    // The band starts at the hull's edge and ends where the side cannon band of CannonZone begins.
    // Both limits are exclusive, so a point exactly on the border is in neither. There is no front
    // zone here.
    const float fNear = m_pkShip->GetBodyWidth() / 2.0f + c, fFar = fNear + m_kRecord.m_fSideMin;
    if (InZoneSector(kPoint, kP + kL * c, fNear, fFar, kL * -1.0f, CLOSE_ARC))
        return 3;
    if (InZoneSector(kPoint, kP - kL * c, fNear, fFar, kL, CLOSE_ARC))
        return 2;
    return -1;
}

bool CAppShipGeneralBattleMode::IsVolleyInProgress() const
{
    // Only a multi-hit replay started by StartMultiHit sets this flag; a plain broadside does not.
    return m_pkShip && (m_pkShip->GetRightCannonFx().IsActive() || m_pkShip->GetLeftCannonFx().IsActive());
}

bool CAppShipGeneralBattleMode::FireAt(const NiVector3& kPoint, int32_t iSide, bool bAutomatic, int32_t iTargetID)
{
    if (iSide == -1)
        return false;
    // A ground-targeted ship skill waiting for its point takes the shot.
    if (GetShipArms().UseSelectedGroundSkill(kPoint))
        return true;
    if (!m_kCooldown.IsReady())
        return false;
    SetCursor(nullptr);
    // Stored before the call below, because SendCannonRequest reads both for the landmark marker.
    m_kLastCannonTarget = kPoint;
    m_fLastCannonRadius = m_kRecord.m_fHitRadius;
    SendCannonRequest(kPoint, iSide, bAutomatic, iTargetID);
    // True means that the shot was taken up, not that a request went out: SendCannonRequest can
    // still drop it silently.
    return true;
}

void CAppShipGeneralBattleMode::SendCannonRequest(const NiVector3& kPoint, int32_t iSide, bool bAutomatic,
                                                  int32_t iTargetID)
{
    if (IsVolleyInProgress() || GetShipArms().IsCastingLocked())
        return;
    std::vector<uint8_t> kBalls;
    if (!GetShipArms().GetCannonBalls(iSide, kBalls))
        return;
    // Placed after the checks, so a refused shot leaves no marker on the water.
    if (!bAutomatic)
        GetShipEffects().ShowCannonTarget(m_kLastCannonTarget, m_fLastCannonRadius, MANUAL_MARKER_SECONDS);
    GetShipNet().SendCannonRequest(kPoint, iSide, bAutomatic, iTargetID, kBalls);
}

bool CAppShipGeneralBattleMode::CloseAttack(int32_t iSide)
{
    // Uses its own countdown, so a close attack can go out while the cannons reload.
    if (!m_kCloseCooldown.IsReady() || GetShipArms().IsCastingLocked() || IsVolleyInProgress())
        return false;
    return GetShipNet().SendCloseAttack(iSide);
}

void CAppShipGeneralBattleMode::AutoAim(int32_t iSide)
{
    if (!m_pkShip || !m_pkShip->GetNode())
        return;
    // The selected target stays while it is alive in the zone; a dead one inside is dropped.
    if (CAppObjectBase* pkSelected = GetShipTargets().GetSelectedTarget())
    {
        // A selected target outside this side's zone is not cleared here; the search below runs
        // and replaces it only when it finds another.
        if (pkSelected->GetNode() && CannonZone(pkSelected->GetNode()->GetWorldTranslate()) == iSide)
        {
            if (!CAppObjectBase::IsDead(pkSelected))
            {
                FireAutomatic(pkSelected, iSide);
                return;
            }
            GetShipTargets().ClearSelectedTarget();
        }
    }
    const NiVector3 kShip = m_pkShip->GetNode()->GetWorldTranslate();
    const AppObjectID uiShipID = m_pkShip->GetObjectID();
    CAppObjectBase* pkNearestAttacker = nullptr;
    CAppObjectBase* pkNearest = nullptr;
    // These distances mean something only once the matching pointer is set, which is why the
    // comparisons below test the pointer first.
    float fAttacker = 0.0f, fAny = 0.0f;
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (!pkRegistry)
        return;
    pkRegistry->ForEach(
        [&](CAppObjectBase* pkObject)
        {
            NiNode* pkNode = pkObject ? pkObject->GetNode() : nullptr;
            if (!pkNode || pkObject == m_pkShip || !pkObject->IsObjectType(ZONE_MONSTER_TABLE_TYPE) ||
                CAppObjectBase::IsDead(pkObject) || CannonZone(pkNode->GetWorldTranslate()) != iSide)
                return false;
            const float fDistance = NiVector3::Distance(pkNode->GetWorldTranslate(), kShip);
            const CAppShipBase* pkEnemyShip = NiCastTo<CAppShipBase>(pkObject);
            const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject);
            // Ships and other actors keep their target in different places, so each kind is asked
            // through its own getter.
            const bool bAttacksMe = (pkEnemyShip && pkEnemyShip->GetLastTargetId() == int32_t(uiShipID)) ||
                                    (!pkEnemyShip && pkActor && pkActor->GetTargetID() == uiShipID);
            if (bAttacksMe && (!pkNearestAttacker || fDistance < fAttacker))
            {
                pkNearestAttacker = pkObject;
                fAttacker = fDistance;
            }
            if (!pkNearest || fDistance < fAny)
            {
                pkNearest = pkObject;
                fAny = fDistance;
            }
            return false;
        });
    // An attacker wins over a nearer bystander: one at distance 900 is chosen before a harmless
    // one at 300.
    CAppObjectBase* pkTarget = pkNearestAttacker ? pkNearestAttacker : pkNearest;
    if (!pkTarget)
        return;
    GetShipTargets().SelectTarget(pkTarget);
    FireAutomatic(pkTarget, iSide);
}

void CAppShipGeneralBattleMode::FireAutomatic(CAppObjectBase* pkTarget, int32_t iSide)
{
    // Each automatic shot lands within [-200, 199] of the target on x and y.
    NiVector3 kAim = pkTarget->GetNode()->GetWorldTranslate();
    const RandomFunction pfnRandom = ms_pfnRandom ? ms_pfnRandom : &rand;
    // The remainder runs from 0 to 399 as long as the function returns no negative number, so a
    // replacement in ms_pfnRandom has to keep to that.
    kAim.x += float(pfnRandom() % 400 - 200);
    kAim.y += float(pfnRandom() % 400 - 200);
    // The side is the one found for the target itself; the scattered point is not tested again and
    // may lie outside the zone. The request carries the second ID, unlike m_kTargets, which holds
    // object IDs.
    FireAt(kAim, iSide, true, int32_t(pkTarget->GetSecondID()));
}

bool CAppShipGeneralBattleMode::SetCannonRange(float fRange)
{
    if (fRange == m_kRecord.m_fFrontMax)
        return false;
    // The display receives the record when it is built, so a new range needs a new display. The
    // old one is destroyed before the record changes.
    m_upDisplay.reset();
    m_kRecord.m_fFrontMax = m_kRecord.m_fSideMax = fRange;
    m_upDisplay = std::make_unique<CAppCannonRangeDisplay>(m_pkShip, m_kRecord);
    return true;
}

void CAppShipGeneralBattleMode::CollectTargets()
{
    // Cleared before the registry is checked, so no old lock-on marks remain without one.
    m_kTargets.clear();
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (!pkRegistry)
        return;
    pkRegistry->ForEach(
        [this](CAppObjectBase* pkObject)
        {
            NiNode* pkNode = pkObject ? pkObject->GetNode() : nullptr;
            if (!pkNode || pkObject == m_pkShip || !pkObject->IsObjectType(ZONE_MONSTER_TABLE_TYPE) ||
                !NiCastTo<CAppActorBase>(pkObject) || CAppObjectBase::IsDead(pkObject))
                return false;
            // Marks go to targets in close range only, not to those in the cannon zones.
            if (CloseZone(pkNode->GetWorldTranslate()) != -1)
                m_kTargets.push_back(int32_t(pkObject->GetObjectID()));
            return false;
        });
}

void CAppShipGeneralBattleMode::UpdateWithCursor(float fTime, float fDeltaTime)
{
    UpdateDisplay(fTime, fDeltaTime);
    NiVector3 kPoint;
    if (m_pkShip && CAppUserShipControl::PickSea(kPoint))
    {
        // InZoneSector measures the length in three dimensions, so a height in the picked point
        // would shift the distance.
        kPoint.z = 0.0f;
        if (CannonZone(kPoint) == -1)
        {
            SetSysCursor(CloseZone(kPoint) != -1 && m_kCooldown.IsReady() ? CLOSE_CURSOR : 0);
            HideMarker();
        }
        else
        {
            // The hit range under the cursor while the guns are loaded.
            NiNode* pkRoot = m_kCooldown.IsReady() && m_spMarker ? CAppUserShipControl::EnsureModeRoot() : nullptr;
            if (pkRoot)
            {
                // Attached only on the first frame; later frames just move the marker.
                if (!m_bMarkerShown)
                    pkRoot->AddChildNode(m_spMarker);
                m_bMarkerShown = true;
                m_spMarker->SetScale(m_kRecord.m_fHitRadius);
                m_spMarker->SetRotate(NiMatrix3x3::IDENTITY);
                m_spMarker->SetTranslate(kPoint);
                m_spMarker->Update(fTime);
            }
            else if (!m_kCooldown.IsReady())
                HideMarker();
            SetSysCursor(CANNON_CURSOR);
        }
    }
    // Walking the whole registry is limited to once per interval, and it runs even when the cursor
    // is not over the sea. Between runs m_kTargets can name objects that have since died or left
    // the zone.
    if (fTime - m_fLastCollection > COLLECT_INTERVAL)
    {
        m_fLastCollection = fTime;
        CollectTargets();
    }
}

void CAppShipGeneralBattleMode::UpdateDisplay(float fTime, float)
{
    if (m_upDisplay)
        m_upDisplay->Update(fTime);
}

void CAppShipGeneralBattleMode::Update(float fTime, float fDeltaTime)
{
    // This countdown ends without a sound; the base class handles only the main one.
    m_kCloseCooldown.Update(fDeltaTime);
    CAppShipBattleMode::Update(fTime, fDeltaTime);
}

bool CAppShipGeneralBattleMode::OnClick(const NiVector3& kPosition)
{
    const int32_t iWorld = GetShipWorld().GetWorldType();
    // The sea tutorial plays the click itself: a shot at the point from its cannon side and a volley of the side
    // band holding it (its own timers and hit tests decide what happens).
    if (iWorld == CAppShipWorldServices::SEA_TUTORIAL_WORLD)
    {
        GetShipTutorial().FireTutorialShot(CannonZone(kPosition), kPosition);
        GetShipTutorial().RunTutorialBarrage(CloseZone(kPosition));
        return true;
    }
    if (iWorld != CAppShipWorldServices::SEA_WORLD)
        return false;
    const int32_t iCannon = CannonZone(kPosition);
    const int32_t iClose = CloseZone(kPosition);
    // The cannons have the first say, and the close attack is tried only when FireAt declines, for
    // example while the guns reload.
    if (FireAt(kPosition, iCannon, false, -1))
        return true;
    if (iClose == -1)
        return false;
    CloseAttack(iClose);
    // The click counts as used even when CloseAttack refuses it.
    return true;
}

void CAppShipGeneralBattleMode::Show(bool bShow)
{
    // Runs for showing as well as hiding; UpdateWithCursor puts the marker back when the cursor is
    // next over a cannon zone.
    if (m_bMarkerShown)
    {
        HideMarker();
        SetSysCursor(0);
    }
    if (m_upDisplay)
    {
        m_upDisplay->Show(bShow);
        // The base Show is not called, so m_bShown is taken from the range display instead.
        m_bShown = m_upDisplay->IsShown();
    }
}

bool CAppShipGeneralBattleMode::StartCooldown(const uint8_t* pucRecord, size_t uiSize)
{
    uint32_t uiMilliseconds = 0;
    if (!ReadCooldownRecord(pucRecord, uiSize, uiMilliseconds))
        return false;
    // The read above has already refused null and short records, so byte 0 exists. The bytes 01 B8
    // 0B 00 00 start the main cooldown with 3000 ms; a selector other than 0 or 1 starts nothing
    // but still returns true.
    if (pucRecord[0] == 1)
        m_kCooldown.Start(uiMilliseconds);
    else if (pucRecord[0] == 0)
        m_kCloseCooldown.Start(uiMilliseconds);
    return true;
}
