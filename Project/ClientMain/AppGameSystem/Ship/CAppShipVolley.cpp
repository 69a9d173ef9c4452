/*
 * Plays a volley shot by shot: each waits for its turn, fires from its cannon, flies for a time
 * set by distance, then lands as a hit or a splash. The container updates its volleys by id and
 * drops each one once all its shots have arrived. Results must reach a shot before it lands.
 */
#include "CAppShipVolley.h"

#include "CAppShipServices.h"

#include <cmath>

void CAppShipVolley::AddShot(NiNode* pkCannon, const NiVector3& kTarget, int32_t iIndex)
{
    Shot kShot;
    kShot.m_spCannon = pkCannon;
    kShot.m_kTarget = kTarget;
    kShot.m_iIndex = iIndex;
    m_kShots.push_back(std::move(kShot));
}

bool CAppShipVolley::Update(float fTime)
{
    for (size_t i = 0; i < m_kShots.size(); i++)
    {
        Shot& kShot = m_kShots[i];
        if (kShot.m_bArrived)
            continue;
        if (!kShot.m_bFired)
        {
            // The turn follows the place in the list, not m_iIndex: the third shot (i = 2) waits
            // two intervals after m_fStartTime.
            if (fTime < m_fStartTime + SHOT_INTERVAL * static_cast<float>(i))
                continue;
            kShot.m_bFired = true;
            // Without a cannon the shot starts at its target, so the path is zero and it lands in
            // this same update.
            kShot.m_kFrom = kShot.m_spCannon ? kShot.m_spCannon->GetWorldTranslate() : kShot.m_kTarget;
            const NiVector3 kPath = kShot.m_kTarget - kShot.m_kFrom;
            // Height is ignored, and the flight counts from this update, not from the scheduled
            // turn.
            kShot.m_fArrival = fTime + std::sqrt(kPath.x * kPath.x + kPath.y * kPath.y) / SHOT_SPEED;
            GetShipEffects().AttachEffect(m_kNames.m_kFire.c_str(), kShot.m_spCannon, m_uiOwnerID);
            GetShipEffects().PlaySound3D(m_kNames.m_kFireSound.c_str(), kShot.m_kFrom);
            GetShipEffects().CreateEffectAt(m_kNames.m_kProjectile.c_str(), kShot.m_kFrom);
        }
        if (fTime < kShot.m_fArrival)
            continue;
        kShot.m_bArrived = true;
        // Results added after this point are never applied, as arrived shots are skipped.
        if (kShot.m_kResults.empty())
        {
            GetShipEffects().CreateEffectAt(m_kNames.m_kWater.c_str(), kShot.m_kTarget);
            GetShipEffects().PlaySound3D(m_kNames.m_kWaterSound.c_str(), kShot.m_kTarget);
            continue;
        }
        GetShipEffects().CreateEffectAt(m_kNames.m_kHit.c_str(), kShot.m_kTarget);
        GetShipEffects().PlaySound3D(m_kNames.m_kHitSound.c_str(), kShot.m_kTarget);
        for (const CAppShipResult& kResult : kShot.m_kResults)
            GetShipEffects().ApplyResult(kResult);
        kShot.m_kResults.clear();
    }
    for (const Shot& kShot : m_kShots)
    {
        if (!kShot.m_bArrived)
            return false;
    }
    // A volley without shots also counts as finished, so add them before the container's next
    // Update.
    return true;
}

CAppShipVolley::Shot* CAppShipVolley::FindShot(int32_t iIndex, bool bFlying)
{
    for (Shot& kShot : m_kShots)
    {
        // bFlying true finds a fired shot still in the air, false one still waiting to fire.
        if (kShot.m_iIndex == iIndex && !kShot.m_bArrived && kShot.m_bFired == bFlying)
            return &kShot;
    }
    return nullptr;
}

void CAppShipVolleyContainer::Insert(int32_t iVolleyID, std::unique_ptr<CAppShipVolley> upVolley)
{
    // A volley already stored under this id is destroyed. The pointer must not be null, because
    // Update uses it unchecked.
    m_kVolleys[iVolleyID] = std::move(upVolley);
}

void CAppShipVolleyContainer::Update(float fTime)
{
    for (auto kIt = m_kVolleys.begin(); kIt != m_kVolleys.end();)
    {
        if (kIt->second->Update(fTime))
            kIt = m_kVolleys.erase(kIt);
        else
            ++kIt;
    }
}

CAppShipVolley* CAppShipVolleyContainer::Find(int32_t iVolleyID) const
{
    auto kIt = m_kVolleys.find(iVolleyID);
    return kIt == m_kVolleys.end() ? nullptr : kIt->second.get();
}
