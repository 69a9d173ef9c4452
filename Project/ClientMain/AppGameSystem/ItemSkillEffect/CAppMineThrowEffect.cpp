/*
 * Drives a thrown mine through two phases: an arc to the target, then a rise to the water surface.
 * Setup must run before Update moves anything; each Update derives the new position from the
 * previous one and returns false once the mine is cancelled or expired. The destructor hands the
 * weapon slot back.
 */
#include "CAppMineThrowEffect.h"

#include <algorithm>

#include "CAppObjectCombatServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppShipWeaponShot.h"
#include "NiMatrix3x3.h"

CAppMineThrowEffect::CAppMineThrowEffect(uint32_t uiOwnerID, NiAVObject* pkModel)
    : CAppProjectileEffect(pkModel, "", nullptr, uiOwnerID, 0, 0, 0), m_uiOwnerID(uiOwnerID)
{
    m_iType = TYPE_CURVE;
}

CAppMineThrowEffect::~CAppMineThrowEffect()
{
    // A slot of -1 means Setup never ran. A cancelled mine leaves its slot alone.
    if (m_bCancelled || m_iSlot < 0 || m_iSlot >= SLOT_COUNT)
        return;
    if (FindObject(int32_t(m_uiOwnerID)))
        CAppObjectCombatServices::Get().ReleaseWeaponShot(m_uiOwnerID, CAppObjectCombatServices::WEAPON_SHOT_MINE,
                                                          m_iSlot);
}

void CAppMineThrowEffect::Setup(const NiVector3& kStart, const NiVector3& kTarget, float fLifetime, float fFlightTime,
                                int32_t iShotKey, int32_t iSlot)
{
    const float fNow = CAppObjectWorldServices::Get().GetGlobalTime();
    m_fMineStart = fNow;
    // The end is absolute on the global clock, so Update must be passed that same clock. Set up at
    // 100 with lifetime 30, the mine ends on the first update past 130.
    m_fMineEnd = fNow + fLifetime;
    m_bMineStarted = true;
    m_iKey = iShotKey;
    m_iSlot = iSlot;
    m_kStart = m_kPrevious = m_kPosition = kStart;
    m_kTarget = kTarget;
    m_kDirection = kTarget - kStart;
    // Only the flight time is passed, so start, target and direction are stored first.
    SolveArcForTime(fFlightTime);
    m_spRoot->SetTranslate(kStart);
}

bool CAppMineThrowEffect::Update(float fTime, float fDeltaTime)
{
    if (m_bCancelled)
        return false;
    if (!m_bMineStarted)
        return true;
    if (fTime > m_fMineEnd)
        return false;
    // After landing x and y stay as they were and only z changes: from z -4 a 0.02 s step rises 1
    // unit to -3, capped at the water height.
    NiVector3 kPosition = m_kPrevious;
    if (m_bInFlight)
    {
        // A throw without a flight time lands on its target at once.
        kPosition = m_fFlightTime > 0.0f ? PositionAt(fTime - m_fMineStart) : m_kTarget;
        float fYaw = 0.0f;
        float fPitch = 0.0f;
        YawPitch(kPosition - m_kPrevious, fYaw, fPitch);
        NiMatrix3x3 kRotation;
        kRotation.FromEulerAnglesXYZ(-1.5707964f, fYaw, fPitch);
        m_spRoot->SetRotate(kRotation);
        if (kPosition.z < m_kTarget.z || m_fFlightTime <= 0.0f)
            m_bInFlight = false;
    }
    else
    {
        // Under the surface the mine floats up to it.
        kPosition.z =
            std::min(CAppObjectWorldServices::Get().GetWaterHeight(kPosition), m_kPrevious.z + fDeltaTime * RISE_SPEED);
    }
    // The stored position gives the next update its heading in flight and its starting height when
    // rising.
    m_kPrevious = m_kPosition = kPosition;
    m_spRoot->SetTranslate(kPosition);
    m_spRoot->Update(fTime, true);
    return true;
}

void CAppMineThrowEffect::SetShipShot(std::unique_ptr<CAppShipWeaponShot> spShot)
{
    m_spShipShot = std::move(spShot);
}
